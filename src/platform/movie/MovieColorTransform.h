// A colour transform of a movie node: each channel times its multiplier plus its offset
// (offsets in 0-255 units), on straight (not premultiplied) colour.
#pragma once

#include <cstdint>

namespace plat {

struct MovieColorTransform
{
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    bool isIdentity() const;
    // True when only the alpha multiplier differs from the identity (drawn as plain opacity).
    bool isAlphaOnly() const;
    bool isFinite() const;

    // other applied first, then this one.
    MovieColorTransform operator*(const MovieColorTransform& other) const;
    // One straight RGBA pixel through the transform, channels clamped to 0-255.
    void apply(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) const;

    bool operator==(const MovieColorTransform&) const = default;
};

} // namespace plat
