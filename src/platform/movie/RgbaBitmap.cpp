/*
 * Stores pixels as rows of four bytes and paints colours, rounded rectangles, other bitmaps and
 * cairo surfaces into them. setPixel() and fill() replace what is there, while the shape and
 * bitmap drawing goes through blend(), which composites one pixel over another. Each drawing
 * method first works out or assumes the area that lies inside the bitmap, because blend() writes
 * through a raw pointer and checks nothing.
 */
#include "platform/movie/RgbaBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace plat {

namespace {

// Straight source over straight destination, both 8-bit RGBA.
void blend(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    if (a == 0) {
        return;
    }
    // An opaque source hides the destination, and a fully transparent destination has no colour to
    // contribute, so the source is stored exactly, without rounding.
    if (a == 255 || dst[3] == 0) {
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst[3] = a;
        return;
    }
    // Work in premultiplied units scaled by 255 to keep precision.
    unsigned sa = a;
    // The destination keeps the share of its alpha that the source lets through. Source alpha 128
    // over opaque gives da = 127 and outA = 255; a channel of 255 over 0 then mixes to (255 * 128
    // + 127) / 255 = 128. outA cannot be 0 here, since a is at least 1.
    unsigned da = dst[3] * (255 - sa) / 255;
    unsigned outA = sa + da;
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>((s * sa + d * da + outA / 2) / outA);
    };
    dst[0] = mix(r, dst[0]);
    dst[1] = mix(g, dst[1]);
    dst[2] = mix(b, dst[2]);
    dst[3] = static_cast<std::uint8_t>(outA);
}

} // namespace

RgbaBitmap::RgbaBitmap(int width, int height)
{
    // Checked before any member is set, and before the sides are cast to size_t, where a negative
    // one would become huge.
    if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE) {
        throw std::invalid_argument("RgbaBitmap :: size out of range >> " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    _width = width;
    _height = height;
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

std::uint32_t RgbaBitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

// Overwrites all four channels without blending, and ignores a position outside the bitmap. The
// colour is kept even when its alpha is 0, so two invisible pixels can still compare as different.
void RgbaBitmap::setPixel(int x, int y, std::uint32_t argb)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = static_cast<std::uint8_t>(argb >> 16);
    p[1] = static_cast<std::uint8_t>(argb >> 8);
    p[2] = static_cast<std::uint8_t>(argb);
    p[3] = static_cast<std::uint8_t>(argb >> 24);
}

void RgbaBitmap::fill(std::uint32_t argb)
{
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            setPixel(x, y, argb);
        }
    }
}

