// Hundreds of auto battles with random seeds, parties, foes and traps from the game's tables:
// every one ends with a winner within its frame budget, no unit is left alive at 0 HP and no two
// units ever stand on one cell.
#include "BattleTestSupport.h"

#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "data/TrapData.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"

#include <random>
#include <set>

namespace battle_test {
namespace {

using vk::utils::Logger;
using vk::utils::NumberUtil;

constexpr int BATTLES = 300;
// Armour far above a foe's power makes its hits take 1 HP: some battles are long.
constexpr int FRAME_BUDGET = 100000;

TEST(BattlePropertyTest, RandomAutoBattlesAllEndCleanly)
{
    const int level = Logger::logLevel();
    Logger::setLogLevel(Logger::LOG_ERROR);
    const auto quiet = Logger::setSink([](const std::string&) {});
    testing_support::TestClock clock;
    BattleHarness harness(serverData());
    FakeHost& host = *harness.host;
    BattleManager& battle = BattleManager::i();

    std::vector<int> skills;
    for (const auto& [id, record] : harness.context->records) {
        if (id / 100000 == 21 && id != BattleManager::CHARGE_SKILL) {
            skills.push_back(id);
        }
    }
    ASSERT_GT(skills.size(), 50u);

    std::map<int, int> winners;
    for (int n = 0; n < BATTLES; ++n) {
        std::mt19937 rng(static_cast<unsigned>(7919 * n + 17));
        auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        NumberUtil::LockGuard random(
            [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); });
        SCOPED_TRACE("battle " + std::to_string(n));

        std::vector<std::shared_ptr<CharacterDisplay>> units;
        // The basic throw first, as every player has: an auto turn then attacks whenever a foe
        // is in reach, so a battle cannot settle into healing and waiting.
        json mainSkills = json::array({2100101});
        for (int k = uniform(1, 4); k > 0; --k) {
            mainSkills.push_back(
                skills[static_cast<std::size_t>(uniform(0, static_cast<int>(skills.size()) - 1))]);
        }
        auto main = Player::create(std::make_shared<json>(
            json{{"id", 100000001 + n}, {"name", "Hero"}, {"level", uniform(1, 40)}, {"skill", mainSkills}}));
        main->init();
        host.main = main;
        units.push_back(main);
        for (int k = uniform(0, 2); k > 0; --k) {
            if (auto ally = NPC::create(uniform(vk::data::NPCData::FIRST_ID, vk::data::NPCData::LAST_ID),
                                        json{{"level", uniform(1, 40)}})) {
                battle.joinBattle(ally, BattleManager::TEAM_1);
                units.push_back(ally);
            }
        }
        for (int k = uniform(1, 6); k > 0; --k) {
            json spawn{{"level", uniform(1, 40)}};
            const int id = uniform(vk::data::EnemyData::FIRST_ID, vk::data::EnemyData::LAST_ID);
            if (id == 10085 && uniform(0, 1) == 1) {
                spawn["type"] = 2;
            }
            if (auto foe = Enemy::create(id, spawn)) {
                battle.joinBattle(foe, BattleManager::TEAM_2);
                units.push_back(foe);
            }
        }
        for (int k = uniform(0, 3); k > 0; --k) {
            // Not the healing spring: a unit parked on it outheals a foe's 1-HP hits for ever.
            const int trap = uniform(vk::data::TrapData::FIRST_ID, vk::data::TrapData::LAST_ID);
            if (trap != 30004) {
                battle.joinTrap(Trap::create(trap, json{{"level", uniform(1, 40)}}));
            }
        }
        host.jadeValue = uniform(0, 1) * 30;
        host.autoAnswer = true;

        std::string broken;
        harness.scene.onMenu = [&] {
            std::set<std::pair<int, int>> cells;
            for (CharacterDisplay* unit : battle.activeChar()) {
                if (!cells.insert({unit->gridX, unit->gridY}).second) {
                    broken =
                        "two units on " + std::to_string(unit->gridX) + "," + std::to_string(unit->gridY);
                }
                if (unit->hp() <= 0 && broken.empty()) {
                    broken = "alive at 0 HP: " + unit->toString() + " side " + std::to_string(unit->side) +
                             " max " + std::to_string(unit->hpMax());
                }
            }
        };
        const auto outcome = harness.runAuto(FRAME_BUDGET);
        ASSERT_TRUE(outcome.ended) << outcome.stall;
        ASSERT_TRUE(outcome.winner == 1 || outcome.winner == 2) << outcome.winner;
        ASSERT_EQ(broken, "");
        for (const auto& unit : units) {
            EXPECT_FALSE(unit->hp() <= 0 && !unit->isDead) << unit->toString();
        }
        ++winners[outcome.winner];
        // The next battle starts on a clean field, as the next step of a quest would.
        harness.frame();
        host.main.reset();
    }
    Logger::setSink(quiet);
    Logger::setLogLevel(level);
    // Both sides win some: the random parties are not one-sided.
    EXPECT_GT(winners[1], 0);
    EXPECT_GT(winners[2], 0);
}

} // namespace
} // namespace battle_test
