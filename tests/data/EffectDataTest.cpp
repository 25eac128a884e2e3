/*
 * Checks the table of effect codes: which codes have a row, which persist, how a code follows from
 * an element type and how an amount is computed. Having a row and persisting are separate facts,
 * so the two code lists must be maintained apart. Row formulas decide how effectAmount combines
 * its inputs, and a code without a row uses the plain amount. Names can be rewritten on the shared
 * rows, so the fixture resets them after each test.
 */
#include "data/EffectData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using vk::data::EffectData;

class EffectDataTest : public ::testing::Test
{
protected:
    void TearDown() override { EffectData::reset(); }
};

TEST_F(EffectDataTest, RowsNamesAndFormulas)
{
    const std::set<int> withRow = {1,  2,  3,  4,  6,  9,  10, 11, 12, 13, 15, 18, 19,
                                   20, 21, 22, 23, 24, 25, 27, 29, 30, 33, 37, 41, 42,
                                   44, 45, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 57};
    std::set<int> codes;
    for (const auto& [code, row] : EffectData::DATA()) {
        codes.insert(code);
        EXPECT_EQ(row.name, code == EffectData::DAMAGE_IMMUNE ? "DAMAGE_IMMUNE" : "") << code;
        // Three codes carry a formula: 15 and 19 use power, 42 uses powerXamount. The others have
        // an empty one.
        const std::string formula = code == 15 || code == 19 ? "power" : code == 42 ? "powerXamount" : "";
        EXPECT_EQ(row.formula, formula) << code;
    }
    EXPECT_EQ(codes, withRow);
    // A named constant does not guarantee a row, so callers must be ready for null.
    EXPECT_EQ(EffectData::getRow(EffectData::HP_MAX_UP), nullptr);
    EXPECT_EQ(EffectData::getRow(28), nullptr);
    // Comparing addresses proves that the lookup hands out the table's own row and not a copy.
    EXPECT_EQ(EffectData::getRow(EffectData::ROOT), &EffectData::DATA().at(9));
}

TEST_F(EffectDataTest, PersistentCodes)
{
    // The order is compared too, with 23 standing before 21. Codes 16 and 17 persist without
    // having a row, while 10, 12, 50, 51 and 53 have a row but do not persist.
    const std::vector<int> expected = {1,  2,  3,  4,  6,  9,  11, 13, 15, 16, 17, 18,
                                       19, 20, 23, 21, 22, 24, 25, 27, 29, 30, 33, 37,
                                       41, 42, 44, 45, 46, 47, 48, 49, 54, 55, 56, 57};
    EXPECT_EQ(std::vector<int>(EffectData::PERSISTANCE_EFFECT.begin(), EffectData::PERSISTANCE_EFFECT.end()),
              expected);
    for (int code = 0; code <= 58; ++code) {
        const bool listed = std::find(expected.begin(), expected.end(), code) != expected.end();
        EXPECT_EQ(EffectData::isPersistent(code), listed) << code;
    }
}

TEST_F(EffectDataTest, FamiliesByElementType)
{
    struct Case
    {
        int type, powerUp, damageUp, cpReduction;
    };
    // The types 1 to 4 map to a code and others give 0. The power codes 21, 22, 24 and 25 have a
    // gap, so adding the type to a base would be wrong for types 3 and 4.
    const std::vector<Case> cases = {
        {1, 21, 54, 46}, {2, 22, 55, 47}, {3, 24, 56, 48}, {4, 25, 57, 49},
        {0, 0, 0, 0},    {5, 0, 0, 0},    {-1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EffectData::familyEffect(EffectData::POWER_UP_T, c.type), c.powerUp) << c.type;
        EXPECT_EQ(EffectData::familyEffect(EffectData::DAMAGE_UP_T, c.type), c.damageUp) << c.type;
        EXPECT_EQ(EffectData::familyEffect(EffectData::CP_REDUCTION_T, c.type), c.cpReduction) << c.type;
    }
    // The trap-resistance code sits between the second and third element bonus.
    EXPECT_EQ(EffectData::TRAP_RESISTANCE, 23);
    EXPECT_EQ(EffectData::POWER_UP_T3, 24);
}

TEST_F(EffectDataTest, AmountOfASkillEffect)
{
    struct Case
    {
        int code, power;
        double powerBase, powerBonus, amount;
        int expected;
    };
    // The inputs a case should ignore are set to telling values: if poison used its 99s, the
    // result would be far from 15 x 1.5. Formula results round, but a plain amount is cut, so 7.9
    // gives 7 and not 8.
    const std::vector<Case> cases = {
        {EffectData::HPOT_RESTORE_POWER, 100, 10, 0.5, 3, 60}, // powerBase + power x powerBonus
        {EffectData::CPOT_RESTORE_POWER, 5, 0, 0.5, 0, 3},     // 2.5 rounds up
        {EffectData::POISON_POWER, 15, 99, 99, 1.5, 23},       // power x amount, 22.5 rounds up
        {EffectData::POWER_UP, 100, 10, 0.5, 7.9, 7},          // no formula: the amount, fraction dropped
        {EffectData::HP_MAX_UP, 100, 10, 0.5, 3, 3},           // no row: the amount
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EffectData::effectAmount(c.code, c.power, c.powerBase, c.powerBonus, c.amount), c.expected)
            << c.code;
    }
}

TEST_F(EffectDataTest, LanguageNamesStayOnTheSharedRows)
{
    // Taken before the writes, this pointer shows that names change in place and that holders of a
    // row see the new text.
    const auto* immune = EffectData::getRow(EffectData::DAMAGE_IMMUNE);
    EXPECT_TRUE(EffectData::setName(53, "Immune"));
    EXPECT_TRUE(EffectData::setName(54, "Ninjutsu Weak"));
    EXPECT_EQ(immune->name, "Immune");
    EXPECT_EQ(EffectData::DATA().at(54).name, "Ninjutsu Weak");
    EXPECT_EQ(EffectData::DATA().at(54).formula, "");

    // A code without a row is refused and does not grow the table.
    EXPECT_FALSE(EffectData::setName(EffectData::HP_MAX_UP, "Vigour"));
    EXPECT_FALSE(EffectData::setName(0, "Nothing"));
    EXPECT_EQ(EffectData::DATA().size(), 39u);
    EXPECT_EQ(EffectData::getRow(EffectData::HP_MAX_UP), nullptr);

    EffectData::reset();
    EXPECT_EQ(immune, EffectData::getRow(53)) << "reset keeps the rows in place";
    EXPECT_EQ(immune->name, "DAMAGE_IMMUNE");
}
