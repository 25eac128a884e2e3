/*
 * Drives the game's entry object from construction through start() to its end, against a real
 * clock and application but with most services replaced by recording or silent ones. A test builds
 * a device, settings and services, and the hubCreated service installs hooks on the hub before the
 * start goes on to use them. The hub, the application, the fonts, the logger and Config are
 * process-wide, so the state around a test is reset by hand. An entry lives inside its test body
 * or an inner block, because its end takes the hub with it and a second hub cannot be made while
 * one exists.
 */
#include "Tessaroc.h"
#include "Tessaroc_Android.h"

#include "controller/ErrorManager.h"
#include "controller/GameCharacterContext.h"
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/PopupView.h"
#include "platform/core/Application.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Stage.h"
#include "support/GeneratedAssets.h"
#include "support/HeadlessStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "utils/Logger.h"

#include <gtest/gtest.h>

using namespace testing_support;
using vk::Tessaroc;
using vk::controller::GameManager;
using vk::data::Config;
using vk::data::DeploymentSettings;

namespace {

// Gives a test a controllable clock, a private folder holding generated assets, and a captured
// log. Entries are locals of the test body, so they are gone before TearDown and before these
// members are destroyed.
class TessarocTest : public ::testing::Test
{
protected:
    TestClock clock;
    TempDir dir;
    LogCapture log;

    // Clears what an earlier test may have left. A surviving hub would make the next start fail,
    // since createInstance() throws while one exists. The assets are written first because
    // device() points the application directory at this folder.
    void SetUp() override
    {
        GeneratedAssets::write(dir.path());
        plat::Application::instance().reset();
        GameManager::destroyInstance();
        vk::controller::LanguageManager::getInstance().reset();
    }
    // The font and logger are set up by a start and outlive the entry, so they are undone here.
    // Resetting the application also drops an exit request left by the exit tests.
    void TearDown() override
    {
        plat::Application::instance().reset();
        plat::BitmapFont::unregisterFont(Config::FONT_NAME);
        vk::utils::Logger::reset();
    }

    // Services whose language load is a test double that never finishes: nothing of the file
    // loader outlives the test.
    static Tessaroc::Services offline()
    {
        // The language hook ignores its callback, so the start stops short of asking for assets,
        // which only follows once that callback runs.
        Tessaroc::Services services;
        services.hubCreated = [](GameManager& hub) { hub.hooks.loadLanguage = [](std::function<void()>) {}; };
        return services;
    }

