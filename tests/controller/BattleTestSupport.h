// Builders shared by the battle tests: a harness over the game's own skill and item records, a
// main character at a level, enemies from the table.
#pragma once

#include "support/BattleHarness.h"
#include "support/TestClock.h"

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
protected:
    testing_support::TestClock clock;
    BattleHarness harness{serverData()};

    BattleManager& battle() { return BattleManager::i(); }
    FakeBattleScene& scene() { return harness.scene; }
    FakeHost& host() { return *harness.host; }

    // A player character of the level with the skills, made the battle's main character.
    std::shared_ptr<Player> makeMain(int level = 1, std::vector<int> skills = {2100101})
    {
        auto record = std::make_shared<json>(json{{"id", 100000001}, {"name", "Hero"}, {"level", level},
                                                  {"skill", skills}});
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

    static FakeCharacterView& viewOf(const CharacterDisplay& unit) { return BattleHarness::viewOf(unit); }

    // Pumps until the player's input is awaited, failing the test on a stall.
    void awaitPlayer(int budget = 300)
    {
        ASSERT_TRUE(harness.pumpUntil([this] { return harness.waitingForPlayer(); }, budget))
            << "stalled; last hand-over >> " << harness.lastHandOver();
    }
};

} // namespace battle_test
