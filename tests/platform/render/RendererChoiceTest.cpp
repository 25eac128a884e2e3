// The window's renderer: software only on an X display that cannot render directly, and only
// when the user named no driver.
#include "platform/render/RendererChoice.h"

#include <gtest/gtest.h>

using plat::RendererChoice;

TEST(RendererChoiceTest, SoftwareOnlyOnAnX11DisplayWithoutDirectRendering)
{
    using Driver = RendererChoice::Driver;
    struct Case
    {
        const char* videoDriver;
        bool rendererAsked;
        bool directRendering;
        Driver expected;
    };
    const Case cases[] = {
        {"x11", false, false, Driver::Software}, // a virtual X server
        {"x11", false, true, Driver::Default},   // a desktop with a GPU driver
        {"x11", true, false, Driver::Default},   // SDL_RENDER_DRIVER set: SDL follows it
        {"wayland", false, false, Driver::Default}, {"offscreen", false, false, Driver::Default},
        {"", false, false, Driver::Default},
    };
    for (const Case& c : cases) {
        RendererChoice::Display display;
        display.videoDriver = c.videoDriver;
        display.rendererAsked = c.rendererAsked;
        display.directRendering = c.directRendering;
        EXPECT_EQ(RendererChoice::choose(display), c.expected)
            << c.videoDriver << " asked " << c.rendererAsked << " direct " << c.directRendering;
    }
}
