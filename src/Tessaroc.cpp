/*
 * Builds the configuration and log in the constructor, then runs the rest of the start once
 * through start(). From there control passes in one line: device check, viewport, root stage, hub,
 * services, start-up loading. Each step leans on the one before: the viewport needs the iOS flag,
 * the services need the hub, and a storage failure is only remembered until a popup can show it.
 * The destructor takes the pieces down using flags that record how far the start came and what
 * this object installed itself.
 */
#include "Tessaroc.h"

#include "controller/ErrorManager.h"
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/PopupView.h"
#include "platform/core/Application.h"
#include "platform/core/FrameClock.h"
#include "platform/display/Stage.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk {

using controller::GameManager;
using data::Config;
using utils::Logger;
using utils::RectangleUtil;

namespace {
constexpr const char* SOURCE = "Tessaroc";
constexpr const char* SOURCE_PACKAGE = "korvane.vk.mobile.";
// Shown before the language table exists, so it is not a language key.
constexpr const char* STORAGE_FAILED = "The game cannot open its storage on this device.";

// Ends the folder with exactly one added slash when it has none, so that relative names can be
// appended directly: "/opt/game" becomes "/opt/game/", while "/opt/game/" stays as it is. An empty
// path becomes "/".
std::string folderUrl(const std::filesystem::path& folder)
{
    std::string url = folder.string();
    if (url.empty() || url.back() != '/') {
        url.push_back('/');
    }
    return url;
}

// The JSON object sorts its keys, so the log shows height, width, x, y and not the order written
// here.
std::string rectText(const RectangleUtil::Rectangle& r)
{
    return nlohmann::json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}.dump();
}
} // namespace

Tessaroc::Tessaroc(Device device, data::DeploymentSettings settings, Services services)
    : _device(std::move(device)), _services(std::move(services)),
      _stage(std::make_shared<plat::Stage>(Config::STAGE_WIDTH, Config::STAGE_HEIGHT))
{
    const plat::ApplicationDescriptor& descriptor = plat::Application::instance().loadDescriptor(
        _device.applicationDirectory / plat::Application::DESCRIPTOR_PATH);
    // The order decides which value stays: the game type and platform are written after init, and
    // the deployment settings are applied last, so a value they set replaces one written above.
    Config::applyDescriptor(descriptor);
    Config::init();
    Config::GAME_TYPE = Config::GAME_MOBILE;
    Config::OS.clear();
    Config::STATIC_SERVER = folderUrl(_device.applicationDirectory);
    Config::APP_DIR = Config::STATIC_SERVER;
    Config::APP_STORAGE = Config::cacheFolder(_device.cacheDirectory, _device.storageDirectory);
    settings.apply();

    // The log takes its name from Config, so it is set up only after the descriptor and the
    // settings are in.
    Logger::setName(Config::APP_NAME);
    Logger::setLogLevel(Logger::LOG_VERBOSE);
    Logger::info(SOURCE, "%s started...", Config::APP_NAME);
    Logger::debug(SOURCE, "storage directory >> %s", _device.storageDirectory.string());
    Logger::debug(SOURCE, "cache directory >> %s",
                  _device.cacheDirectory ? _device.cacheDirectory->string() : std::string("null"));
    Logger::debug(SOURCE, "STATIC_SERVER >> %s", Config::STATIC_SERVER);
    Logger::debug(SOURCE, "APP_STORAGE >> %s", Config::APP_STORAGE);
}

Tessaroc::~Tessaroc()
{
    plat::Application& application = plat::Application::instance();
    application.removeEventListener(_activateListener);
    application.removeEventListener(_deactivateListener);
    // Only a popup view installed by this entry is taken out; one set by the start-up loader hook
    // is left alone. It was created on the root stage, so it goes before the root.
    if (_installedPopupView) {
        controller::Popup::getInstance().setView(nullptr);
    }
    // The hub holds a raw pointer to the root stage and a callback into this object, so it is
    // destroyed while both still exist.
    if (_hubCreated) {
        controller::ErrorManager::getInstance().reset();
        GameManager::destroyInstance();
    }
    if (_root) {
        _root->removeFromParent(true);
    }
}

// The smaller of the two scales wins, so the whole stage stays visible. On a 1920 x 1080 screen
// the scales are 2 and 1.6875, which gives 1620 x 1080. On 1000 x 700 the height comes to about
// 666.67, floored to 666 when floorSize is set.
RectangleUtil::Rectangle Tessaroc::fitViewport(double screenWidth, double screenHeight, bool floorSize)
{
    return RectangleUtil::fit(
        {0, 0, static_cast<double>(Config::STAGE_WIDTH), static_cast<double>(Config::STAGE_HEIGHT)},
        {0, 0, screenWidth, screenHeight}, RectangleUtil::SHOW_ALL, floorSize);
}

