/*
 * Gathers facts about the display in probe and decides from them alone in choose, so the decision
 * can be tried without a window. Software drawing needs positive evidence: an X11 window whose
 * server lacks every extension asked for.
 */
#include "platform/render/RendererChoice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef TESSAROC_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <initializer_list>

namespace plat {

RendererChoice::Driver RendererChoice::choose(const Display& display)
{
    // A driver the user named wins over the check.
    if (display.rendererAsked || display.videoDriver != "x11") {
        return Driver::Default;
    }
    return display.directRendering ? Driver::Default : Driver::Software;
}

RendererChoice::Display RendererChoice::probe(SDL_Window* window)
{
    Display display;
    const char* video = SDL_GetCurrentVideoDriver();
    // SDL gives null before video is initialised, which a string can't be built from.
    display.videoDriver = video ? video : "";
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    display.rendererAsked = asked && *asked;
    display.directRendering = true; // when in doubt, the accelerated renderer
#ifdef TESSAROC_HAVE_X11
    SDL_SysWMinfo info;
    // SDL refuses the query unless the version is filled in first.
    SDL_VERSION(&info.version);
    if (display.videoDriver == "x11" && SDL_GetWindowWMInfo(window, &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        // Cleared only once the X display is at hand, so a failed query keeps the default.
        display.directRendering = false;
        int opcode = 0, event = 0, error = 0;
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
            if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) {
                display.directRendering = true;
                break;
            }
        }
    }
#else
    (void)window;
#endif
    return display;
}

} // namespace plat
