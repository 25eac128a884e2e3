// Which SDL renderer a game window gets. A display without direct rendering (a virtual X
// server, a machine without a GPU driver) would give GL only as a CPU rasteriser, whose driver
// takes longer to load than the whole warm start of the game; such a window draws with SDL's
// software renderer instead. A real desktop keeps the accelerated one.
#pragma once

#include <string>

struct SDL_Window;

namespace plat {

class RendererChoice
{
public:
    enum class Driver
    {
        Default,  // SDL's own pick (the accelerated renderer where there is one)
        Software, // SDL's software renderer, presenting through the window system directly
    };

    // The display's facts the choice is made from.
    struct Display
    {
        std::string videoDriver;      // SDL's current video driver ("x11", "wayland", ...)
        bool rendererAsked = false;   // the user named a render driver (SDL_RENDER_DRIVER)
        bool directRendering = false; // the X server offers DRI3, DRI2 or the vendor's GLX
    };

    static Driver choose(const Display& display);
    // The facts of the display the window is on.
    static Display probe(SDL_Window* window);
    static Driver forWindow(SDL_Window* window) { return choose(probe(window)); }
};

} // namespace plat
