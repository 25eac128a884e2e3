// A key press from the window, for text inputs and shortcuts.
#pragma once

#include <cstdint>

namespace plat {

struct KeyEvent
{
    std::int32_t keyCode = 0;  // the layout's key (SDL key code)
    std::int32_t scanCode = 0; // the physical key
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool repeat = false;
};

} // namespace plat
