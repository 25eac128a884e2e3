// Hundreds of auto battles with random seeds, parties, foes and traps from the game's tables:
// every one ends with a winner within its frame budget, no unit is left alive at 0 HP and no two
// units ever stand on one cell. The same battles run on the fake battle screen and, fewer of
// them, on the real battle scene (its intros, effects, swooshes, cut-ins, flashes and trap views
// on the null renderer, frame by frame), which must never leave the engine waiting.
#include "BattleTestSupport.h"

#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "data/TrapData.h"
#include "mobile/view/BattleScene.h"
#include "support/BattleSceneWorld.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"

#include <random>
#include <set>

namespace battle_test {
namespace {

using vk::utils::Logger;
using vk::utils::NumberUtil;

constexpr int BATTLES = 300;
// The real scene plays every picture out: fewer battles, each of many more frames.
constexpr int SCENE_BATTLES = 40;
// Armour far above a foe's power makes its hits take 1 HP: some battles are long.
constexpr int FRAME_BUDGET = 100000;

// Quiets the game's log for the many battles.
class QuietLog
{
public:
    QuietLog() : _level(Logger::logLevel()), _sink(Logger::setSink([](const std::string&) {}))
    {
        Logger::setLogLevel(Logger::LOG_ERROR);
    }
    ~QuietLog()
    {
        Logger::setSink(_sink);
        Logger::setLogLevel(_level);
    }

private:
    int _level;
    Logger::Sink _sink;
};

// The skills a random party draws from: every skill of the game but the charge.
std::vector<int> partySkills(const FakeUnitContext& context)
{
    std::vector<int> skills;
    for (const auto& [id, record] : context.records) {
        if (id / 100000 == 21 && id != BattleManager::CHARGE_SKILL) {
            skills.push_back(id);
        }
    }
    return skills;
}

// One random battle of seed n queued on the engine: a main character, up to two allied NPCs, one
// to six foes and up to three traps; the units it made, the main character first.
std::vector<std::shared_ptr<CharacterDisplay>> queueRandomBattle(int n, const std::vector<int>& skills,
                                                                 FakeHost& host, std::mt19937& rng)
{
    BattleManager& battle = BattleManager::i();
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::shared_ptr<CharacterDisplay>> units;
    // The basic throw first, as every player has: an auto turn then attacks whenever a foe is in
    // reach, so a battle cannot settle into healing and waiting.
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
    return units;
}

// "" while the field is sound: no two living units on one cell, none alive at 0 HP.
std::string brokenField()
{
    std::set<std::pair<int, int>> cells;
    for (CharacterDisplay* unit : BattleManager::i().activeChar()) {
        if (!cells.insert({unit->gridX, unit->gridY}).second) {
            return "two units on " + std::to_string(unit->gridX) + "," + std::to_string(unit->gridY);
        }
        if (unit->hp() <= 0) {
            return "alive at 0 HP: " + unit->toString() + " side " + std::to_string(unit->side) + " max " +
                   std::to_string(unit->hpMax());
        }
    }
    return "";
}

TEST(BattlePropertyTest, RandomAutoBattlesAllEndCleanly)
{
    QuietLog quiet;
    testing_support::TestClock clock;
    BattleHarness harness(serverData());
    FakeHost& host = *harness.host;
    const std::vector<int> skills = partySkills(*harness.context);
    ASSERT_GT(skills.size(), 50u);

    std::map<int, int> winners;
    for (int n = 0; n < BATTLES; ++n) {
        std::mt19937 rng(static_cast<unsigned>(7919 * n + 17));
        NumberUtil::LockGuard random(
            [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); });
        SCOPED_TRACE("battle " + std::to_string(n));
        const auto units = queueRandomBattle(n, skills, host, rng);

        std::string broken;
        harness.scene.onMenu = [&] {
            if (broken.empty()) {
                broken = brokenField();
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
    // Both sides win some: the random parties are not one-sided.
    EXPECT_GT(winners[1], 0);
    EXPECT_GT(winners[2], 0);
}

TEST(BattlePropertyTest, RandomAutoBattlesAllEndOnTheRealScene)
{
    QuietLog quiet;
    testing_support::BattleSceneWorld world({.checkAssets = false});
    FakeHost& host = world.host();
    BattleManager& battle = BattleManager::i();
    const std::vector<int> skills = partySkills(*world.battle().context);

    std::map<int, int> winners;
    for (int n = 0; n < SCENE_BATTLES; ++n) {
        std::mt19937 rng(static_cast<unsigned>(104729 * n + 3));
        NumberUtil::LockGuard random(
            [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); });
        SCOPED_TRACE("battle " + std::to_string(n));
        const auto units = queueRandomBattle(n, skills, host, rng);
        battle.autoMode = true;
        // The first battle opens the scene; the later ones play its intro again, as a quest's do.
        if (n == 0) {
            ASSERT_TRUE(world.open());
        } else {
            world.scene().playTransition();
            ASSERT_TRUE(world.until([&] { return battle.running(); }, 600)) << "the intro starts the battle";
        }
        // The field is checked as each turn is handed over, as the fake screen's menu does.
        std::string broken;
        const CharacterDisplay* acting = nullptr;
        for (int frames = 0; frames < FRAME_BUDGET && battle.running(); ++frames) {
            world.frame();
            if (broken.empty() && battle.running() && battle.attacker() != acting) {
                acting = battle.attacker();
                broken = brokenField();
            }
        }
        ASSERT_FALSE(battle.running()) << "no end within " << FRAME_BUDGET << " frames; last hand-over >> "
                                       << world.battle().lastHandOver();
        ASSERT_TRUE(battle.winner == 1 || battle.winner == 2) << battle.winner;
        ASSERT_EQ(broken, "");
        ++winners[battle.winner];
        world.frame();
        host.main.reset();
    }
    EXPECT_GT(winners[1], 0);
    EXPECT_GT(winners[2], 0);
}

} // namespace
} // namespace battle_test
