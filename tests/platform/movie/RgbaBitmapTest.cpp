/*
 * Checks the bitmap's memory layout, blending and shape filling, and the canvas that gathers
 * several bitmaps into one page. Colours go in and come out as 0xAARRGGBB with straight alpha, and
 * the expected values are blends worked out by hand.
 */
#include "platform/movie/RgbaBitmap.h"
#include "platform/movie/BitmapCanvas.h"

#include "MovieTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using plat::BitmapCanvas;
using plat::RgbaBitmap;

TEST(RgbaBitmapTest, StoresStraightRgbaAndBlendsOver)
{
    RgbaBitmap bitmap(3, 2);
    // Three pixels of 4 bytes make a row of 12, so pixel (1, 0) starts at byte 4.
    EXPECT_EQ(bitmap.stride(), 12);
    bitmap.setPixel(1, 0, 0x80FF0000);
    const std::uint8_t expected[4] = {0xFF, 0x00, 0x00, 0x80};
    EXPECT_EQ(std::memcmp(bitmap.data() + 4, expected, 4), 0) << "R, G, B, A in memory";
    // Reading outside the bitmap gives 0 and does not throw.
    EXPECT_EQ(bitmap.pixel(5, 5), 0u);

    RgbaBitmap top(2, 2);
    // Blue at alpha 128 of 255 over opaque green leaves green 127 (0x7F) and blue 128 (0x80), with
    // alpha still 0xFF.
    top.fill(0x800000FF);
    bitmap.fill(0xFF00FF00);
    bitmap.drawBitmap(top, 2, 1); // only (2, 1) overlaps
    EXPECT_PIXEL(bitmap, 2, 1, 0xFF007F80);
    EXPECT_PIXEL(bitmap, 1, 1, 0xFF00FF00);

    // A premultiplied half-transparent red comes out as straight red.
    const std::uint32_t premultiplied[3] = {0x80800000u, 0x00000000u, 0xFF0000FFu};
    RgbaBitmap converted(3, 1);
    // Red 0x80 divided by alpha 0x80 gives full red 0xFF. The 12 is three pixels of 4 bytes.
    converted.drawPremultiplied(reinterpret_cast<const std::uint8_t*>(premultiplied), 12);
    EXPECT_PIXEL(converted, 0, 0, 0x80FF0000);
    EXPECT_PIXEL(converted, 1, 0, 0x00000000);
    EXPECT_PIXEL(converted, 2, 0, 0xFF0000FF);

    EXPECT_THROW(RgbaBitmap(-1, 1), std::invalid_argument);
    EXPECT_THROW(RgbaBitmap(1, RgbaBitmap::MAX_SIDE + 1), std::invalid_argument);
}

TEST(RgbaBitmapTest, CanvasDrawsItsBitmapsAtTheirPlaces)
{
    auto red = std::make_shared<RgbaBitmap>(2, 3);
    red->fill(0xFFFF0000);
    auto blue = std::make_shared<RgbaBitmap>(4, 1);
    blue->fill(0xFF0000FF);
    BitmapCanvas canvas;
    EXPECT_EQ(canvas.draw().width(), 0);
    canvas.add(red, 0, 0);
    canvas.add(blue, 3, 4);
    // The canvas reaches to the farthest edges: 3 + 4 = 7 across and 4 + 1 = 5 down.
    EXPECT_EQ(canvas.width(), 7);
    EXPECT_EQ(canvas.height(), 5);
    RgbaBitmap page = canvas.draw();
    EXPECT_PIXEL(page, 1, 2, 0xFFFF0000);
    EXPECT_PIXEL(page, 6, 4, 0xFF0000FF);
    EXPECT_PIXEL(page, 2, 0, 0x00000000);
    EXPECT_THROW(canvas.add(red, -1, 0), std::invalid_argument);
}

TEST(RgbaBitmapTest, RoundRectanglesLeaveTheirCornersOutAndSmoothTheirEdges)
{
    RgbaBitmap bitmap(24, 16);
    bitmap.fillRoundRect(2, 2, 20, 12, 6, 6, 0xFFFFFFFF);
    EXPECT_PIXEL(bitmap, 12, 8, 0xFFFFFFFF); // the middle
    EXPECT_PIXEL(bitmap, 12, 2, 0xFFFFFFFF); // the top edge between the corners
    EXPECT_PIXEL(bitmap, 2, 2, 0x00000000);  // the cut-off corner
    EXPECT_PIXEL(bitmap, 1, 8, 0x00000000);  // left of the shape
    EXPECT_PIXEL(bitmap, 22, 8, 0x00000000); // right of it
    // The corner's arc has its centre at (8, 8) and radius 6. This pixel's corners lie between 5
    // and about 6.4 away, so the arc passes through it.
    const std::uint32_t rim = bitmap.pixel(3, 4) >> 24;
    EXPECT_GT(rim, 0u) << "a pixel the corner's arc crosses is partly covered";
    EXPECT_LT(rim, 255u);

    // Over what is there, at the colour's own alpha; radii larger than the sides are limited.
    RgbaBitmap shadow(10, 10);
    shadow.fill(0xFF0000FF);
    // Black at 0x66 is 40 %, which leaves 60 % of blue 255, or 153 (0x99).
    shadow.fillRoundRect(0, 0, 10, 10, 50, 50, 0x66000000);
    EXPECT_PIXEL(shadow, 5, 5, 0xFF000099);
    EXPECT_PIXEL(shadow, 0, 0, 0xFF0000FF) << "a circle of the box's size misses its corner";
    shadow.fillRoundRect(0, 0, 0, 10, 2, 2, 0xFFFFFFFF);
    EXPECT_PIXEL(shadow, 5, 5, 0xFF000099) << "an empty rectangle draws nothing";
}
