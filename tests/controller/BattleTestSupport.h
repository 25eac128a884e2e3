// Builders shared by the battle tests: a harness over the game's own skill and item records, a
// main character at a level, enemies from the table.
#pragma once

#include "support/BattleHarness.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"

#include "controller/TutorialManager.h"
#include "controller/character/Enemy.h"
#include "controller/character/NPC.h"
#include "controller/character/Player.h"

#include <gtest/gtest.h>

namespace battle_test {

using namespace battle_harness;
using vk::controller::character::Enemy;
using vk::controller::character::NPC;
using vk::controller::character::Player;

inline std::string serverData()
{
    return std::string(TESSAROC_TEST_FIXTURES) + "/../../server/data";
}

class BattleTest : public ::testing::Test
{
public:
    testing_support::LogCapture logs;
    testing_support::TestClock clock;
    BattleHarness harness{serverData()};

    // No tutorial step applies unless a test puts the tutorial on one.
    BattleTest() { vk::controller::TutorialManager::getInstance().reset(); }
    ~BattleTest() override { vk::controller::TutorialManager::getInstance().reset(); }

    BattleManager& battle() { return BattleManager::i(); }
    FakeBattleScene& scene() { return harness.scene; }
    FakeHost& host() { return *harness.host; }

    // A player character of the level with the skills, made the battle's main character.
    std::shared_ptr<Player> makeMain(int level = 1, std::vector<int> skills = {2100101})
    {
        auto record = std::make_shared<json>(
            json{{"id", 100000001}, {"name", "Hero"}, {"level", level}, {"skill", skills}});
        auto unit = Player::create(record);
        unit->init();
        host().main = unit;
        return unit;
    }

    std::shared_ptr<Enemy> makeEnemy(int id, json spawn = json{{"level", 1}})
    {
        auto unit = Enemy::create(id, spawn);
        if (!unit) {
            throw std::logic_error("makeEnemy :: no enemy row >> " + std::to_string(id));
        }
        return unit;
    }

    // A unit of a side with exactly these stats (record units: hp x 20 HP, cp x 5 CP).
    template <class Unit = NPC> std::shared_ptr<Unit> makeUnit(int id, json stats = json::object())
    {
        json record{{"name", "U" + std::to_string(id)},
                    {"level", 1},
                    {"hp", 10},
                    {"cp", 20},
                    {"power", 10},
                    {"agility", 0},
                    {"armor", 0},
                    {"skill", json::array()},
                    {"move", 0}};
        for (auto it = stats.begin(); it != stats.end(); ++it) {
            record[it.key()] = it.value();
        }
        return std::make_shared<Unit>(id, std::make_shared<json>(record));
    }

    // A skill record of the test's own, on top of the game's records.
    void addSkill(int id, json fields)
    {
        json skill{{"id", id},
                   {"name", "S" + std::to_string(id)},
                   {"type", 1},
                   {"cp", 0},
                   {"distance", 9},
                   {"range", 0},
                   {"target", 1},
                   {"rarity", 1},
                   {"action", "Attack_1"},
                   {"hit", "5"},
                   {"position", 1},
                   {"powerBase", 0},
                   {"powerBonus", 0},
                   {"effect", 0},
                   {"amount", 0},
                   {"duration", 0},
                   {"cooldown", 0}};
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            skill[it.key()] = it.value();
        }
        harness.context->records[id] = skill;
    }

    static FakeCharacterView& viewOf(const CharacterDisplay& unit) { return BattleHarness::viewOf(unit); }

    // Pumps until the player's input is awaited, failing the test on a stall.
    void awaitPlayer(int budget = 300)
    {
        ASSERT_TRUE(harness.pumpUntil([this] { return harness.waitingForPlayer(); }, budget))
            << "stalled; last hand-over >> " << harness.lastHandOver();
    }
};

} // namespace battle_test
