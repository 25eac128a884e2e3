/*
 * Scales and shifts the four channels of a pixel, combines two such transforms into one, and tells
 * special cases apart by comparing with a default-made transform, whose values leave a pixel
 * unchanged.
 */
#include "platform/movie/MovieColorTransform.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

std::uint8_t channel(std::uint8_t value, double multiplier, double offset)
{
    // Rounding and clamping come before the cast, so 200 * 1.5 + 0 = 300 becomes 255 and not a
    // wrapped 44.
    double result = std::round(value * multiplier + offset);
    return static_cast<std::uint8_t>(std::clamp(result, 0.0, 255.0));
}

} // namespace

bool MovieColorTransform::isIdentity() const
{
    return *this == MovieColorTransform{};
}

bool MovieColorTransform::isAlphaOnly() const
{
    MovieColorTransform copy = *this;
    copy.alphaMultiplier = 1;
    return copy.isIdentity();
}

bool MovieColorTransform::isFinite() const
{
    for (double v : {redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset, greenOffset,
                     blueOffset, alphaOffset}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// Multiplying out this(o(v)) scales o's offset by this multiplier. With multiplier 2 and offset 10
// here, 0.5 and 20 in o, the result is 1 and 50: 100 becomes 150, the same as 100 to 70 to 150.
MovieColorTransform MovieColorTransform::operator*(const MovieColorTransform& o) const
{
    return {redMultiplier * o.redMultiplier,
            greenMultiplier * o.greenMultiplier,
            blueMultiplier * o.blueMultiplier,
            alphaMultiplier * o.alphaMultiplier,
            o.redOffset * redMultiplier + redOffset,
            o.greenOffset * greenMultiplier + greenOffset,
            o.blueOffset * blueMultiplier + blueOffset,
            o.alphaOffset * alphaMultiplier + alphaOffset};
}

void MovieColorTransform::apply(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) const
{
    r = channel(r, redMultiplier, redOffset);
    g = channel(g, greenMultiplier, greenOffset);
    b = channel(b, blueMultiplier, blueOffset);
    a = channel(a, alphaMultiplier, alphaOffset);
}

} // namespace plat
