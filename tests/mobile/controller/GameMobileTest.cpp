/*
 * Exercises the start of the mobile game: the common assets, the movies, the view registry, the
 * tracker and the network probe. loadAssets asks the storage for each common file, sends what is
 * not cached to the package loader and reports its progress to the stage, so the tests read the
 * asked paths, the requested addresses and the overlay texts back from those three helpers.
 * GameMobile, GameManager and Config are shared by the whole process. The fixture therefore
 * rebuilds the two instances around each test, while a test that depends on a Config value sets it
 * first. Loading goes on while the test clock is stepped, so a result is checked after frames(),
 * until() or run().
 */
#include "mobile/controller/GameMobile.h"

#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/ITrackingManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "data/Config.h"
#include "mobile/controller/TrackingManagerMobile.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/EventWorldcup2014.h"
#include "mobile/view/SceneCore.h"
#include "mobile/view/ViewCatalog.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/UrlLoader.h"
#include "platform/io/AtfTexture.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/Zlib.h"
#include "platform/movie/MovieSymbolCache.h"
#include "platform/services/ProbeTransport.h"
#include "support/AssetRowStorage.h"
#include "support/ClassRegistryScope.h"
#include "support/LogCapture.h"
#include "support/RecordingStage.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "view/ICharacterView.h"
#include "view/IGameStage.h"
#include "view/ITrapView.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using vk::controller::CachedAssetRow;
using vk::controller::GameManager;
using vk::data::Config;
using vk::mobile::controller::GameMobile;
using vk::mobile::controller::TrackingManagerMobile;
using Rows = testing_support::AssetRowStorage;

namespace {

using OverlayStage = testing_support::RecordingStage;

} // namespace

// Gives each test a new GameManager and GameMobile wired to a recording stage, rows held in memory
// and a package loader. The hub keeps a plain pointer to the stage, so TearDown destroys the hub
// while the stage member still exists.
class GameMobileTest : public ::testing::Test
{
protected:
    // The entry registers its views; they go again after each test.
    testing_support::ClassRegistryScope registryScope;
    testing_support::TestClock clock;
    OverlayStage stage;
    std::shared_ptr<testing_support::PackageLoader> loader =
        std::make_shared<testing_support::PackageLoader>();
    // Not owned: the hub's storageManager owns the rows. The pointer is valid from SetUp until
    // TearDown resets that owner.
    testing_support::AssetRowStorage* storage = nullptr;
    GameManager* hub = nullptr;

    void SetUp() override
    {
        // Instances left by an earlier test go first, so that nothing carries over and
        // createInstance starts from nothing.
        GameMobile::destroyInstance();
        GameManager::destroyInstance();
        hub = &GameManager::createInstance();
        hub->gameStage = &stage;
        auto rows = std::make_unique<testing_support::AssetRowStorage>();
        // The plain pointer has to be taken before the move, since rows is empty afterwards.
        storage = rows.get();
        hub->storageManager = std::move(rows);
        // One entry in the form key|text is all the overlay needs. The {0} takes the progress,
        // which is why the tests expect texts such as "Loading... 80%".
        GameManager::languageManager().parse("loading2|Loading... {0}\n");
        // The last option is the folder for the movie cache. Without a value nothing of the movies
        // is kept, and the movie test sets the options again with a folder.
        GameMobile::i().setOptions({loader, nullptr, std::nullopt});
    }
    void TearDown() override
    {
        GameMobile::destroyInstance();
        GameManager::languageManager().reset();
        GameManager::destroyInstance();
        // A static member, reached through the class even after the instance is gone, so it is
        // reset by itself. From here on the storage pointer of the fixture must not be used.
        GameManager::storageManager.reset();
    }

    // Caches every common file: textures as atf rows, atlases as xml rows. The sound paths get
    // texture rows too, so that nothing at all is left to load.
    void cacheAll()
    {
        for (const char* path : GameMobile::COMMON_FILES) {
            const std::string p = path;
            const std::string name = plat::AssetSet::getName(p);
            // The row is filed under the whole path, while the atlas text is built from the bare
            // name: assets/textures/common/bg.xml gives bg. Atlas and texture have to share that
            // name to be joined.
            storage->rows[p] = p.ends_with(".xml") ? Rows::xmlRow(p, Rows::atlasXml(name)) : Rows::atfRow(p);
        }
    }
};

