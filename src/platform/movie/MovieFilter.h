// A filter of a movie node: a blur, or a drop shadow under the node. Amounts are in pixels of
// the bitmap the node is drawn into, so a caller that scales a node scales its filters too.
#pragma once

#include "platform/movie/MovieRect.h"

#include <cstdint>

namespace plat {

struct MovieFilter
{
    enum class Type
    {
        Blur,
        DropShadow
    };

    Type type = Type::Blur;
    // How far the blur reaches on each side (a Gaussian of standard deviation blur / 3).
    double blurX = 4;
    double blurY = 4;
    // Drop shadow only: offset length, direction in degrees (0 = right, 90 = down), colour and opacity.
    double distance = 4;
    double angle = 45;
    std::uint32_t color = 0x000000;
    double alpha = 1;

    static MovieFilter blur(double blurX = 4, double blurY = 4);
    static MovieFilter dropShadow(double distance = 4, double angle = 45, std::uint32_t color = 0x000000,
                                  double alpha = 1, double blurX = 4, double blurY = 4);

    // The area this filter covers when applied to a source of width x height at (0, 0): the
    // source itself plus the spread of the blur and the shadow's offset.
    MovieRect coveredRect(double width, double height) const;
    // The same for a source placed anywhere.
    MovieRect coveredRect(const MovieRect& source) const;

    // The shadow's offset.
    double offsetX() const;
    double offsetY() const;

    bool operator==(const MovieFilter&) const = default;
};

} // namespace plat