void Tessaroc::start()
{
    if (_started) {
        return;
    }
    // Set before the work begins, so a start that throws halfway is not run again by a second
    // call.
    _started = true;
    addedToStage();
}

void Tessaroc::addedToStage()
{
    // The search is case-sensitive. Without a match, Config::OS keeps what was set before, such as
    // the word from the Android constructor.
    _ios = _device.manufacturer.find("iOS") != std::string::npos;
    if (_ios) {
        Config::OS = Config::OS_IOS;
    }
    // Touch input always tracks several fingers; the renderer rebuilds lost textures itself
    // everywhere but on iOS.
    Logger::debug(SOURCE, "manufacturer >> %s", _device.manufacturer);
    Logger::debug(SOURCE, "isIOS >> %s", _ios ? "true" : "false");
    Logger::debug(SOURCE, "handleLostContext >> %s", _ios ? "false" : "true");
    Logger::debug(SOURCE, "resolution >> %s x %s", _device.screenWidth, _device.screenHeight);

    _viewport = fitViewport(_device.screenWidth, _device.screenHeight, _ios);
    Logger::debug(SOURCE, "viewPort >> %s", rectText(_viewport));
    Logger::debug(SOURCE, "fullScreen >> %s x %s", _device.screenWidth, _device.screenHeight);

    // The root stage's constructor uses only Config: the hub does not exist yet.
    _root = std::make_shared<mobile::view::GameStage>();
    _stage->addChild(_root);
    rootCreated();
}

void Tessaroc::rootCreated()
{
    // The clock runs before the hub and the services are created; later the activate and
    // deactivate events start and stop it.
    plat::FrameClock::main().start();
    GameManager& hub = GameManager::createInstance();
    // Noted at once, so the destructor also removes the hub when a later step of the start throws.
    _hubCreated = true;
    // This hook runs before the services are created, so what it wires into the hub is in place
    // when they start.
    if (_services.hubCreated) {
        _services.hubCreated(hub);
    }
    initGameManager();

    plat::Application& application = plat::Application::instance();
    // Both listeners look the hub up when the event comes and hold no reference to it, so an event
    // without a hub only switches the clock.
    _activateListener = application.addEventListener(plat::Application::ACTIVATE, [](plat::Event&) {
        plat::FrameClock::main().start();
        if (GameManager* gm = GameManager::i()) {
            gm->appActivated();
        }
    });
    _deactivateListener = application.addEventListener(plat::Application::DEACTIVATE, [](plat::Event&) {
        plat::FrameClock::main().stop();
        if (GameManager* gm = GameManager::i()) {
            gm->appDeactivated();
        }
    });
    hub.exitApp = [this] { exitApp(); };

    if (_services.initStartupLoader) {
        _services.initStartupLoader(*_root);
    } else {
        Config::SOURCE_PACKAGE = SOURCE_PACKAGE;
        hub.gameStage = _root.get();
        controller::Popup::getInstance().setView(mobile::view::PopupView::create(*_root));
        _installedPopupView = true;
    }
    if (_services.startReachability) {
        _services.startReachability();
    }
    controller::ErrorManager::getInstance().setGlobalErrorHandler(application);
    // Checked only now because the message needs the popup view set up above. Closing the message
    // leaves the application, and startLoading is not reached.
    if (_startupError) {
        _root->closeLoading(true);
        controller::Popup::getInstance().message(STORAGE_FAILED + std::string("\n") + *_startupError,
                                                 [this] { exitApp(); });
        return;
    }
    hub.startLoading();
}

// Needs the hub to exist, since its last line uses it without a check. The call comes from start()
// and not from the constructor, so an override in a derived class is reached.
void Tessaroc::initGameManager()
{
    Logger::debug(SOURCE, "initGameManager :: OS >> %s", Config::OS);
    // A storage error does not end the loop: the remaining services are still created, and a
    // second such error would replace the first text. Exceptions of other types leave this method.
    for (const auto* create :
         {&_services.createSocialNetwork, &_services.createStorage, &_services.createTracker}) {
        if (!*create) {
            continue;
        }
        try {
            (*create)();
        } catch (const controller::StorageError& e) {
            // Without storage there is no account and no cache: the start stops with a message
            // the player can read instead of a loading screen that never ends.
            Logger::error(SOURCE, "initGameManager :: storage failed >> %s", e.what());
            _startupError = e.what();
        }
    }
    GameManager::i()->connectNet();
}

void Tessaroc::exitApp()
{
    plat::Application::instance().exit();
}

} // namespace vk
