// Program entry of the desktop build: opens the window, fits the 960 x 640 stage into it and runs
// the frame loop (input, frame clock, drawing) until the window closes.
#include "platform/core/Application.h"
#include "platform/core/FrameClock.h"
#include "platform/core/UncaughtError.h"
#include "platform/display/Stage.h"
#include "platform/render/DisplayDemo.h"
#include "platform/render/Window.h"
#include "utils/Logger.h"

#include <SDL.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Options
{
    long frames = -1; // -1 = until the window closes
    std::string demo;
    std::string screenshot; // written after the last frame of a --frames run
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--demo" && i + 1 < argc) {
            options.demo = argv[++i];
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        }
    }
    return options;
}

int run(const Options& options)
{
    using vk::utils::Logger;
    auto stage = std::make_shared<plat::Stage>(960.0, 640.0); // shared: touches on its empty area target it
    plat::Window window(*stage);
    Logger::info("main", "renderer >> %s", window.renderer().driverName());

    // Focus changes are the application's deactivate and activate notices; the frame clock
    // stands still while the window is in the back.
    plat::FrameClock& clock = plat::FrameClock::main();
    plat::Application& app = plat::Application::instance();
    window.setOnDeactivate([&clock, &app] {
        clock.stop();
        app.deactivate();
    });
    window.setOnActivate([&clock, &app] {
        clock.start();
        app.activate();
    });

    plat::DisplayDemo::registerGameFont(plat::DisplayDemo::assetsRoot());
    if (options.demo == "display") {
        plat::DisplayDemo::build(*stage);
    } else if (!options.demo.empty()) {
        Logger::error("main", "unknown demo >> %s", options.demo);
        return 2;
    }

    constexpr double MAX_FRAME = 0.25; // a stall (debugger, dragged window) must not jump the clock far
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!window.processEvents() || app.exitRequested()) {
            break;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds =
            std::min(MAX_FRAME, static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        clock.advance(seconds);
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
    return app.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    using vk::utils::Logger;
    Options options = parseOptions(argc, argv);
    Logger::setName("Tessaroc");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Logger::error("main", "SDL_Init failed >> %s", SDL_GetError());
        return 1;
    }
    int code = 1;
    try {
        code = run(options);
    } catch (const std::exception& e) {
        Logger::error("main", "start failed >> %s", e.what());
    }
    SDL_Quit();
    return code;
}
