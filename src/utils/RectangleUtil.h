// Fits one rectangle into another: places the 960 x 640 stage on the screen at start.
#pragma once

#include <string>

namespace vk::utils {

class RectangleUtil
{
public:
    RectangleUtil() = delete;

    struct Rectangle
    {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        friend bool operator==(const Rectangle&, const Rectangle&) = default;
    };

    // The scale modes of the display engine.
    static constexpr const char* NONE = "none";
    static constexpr const char* SHOW_ALL = "showAll";
    static constexpr const char* NO_BORDER = "noBorder";

    // rect scaled into into and centred there: "showAll" keeps all of rect visible, "noBorder"
    // fills into and crops the rest, "none" keeps the size. pixelPerfect floors the size to
    // whole pixels. Throws std::invalid_argument for an unknown mode ("Invalid scaleMode: "
    // + mode) and for a rect without area, which no factor can scale.
    static Rectangle fit(const Rectangle& rect, const Rectangle& into,
                         const std::string& scaleMode = SHOW_ALL, bool pixelPerfect = false);
};

} // namespace vk::utils
