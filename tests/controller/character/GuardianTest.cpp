/*
 * Checks how a guardian unit is put together from two sources: the record of its kind, and the
 * owned entry that adds level, XP and extra skill ranks. The fixture puts one guardian record and
 * its two skill records into the fake game before each test, and Guardian::create reads them from
 * there. Stats come from level curves, while battle effects count only once the game is in battle.
 * An unknown id yields null and a log line, so the tests check the pointer or the log.
 */
#include "controller/character/Guardian.h"
#include "controller/character/CharacterFakes.h"
#include "data/EffectData.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;
using testing_support::LogCapture;
using vk::controller::character::Guardian;
using vk::data::EffectData;

class GuardianTest : public character_fakes::CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // Some fields are text on purpose of the format: cp is a number in quotes, and skill and
        // attribute are comma lists. The unit has to read them like plain numbers and arrays.
        game->records[2000001] = {{"id", 2000001},     {"name", "Fox"},
                                  {"rarity", 3},       {"levelmax", 60},
                                  {"hp", 100},         {"cp", "100"},
                                  {"power", 80},       {"agility", 40},
                                  {"xp", 1000},        {"skill", "2100108,2100109"},
                                  {"attribute", "2,4"}};
        game->records[2100108] = {{"id", 2100108}};
        game->records[2100109] = {{"id", 2100109}};
    }
};

TEST_F(GuardianTest, StatsFollowTheGuardianCurves)
{
    struct Case
    {
        json level;
        int hpUnits, hpMax;
    };
    // The unit count times 20 gives the hit points: 40 x 20 = 800 at level 10. Level 99 lies above
    // the record's levelmax of 60 and is still taken as it is, reaching the record's full 100
    // units. The null case leaves the level out, which reads as level 1.
    const std::vector<Case> cases = {{1, 30, 600}, {10, 40, 800}, {99, 100, 2000}, {nullptr, 30, 600}};
    for (const auto& c : cases) {
        json owned = {{"id", 2000001}, {"u", "g1"}, {"xp", "250"}};
        if (!c.level.is_null()) {
            owned["level"] = c.level;
        }
        auto fox = Guardian::create(2000001, owned);
        ASSERT_NE(fox, nullptr);
        EXPECT_EQ(fox->level(), c.level.is_null() ? 1 : c.level.get<int>());
        EXPECT_EQ(fox->hpMax(), c.hpMax) << c.level.dump();
        EXPECT_EQ(fox->xp(), 250);
        EXPECT_EQ(fox->type, "guardian");
    }
    auto fox = Guardian::create(2000001, {{"id", 2000001}, {"u", "g1"}, {"level", 10}});
    // At level 10 the curve turns the record's 100 into 51 units of 5 CP, 255 in all.
    EXPECT_EQ(fox->cpMax(), 51 * 5);
    EXPECT_EQ(fox->name(), "Fox");
    EXPECT_EQ(fox->levelmax(), 60);
    EXPECT_EQ(fox->attribute(), (std::vector<int>{2, 4}));
    EXPECT_EQ(fox->getIconId(), 2000001);
    ASSERT_NE(fox->gdata(), nullptr);
    EXPECT_EQ((*fox->gdata())["name"], "Fox");

    // No gear: armor and critical come from battle effects alone.
    fox->setBattleEffect(EffectData::ARMOR_UP, 2, 7);
    fox->setBattleEffect(EffectData::CRITICAL_UP, 2, 15);
    EXPECT_EQ(fox->armor(), 0);
    EXPECT_DOUBLE_EQ(fox->critical(), 0);
    // The effects set above read as 0 up to here. The same unit gives 7 and 15 after the switch,
    // so the getters look at the battle state when called and not when the unit is made.
    game->battle = true;
    EXPECT_EQ(fox->armor(), 7);
    EXPECT_DOUBLE_EQ(fox->critical(), 15);
}

TEST_F(GuardianTest, ExtraRanksRaiseSkillsOfTheirGroup)
{
    struct Case
    {
        const char* name;
        std::vector<int> records; // extra skill records beyond the listed ones
        json owned;
        std::vector<int> skills;
    };
    // The key is the group, the last three digits of the skill id, and the rank adds 10000 for
    // each step: 2100108 at rank 2 is 2120108. A missing rank falls back to a lower one, but not
    // to the listed skill: without any ranked record the skill is dropped. Ranks stop at 9, giving
    // 2190108; a rank of 1000000000 times 10000 would not fit in an int.
    const std::vector<Case> cases = {
        {"rank 2 found", {2110108, 2120108}, {{"u", "g"}, {"skill", {{"108", 2}}}}, {2120108, 2100109}},
        {"falls back to rank 1", {2110108}, {{"u", "g"}, {"skill", {{"108", 2}}}}, {2110108, 2100109}},
        {"no rank has a record", {}, {{"u", "g"}, {"skill", {{"108", 2}}}}, {2100109}},
        {"group without extra", {2110108}, {{"u", "g"}, {"skill", {{"109", 0}}}}, {2100108, 2100109}},
        {"preview without u", {2110108}, {{"skill", {{"108", 1}}}}, {2100108, 2100109}},
        {"ranks end at 9", {2190108}, {{"u", "g"}, {"skill", {{"108", 1000000000}}}}, {2190108, 2100109}},
    };
    const auto listed = game->records;
    for (const auto& c : cases) {
        // Puts the records back to those of the fixture, otherwise the ranks added for one case
        // would be found by the next.
        game->records = listed;
        for (int id : c.records) {
            game->records[id] = {{"id", id}};
        }
        LogCapture log;
        json owned = c.owned;
        owned["id"] = 2000001;
        auto fox = Guardian::create(2000001, owned);
        ASSERT_NE(fox, nullptr);
        EXPECT_EQ(fox->skill(), c.skills) << c.name;
        // A dropped skill is logged under its listed id, not under the ranked id that was looked
        // for.
        if (c.skills.size() < 2) {
            EXPECT_TRUE(log.contains("skill not found >> 2100108")) << log.text();
        }
    }
}

TEST_F(GuardianTest, EveryUnitTakesANewIdAndUnknownGuardiansMakeNone)
{
    const json owned = {{"id", 2000001}, {"u", "g1"}};
    auto first = Guardian::create(2000001, owned);
    auto second = Guardian::create(2000001, owned);
    // Prefix 4 plus a running number. Both units come from the same owned entry and still differ,
    // so ids tell units apart, not possessions.
    EXPECT_EQ(first->id(), 40001);
    EXPECT_EQ(second->id(), 40002);

    LogCapture log;
    EXPECT_EQ(Guardian::create(2000099, {{"id", 2000099}, {"u", "x"}}), nullptr);
    // This id does have a record in the fixture, so being found is not enough to make a guardian.
    EXPECT_EQ(Guardian::create(2100108, {{"id", 2100108}}), nullptr) << "a skill id is no guardian";
    EXPECT_TRUE(log.contains("create :: guardian not found >> 2000099")) << log.text();
}
