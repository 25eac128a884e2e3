// The show scene rendered offscreen and compared with the committed picture, channel by channel
// within a small tolerance. TESSAROC_UPDATE_GOLDEN=1 writes the pictures anew; a failing run
// leaves the rendered picture beside the test binary for a look.
#include "platform/display/Stage.h"
#include "platform/io/ImageCodec.h"
#include "platform/render/DisplayDemo.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace plat;

namespace {

constexpr int TOLERANCE = 4; // levels per channel

// A file that can't be opened gives an empty vector and no error, which expectMatchesGolden
// reports as a missing picture.
std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void expectMatchesGolden(const RgbaImage& actual, const std::string& name)
{
    const std::string golden = std::string(TESSAROC_TEST_FIXTURES) + "/golden/" + name + ".png";
    if (std::getenv("TESSAROC_UPDATE_GOLDEN")) {
        ImageCodec::writePng(actual, golden);
        // The skip returns from this helper only and the test runs on. A test that compares
        // several frames therefore writes the picture once per frame, and the last one stays.
        GTEST_SKIP() << "wrote " << golden;
    }
    std::vector<std::uint8_t> bytes = readFile(golden);
    ASSERT_FALSE(bytes.empty()) << "missing " << golden << " (run with TESSAROC_UPDATE_GOLDEN=1)";
    RgbaImage expected = ImageCodec::decode(bytes);
    // The sizes must agree before the loop, which reads both pixel arrays with one index.
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    std::size_t bad = 0;
    int worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        int diff = std::abs(static_cast<int>(expected.pixels[i]) - static_cast<int>(actual.pixels[i]));
        if (diff > TOLERANCE) {
            ++bad;
        }
        // Kept even for differences within the tolerance, so the worst value is known whether or
        // not anything failed.
        if (diff > worst) {
            worst = diff;
            // The index counts channels, four to a pixel. Channel 4003 belongs to pixel 1000,
            // which in a picture 960 wide is printed as (40, 1).
            worstAt = i / 4;
        }
    }
    if (bad > 0) {
        ImageCodec::writePng(actual, name + "-actual.png");
    }
    EXPECT_EQ(bad, 0u) << "channels off by more than " << TOLERANCE << "; worst " << worst << " at pixel ("
                       << worstAt % static_cast<std::size_t>(actual.width) << ", "
                       << worstAt / static_cast<std::size_t>(actual.width) << "); see " << name
                       << "-actual.png";
}

// Each test builds its own scene, so one that empties the stage can't affect another.
struct Scene
{
    Stage stage{960, 640};
    Scene()
    {
        DisplayDemo::registerGameFont(DisplayDemo::assetsRoot());
        DisplayDemo::build(stage);
    }
};

} // namespace

TEST(GoldenImageTest, ShowSceneMatchesTheCommittedPicture)
{
    Scene scene;
    auto renderer = SdlRenderer::offscreen(960, 640);
    renderer->fitViewport(960, 640);
    // Later frames draw faded and tinted pictures from the renderer's copies: the same picture.
    for (int frame = 0; frame < 3; ++frame) {
        renderer->render(scene.stage);
        // Read before present, because the back buffer's contents can't be relied on after it.
        expectMatchesGolden(renderer->readPixels(), "display_scene");
        renderer->present();
    }

    // Headless runs see the same batches as the real renderer.
    NullRenderer null;
    // One frame here against three above, so the counts agree only if they cover the last render
    // and not the sum of all.
    null.render(scene.stage);
    EXPECT_EQ(null.drawCalls(), renderer->drawCalls());
    EXPECT_EQ(null.quadCount(), renderer->quadCount());
}

TEST(GoldenImageTest, WideScreenGetsBlackBarsBesideTheFittedStage)
{
    Scene scene;
    auto renderer = SdlRenderer::offscreen(1280, 720); // factor 1.125: 1080 x 720 at x 100
    renderer->fitViewport(960, 640);
    // The smaller of 1280 / 960 = 1.33 and 720 / 640 = 1.125 wins. That gives a width of 1080 and
    // leaves 200 px, half on each side.
    EXPECT_EQ(renderer->viewport(), Rectangle(100, 0, 1080, 720));
    renderer->render(scene.stage);
    expectMatchesGolden(renderer->readPixels(), "display_scene_1280x720");
}

TEST(GoldenImageTest, DeviceResetUploadsTexturesAgainFromTheirCpuCopies)
{
    Scene scene;
    auto renderer = SdlRenderer::offscreen(480, 320);
    renderer->fitViewport(960, 640);
    renderer->render(scene.stage);
    RgbaImage before = renderer->readPixels();
    std::size_t uploads = renderer->uploadCount();
    ASSERT_GT(uploads, 0u);
    renderer->deviceReset();
    EXPECT_EQ(renderer->uploadedTextures(), 0u);
    renderer->render(scene.stage);
    // The count is a running total that the reset doesn't clear: the first render's uploads plus
    // the same number again.
    EXPECT_EQ(renderer->uploadCount(), 2 * uploads);
    // Compared exactly, without the tolerance, since one renderer drew both pictures from the same
    // data.
    EXPECT_EQ(renderer->readPixels().pixels, before.pixels);

    // The range runs from the first child to the last, with -1 standing for the end.
    scene.stage.removeChildren(0, -1, true); // disposed images let their uploads go
    renderer->render(scene.stage);
    EXPECT_LT(renderer->uploadedTextures(), uploads);
}

TEST(GoldenImageTest, ScreenshotWritesTheStageAsPng)
{
    Scene scene;
    auto renderer = SdlRenderer::offscreen(96, 64);
    // The stage is drawn at a tenth of its size, so the file has the output's size and not the
    // stage's.
    renderer->fitViewport(960, 640);
    renderer->render(scene.stage);
    const std::string path = "screenshot-test.png";
    renderer->writePng(path);
    RgbaImage shot = ImageCodec::decode(readFile(path));
    EXPECT_EQ(shot.width, 96);
    EXPECT_EQ(shot.height, 64);
    // PNG loses nothing, so the decoded file must equal the rendered pixels byte for byte.
    EXPECT_EQ(shot.pixels, renderer->readPixels().pixels);
}
