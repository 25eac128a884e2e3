// The software renderer's ready-made copies of faded and tinted pictures: a frame drawn from them
// shows what the tinted blits showed, and a fade leaves no pile of copies behind.
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat;

namespace {

constexpr int W = 960, H = 640;
constexpr int TOLERANCE = 3; // levels per channel: SDL's blitters round apart

// A stage-sized picture like a layout's shading: opaque orange bands at the top and bottom and
// nothing between them.
std::shared_ptr<Texture> bands()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(W) * H * 4, 0);
    for (int y = 0; y < H; ++y) {
        if (y >= 100 && y < 540) {
            continue;
        }
        for (int x = 0; x < W; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * W + x) * 4];
            p[0] = 255;
            p[1] = 128;
            p[2] = 0;
            p[3] = 255;
        }
    }
    return Texture::fromPixels(W, H, std::move(pixels));
}

std::shared_ptr<Texture> solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    return Texture::fromPixels(width, height, std::move(pixels));
}

void expectPixel(const RgbaImage& image, int x, int y, int r, int g, int b)
{
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    EXPECT_NEAR(p[0], r, TOLERANCE) << "red at " << x << ", " << y;
    EXPECT_NEAR(p[1], g, TOLERANCE) << "green at " << x << ", " << y;
    EXPECT_NEAR(p[2], b, TOLERANCE) << "blue at " << x << ", " << y;
}

} // namespace

TEST(TintedCopyTest, FramesDrawnFromCopiesShowWhatTintedBlitsShow)
{
    Stage stage(W, H);
    stage.setColor(0x000000);
    // An opaque grey picture, the banded shading at 30 % over it, and a tiny black square
    // stretched over the stage at 60 % (a background mask), tinted blue on its lower half.
    auto picture = std::make_shared<Image>(solid(W, H, 200, 200, 200));
    auto shading = std::make_shared<Image>(bands());
    shading->setAlpha(0.3);
    auto mask = std::make_shared<Image>(solid(4, 4, 0, 0, 0));
    mask->setWidth(W);
    mask->setHeight(H / 2);
    mask->setAlpha(0.6);
    auto tinted = std::make_shared<Image>(solid(W, H / 2, 255, 255, 255));
    tinted->setY(H / 2);
    tinted->setColor(0x0000FF);
    tinted->setAlpha(0.5);
    for (const auto& child : {picture, shading, mask, tinted}) {
        stage.addChild(child);
    }
    auto renderer = SdlRenderer::offscreen(W, H);
    renderer->fitViewport(W, H);
    for (int frame = 0; frame < 3; ++frame) {
        renderer->render(stage);
        const RgbaImage image = renderer->readPixels();
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        // Band: grey, 30 % orange, then 60 % black.
        const auto shade = [](int grey, int band) { return ((grey * 70 + band * 30) / 100) * 40 / 100; };
        expectPixel(image, 10, 10, shade(200, 255), shade(200, 128), shade(200, 0));
        // Between the bands only the mask darkens the grey.
        expectPixel(image, 480, 200, 80, 80, 80);
        // The lower half: the grey, half of it blue, the lower band's orange at 30 % before that.
        expectPixel(image, 480, 400, 100, 100, 228);
        const int r = (200 * 70 + 255 * 30) / 100, g = (200 * 70 + 128 * 30) / 100, b = 200 * 70 / 100;
        expectPixel(image, 480, 600, r / 2, g / 2, b / 2 + 128);
        renderer->present();
    }
    EXPECT_GT(renderer->tintedCopies(), 0u);
}

TEST(TintedCopyTest, AFadeKeepsItsCopiesWithinBounds)
{
    Stage stage(W, H);
    auto picture = std::make_shared<Image>(solid(W, H, 90, 60, 30));
    stage.addChild(picture);
    auto renderer = SdlRenderer::offscreen(W, H);
    renderer->fitViewport(W, H);
    // Every frame of a fade is drawn at a new alpha: each gets a copy of 2.4 MB.
    for (int frame = 0; frame < 100; ++frame) {
        picture->setAlpha(frame / 100.0);
        renderer->render(stage);
        renderer->present();
    }
    EXPECT_LT(renderer->tintedCopies(), 40u);
    renderer->render(stage);
    const RgbaImage image = renderer->readPixels();
    expectPixel(image, 5, 5, 90 * 99 / 100, 60 * 99 / 100, 30 * 99 / 100);
}