TEST_F(GameMobileTest, OverlayPercentOfBothPhases)
{
    // Ratio, percent of the common phase, percent of the movie phase. The first phase covers 0 to
    // 80 and the second 80 to 100, with fractions cut off: 0.26 gives 20.8, shown as 20, and 80 +
    // 5.2, shown as 85. Cutting keeps 0.999 at 79 and 99, so a phase shows its last value only
    // when it is complete.
    const std::vector<std::tuple<double, int, int>> cases = {
        {0.0, 0, 80}, {0.5, 40, 90}, {0.26, 20, 85}, {0.999, 79, 99}, {1.0, 80, 100}};
    for (auto [ratio, common, movies] : cases) {
        EXPECT_EQ(GameMobile::commonPercent(ratio), common) << ratio;
        EXPECT_EQ(GameMobile::moviePercent(ratio), movies) << ratio;
    }
}

TEST_F(GameMobileTest, EmptyCacheLoadsAllThirteenFromThePackage)
{
    Config::STATIC_SERVER = "/pkg/";
    int called = 0;
    GameMobile::i().loadAssets([&] { ++called; });
    // Thirteen is five textures with an atlas description each, plus three sounds.
    EXPECT_EQ(storage->asked.size(), 13u);
    clock.frames(5);
    ASSERT_EQ(loader->urls.size(), 13u);
    // First and last address together show that the package prefix is put before the path and that
    // the order of the file list is kept.
    EXPECT_EQ(loader->urls.front(), "/pkg/assets/textures/common/icongroup.atf");
    EXPECT_EQ(loader->urls.back(), "/pkg/assets/sounds/common/start.mp3");
    EXPECT_EQ(called, 1);
    ASSERT_FALSE(stage.loading.empty());
    // The common phase ends at 80; the rest of the scale belongs to the movies, which this call
    // with its own callback does not wait for.
    EXPECT_EQ(stage.loading.back(), "Loading... 80%");
    EXPECT_EQ(plat::ClassRegistry::instance().contains("korvane.vk.mobile.view.MainScene"), true);
}

TEST_F(GameMobileTest, FullCacheQueuesNothingAndCompletesAtOnce)
{
    cacheAll();
    int called = 0;
    // No frame is stepped before the checks, so the callback has to run inside loadAssets itself.
    GameMobile::i().loadAssets([&] { ++called; });
    EXPECT_EQ(called, 1) << "nothing to wait for";
    EXPECT_TRUE(loader->urls.empty());
    // Comparing the whole list shows that a full cache skips the steps in between and writes a
    // single text.
    EXPECT_EQ(stage.loading, std::vector<std::string>{"Loading... 80%"});

    const auto& assets = GameMobile::i().assets();
    ASSERT_TRUE(assets);
    EXPECT_EQ(vk::mobile::utils::CommonAssets::get(), assets);
    // Each atlas holds its texture; the bare texture leaves the plain list.
    for (const char* name : {"icongroup", "common", "bg", "connecting", "tab"}) {
        EXPECT_TRUE(assets->getTextureAtlas(name)) << name;
        EXPECT_FALSE(assets->getTexture(name)) << name;
    }
    // No common file has this name, so the texture can only come from a region of the "common"
    // atlas.
    EXPECT_TRUE(assets->getTexture("common_a"));
}

TEST_F(GameMobileTest, CachedTexturesLeaveOnlyTheSoundsToThePackage)
{
    // The asset database keeps pictures and descriptions only: a row of any other type, as a
    // sound's would be, is no cached file.
    Config::STATIC_SERVER = "/pkg/";
    for (const char* path : GameMobile::COMMON_FILES) {
        const std::string p = path;
        if (p.ends_with(".mp3")) {
            // The row exists under the right path but has the type mp3, so a lookup that went by
            // the path alone would wrongly count the sound as cached.
            storage->rows[p] = Rows::Row{p, "mp3", "2", {1, 2, 3}, 0, 0};
            loader->add("/pkg/" + p, "ID3 tone");
        } else {
            storage->rows[p] = p.ends_with(".xml")
                                   ? Rows::xmlRow(p, Rows::atlasXml(plat::AssetSet::getName(p)))
                                   : Rows::atfRow(p);
        }
    }
    int called = 0;
    GameMobile::i().loadAssets([&] { ++called; });
    EXPECT_EQ(called, 0) << "the sounds are still to load";
    clock.frames(3);
    // The whole list is compared: a cached texture asked for again, or a sound in another order,
    // would show here.
    EXPECT_EQ(loader->urls, (std::vector<std::string>{"/pkg/assets/sounds/common/forbid.mp3",
                                                      "/pkg/assets/sounds/common/select.mp3",
                                                      "/pkg/assets/sounds/common/start.mp3"}));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(stage.loading.back(), "Loading... 80%");
    const auto& assets = GameMobile::i().assets();
    for (const char* sound : {"forbid", "select", "start"}) {
        EXPECT_TRUE(assets->getSound(sound)) << sound;
    }
    EXPECT_TRUE(assets->getTextureAtlas("connecting"));
}

