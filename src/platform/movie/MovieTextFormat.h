// The look of a movie text field's text: font, size, colour, weight, slant and alignment.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct MovieTextFormat
{
    enum class Align
    {
        Left,
        Center,
        Right,
        // Justified text: a single line is drawn as left-aligned.
        Justify
    };

    // A font family that fontconfig knows ("sans-serif" is DejaVu Sans).
    std::string font = "sans-serif";
    double size = 12;
    // 0xRRGGBB.
    std::uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;

    bool operator==(const MovieTextFormat&) const = default;
};

} // namespace plat
