// Font measurements for movie text fields, through cairo and fontconfig (the fonts librsvg
// draws with), unhinted so that they match the drawing. Internal to src/platform/movie.
#pragma once

#include "platform/movie/MovieTextFormat.h"

#include <string_view>

namespace plat {

class TextMetrics
{
public:
    // Height above and below the baseline of a line in that format.
    struct Line
    {
        double ascent;
        double descent;
    };

    static Line line(const MovieTextFormat& format);
    // How far the pen moves after text.
    static double advance(const MovieTextFormat& format, std::string_view text);
};

} // namespace plat
