// Program entry of the desktop build: reads the start options and the deployment settings, opens
// the window, starts the game through its entry (or shows the display engine's demo scene; with
// "--demo kit", the game itself with the screen kit put on show after a guest login; or, for a
// developer, a screen that nothing opens yet) and runs the frame loop (input, frame clock,
// drawing) until the window closes or the game exits.
#include "ScreenDemo.h"
#include "Tessaroc.h"
#include "Tessaroc_Android.h"
#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/NetManager.h"
#include "data/Config.h"
#include "data/DeploymentSettings.h"
#include "data/SceneData.h"
#include "mobile/controller/GameMobile.h"
#include "mobile/controller/SNSManager.h"
#include "mobile/controller/StorageManager.h"
#include "mobile/controller/TrackingManagerMobile.h"
#include "mobile/view/KitDemo.h"
#include "mobile/view/PopupsDemo.h"
#include "net/NetMonitor/NetStatusEvent.h"
#include "net/NetMonitor/NetStatusMonitor.h"
#include "platform/core/Application.h"
#include "platform/core/FrameClock.h"
#include "platform/core/UncaughtError.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/render/DisplayDemo.h"
#include "platform/render/Window.h"
#include "platform/ui/TextInputFocus.h"
#include "platform/ui/UiDemo.h"
#include "utils/Logger.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Options
{
    long frames = -1; // -1 = until the window closes
    std::string demo;
    std::string screenshot; // written after the last frame of a --frames run
    std::string settingsFile;
    std::string server;
    std::string storage; // the storage folder (the cache below it); empty: the user's
    std::string social;  // the local social network's account file; empty: nobody signed in
    // A scene (and its action) the game changes to once, when it first reaches the village: a
    // look at a screen in a real window without playing up to it.
    std::string openScene;
    std::optional<std::string> openSceneAction;
    bool android = false;
    std::string error;
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--demo" && hasValue) {
            options.demo = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--settings" && hasValue) {
            options.settingsFile = argv[++i];
        } else if (arg == "--server" && hasValue) {
            options.server = argv[++i];
        } else if (arg == "--storage" && hasValue) {
            options.storage = argv[++i];
        } else if (arg == "--social" && hasValue) {
            options.social = argv[++i];
        } else if (arg == "--open-scene" && hasValue) {
            const std::string spec = argv[++i];
            const std::size_t colon = spec.find(':');
            options.openScene = spec.substr(0, colon);
            if (colon != std::string::npos) {
                options.openSceneAction = spec.substr(colon + 1);
            }
            if (!vk::data::SceneData::isScene(options.openScene)) {
                options.error = "not a scene >> " + options.openScene;
            }
        } else if (arg == "--android") {
            options.android = true;
        } else {
            options.error = "unknown or incomplete option >> " + std::string(arg);
        }
    }
    return options;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: tessaroc [--settings FILE] [--server URL] [--storage DIR] [--social FILE]\n"
                 "                [--android] [--frames N] [--screenshot FILE]\n"
                 "                [--demo "
                 "display|ui|popups|kit|result|cutscene|draw|road|battle|village|profile|shop|skills|gear|\n"
                 "                 preparation|guardians|guardian-page|market]\n"
                 "                [--open-scene SCENE[:ACTION]]\n");
}

// The settings of this run, or a message saying why the game must not start.
vk::data::DeploymentSettings loadSettings(const Options& options, std::string& refusal)
{
    vk::data::DeploymentSettings settings = vk::data::DeploymentSettings::defaults();
    try {
        if (!options.settingsFile.empty()) {
            settings = vk::data::DeploymentSettings::fromFile(options.settingsFile);
        }
    } catch (const std::exception& e) {
        refusal = e.what();
        return settings;
    }
    if (!options.server.empty()) {
        settings.useServer(options.server);
    }
    refusal = settings.problem();
    return settings;
}

