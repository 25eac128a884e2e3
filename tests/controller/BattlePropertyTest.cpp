// Hundreds of auto battles with random seeds, parties, foes and traps from the game's tables:
// every one ends with a winner within its frame budget, no unit is left alive at 0 HP and no two
// units ever stand on one cell. The same battles run on the fake battle screen and, fewer of
// them, on the real battle scene (its intros, effects, swooshes, cut-ins, flashes and trap views
// on the null renderer, frame by frame), with the fake character views and with the game's own:
// neither may ever leave the engine waiting.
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
#include "mobile/view/BattleScene.h"
#include "platform/core/ClassRegistry.h"
#include "support/BattleSceneWorld.h"
#include "support/PackagedMovies.h"
#include "support/TempDir.h"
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
// The real scene plays every picture out: fewer battles, each of many more frames.
constexpr int SCENE_BATTLES = 40;
// The game's character views play their real animations too.
constexpr int REAL_VIEW_BATTLES = 20;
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

// Plays that many random auto battles (seeds from seedBase) on the world's real scene, frame by
// frame, and gives how many each side won; every battle must end with a winner within budget.
std::map<int, int> runOnRealScene(testing_support::BattleSceneWorld& world, int battles, unsigned seedBase)
{
    FakeHost& host = world.host();
    BattleManager& battle = BattleManager::i();
    const std::vector<int> skills = partySkills(*world.battle().context);
    std::map<int, int> winners;
    for (int n = 0; n < battles; ++n) {
        std::mt19937 rng(seedBase * static_cast<unsigned>(n) + 3);
        NumberUtil::LockGuard random(
            [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); });
        SCOPED_TRACE("battle " + std::to_string(n));
        const auto units = queueRandomBattle(n, skills, host, rng);
        battle.autoMode = true;
        // The first battle opens the scene; the later ones play its intro again, as a quest's do.
        if (n == 0) {
            EXPECT_TRUE(world.open());
        } else {
            world.scene().playTransition();
            EXPECT_TRUE(world.until([&] { return battle.running(); }, 600)) << "the intro starts the battle";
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
        EXPECT_FALSE(battle.running()) << "no end within " << FRAME_BUDGET << " frames; last hand-over >> "
                                       << world.battle().lastHandOver();
        EXPECT_TRUE(battle.winner == 1 || battle.winner == 2) << battle.winner;
        EXPECT_EQ(broken, "");
        if (battle.running() || testing::Test::HasFailure()) {
            break;
        }
        ++winners[battle.winner];
        world.frame();
        host.main.reset();
    }
    return winners;
}

TEST(BattlePropertyTest, RandomAutoBattlesAllEndOnTheRealScene)
{
    QuietLog quiet;
    testing_support::BattleSceneWorld world({.checkAssets = false});
    std::map<int, int> winners = runOnRealScene(world, SCENE_BATTLES, 104729);
    EXPECT_GT(winners[1], 0);
    EXPECT_GT(winners[2], 0);
}

// The same on the real scene with the game's character views: figures baked and stored, guardian
// atlases, real action, flicker and death timing, and each skill effect started at its attack's
// frame by the view.
TEST(BattlePropertyTest, RandomAutoBattlesWithRealCharacterViewsAllEndOnTheRealScene)
{
    QuietLog quiet;
    testing_support::TempDir storage;
    const std::string root = std::string(TESSAROC_SOURCE_DIR) + "/";
    Config::GAME_TYPE = Config::GAME_MOBILE;
    Config::STATIC_SERVER = root;
    Config::APP_DIR = root;
    Config::APP_STORAGE = storage.path().string() + "/";
    Config::OS = Config::OS_IOS; // guardian atlases from the package
    GameManager::destroyInstance();
    {
        testing_support::BattleSceneWorld world({.checkAssets = false});
        ASSERT_TRUE(testing_support::loadPackagedMovie("actionbase/ActionBase.svg"));
        plat::ClassRegistry::instance().remove(BattleHarness::characterViewName());
        plat::ClassRegistry::instance().add<vk::view::ICharacterView, CharacterView>(
            BattleHarness::characterViewName());
        bool loaded = false;
        AssetCore::i().preloadScene(
            "BattleScene", [&](const auto&) { loaded = true; }, false);
        ASSERT_TRUE(world.until([&] { return loaded; }, 600));

        std::map<int, int> winners = runOnRealScene(world, REAL_VIEW_BATTLES, 15485863);
        int ended = 0;
        for (const auto& [side, count] : winners) {
            ended += count;
        }
        EXPECT_EQ(ended, REAL_VIEW_BATTLES);
        BattleManager::resetInstance();
    }
    AssetCore::destroyInstance();
    vk::loader::AssetLoader::reset();
    vk::controller::EventManager::destroyInstance();
    GameManager::destroyInstance();
    Config::OS.clear();
}

} // namespace
} // namespace battle_test
