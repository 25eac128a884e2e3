/*
 * Runs the game in the test's process against a LocalServer, with a HeadlessStage as its display.
 * The constructor only points the static Config at the repository, the device folders and the
 * server; boot() builds the hub, storage, net client and stage and pumps until the hub has a
 * scene. From then on everything advances through frame(), called by pump() or by the stage's own
 * taps through its onFrame hook. startAsGuest() and startAs() need a finished boot(). shutDown()
 * runs before each boot and in the destructor, so one object can boot several times on the same
 * device folder.
 */
#include "support/GameRun.h"

#include "controller/Account.h"
#include "controller/ArenaManager.h"
#include "controller/BattleManager.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/QuestManager.h"
#include "data/Config.h"
#include "mobile/controller/GameMobile.h"
#include "mobile/controller/StorageManager.h"
#include "mobile/view/GameStage.h"
#include "net/RestfulManager.h"
#include "platform/display/DisplayObject.h"

#include <filesystem>

namespace fs = std::filesystem;
using vk::controller::GameManager;
using vk::controller::NetManager;
using vk::data::Config;
using vk::mobile::controller::GameMobile;

namespace testing_support {

GameRun::GameRun(LocalServer& server, const TempDir& device) : _server(server), _device(device)
{
    // Two levels up from the fixtures folder: "/r/tests/fixtures" gives "/r".
    const fs::path repo = fs::path(TESSAROC_TEST_FIXTURES).parent_path().parent_path();
    _files.setStorageDirectory(device.path() / "storage");
    _files.setCacheDirectory(device.path() / "cache");
    fs::create_directories(device.path() / "storage");
    Config::STATIC_SERVER = repo.string() + "/";
    Config::APP_DIR = Config::STATIC_SERVER;
    Config::VERSION = "1.0.0";
    Config::ASSET_VERSION = "1.0.0";
    // The device's cache folder, as the entry sets it: baked figures and layouts are stored there.
    Config::APP_STORAGE = Config::cacheFolder(device.path() / "cache", device.path() / "storage");
    fs::create_directories(Config::APP_STORAGE);
    Config::RESTFUL_GATEWAY = server.url();
    // No separator is added here, so server.url() has to end in a slash.
    Config::ASSET_SERVER = server.url() + "assets/";
}

GameRun::~GameRun()
{
    shutDown();
}

bool GameRun::boot()
{
    // Ends an earlier run first; the files in the device folder are left alone, so a second boot
    // finds what the first one stored.
    shutDown();
    _hub = &GameManager::createInstance();
    vk::mobile::controller::StorageManager::Options options;
    // The storage manager gets plain pointers to _files and _http, so it must be gone before this
    // object's members are; shutDown() sees to that.
    options.files = &_files;
    options.http = &_http;
    options.credentialKeyFile = _device.path() / "config/credentials.key";
    options.hooks.reloadCommonAssets = [](vk::controller::IStorageManager::Callback done) {
        // GameMobile::i() is looked up when the hook is called, as init() comes only further down.
        GameMobile::i().loadAssets(std::move(done));
    };
    _hub->storageManager = std::make_unique<vk::mobile::controller::StorageManager>(std::move(options));
    _hub->connectNet();
    vk::net::RestfulManager::getInstance().init(_server.url());
    _headless = std::make_unique<HeadlessStage>();
    // Replaces the stage's own step, so a tap or drag also takes in server replies and calls
    // eachFrame.
    _headless->onFrame = [this] { frame(); };
    GameMobile::i().init(_headless->buildGameStage());
    if (onBoot) {
        onBoot(*_hub);
    }
    _hub->startLoading();
    // The first scene of any name ends the wait.
    return pump([&] { return _hub->stateScene().has_value(); });
}

void GameRun::shutDown()
{
    // The quest, the battle, the arena, the panels and the social service of this run end with it.
    vk::controller::QuestManager::destroyInstance();
    vk::controller::BattleManager::resetInstance();
    GameMobile::destroyInstance();
    // Detached before _headless goes, so the popup controller does not keep a view from a stage
    // that no longer exists.
    vk::controller::Popup::getInstance().setView(nullptr);
    _headless.reset();
    vk::controller::ArenaManager::destroyInstance();
    NetManager::destroyInstance();
    vk::net::RestfulManager::destroyInstance();
    vk::controller::EventManager::destroyInstance();
    vk::controller::Account::destroyInstance();
    vk::controller::Popup::destroyInstance();
    vk::controller::PanelManager::getInstance().reset();
    GameManager::destroyInstance();
    // These two are static members, so destroying the hub does not release them.
    GameManager::storageManager.reset();
    GameManager::snsManager.reset();
    vk::controller::LanguageManager::getInstance().reset();
    _hub = nullptr;
}

bool GameRun::pump(const std::function<bool()>& condition, int frames)
{
    for (int i = 0; i < frames; ++i) {
        if (condition()) {
            return true;
        }
        frame();
    }
    return condition();
}

void GameRun::frame()
{
    // Replies are taken in before eachFrame and the clock, so their effects are in place when time
    // moves on.
    vk::net::RestfulManager::getInstance().client().waitForActivity(2);
    _http.waitForActivity(2);
    if (eachFrame) {
        eachFrame();
    }
    _clock.advance(TestClock::FRAME);
}

bool GameRun::settle(int frames)
{
    return pump(
        [] {
            const NetManager& net = NetManager::getInstance();
            // A request held for a resend counts as unfinished, so one that is still held when the
            // budget runs out makes the result false.
            return !net.serialInFlight() && net.queued() == 0 && net.parallelInFlight() == 0 &&
                   net.awaitingRetry() == 0;
        },
        frames);
}

bool GameRun::startAsGuest(const std::string& name)
{
    NetManager::getInstance().createAccount(name);
    // A stopped hub ends the wait early instead of using up the frame budget, and the last test
    // turns that case into false.
    return pump([&] { return scene() == "MainScene" || _hub->stopped(); }) && !_hub->stopped();
}

bool GameRun::startAs(const LocalServer::Player& player)
{
    // The account has to be in the storage before loginAccount(), which is given no account of its
    // own.
    _hub->storageManager->insertAccount(static_cast<int>(player.id), player.secret, 0);
    _hub->loginAccount();
    return pump([&] { return scene() == "MainScene" || _hub->stopped(); }) && !_hub->stopped();
}

testing::AssertionResult GameRun::answer(const std::string& button)
{
    return _headless->answerPopup(button);
}

std::string GameRun::popupText()
{
    // find() is asked first because text() records a test failure when nothing matches, and having
    // no popup is a normal answer here.
    return _headless->find("PopupLayer/**/txt") ? _headless->text("PopupLayer/**/txt") : "";
}

std::string GameRun::scene() const
{
    // _hub is null before the first boot and after shutDown(), which also gives "".
    return _hub ? _hub->stateScene().value_or("") : "";
}

} // namespace testing_support
