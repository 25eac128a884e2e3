// Hundreds of auto battles with random seeds, parties, foes and traps from the game's tables:
// every one ends with a winner within its frame budget, no unit is left alive at 0 HP and no two
// units ever stand on one cell; with the fake views, and again with the game's character views.
#include "BattleTestSupport.h"

#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "data/Config.h"
#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "data/TrapData.h"
#include "loader/AssetLoader.h"
#include "mobile/elements/CharacterView.h"
#include "platform/core/ClassRegistry.h"
#include "support/ClassRegistryScope.h"
#include "support/PackagedMovies.h"
#include "support/TempDir.h"
#include "support/ViewBattleScene.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"

#include <random>
#include <set>

namespace battle_test {
namespace {

using vk::controller::AssetCore;
using vk::controller::GameManager;
using vk::data::Config;
using vk::mobile::elements::CharacterView;
using vk::utils::Logger;
using vk::utils::NumberUtil;

constexpr int BATTLES = 300;
// Real views play real animations: fewer battles, the same checks.
constexpr int REAL_VIEW_BATTLES = 40;
// Armour far above a foe's power makes its hits take 1 HP: some battles are long.
constexpr int FRAME_BUDGET = 100000;

// Runs that many random auto battles on the harness's screen (scene, when given, in its place) and
// gives how many each side won; every battle must end with a winner within budget frames, with
// no unit alive at 0 HP and no two units on one cell.
std::map<int, int> runRandomBattles(BattleHarness& harness, int battles, int budget,
                                    unit_fakes::FakeBattleScene* scene = nullptr)
{
    FakeHost& host = *harness.host;
    BattleManager& battle = BattleManager::i();
    unit_fakes::FakeBattleScene& screen = scene ? *scene : harness.scene;
    host.scene = &screen;

    std::vector<int> skills;
    for (const auto& [id, record] : harness.context->records) {
        if (id / 100000 == 21 && id != BattleManager::CHARGE_SKILL) {
            skills.push_back(id);
        }
    }
    EXPECT_GT(skills.size(), 50u);

    std::map<int, int> winners;
    for (int n = 0; n < battles; ++n) {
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
        screen.onMenu = [&] {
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
        const auto outcome = harness.runAuto(budget);
        screen.onMenu = nullptr;
        EXPECT_TRUE(outcome.ended) << outcome.stall;
        EXPECT_TRUE(outcome.winner == 1 || outcome.winner == 2) << outcome.winner;
        EXPECT_EQ(broken, "");
        for (const auto& unit : units) {
            EXPECT_FALSE(unit->hp() <= 0 && !unit->isDead) << unit->toString();
        }
        if (!outcome.ended || ::testing::Test::HasFailure()) {
            break;
        }
        ++winners[outcome.winner];
        // The next battle starts on a clean field, as the next step of a quest would.
        harness.frame();
        host.main.reset();
    }
    return winners;
}

// Quiet logs for the length of a test.
struct QuietLog
{
    int level = Logger::logLevel();
    Logger::Sink previous = Logger::setSink([](const std::string&) {});
    QuietLog() { Logger::setLogLevel(Logger::LOG_ERROR); }
    ~QuietLog()
    {
        Logger::setSink(previous);
        Logger::setLogLevel(level);
    }
};

TEST(BattlePropertyTest, RandomAutoBattlesAllEndCleanly)
{
    QuietLog quiet;
    testing_support::TestClock clock;
    BattleHarness harness(serverData());
    const std::map<int, int> winners = runRandomBattles(harness, BATTLES, FRAME_BUDGET);
    // Both sides win some: the random parties are not one-sided.
    EXPECT_GT(winners.count(1) ? winners.at(1) : 0, 0);
    EXPECT_GT(winners.count(2) ? winners.at(2) : 0, 0);
}

// The same battles with the game's character views: figures baked and stored, guardian atlases,
// real action, flicker and death timing on a stepped clock, and a screen that starts each skill
// effect at once when an attack reaches its frame.
TEST(BattlePropertyTest, RandomAutoBattlesWithRealCharacterViewsAllEnd)
{
    QuietLog quiet;
    testing_support::ClassRegistryScope registry;
    testing_support::TestClock clock;
    testing_support::TempDir storage;
    const std::string root = std::string(TESSAROC_SOURCE_DIR) + "/";
    Config::GAME_TYPE = Config::GAME_MOBILE;
    Config::STATIC_SERVER = root;
    Config::APP_DIR = root;
    Config::APP_STORAGE = storage.path().string() + "/";
    Config::OS = Config::OS_IOS; // guardian atlases from the package
    ASSERT_TRUE(testing_support::loadPackagedMovie("actionbase/ActionBase.svg"));
    ASSERT_TRUE(testing_support::loadPackagedMovie("UIMain.svg"));
    GameManager::destroyInstance();
    GameManager::createInstance();
    BattleHarness harness(serverData());
    plat::ClassRegistry::instance().remove(BattleHarness::characterViewName());
    plat::ClassRegistry::instance().add<vk::view::ICharacterView, CharacterView>(
        BattleHarness::characterViewName());
    bool loaded = false;
    AssetCore::i().preloadScene(
        "BattleScene", [&](const auto&) { loaded = true; }, false);
    ASSERT_TRUE(harness.pumpUntil([&] { return loaded; }, 600));

    unit_fakes::ViewBattleScene screen;
    const std::map<int, int> winners = runRandomBattles(harness, REAL_VIEW_BATTLES, FRAME_BUDGET, &screen);
    int ended = 0;
    for (const auto& [side, count] : winners) {
        ended += count;
    }
    EXPECT_EQ(ended, REAL_VIEW_BATTLES);
    EXPECT_GT(screen.effectsShown, 0) << "the attacks' frames started the skill effects";

    BattleManager::resetInstance();
    AssetCore::destroyInstance();
    vk::loader::AssetLoader::reset();
    vk::controller::EventManager::destroyInstance();
    GameManager::destroyInstance();
    Config::OS.clear();
}

} // namespace
} // namespace battle_test
