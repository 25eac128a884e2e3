/*
 * Pins the enemy table: its id range, stat curves, looks, skills and the patterns that groups of
 * enemies share. Lookups through get return null and log when the id is unknown, while the tests'
 * own row helper reads the table directly. Names are the part that can be rewritten, and reset
 * restores them without moving the rows, so pointers to rows stay usable. The fixture calls reset
 * after each test to keep a renamed enemy from reaching the next one.
 */
#include "data/EnemyData.h"
#include "data/AssetData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using testing_support::LogCapture;
using vk::data::AssetData;
using vk::data::EnemyData;
using vk::data::EnemyRow;

namespace {

// Packs the numbers into one tuple of copies, so a whole row compares in a single check and a
// result kept from earlier does not follow later changes to the row.
auto curves(const EnemyRow& r)
{
    return std::make_tuple(r.hp, r.cp, r.agility, r.power, r.armor, r.move, r.type);
}

// An unknown id throws std::out_of_range here, so a wrong id in a test fails it at once instead of
// leading to a null pointer.
const EnemyRow& row(int id)
{
    return EnemyData::DATA().at(id);
}

} // namespace

class EnemyDataTest : public ::testing::Test
{
protected:
    void TearDown() override { EnemyData::reset(); }
};

TEST_F(EnemyDataTest, EightyEightRowsKeyedByTheirIds)
{
    const auto& rows = EnemyData::DATA();
    ASSERT_EQ(rows.size(), 88u);
    // Counting along with the walk proves that the ids ascend without a gap: 88 rows from 10001
    // end at 10088.
    int expected = EnemyData::FIRST_ID;
    for (const auto& [id, r] : rows) {
        EXPECT_EQ(id, expected++);
        EXPECT_EQ(r.id, id);
        EXPECT_FALSE(r.name.empty()) << id;
        EXPECT_GE(r.skill.size(), 1u) << id;
        EXPECT_LE(r.skill.size(), 7u) << id;
        for (int skill : r.skill) {
            EXPECT_EQ(AssetData::typeOf(skill), AssetData::SKILL_ID) << id;
        }
        // Drawn either by gear or by prebuilt atlases, never both.
        if (r.texture.empty()) {
            // An empty texture means the enemy is put together from gear, so its three ids must
            // belong to the right asset kinds.
            EXPECT_EQ(AssetData::typeOf(r.weapon), AssetData::WEAPON_ID) << id;
            EXPECT_EQ(AssetData::typeOf(r.clothing), AssetData::CLOTHING_ID) << id;
            EXPECT_EQ(AssetData::typeOf(r.head), AssetData::HEAD_ID) << id;
        } else {
            EXPECT_EQ(r.texture.front(), 'g') << id;
            // A single sum covers the three gear ids, which are 0 when an atlas is used.
            EXPECT_EQ(r.weapon + r.clothing + r.head, 0) << id;
        }
        EXPECT_GE(r.move, 0) << id;
        EXPECT_LE(r.move, 3) << id;
    }
    // The counter stands one past the last id once the loop ends.
    EXPECT_EQ(expected - 1, EnemyData::LAST_ID);
}

TEST_F(EnemyDataTest, CurveNumbersAndKinds)
{
    // hp, cp, agility, power, armor, move, type
    const std::vector<std::pair<int, std::tuple<int, int, int, int, int, int, int>>> cases = {
        {10001, {3, 3, 3, 3, 3, 1, 0}},    {10010, {2, 1, 1, 1, 1, 1, 0}},  {10013, {2, 1, 4, 1, 1, 1, 0}},
        {10022, {1, 1, 2, 2, 1, 3, 0}},    {10029, {3, 1, 4, 3, 1, 1, 0}},  {10037, {2, 2, 1, 2, 2, 0, 0}},
        {10050, {3, 3, 2, 1, 3, 1, 0}},    {10053, {1, 1, 4, 1, 1, 1, 0}},  {10065, {1, 3, 2, 3, 3, 1, 0}},
        {10066, {3, 3, 3, 2, 3, 0, 2}},    {10069, {1, 1, 2, 1, 2, 2, 0}},  {10079, {3, 3, 3, 1, 1, 2, 1}},
        {10085, {3, 3, 3, 2, 3, 0, 0}},    {10086, {50, 1, 3, 1, 1, 0, 0}}, {10087, {600, 1, 3, 1, 1, 0, 0}},
        {10088, {1500, 1, 3, 1, 1, 0, 0}},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(curves(row(id)), expected) << id;
    }
    // Ids are gathered by type over the whole table, so an enemy that wrongly becomes a boss is
    // caught as well as one that stops being one.
    std::set<int> bosses, bossScale;
    for (const auto& [id, r] : EnemyData::DATA()) {
        if (r.type == 2) {
            bosses.insert(id);
        } else if (r.type == 1) {
            bossScale.insert(id);
        } else {
            EXPECT_EQ(r.type, 0) << id;
        }
    }
    EXPECT_EQ(bosses, (std::set<int>{10044, 10045, 10046, 10047, 10048, 10066}));
    EXPECT_EQ(bossScale, (std::set<int>{10079, 10080}));

    for (const auto& [id, value] :
         std::vector<std::pair<int, int>>{{10038, 10}, {10040, 5}, {10041, 10}, {10042, 10}}) {
        EXPECT_EQ(row(id).critical, value) << id;
    }
    // The loop above checks four known values. Counting the nonzero ones over the table shows that
    // no other row has a critical value.
    int withCritical = 0;
    for (const auto& [id, r] : EnemyData::DATA()) {
        withCritical += r.critical != 0;
    }
    EXPECT_EQ(withCritical, 4);

    // The spellings are compared exactly as the table holds them, so correcting one there also
    // means changing it here.
    EXPECT_EQ(row(10001).name, "Assasin");
    EXPECT_EQ(row(10029).name, "Destoryer Taira");
    EXPECT_EQ(row(10066).texture, "g20");
    EXPECT_EQ(row(10084).texture, "g25");
}

