// Human figures and guardians as the battle shows them: the cache names of baked figures, the
// bake once and the stored pair read back by later constructions, plays that wait for the movie,
// the idle loop's timing, frame effects, and guardians with the "g0" fallback.
#include "mobile/elements/CharacterAction.h"
#include "mobile/elements/GuardianAction.h"

#include "controller/AssetCore.h"
#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "data/Config.h"
#include "loader/AssetLoader.h"
#include "mobile/elements/ISkillEffectHost.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/MovieClip.h"
#include "platform/movie/MovieLibrary.h"
#include "support/ClassRegistryScope.h"
#include "support/LogCapture.h"
#include "support/StorageStub.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using vk::controller::AssetCore;
using vk::controller::GameManager;
using vk::data::Config;
using vk::mobile::elements::ActionBase;
using vk::mobile::elements::CharacterAction;
using vk::mobile::elements::GuardianAction;

namespace {

// Ends in a slash because asset paths are appended to it directly.
const std::string kRoot = std::string(TESSAROC_SOURCE_DIR) + "/";
constexpr int kHead = 1510001;
constexpr int kClothing = 1410001;
constexpr int kWeapon = 1310001;

// Returns the whole file as bytes, or an empty string when it cannot be opened, so a caller may
// poll for a file that does not exist yet.
std::string read(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a new GameManager and its own storage folder, so no stored figure from one test
// can satisfy another. The members are destroyed after TearDown, so the clock and the folder still
// exist while the services are shut down.
class CharacterActionTest : public ::testing::Test
{
protected:
    testing_support::ClassRegistryScope registry;
    testing_support::TestClock clock;
    testing_support::TempDir storage;

    void SetUp() override
    {
        GameManager::destroyInstance();
        GameManager& hub = GameManager::createInstance();
        GameManager::storageManager = std::make_shared<testing_support::StorageStub>();
        Config::GAME_TYPE = Config::GAME_MOBILE;
        Config::STATIC_SERVER = kRoot;
        Config::APP_DIR = kRoot;
        // Baked pairs land in the temporary folder. The slash matters: tests build a pair's path
        // by adding the cache name straight to this string.
        Config::APP_STORAGE = storage.path().string() + "/";
        Config::OS = Config::OS_IOS; // guardians from the package
        // Fills the class registry with the movie that the figures are baked from.
        auto result = plat::MovieLibrary::load(read(kRoot + "assets/swf/actionbase/ActionBase.svg"),
                                               "actionbase/ActionBase.svg", plat::ClassRegistry::instance());
        // A failure here also skips the test body, which could not bake anything without the
        // movie.
        ASSERT_TRUE(result.ok());
        hub.putAssetRecord(15, kHead, {{"id", kHead}, {"swf", "head_10001"}});
        hub.putAssetRecord(14, kClothing, {{"id", kClothing}, {"swf", "clothing_10001"}});
        hub.putAssetRecord(13, kWeapon, {{"id", kWeapon}, {"swf", "wpn_10001"}});
    }
    void TearDown() override
    {
        // The asset services go before the GameManager, and the static storage manager is released
        // last because destroying the instance does not clear a static member by itself.
        AssetCore::destroyInstance();
        vk::loader::AssetLoader::reset();
        GameManager::destroyInstance();
        GameManager::storageManager.reset();
        Config::OS.clear();
    }

    // Frames until the action is ready; false when it never gets there.
    bool ready(const ActionBase& action, int frames = 600) const
    {
        return clock.until([&] { return action.isReady(); }, frames);
    }
};

TEST(CharacterActionNames, CacheNamesWriteEveryIdAndTheScaleWithADash)
{
    // The decimal point becomes a dash and whole numbers get no decimals: 0.5 gives "0-5" and 1
    // gives "1", not "1-0".
    const std::vector<std::tuple<double, std::string>> scales = {{0.5, "0-5"}, {0.8, "0-8"}, {1, "1"}, {1.25, "1-25"}};
    for (const auto& [scale, text] : scales) {
        EXPECT_EQ(CharacterAction::scaleText(scale), text);
    }
    EXPECT_EQ(CharacterAction::cacheNameOf("Standby", 1510055, 1410049, 1310001, 0.5),
              "ActionBaseStandby_1510055_1410049_1310001_0-5");
    // Ids of 0 are written out too, so the name has the same number of parts whatever gear is
    // missing.
    EXPECT_EQ(CharacterAction::cacheNameOf("Attack_2", 1510055, 0, 0, 0.8), "ActionBaseAttack_2_1510055_0_0_0-8");
    // Leaving out the third id takes 2 off the total, from 18 to 16; with no ids there is nothing
    // to load.
    EXPECT_EQ(CharacterAction::loadsFor(1, 1, 1), 18);
    EXPECT_EQ(CharacterAction::loadsFor(1, 1, 0), 16);
    EXPECT_EQ(CharacterAction::loadsFor(0, 0, 0), 0);
}

TEST_F(CharacterActionTest, AFigureIsBakedOnceAndLaterRunsReadItsStoredPair)
{
    // The counter is static and runs on across tests, so only the difference from here means
    // anything.
    const int before = CharacterAction::bakeCount();
    auto first = std::make_shared<CharacterAction>("Standby", kHead, kClothing, kWeapon);
    ASSERT_TRUE(ready(*first));
    EXPECT_EQ(CharacterAction::bakeCount(), before + 1);
    const std::string pair = Config::APP_STORAGE + first->cacheName();
    // The pair is written in the background.
    EXPECT_TRUE(clock.until([&] { return std::filesystem::exists(pair + ".png") && std::filesystem::exists(pair + ".xml"); }));
    const int frames = first->movie()->numFrames();
    // The movie stands on the action's origin: its bottom centre.
    EXPECT_NEAR(first->movie()->x(), -first->movie()->width() / 2, 1e-9);
    EXPECT_NEAR(first->movie()->y(), -first->movie()->height(), 1e-9);
    // The first figure is let go before the services are dropped, so the second run can get its
    // frames from the files alone.
    first->dispose();

    // A new run on the same device: a new asset service, the same storage folder.
    AssetCore::destroyInstance();
    vk::loader::AssetLoader::reset();
    auto second = std::make_shared<CharacterAction>("Standby", kHead, kClothing, kWeapon);
    ASSERT_TRUE(ready(*second));
    EXPECT_EQ(CharacterAction::bakeCount(), before + 1) << "the stored pair should be read, not baked again";
    EXPECT_EQ(second->movie()->numFrames(), frames);
    second->dispose();
}

TEST_F(CharacterActionTest, AnUnusableStoredPairIsBakedAgainAndReplaced)
{
    // Uses 0.5 because that is the scale the action below takes when none is passed; another scale
    // would name a different pair and leave these files unread.
    const std::string pair = Config::APP_STORAGE + CharacterAction::cacheNameOf("Charge", kHead, 0, 0, 0.5);
    // Each temporary stream closes at the end of its statement, so both broken files are complete
    // on disk before the action looks for them.
    std::ofstream(pair + ".png") << "not a picture";
    std::ofstream(pair + ".xml") << "<TextureAtlas";
    const int before = CharacterAction::bakeCount();
    testing_support::LogCapture log;
    auto action = std::make_shared<CharacterAction>("Charge", kHead, 0, 0);
    ASSERT_TRUE(ready(*action));
    EXPECT_EQ(CharacterAction::bakeCount(), before + 1);
    EXPECT_GT(action->movie()->numFrames(), 1);
    // Waits for content, not existence: the broken file is already there, but it holds no frame
    // name.
    ASSERT_TRUE(clock.until([&] { return read(pair + ".xml").find("action_00000") != std::string::npos; }));
    EXPECT_NE(read(pair + ".xml").find("action_00000"), std::string::npos) << "the pair should be written anew";
    action->dispose();
}

TEST_F(CharacterActionTest, AnActionDisposedBeforeItsBakeStillStoresItsPair)
{
    // The view's idle preload builds the figure and lets it go at once.
    auto action = std::make_shared<CharacterAction>("Standby", kHead, kClothing, 0);
    // Taken before the reset, after which the pointer is empty.
    const std::string pair = Config::APP_STORAGE + action->cacheName();
    action->dispose();
    // Drops the test's last hold on the action, so the write must not depend on the caller keeping
    // it.
    action.reset();
    EXPECT_TRUE(clock.until([&] { return std::filesystem::exists(pair + ".xml"); }));
}

TEST_F(CharacterActionTest, UnknownActionsAndGearWithoutAPartMovieStillMakeAFigure)
{
    testing_support::LogCapture log;
    auto action = std::make_shared<CharacterAction>("Attack_99", 0, 0, 0);
    // An unknown name falls back to Attack_1, and the name asked for goes to the log.
    EXPECT_EQ(action->actionName(), "Attack_1");
    EXPECT_TRUE(log.contains("Attack_99"));
    // Gear that no record or part movie stands for: the figure is drawn without that part.
    auto bare = std::make_shared<CharacterAction>("Standby", 1599999, 1499999, kWeapon);
    EXPECT_TRUE(ready(*bare));
    action->dispose();
    bare->dispose();
}

TEST_F(CharacterActionTest, APlayBeforeTheMovieWaitsForItAndAStopCancelsIt)
{
    auto waiting = std::make_shared<CharacterAction>("Attack_1", 0, 0, 0);
    int completes = 0;
    waiting->playComplete = [&] { ++completes; };
    waiting->play();
    waiting->play(); // still one play
    ASSERT_TRUE(ready(*waiting));
    ASSERT_TRUE(clock.until([&] { return completes > 0; }));
    // Two more seconds after the first completion, so that a second queued play would have time to
    // show up.
    clock.run(2);
    EXPECT_EQ(completes, 1);

    auto stopped = std::make_shared<CharacterAction>("Attack_1", 0, 0, 0);
    int stoppedCompletes = 0;
    stopped->playComplete = [&] { ++stoppedCompletes; };
    stopped->play();
    // Both calls come before the movie exists: the stop has to cancel the waiting play, not a
    // running one.
    stopped->stop();
    ASSERT_TRUE(ready(*stopped));
    clock.run(3);
    EXPECT_EQ(stoppedCompletes, 0);
    waiting->dispose();
    stopped->dispose();
}

TEST_F(CharacterActionTest, TheIdleLoopHoldsItsLastFrameAndNeverCompletes)
{
    auto idle = std::make_shared<CharacterAction>("Standby", 0, 0, 0);
    bool completed = false;
    idle->playComplete = [&] { completed = true; };
    ASSERT_TRUE(ready(*idle));
    idle->play();
    const auto& movie = idle->movie();
    // The asserted minimum of two frames keeps the loop below from passing without checking a
    // frame.
    const int last = movie->numFrames() - 1;
    ASSERT_GT(last, 0);
    for (int frame = 0; frame < last; ++frame) {
        EXPECT_NEAR(movie->frameDuration(frame), 1.0 / 8, 1e-9);
    }
    EXPECT_NEAR(movie->frameDuration(last), 1.5, 1e-9);
    // Every frame but the last takes 1/8 s, so with last = 7 this runs 0.885 s and ends just
    // inside the held frame.
    clock.run(last / 8.0 + 0.01, 1.0 / 120);
    EXPECT_EQ(movie->currentFrame(), last);
    // About 1.49 s of the 1.5 s hold are now used; the next 0.05 s cross its end and lead back to
    // frame 0.
    clock.run(1.48, 1.0 / 120);
    EXPECT_EQ(movie->currentFrame(), last);
    clock.run(0.05, 1.0 / 120);
    EXPECT_EQ(movie->currentFrame(), 0) << "the loop starts again";
    clock.run(5);
    EXPECT_FALSE(completed);
    idle->dispose();
}

// An action whose skill effects are noted instead of started on a battle screen.
class EffectProbe : public CharacterAction
{
public:
    using CharacterAction::CharacterAction;
    std::vector<std::pair<int, double>> started;

protected:
    // Notes the skill and the clock time, so tests can compare the start with the moment of
    // play().
    void startEffect(int skillId) override { started.emplace_back(skillId, plat::FrameClock::main().elapsed()); }
};

TEST_F(CharacterActionTest, FrameEffectsStartAtTheirFrameOncePerEntryAndStopWithTheAction)
{
    auto action = std::make_shared<EffectProbe>("Attack_1", 0, 0, 0);
    // Waiting first keeps loading time out of the measured delays.
    ASSERT_TRUE(ready(*action));
    // Frames count from 1 here: frame 3 begins after two frames of 1/12 s, about 0.167 s, and
    // frame 7 after six, 0.5 s. The checks allow one clock step of 1/120 s on top.
    action->addFrameEffect(3, 2100101);
    action->addFrameEffect(7, 2100102);
    const double start = plat::FrameClock::main().elapsed();
    action->play();
    clock.run(1.5, 1.0 / 120);
    ASSERT_EQ(action->started.size(), 2u);
    EXPECT_EQ(action->started[0].first, 2100101);
    EXPECT_NEAR(action->started[0].second - start, 2.0 / 12, 1.0 / 120 + 1e-9);
    EXPECT_EQ(action->started[1].first, 2100102);
    EXPECT_NEAR(action->started[1].second - start, 6.0 / 12, 1.0 / 120 + 1e-9);

    // A play uses up the entries it reaches, so a replay needs addFrameEffect again to start an
    // effect.
    action->play(); // no new entry: no effect
    clock.run(1.5);
    EXPECT_EQ(action->started.size(), 2u);

    action->addFrameEffect(5, 2100103);
    action->play();
    action->stop(); // the battle ended before the frame came
    clock.run(1.5);
    EXPECT_EQ(action->started.size(), 2u);
    action->dispose();
}

TEST_F(CharacterActionTest, GuardiansShowTheirFolderAndTakeWhatItLacksFromTheFallback)
{
    testing_support::LogCapture log;
    auto idle = std::make_shared<GuardianAction>("Standby", "g0");
    ASSERT_TRUE(ready(*idle));
    EXPECT_GT(idle->movie()->numFrames(), 0);

    auto missing = std::make_shared<GuardianAction>("Attack_1", "no_such_folder");
    ASSERT_TRUE(ready(*missing));
    // The cache name shows which folder was really used: the fallback g0, not the one asked for.
    EXPECT_EQ(missing->cacheName(), "assets/textures/guardians/g0/Attack_1");

    auto refused = std::make_shared<GuardianAction>("Standby", "../../etc");
    // A name with path steps is replaced at construction, before anything loads, so folder()
    // already reads g0.
    EXPECT_EQ(refused->folder(), "g0");
    ASSERT_TRUE(ready(*refused));

    auto still = std::make_shared<GuardianAction>("StaticBone", "g0");
    ASSERT_TRUE(ready(*still));
    // A still body is one picture instead of a movie, placed like a movie with its bottom centre
    // on the origin.
    ASSERT_EQ(still->numChildren(), 1);
    auto picture = still->getChildAt(0);
    EXPECT_NEAR(picture->x(), -picture->width() / 2, 1e-9);
    EXPECT_NEAR(picture->y(), -picture->height(), 1e-9);
    for (auto* action : {idle.get(), missing.get(), refused.get(), still.get()}) {
        action->dispose();
    }
}

} // namespace
