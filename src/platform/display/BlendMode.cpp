/*
 * Converts blend modes to their names and back. Names must match exactly, so "Add" or an empty
 * text gives no mode.
 */
#include "platform/display/BlendMode.h"

namespace plat {

std::optional<BlendMode> blendModeFromName(std::string_view name)
{
    if (name == "auto") {
        return BlendMode::Auto;
    }
    if (name == "normal") {
        return BlendMode::Normal;
    }
    if (name == "add") {
        return BlendMode::Add;
    }
    if (name == "screen") {
        return BlendMode::Screen;
    }
    return std::nullopt;
}

std::string_view blendModeName(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Auto:
        return "auto";
    case BlendMode::Normal:
        return "normal";
    case BlendMode::Add:
        return "add";
    case BlendMode::Screen:
        return "screen";
    }
    // Reached only when mode holds a number outside the four enumerators, as a cast can produce.
    return "auto";
}

} // namespace plat