TEST_F(EnemyDataTest, RowsToldInFull)
{
    using Look = std::tuple<int, int, int, std::string, std::vector<int>>;
    // Skills are compared as lists, so their order and repeats matter: 10076 holds 2100188 twice.
    const std::vector<std::pair<int, Look>> cases = {
        {10037, {1310016, 1410027, 1510025, "", {2100179, 2100163, 2100164, 2100165}}},
        {10044,
         {1310001, 1410041, 1530050, "", {2100148, 2100144, 2100152, 2100169, 2100170, 2100171, 2100184}}},
        {10045,
         {1310001, 1410073, 1510053, "", {2100143, 2100141, 2100151, 2100160, 2100161, 2100162, 2100178}}},
        {10046,
         {1310001, 1410074, 1510054, "", {2100149, 2100150, 2100153, 2100182, 2100166, 2100167, 2100168}}},
        {10047, {1310044, 1410088, 1510056, "", {2100172, 2100179, 2100163, 2100164, 2100165, 2100177}}},
        {10048, {1310045, 1410089, 1510057, "", {2100179, 2100163, 2100164, 2100165, 2100173, 2100186}}},
        {10066, {0, 0, 0, "g20", {2100212, 2100213, 2100214, 2100215, 2100216}}},
        {10076, {0, 0, 0, "g18", {2100188, 2100188, 2100171, 2100219, 2100221}}},
        {10079, {1310052, 1410095, 1510066, "", {2100169, 2100170, 2100171, 2100188, 2100221, 2100183}}},
        {10080, {1310053, 1410096, 1510067, "", {2100177, 2100186, 2100180, 2100179, 2100164}}},
        {10085, {0, 0, 0, "g45", {2100231, 2100232, 2100233, 2100234}}},
        {10086, {0, 0, 0, "g45", {2100235}}},
        {10087, {0, 0, 0, "g45", {2100235}}},
        {10088, {0, 0, 0, "g45", {2100235}}},
    };
    for (const auto& [id, expected] : cases) {
        const Look actual{row(id).weapon, row(id).clothing, row(id).head, row(id).texture, row(id).skill};
        EXPECT_EQ(actual, expected) << id;
    }
}

TEST_F(EnemyDataTest, FilledRowsFollowTheTablePatterns)
{
    // Four clans of four share a family of three skills; variants keep their plain member's skills.
    const int families[] = {2100160, 2100163, 2100166, 2100169};
    for (int clan = 0; clan < 4; ++clan) {
        const std::set<int> family = {families[clan], families[clan] + 1, families[clan] + 2};
        for (int member = 0; member < 4; ++member) {
            // Clan 2, member 1 gives 10002 + 8 + 1 = 10011, and its variant 16 places further on
            // is 10027.
            const int plain = 10002 + clan * 4 + member;
            const auto& skills = row(plain).skill;
            EXPECT_TRUE(skills.size() == 2 || skills.size() == 3) << plain;
            for (int skill : skills) {
                // Membership in the family is checked without regard to order, as a plain member
                // may have two of the three skills.
                EXPECT_TRUE(family.count(skill)) << plain << " " << skill;
            }
            // A variant must repeat its plain member's skills exactly, in the same order.
            EXPECT_EQ(row(plain + 16).skill, skills) << plain + 16;
        }
    }
    for (int id = 10053; id <= 10065; ++id) {
        EXPECT_EQ(row(id).head, 1510055) << id;
        EXPECT_EQ(row(id).skill.size(), 1u) << id;
    }
    // Pairs of neighbours are compared, from 10067 with 10068 up to 10073 with 10074. The second
    // of a pair must have more skills than the first.
    for (int small = 10067; small <= 10073; small += 2) {
        EXPECT_LT(row(small).skill.size(), row(small + 1).skill.size()) << small;
    }
}

TEST_F(EnemyDataTest, OnlyNamesAreWritable)
{
    const EnemyRow* first = EnemyData::get(10001);
    const auto before = curves(*first);
    // make_tuple copies the values, including the skill list, so this is a true snapshot and not a
    // view of the row.
    const auto lookBefore = std::make_tuple(first->weapon, first->clothing, first->head, first->skill);
    EXPECT_TRUE(EnemyData::setName(10001, "Assassin"));
    EXPECT_EQ(EnemyData::get(10001)->name, "Assassin");
    EXPECT_EQ(first, EnemyData::get(10001)) << "the same shared row";
    EXPECT_EQ(curves(*first), before);
    EXPECT_EQ(std::make_tuple(first->weapon, first->clothing, first->head, first->skill), lookBefore);

    // 10089 is one past the last id. The refusals must not add a row, which the size check below
    // confirms.
    EXPECT_FALSE(EnemyData::setName(10089, "Nobody"));
    EXPECT_FALSE(EnemyData::setName(0, "Nobody"));
    EXPECT_EQ(EnemyData::DATA().size(), 88u);

    EnemyData::reset();
    // Read through the pointer taken at the start, so this also shows that reset keeps the row
    // where it was.
    EXPECT_EQ(first->name, "Assasin");
}

TEST_F(EnemyDataTest, UnknownIdIsNullAndLogged)
{
    LogCapture log;
    // These two ids lie directly outside the range on either side, where an off-by-one would show.
    // Each miss must log its own line.
    EXPECT_EQ(EnemyData::get(10000), nullptr);
    EXPECT_EQ(EnemyData::get(10089), nullptr);
    EXPECT_EQ(log.count("EnemyData :: get :: enemy not found >> "), 2u) << log.text();
}
