// How a display object's pixels combine with what lies below. Auto takes the parent's mode, so
// a mode set on a container applies to everything inside it.
#pragma once

#include <optional>
#include <string_view>

namespace plat {

enum class BlendMode
{
    Auto,
    Normal,
    Add,
    Screen,
};

// The mode named "auto", "normal", "add" or "screen"; empty for any other text.
std::optional<BlendMode> blendModeFromName(std::string_view name);
std::string_view blendModeName(BlendMode mode);

} // namespace plat