// The --open-scene look: once the game stands in the village for the first time, it changes to
// the scene asked for.
void openSceneOnce(const Options& options, bool& done)
{
    vk::controller::GameManager* hub = vk::controller::GameManager::i();
    if (done || options.openScene.empty() || !hub ||
        hub->stateScene() != std::optional<std::string>(vk::data::SceneData::MAIN)) {
        return;
    }
    done = true;
    plat::runGuarded([&] { hub->changeScene(options.openScene, options.openSceneAction); });
}

int run(const Options& options, const vk::data::DeploymentSettings& settings)
{
    using vk::utils::Logger;
    plat::WindowOptions windowOptions;
    std::unique_ptr<vk::Tessaroc> game;
    std::unique_ptr<vk::net::NetMonitor::NetStatusMonitor> reachability;
    std::shared_ptr<plat::Stage> demoStage; // shared: touches on its empty area target it
    std::unique_ptr<vk::mobile::view::KitDemo> kitDemo;
    plat::Stage* stage = nullptr;
    // The popups demo runs the real start-up and shows its popups instead of the login.
    std::unique_ptr<vk::mobile::view::PopupsDemo> popupsDemo;
    const bool showPopups = options.demo == "popups";

    if (options.demo == "display" || options.demo == "ui") {
        demoStage = std::make_shared<plat::Stage>(960, 640);
        stage = demoStage.get();
    } else if (!options.demo.empty() && !showPopups && options.demo != "kit" &&
               !vk::ScreenDemo::knows(options.demo)) {
        Logger::error("main", "unknown demo >> %s", options.demo);
        return 2;
    } else {
        plat::Files& files = plat::Files::instance();
        if (!options.storage.empty()) {
            // One folder for everything a run keeps, so a run can start from nothing.
            const std::filesystem::path storage = std::filesystem::absolute(options.storage);
            files.setStorageDirectory(storage);
            files.setCacheDirectory(storage / "cache");
        }
        vk::Tessaroc::Device device;
        device.screenWidth = windowOptions.width;
        device.screenHeight = windowOptions.height;
        device.applicationDirectory = files.applicationDirectory();
        device.storageDirectory = files.storageDirectory();
        device.cacheDirectory = files.cacheDirectory();
        vk::Tessaroc::Services services;
        services.createSocialNetwork = [maker = device.manufacturer, graph = settings.socialGraph,
                                        file = options.social] {
            plat::SocialNetwork::Settings social;
            social.pictureRoot = graph;
            if (!file.empty()) {
                // The session the player allowed is kept beside the account file it belongs to.
                social.dataFile = std::filesystem::absolute(file);
                social.sessionFile = social.dataFile.string() + ".session";
            }
            vk::controller::GameManager::snsManager =
                vk::mobile::controller::SNSManager::createForGame(maker, social);
        };
        services.createStorage = [] {
            vk::controller::GameManager::storageManager = vk::mobile::controller::GameMobile::createStorage();
        };
        services.initStartupLoader = [storage = device.storageDirectory, showPopups,
                                      &popupsDemo](vk::mobile::view::GameStage& root) {
            vk::mobile::controller::GameMobile& loader = vk::mobile::controller::GameMobile::i();
            vk::mobile::controller::GameMobile::Options options;
            options.movieCache = vk::mobile::controller::GameMobile::movieCacheFolder(storage);
            loader.setOptions(std::move(options));
            loader.init(root);
            if (showPopups) {
                loader.onLoaded = [&popupsDemo] {
                    popupsDemo = std::make_unique<vk::mobile::view::PopupsDemo>();
                    popupsDemo->start();
                };
            }
        };
        services.createTracker = [storage = device.storageDirectory] {
            vk::controller::GameManager::trackingManager =
                vk::mobile::controller::GameMobile::createTracker(storage);
        };
        services.startReachability = [&reachability] {
            reachability = vk::mobile::controller::GameMobile::startReachability();
        };
        if (options.android) {
            game = std::make_unique<vk::Tessaroc_Android>(device, settings, services);
        } else {
            game = std::make_unique<vk::Tessaroc>(device, settings, services);
        }
        stage = &game->stage();
    }

    plat::Window window(*stage, windowOptions);
    Logger::info("main", "renderer >> %s", window.renderer().driverName());
    plat::Application& application = plat::Application::instance();
    // Focus changes are the application's deactivate and activate notices; the entry stops and
    // restarts the frame clock on them.
    window.setOnDeactivate([&application] { application.deactivate(); });
    window.setOnActivate([&application] { application.activate(); });
    // Typed text goes to the focused text input; SDL's text input runs only while one has focus.
    plat::ui::TextInputFocus& textFocus = plat::ui::TextInputFocus::main();
    window.stopTextInput();
    window.setOnTextInput([&textFocus](const std::string& text) { textFocus.receiveText(text); });
    window.setOnKeyDown([&textFocus](const plat::KeyEvent& key) { textFocus.receiveKey(key); });
    textFocus.setTextInputSwitch(
        [&window](bool on) { on ? window.startTextInput() : window.stopTextInput(); });

    if (demoStage) {
        plat::DisplayDemo::registerGameFont(plat::DisplayDemo::assetsRoot());
        if (options.demo == "ui") {
            plat::ui::UiDemo::build(*demoStage);
        } else {
            plat::DisplayDemo::build(*demoStage);
        }
    } else {
        game->start();
        if (options.demo == "kit") {
            kitDemo = std::make_unique<vk::mobile::view::KitDemo>();
        }
    }
    // The developer's look at a screen of the quest's road, once a new guest is in the village.
    std::unique_ptr<vk::ScreenDemo> screenDemo;
    if (vk::ScreenDemo::knows(options.demo)) {
        screenDemo = std::make_unique<vk::ScreenDemo>(options.demo);
    }

    plat::FrameClock& clock = plat::FrameClock::main();
    bool sceneOpened = false;
    constexpr double MAX_FRAME = 0.25; // a stall (debugger, dragged window) must not jump the clock far
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!window.processEvents() || application.exitRequested()) {
            break;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds =
            std::min(MAX_FRAME, static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        clock.advance(seconds);
        openSceneOnce(options, sceneOpened);
        plat::runGuarded([&window] { window.render(); });
        if (!options.screenshot.empty() && frame + 1 == options.frames) {
            window.screenshot(options.screenshot);
        }
        window.present();
        // Without vsync (a virtual display) hold the loop near 60 frames a second.
        Uint64 spent = SDL_GetPerformanceCounter() - now;
        double left = 1.0 / 60.0 - static_cast<double>(spent) / static_cast<double>(frequency);
        if (left > 0.002) {
            SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }
    // Everything on the clock belongs to the game that is about to go.
    kitDemo.reset();
    screenDemo.reset();
    textFocus.setTextInputSwitch(nullptr);
    clock.purge();
    popupsDemo.reset();
    vk::mobile::controller::GameMobile::destroyInstance();
    vk::controller::AssetCore::destroyInstance();
    reachability.reset();
    vk::controller::GameManager::trackingManager.reset();
    vk::controller::GameManager::snsManager.reset();
    vk::controller::GameManager::storageManager.reset();
    return application.exitRequested() ? application.exitCode() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    using vk::utils::Logger;
    Options options = parseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "tessaroc: %s\n", options.error.c_str());
        usage();
        return 2;
    }
    std::string refusal;
    vk::data::DeploymentSettings settings = loadSettings(options, refusal);
    if (!refusal.empty()) {
        std::fprintf(stderr, "tessaroc: refusing to start: %s\n", refusal.c_str());
        return 2;
    }
    Logger::setName("Tessaroc");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Logger::error("main", "SDL_Init failed >> %s", SDL_GetError());
        return 1;
    }
    int code = 1;
    try {
        code = run(options, settings);
    } catch (const std::exception& e) {
        Logger::error("main", "start failed >> %s", e.what());
    }
    SDL_Quit();
    return code;
}
