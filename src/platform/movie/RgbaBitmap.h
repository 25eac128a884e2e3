// A picture in memory: 8-bit straight (not premultiplied) RGBA, rows top-down, no padding.
// Display textures take this layout; PNG encoding is plat::ImageCodec's (src/platform/io).
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

class RgbaBitmap
{
public:
    // The largest side a bitmap may have.
    static constexpr int MAX_SIDE = 16384;

    RgbaBitmap() = default;
    // A transparent bitmap; throws std::invalid_argument for a negative or too large side.
    RgbaBitmap(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    // Bytes per row.
    int stride() const { return _width * 4; }
    const std::uint8_t* data() const { return _pixels.data(); }
    std::uint8_t* data() { return _pixels.data(); }

    // The pixel as 0xAARRGGBB; 0 outside the bitmap.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    // Fills every pixel with one 0xAARRGGBB colour.
    void fill(std::uint32_t argb);
    // Fills a rectangle whose corners are quarter ellipses of radii rx and ry (each at most half
    // the side) in one 0xAARRGGBB colour, over what is there, clipped to this bitmap. Edge pixels
    // take the colour in the share of them that the shape covers.
    void fillRoundRect(double x, double y, double width, double height, double rx, double ry,
                       std::uint32_t argb);
    // Draws source over this bitmap with its top-left corner at (x, y), clipped to this bitmap.
    void drawBitmap(const RgbaBitmap& source, int x, int y);

    // Converts cairo's premultiplied native-endian ARGB32 rows to straight RGBA and draws them
    // over this bitmap (same size).
    void drawPremultiplied(const std::uint8_t* argb32, int strideBytes);

    bool operator==(const RgbaBitmap&) const = default;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

} // namespace plat