    // The default screen, 960 x 640, already has the stage's 3:2 shape, so its viewport fills it
    // with no margins.
    Tessaroc::Device device(const std::string& maker = "Linux", double width = 960, double height = 640) const
    {
        Tessaroc::Device d;
        d.manufacturer = maker;
        d.screenWidth = width;
        d.screenHeight = height;
        d.applicationDirectory = dir.path();
        d.storageDirectory = dir / "storage";
        d.cacheDirectory = dir / "cache";
        return d;
    }
};

TEST_F(TessarocTest, StartRunsItsStepsInOrderUpToTheStartUpLoading)
{
    // Shared by reference with the hooks below, so it is declared before the entry and outlives
    // it.
    std::vector<std::string> order;
    std::function<void()> languageLoaded;
    Tessaroc::Services services;
    services.hubCreated = [&](GameManager& hub) {
        order.push_back("hub");
        // Keeps the callback instead of running it, which lets the test check the order up to this
        // point before releasing the asset step. The error manager must already be installed when
        // the first load begins.
        hub.hooks.loadLanguage = [&](std::function<void()> done) {
            order.push_back("language");
            EXPECT_TRUE(vk::controller::ErrorManager::getInstance().installed());
            languageLoaded = std::move(done);
        };
        hub.hooks.loadAssets = [&] { order.push_back("assets"); };
    };
    services.createSocialNetwork = [&] { order.push_back("sns"); };
    services.createStorage = [&] { order.push_back("storage"); };
    services.createTracker = [&] { order.push_back("tracker"); };
    // A start-up loader takes over handing the root stage to the hub, hence the assignment here.
    // The next test covers the start without one, where the entry does it.
    services.initStartupLoader = [&](vk::mobile::view::GameStage& root) {
        order.push_back("loader");
        EXPECT_EQ(root.infoText()->text(), "0%");
        GameManager::i()->gameStage = &root;
    };
    services.startReachability = [&] { order.push_back("reachability"); };

    DeploymentSettings settings = DeploymentSettings::defaults();
    // Given without a closing slash. The start adds it, so the gateway below ends in "9100/" and
    // the asset server in "9100/assets/".
    settings.useServer("http://127.0.0.1:9100");
    // Stopped on purpose, so that finding it running after start() proves the start set it going.
    clock.clock().stop();
    Tessaroc entry(device(), settings, services);
    EXPECT_EQ(GameManager::i(), nullptr) << "the hub waits for the root stage";
    entry.start();

    // The language comes last although its hook was installed first, so the services and the
    // reachability watch are in place before any loading.
    EXPECT_EQ(order, (std::vector<std::string>{"hub", "sns", "storage", "tracker", "loader", "reachability",
                                               "language"}));
    EXPECT_TRUE(clock.clock().running());
    EXPECT_TRUE(log.contains("DEBUG :: Tessaroc :: initGameManager :: OS >> ")) << log.text();
    ASSERT_TRUE(languageLoaded);
    // Finishing the language load by hand is what triggers the asset step.
    languageLoaded();
    EXPECT_EQ(order.back(), "assets");

    // These values come out of the generated application files and the device. The storage path is
    // built from the cache folder, the app id and the version, so another version gets its own
    // folder.
    EXPECT_EQ(Config::APP_ID, "com.example.test");
    EXPECT_EQ(Config::APP_NAME, "TestGame");
    EXPECT_EQ(Config::VERSION, "3.2.1");
    EXPECT_EQ(Config::ASSET_VERSION, Config::VERSION);
    EXPECT_EQ(Config::GAME_TYPE, "mobile");
    EXPECT_EQ(Config::STATIC_SERVER, dir.path().string() + "/");
    EXPECT_EQ(Config::APP_DIR, Config::STATIC_SERVER);
    EXPECT_EQ(Config::APP_STORAGE, (dir / "cache").string() + "/com.example.test/3.2.1/");
    EXPECT_EQ(Config::RESTFUL_GATEWAY, "http://127.0.0.1:9100/");
    EXPECT_EQ(Config::ASSET_SERVER, "http://127.0.0.1:9100/assets/");
    EXPECT_EQ(vk::utils::Logger::name(), "[TestGame]");
    EXPECT_EQ(vk::utils::Logger::logLevel(), 99);
    EXPECT_TRUE(log.contains("INFO :: Tessaroc :: TestGame started...")) << log.text();
}

TEST_F(TessarocTest, WithoutAStartUpLoaderTheEntryHandsTheRootStageToTheHub)
{
    // offline() sets no initStartupLoader, which selects the path where the entry itself passes
    // its stage to the hub.
    Tessaroc entry(device(), DeploymentSettings::defaults(), offline());
    entry.start();
    ASSERT_NE(GameManager::i(), nullptr);
    EXPECT_EQ(GameManager::i()->gameStage, entry.gameStage());
    auto* popups = dynamic_cast<vk::mobile::view::PopupView*>(vk::controller::Popup::getInstance().view());
    ASSERT_NE(popups, nullptr);
    EXPECT_EQ(popups->parent(), entry.gameStage()->layer("PopupLayer").get());
    EXPECT_EQ(Config::SOURCE_PACKAGE_VIEW(), "korvane.vk.mobile.view.");
    EXPECT_EQ(entry.gameStage()->parent(), static_cast<plat::Sprite*>(&entry.stage()));
    EXPECT_THROW(GameManager::createInstance(), std::logic_error) << "the entry made the one hub";
}

TEST_F(TessarocTest, TheStartGivesTheCharacterModelTheGamesSeamsUntilTheHubGoes)
{
    using vk::controller::character::CharacterMain;
    {
        Tessaroc entry(device(), DeploymentSettings::defaults(), offline());
        entry.start();
        EXPECT_NE(dynamic_cast<vk::controller::GameCharacterContext*>(&CharacterMain::mainContext()),
                  nullptr);
    }
    // The inner block has ended the entry and its hub, so the character model must no longer hold
    // a context that depends on them.
    EXPECT_EQ(dynamic_cast<vk::controller::GameCharacterContext*>(&CharacterMain::mainContext()), nullptr);
    // The fixture does not drop this singleton, so the test does.
    vk::controller::NetManager::destroyInstance();
}

TEST_F(TessarocTest, ViewportAndPlatformWordFollowTheDevice)
{
    struct Case
    {
        bool android;
        const char* maker;
        double screenWidth, screenHeight;
        vk::utils::RectangleUtil::Rectangle viewport;
        const char* os;
    };
    // The viewport is the largest 3:2 box, centred. For 1280 x 720 the height limits it: 720 x 1.5
    // = 1080 wide, leaving (1280 - 1080) / 2 = 100 at the left. For 2048 x 1536 the width limits
    // it: 2048 / 1.5 = 1365.33, floored to 1365 on iOS, leaving (1536 - 1365) / 2 = 85.5 above.
    // The Android word comes from the entry's class, as the maker there is "Linux".
    const Case cases[] = {
        {true, "Linux", 1280, 720, {100, 0, 1080, 720}, "Android"},
        {false, "iOS 7.1 iPad", 2048, 1536, {0, 85.5, 2048, 1365}, "iOS"},
        {false, "iOS 6", 1136, 640, {88, 0, 960, 640}, "iOS"},
        {false, "Linux", 960, 640, {0, 0, 960, 640}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker + std::string(" ") + std::to_string(c.screenWidth));
        std::unique_ptr<Tessaroc> entry;
        if (c.android) {
            entry = std::make_unique<vk::Tessaroc_Android>(device(c.maker, c.screenWidth, c.screenHeight),
                                                           DeploymentSettings::defaults(), offline());
        } else {
            entry = std::make_unique<Tessaroc>(device(c.maker, c.screenWidth, c.screenHeight),
                                               DeploymentSettings::defaults(), offline());
        }
        entry->start();
        EXPECT_EQ(entry->viewport(), c.viewport);
        EXPECT_EQ(Config::OS, c.os);
        // The entry must go before the next round starts, because that round makes a hub of its
        // own.
        entry.reset();
        EXPECT_EQ(GameManager::i(), nullptr);
    }
    EXPECT_NEAR(Tessaroc::fitViewport(2048, 1536, false).height, 1365.333, 0.001) << "only iOS floors";
}

TEST_F(TessarocTest, FocusStopsAndRestartsTheClockAroundTheHubsNotices)
{
    std::vector<std::string> order;
    Tessaroc::Services services;
    services.hubCreated = [&](GameManager& hub) {
        hub.hooks.loadLanguage = [](std::function<void()>) {};
        // Each notice records the clock's state at the moment it is called, which pins the order:
        // the clock stops before the sound is paused and runs again before the sound resumes.
        hub.hooks.pauseSound = [&] {
            order.push_back(std::string("pause, clock ") + (clock.clock().running() ? "on" : "off"));
        };
        hub.hooks.resumeSound = [&] {
            order.push_back(std::string("resume, clock ") + (clock.clock().running() ? "on" : "off"));
        };
        hub.hooks.checkNewDate = [&] { order.push_back("new date"); };
    };
    Tessaroc entry(device(), DeploymentSettings::defaults(), services);
    entry.start();

    int fired = 0;
    clock.clock().delayCall([&] { ++fired; }, 0.1);
    plat::Application::instance().deactivate();
    // Far longer than the 0.1 s delay, so the call would fire here if the clock still advanced.
    clock.run(1.0);
    EXPECT_EQ(fired, 0) << "nothing advances while the game is in the back";
    plat::Application::instance().activate();
    clock.run(0.2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"pause, clock off", "resume, clock on", "new date"}));
}

