/*
 * Checks how an NPC is built from its table row and the spawn that places it. A row without stats
 * follows level curves, a row with stats keeps them at the levels tried, and fields in the spawn
 * win over both. The fixture supplies only the skill records, against which each skill list is
 * filtered when the unit is made. Once the game names a version for its records, units of the same
 * row and spawn share what the first one read.
 */
#include "controller/character/NPC.h"
#include "controller/character/CharacterFakes.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;
using testing_support::LogCapture;
using vk::controller::character::NPC;

class NPCTest : public character_fakes::CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // 2120378 is not among these ids, and the test of missing skills depends on that: adding
        // it would make the skill valid.
        for (int id : {2100134, 2100135, 2100378, 2110378}) {
            game->records[id] = {{"id", id}};
        }
    }
};

TEST_F(NPCTest, LevelCurvesOfRowsWithoutStats)
{
    struct Case
    {
        int level, hp, cp, power, agility;
    };
    // The hp column counts units of 20 and cp units of 5, so level 50 has 23 x 20 = 460 hit points
    // and 31 x 5 = 155 CP. Agility starts below zero and is not raised to 0. Level 0 differs from
    // level 1 in power alone.
    const std::vector<Case> cases = {{1, 1, 18, 1, -5},  {5, 3, 19, 7, -4},   {10, 5, 21, 15, -2},
                                     {20, 9, 23, 33, 2}, {30, 13, 26, 52, 8}, {50, 23, 31, 97, 21},
                                     {0, 1, 18, 0, -5}};
    for (const auto& c : cases) {
        auto hero = NPC::create(20001, {{"level", c.level}});
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->level(), c.level);
        EXPECT_EQ(hero->hpMax(), c.hp * 20) << c.level;
        EXPECT_EQ(hero->cpMax(), c.cp * 5) << c.level;
        EXPECT_EQ(hero->power(), c.power) << c.level;
        EXPECT_EQ(hero->agility(), c.agility) << c.level;
        EXPECT_EQ(hero->armor(), 0);
    }
    // An empty spawn is valid: the level falls back to 1 and the name, weapon and skills come from
    // the row.
    auto hero = NPC::create(20001, json::object());
    EXPECT_EQ(hero->level(), 1);
    EXPECT_EQ(hero->type, "npc");
    EXPECT_EQ(hero->name(), "Uchika Tessaroc");
    EXPECT_EQ(hero->weapon(), json({{"id", 1310013}}));
    EXPECT_EQ(hero->skill(), (std::vector<int>{2100134, 2100135}));
    EXPECT_EQ(hero->texture(), "");
    // Creating the unit has already moved the counter, so its present value is the one in this
    // unit's id.
    EXPECT_EQ(hero->id(), 20000 + game->counter) << "an id with prefix 2 from the shared counter";
}

TEST_F(NPCTest, FixedRowsAndSpawnOverrides)
{
    // One unit of hit points, 20, at level 1 as at level 99: the stats given in this row are not
    // scaled by level.
    for (int level : {1, 40, 99}) {
        auto fighter = NPC::create(20022, {{"level", level}});
        EXPECT_EQ(fighter->hpMax(), 20);
        EXPECT_EQ(fighter->cpMax(), 95 * 5);
        EXPECT_EQ(fighter->power(), 424);
        EXPECT_EQ(fighter->armor(), 286) << "the row's armor";
        EXPECT_EQ(fighter->texture(), "g158");
    }

    // Spawn hp is hit points (50 / 20 = 2.5 rounds up to 3 units); cp stays in units of 5.
    auto spawned = NPC::create(20001, {{"id", 7},
                                       {"level", 3},
                                       {"hp", 50},
                                       {"cp", 20},
                                       {"head", "1510002"},
                                       {"armor", 9},
                                       {"x", 2},
                                       {"y", 4}});
    EXPECT_EQ(spawned->hpMax(), 60);
    EXPECT_EQ(spawned->cpMax(), 100);
    // The bare id given as text is turned into an object with a numeric id, the same form as the
    // weapon of a row.
    EXPECT_EQ(spawned->head(), json({{"id", 1510002}}));
    EXPECT_EQ(spawned->armor(), 9);
    EXPECT_NE(spawned->id(), 7) << "the spawn's id is not taken";
    spawned->init();
    EXPECT_EQ(viewOf(*spawned).folder, "");
}

TEST_F(NPCTest, UnknownRowsAndSkillsAreLeftOut)
{
    LogCapture log;
    // An unknown row gives null and a log line, whereas a missing skill below costs the unit just
    // that skill.
    EXPECT_EQ(NPC::create(29999, {{"level", 1}}), nullptr);
    EXPECT_TRUE(log.contains("get :: NPC not found >> 29999")) << log.text();

    auto grade = NPC::create(20024, {{"level", 1}}); // its skill 2120378 has no record
    ASSERT_NE(grade, nullptr);
    EXPECT_TRUE(grade->skill().empty());
    EXPECT_TRUE(log.contains("skill not found >> 2120378")) << log.text();

    // While the records stay, the next unit of a row and spawn shares the first one's record, and
    // is told of the same missing skill, from the row's list or from the spawn's.
    game->recordsVersion = 1;
    // The first spawn takes the skill list of the row; the second brings its own, which replaces
    // that list and is filtered in the same way, leaving 2100134.
    const json spawns[] = {{{"level", 1}}, {{"level", 1}, {"skill", {2100134, 2120378}}}};
    for (const json& spawn : spawns) {
        // The first round reads the record and the second takes the shared one. Clearing the log
        // each time makes the count of 1 hold per unit, so a warning lost through sharing would
        // show up as 0.
        for (int n = 0; n < 2; ++n) {
            log.clear();
            auto unit = NPC::create(20024, spawn);
            EXPECT_EQ(log.count("skill not found >> 2120378"), 1u) << n << " " << log.text();
            EXPECT_EQ(unit->skill(), spawn.contains("skill") ? std::vector<int>{2100134} : std::vector<int>{});
        }
    }
}