TEST_F(GameMobileTest, PartlyCachedLoadsOnlyTheRestAndReplacesTheOldSet)
{
    storage->rows["assets/textures/common/bg.atf"] = Rows::atfRow("assets/textures/common/bg.atf");
    storage->rows["assets/textures/common/bg.xml"] =
        Rows::xmlRow("assets/textures/common/bg.xml", Rows::atlasXml("bg"));
    GameMobile::i().loadAssets([] {});
    clock.frames(5);
    // Thirteen files less the two cached rows of bg.
    EXPECT_EQ(loader->urls.size(), 11u);
    // Holding the shared pointer keeps the first set alive through the second load, so that its
    // contents can still be looked at.
    auto first = GameMobile::i().assets();
    EXPECT_TRUE(first->getTextureAtlas("bg"));

    GameMobile::i().loadAssets([] {});
    EXPECT_NE(GameMobile::i().assets(), first);
    EXPECT_FALSE(first->getTextureAtlas("bg")) << "the old set is emptied";
}

TEST_F(GameMobileTest, UnknownCachedXmlStopsTheStart)
{
    cacheAll();
    storage->rows["assets/textures/common/tab.xml"] =
        Rows::xmlRow("assets/textures/common/tab.xml", "<Font/>");
    // A cached description is read during loadAssets, so the error reaches the caller directly and
    // no frame is needed. It is caught by hand to compare the message, which names the unknown
    // root element.
    try {
        GameMobile::i().loadAssets([] {});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "XML contents not recognized: Font");
    }
}