TEST_F(TessarocTest, ExitAppAsksTheApplicationToEnd)
{
    Tessaroc entry(device(), DeploymentSettings::defaults(), offline());
    entry.start();
    // Asserted before the call, since calling an empty std::function throws.
    ASSERT_TRUE(GameManager::i()->exitApp);
    EXPECT_FALSE(plat::Application::instance().exitRequested());
    GameManager::i()->exitApp();
    EXPECT_TRUE(plat::Application::instance().exitRequested());
}

TEST_F(TessarocTest, TheFatalStopShowsItsMessageOverEverythingAndItsOkExits)
{
    Tessaroc entry(device(), DeploymentSettings::defaults(), offline());
    entry.start();
    HeadlessStage headless(std::static_pointer_cast<plat::Stage>(entry.stage().shared_from_this()));
    // The overlay has to be open first, or its absence after stopGame() would prove nothing.
    ASSERT_NE(entry.gameStage()->loadingOverlay(), nullptr);

    GameManager::i()->stopGame("The server is down.");
    EXPECT_EQ(entry.gameStage()->loadingOverlay(), nullptr) << "the overlay closes at once";
    // Gives the popup time to appear before its text is looked up.
    clock.run(0.5);
    EXPECT_EQ(headless.text("PopupLayer/**/txt"), "The server is down.");
    // Showing the message must not end the game by itself; the request comes only from the OK
    // below.
    EXPECT_FALSE(plat::Application::instance().exitRequested());
    ASSERT_TRUE(headless.answerPopup("OK"));
    EXPECT_TRUE(plat::Application::instance().exitRequested());
}

