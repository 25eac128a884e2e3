// A key press from the window, for text inputs and shortcuts.
#pragma once

#include <cstdint>

namespace plat {

struct KeyEvent
{
    // Key codes that text inputs act on (the window checks them against SDL's).
    static constexpr std::int32_t KEY_BACKSPACE = 8;
    static constexpr std::int32_t KEY_RETURN = 13;
    static constexpr std::int32_t KEY_KEYPAD_ENTER = 0x40000058;

    std::int32_t keyCode = 0;  // the layout's key (SDL key code)
    std::int32_t scanCode = 0; // the physical key
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool repeat = false;
};

} // namespace plat