void RgbaBitmap::fillRoundRect(double x, double y, double width, double height, double rx, double ry,
                               std::uint32_t argb)
{
    // Written as a negated test so that NaN is refused too. The clamps below also rely on it, as
    // std::clamp needs an upper bound not below 0.
    if (!(width > 0) || !(height > 0)) {
        return;
    }
    // Half a side is the limit at which the inner rectangle shrinks to nothing instead of turning
    // inside out: width 10 with rx 8 gives rx 5, and innerLeft equals innerRight.
    rx = std::clamp(rx, 0.0, width / 2);
    ry = std::clamp(ry, 0.0, height / 2);
    const double right = x + width;
    const double bottom = y + height;
    // The corner ellipses are centred on this inner rectangle's corners.
    const double innerLeft = x + rx, innerRight = right - rx;
    const double innerTop = y + ry, innerBottom = bottom - ry;
    auto inside = [&](double px, double py) {
        if (px < x || px > right || py < y || py > bottom) {
            return false;
        }
        // Distance past the inner rectangle along each axis, 0 while between its edges. Only a
        // point past it on both axes lies in a corner and needs the ellipse test. With rx or ry 0
        // that cannot happen inside the shape, so the division below never meets a zero radius.
        const double dx = px < innerLeft ? px - innerLeft : px > innerRight ? px - innerRight : 0.0;
        const double dy = py < innerTop ? py - innerTop : py > innerBottom ? py - innerBottom : 0.0;
        if (dx == 0.0 || dy == 0.0) {
            return true;
        }
        return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
    };
    constexpr int SAMPLES = 4; // per side of a pixel
    const int left = std::max(0, static_cast<int>(std::floor(x)));
    const int top = std::max(0, static_cast<int>(std::floor(y)));
    const int last = std::min(_width, static_cast<int>(std::ceil(right)));
    const int lastRow = std::min(_height, static_cast<int>(std::ceil(bottom)));
    const auto alpha = static_cast<double>(argb >> 24);
    for (int row = top; row < lastRow; ++row) {
        for (int col = left; col < last; ++col) {
            int covered = 0;
            // A pixel wholly inside the rectangle and clear of the corners is covered whole.
            const bool whole =
                col >= x && col + 1 <= right && row >= y && row + 1 <= bottom &&
                ((col >= innerLeft && col + 1 <= innerRight) || (row >= innerTop && row + 1 <= innerBottom));
            if (whole) {
                covered = SAMPLES * SAMPLES;
            } else {
                for (int sy = 0; sy < SAMPLES; ++sy) {
                    for (int sx = 0; sx < SAMPLES; ++sx) {
                        // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and
                        // 0.875 of the pixel, so none falls on the pixel's own border.
                        covered += inside(col + (sx + 0.5) / SAMPLES, row + (sy + 0.5) / SAMPLES) ? 1 : 0;
                    }
                }
            }
            if (covered == 0) {
                continue;
            }
            // Coverage scales the colour's alpha: an opaque colour with 8 of 16 samples inside
            // gets 127.5, rounded to 128.
            const auto a = static_cast<std::uint8_t>(std::lround(alpha * covered / (SAMPLES * SAMPLES)));
            blend(&_pixels[(static_cast<std::size_t>(row) * _width + col) * 4],
                  static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                  static_cast<std::uint8_t>(argb), a);
        }
    }
}

void RgbaBitmap::drawBitmap(const RgbaBitmap& source, int x, int y)
{
    // The overlap of both bitmaps in this bitmap's coordinates. With x = -3, left is 0 and each
    // row is read from source column 3.
    int left = std::max(0, x);
    int top = std::max(0, y);
    int right = std::min(_width, x + source._width);
    int bottom = std::min(_height, y + source._height);
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* src =
            &source._pixels[(static_cast<std::size_t>(row - y) * source._width + (left - x)) * 4];
        std::uint8_t* dst = &_pixels[(static_cast<std::size_t>(row) * _width + left) * 4];
        for (int col = left; col < right; ++col, src += 4, dst += 4) {
            blend(dst, src[0], src[1], src[2], src[3]);
        }
    }
}

// The caller's buffer must hold _height rows of at least _width pixels, strideBytes apart. Pixels
// are read as whole 32-bit values and taken apart by shifts, so the byte order of the machine does
// not matter.
void RgbaBitmap::drawPremultiplied(const std::uint8_t* argb32, int strideBytes)
{
    for (int row = 0; row < _height; ++row) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(argb32 + static_cast<std::size_t>(row) * strideBytes);
        std::uint8_t* dst = &_pixels[static_cast<std::size_t>(row) * _width * 4];
        for (int col = 0; col < _width; ++col, dst += 4) {
            std::uint32_t value = src[col];
            unsigned a = value >> 24;
            // Nothing to draw, and the division by a below must not see 0.
            if (a == 0) {
                continue;
            }
            unsigned r = (value >> 16) & 0xFF;
            unsigned g = (value >> 8) & 0xFF;
            unsigned b = value & 0xFF;
            if (a != 255) {
                // Undoes the premultiplication, rounding to nearest: a stored 64 at alpha 128
                // becomes (64 * 255 + 64) / 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // A channel larger than its alpha would come out above 255 and wrap in the cast: 200
            // at alpha 100 gives 510.
            blend(dst, static_cast<std::uint8_t>(std::min(r, 255u)),
                  static_cast<std::uint8_t>(std::min(g, 255u)), static_cast<std::uint8_t>(std::min(b, 255u)),
                  static_cast<std::uint8_t>(a));
        }
    }
}

} // namespace plat