TEST_F(TessarocTest, AMissingDescriptorStopsTheStartNamingTheFile)
{
    // A second folder without generated files, as SetUp has already filled the fixture's own.
    TempDir empty;
    Tessaroc::Device d = device();
    d.applicationDirectory = empty.path();
    try {
        // The descriptor is read in the constructor, so the throw comes before start() could be
        // called.
        Tessaroc entry(d, DeploymentSettings::defaults(), offline());
        FAIL() << "started without a descriptor";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("application.xml"), std::string::npos) << e.what();
    }
}

} // namespace

// Stands outside the fixture, so it repeats the set-up and clean-up itself.
TEST(TessarocStorageTest, StorageThatCannotOpenStopsTheStartWithAMessage)
{
    TestClock clock;
    TempDir dir;
    LogCapture log;
    GeneratedAssets::write(dir.path());
    plat::Application::instance().reset();
    GameManager::destroyInstance();
    Tessaroc::Services services;
    bool loading = false;
    services.hubCreated = [&](GameManager& hub) {
        hub.hooks.loadLanguage = [&](std::function<void()>) { loading = true; };
    };
    // Fails as a store that cannot open would. start() must catch this, log it and show a message
    // rather than let it escape.
    services.createStorage = [] {
        throw vk::controller::StorageError("StorageManager :: ts.db cannot be opened");
    };
    Tessaroc::Device d;
    d.applicationDirectory = dir.path();
    d.storageDirectory = dir / "storage";
    DeploymentSettings settings = DeploymentSettings::defaults();
    settings.useServer("http://127.0.0.1:9100");
    {
        // The block ends the entry before the application, font and logger are reset below.
        Tessaroc entry(d, settings, services);
        entry.start();
        // The language load comes after the storage step, so its hook must stay untouched once
        // storage has failed.
        EXPECT_FALSE(loading) << "nothing loads without storage";
        EXPECT_TRUE(log.contains("storage failed >> StorageManager :: ts.db cannot be opened"));
        EXPECT_EQ(vk::controller::Popup::getInstance().openModalCount(), 1u)
            << "the message waits for its OK";
        EXPECT_FALSE(plat::Application::instance().exitRequested());
    }
    plat::Application::instance().reset();
    plat::BitmapFont::unregisterFont(Config::FONT_NAME);
    vk::utils::Logger::reset();
}