TEST_F(GameMobileTest, MoviesLogMissingFilesAndStartTheLoginHalfASecondLater)
{
    testing_support::TempDir dir;
    Config::APP_DIR = dir.path().string() + "/";
    // A single movie file is put on the disk. The others are missing, and each of those must be
    // logged without stopping the phase.
    std::filesystem::create_directories(dir.path() / "assets/swf");
    std::ofstream(dir.path() / "assets/swf/UIMain.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"></svg>";
    testing_support::LogCapture log;
    cacheAll();
    // What the movies held is kept in the version's folder of the storage for the next start.
    GameMobile::i().setOptions({loader, nullptr, GameMobile::movieCacheFolder(dir / "storage")});
    int logins = 0;
    GameMobile::i().onLoaded = [&] { ++logins; };
    // Called without a callback, the load goes on from the common files to the movies by itself.
    GameMobile::i().loadAssets();
    ASSERT_TRUE(clock.until([] { return GameMobile::i().moviesLoaded(); }));
    EXPECT_EQ(stage.loading.back(), "Loading... 100%");
    EXPECT_TRUE(log.contains("loadComplete"));
    EXPECT_GE(log.count("loadError :: e >> "), 9u);
    // Opened separately on the same folder, so the check reads what was written to the disk. An
    // entry is found by the bytes of the movie file together with its name.
    const plat::MovieSymbolCache cache(dir / "storage" / Config::VERSION / "movies", Config::VERSION);
    EXPECT_TRUE(cache.find(testing_support::TempDir::read(dir / "assets/swf/UIMain.svg"), "UIMain"));
    EXPECT_EQ(logins, 0);
    // Just past the half second, counted from the end of the movies; at that end itself the login
    // must not have started.
    clock.run(0.6);
    EXPECT_EQ(logins, 1);
}

TEST_F(GameMobileTest, MoviePathsFollowTheLanguage)
{
    Config::APP_DIR = "/app/";
    // The language is shared with the other tests, so it is put back at the end. The checks in
    // between do not leave the test when they fail, so that line is reached.
    const std::string saved = Config::LANGUAGE;
    EXPECT_EQ(GameMobile::moviePaths().front(), "/app/assets/swf/Village.svg");
    EXPECT_EQ(GameMobile::moviePaths()[8], "/app/assets/swf/actionbase/ActionBase.svg");
    Config::LANGUAGE = Config::LANG_CN;
    EXPECT_EQ(GameMobile::moviePaths().front(), "/app/assets/swf/Village_cn.svg");
    Config::LANGUAGE = saved;
}

TEST_F(GameMobileTest, ViewsAreCreatedByNameAndOthersAreNot)
{
    auto& registry = plat::ClassRegistry::instance();
    for (const char* name : GameMobile::VIEW_CLASSES) {
        // Views with a registerAs entry are registered under a contract type, so asking for them
        // as a DisplayObject is left out; two of them are checked by contract below.
        const auto* built = vk::mobile::view::ViewCatalog::find(name);
        if (built && built->registerAs) {
            continue; // made through its contract
        }
        EXPECT_TRUE(registry.isA<plat::DisplayObject>(std::string("korvane.vk.mobile.view.") + name)) << name;
    }
    // A unit makes its body and a trap its picture as the view contracts.
    EXPECT_TRUE(registry.isA<vk::view::ITrapView>("korvane.vk.mobile.view.TrapView"));
    EXPECT_TRUE(registry.isA<vk::view::ICharacterView>("korvane.vk.mobile.view.CharacterView"));
    auto scene = registry.create<plat::DisplayObject>("korvane.vk.mobile.view.ArenaResult");
    // Creation returns the general display type, so the cast shows which class was really built
    // behind the name.
    ASSERT_TRUE(std::dynamic_pointer_cast<vk::mobile::view::SceneCore>(scene));
    auto panel = registry.create<plat::DisplayObject>("korvane.vk.mobile.view.EventWorldcup2014");
    ASSERT_TRUE(std::dynamic_pointer_cast<vk::mobile::view::EventWorldcup2014>(panel));
    EXPECT_THROW(registry.create<plat::DisplayObject>("korvane.vk.mobile.view.NoSuchPanel"),
                 plat::ClassNotFoundError);
}

namespace {

// Records each check and answers when the test says so.
struct HeldProbe : plat::ProbeTransport
{
    std::vector<std::string> urls;
    // Same index as urls: answers[i] ends the check of urls[i]. Nothing is answered until the test
    // calls it, which lets it look at the state between question and reply.
    std::vector<std::function<void(bool)>> answers;
    void check(const std::string& url, std::function<void(bool)> done) override
    {
        urls.push_back(url);
        answers.push_back(std::move(done));
    }
};

} // namespace

TEST_F(GameMobileTest, TheTrackerRecordsTheHubsScenesInTheRunningVersionsFolder)
{
    testing_support::TempDir storage;
    const std::string version = Config::VERSION;
    // Set before the tracker is created, because the hits go into a folder named after the running
    // version.
    Config::VERSION = "2.0.1";
    GameManager::trackingManager = GameMobile::createTracker(storage.path());
    hub->hooks.trackScreen("MainScene");
    // The tracker is let go before its file is read, so whatever it still holds must be written by
    // then. The version is also put back before the first ASSERT, which could leave the test
    // early.
    GameManager::trackingManager.reset();
    Config::VERSION = version;

    std::ifstream in(storage / "2.0.1" / TrackingManagerMobile::HITS_FILE);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "no hit written";
    const nlohmann::json hit = nlohmann::json::parse(line);
    EXPECT_EQ(hit["screen"], "MainScene");
    EXPECT_EQ(hit["property"], TrackingManagerMobile::TRACKING_ID);
    // Exactly one line: one screen gives one hit.
    EXPECT_FALSE(std::getline(in, line));
}

TEST_F(GameMobileTest, TheProbeChecksTheGatewayAndSetsTheNetworkFlag)
{
    using vk::controller::NetManager;
    using vk::net::NetMonitor::NetStatusMonitor;
    const std::string gateway = Config::RESTFUL_GATEWAY;
    Config::RESTFUL_GATEWAY = "http://127.0.0.1:8080/";
    auto transport = std::make_shared<HeldProbe>();
    // Declared outside the inner block, since the monitor is given a plain pointer to it and has
    // to go first.
    plat::EventDispatcher device;
    {
        auto monitor = GameMobile::startReachability({transport, {20, 5}, &device});
        ASSERT_EQ(transport->urls, std::vector<std::string>{"http://127.0.0.1:8080/"}) << "started at once";
        transport->answers[0](false);
        EXPECT_FALSE(NetManager::getInstance().netStatus());
        // The clock is not stepped, so the second check can only come from this event.
        device.dispatchEventWith(NetStatusMonitor::NETWORK_CHANGE);
        ASSERT_EQ(transport->urls.size(), 2u);
        EXPECT_EQ(transport->urls[1], "http://127.0.0.1:8080/");
        transport->answers[1](true);
        EXPECT_TRUE(NetManager::getInstance().netStatus());
    }
    Config::RESTFUL_GATEWAY = gateway;
    // The flag lives in a shared instance, which is dropped so that later tests do not see it.
    NetManager::destroyInstance();
}
