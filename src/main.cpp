// Program entry of the desktop build: opens the window and runs the frame loop.
#include "platform/core/FrameClock.h"
#include "utils/Logger.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Options
{
    long frames = -1; // -1 = until the window closes
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        }
    }
    return options;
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
    SDL_Window* window = SDL_CreateWindow("Tessaroc", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        Logger::error("main", "SDL_CreateWindow failed >> %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);

    plat::FrameClock& clock = plat::FrameClock::main();
    Uint64 last = SDL_GetTicks64();
    bool running = true;
    for (long frame = 0; running && (options.frames < 0 || frame < options.frames); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                running = false;
            }
        }
        Uint64 now = SDL_GetTicks64();
        clock.advance(static_cast<double>(now - last) / 1000.0);
        last = now;
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        SDL_Delay(16);
    }

    if (renderer) {
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
