// Horizontal and vertical alignment of text in its box.
#pragma once

#include <optional>
#include <string_view>

namespace plat {

enum class HAlign
{
    Left,
    Center,
    Right,
};

enum class VAlign
{
    Top,
    Center,
    Bottom,
};

// "left", "center", "right" (and "top", "center", "bottom"); empty for any other text.
inline std::optional<HAlign> hAlignFromName(std::string_view name)
{
    if (name == "left") {
        return HAlign::Left;
    }
    if (name == "center") {
        return HAlign::Center;
    }
    if (name == "right") {
        return HAlign::Right;
    }
    return std::nullopt;
}

inline std::optional<VAlign> vAlignFromName(std::string_view name)
{
    if (name == "top") {
        return VAlign::Top;
    }
    if (name == "center") {
        return VAlign::Center;
    }
    if (name == "bottom") {
        return VAlign::Bottom;
    }
    return std::nullopt;
}

} // namespace plat
