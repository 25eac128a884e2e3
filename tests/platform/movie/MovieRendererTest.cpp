/*
 * Draws symbols into small bitmaps and checks single pixels or counts of covered ones. The fixture
 * loads two movies before each test, and symbol() adds further ones from inline SVG to the same
 * registry. Since drawing adds to what a bitmap holds, a test that draws again takes a new bitmap.
 */
#include "platform/movie/MovieRenderer.h"
#include "platform/movie/MovieContainer.h"

#include "MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

class MovieRendererTest : public movie_test::MovieTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(load("interface.svg").ok());
        ASSERT_TRUE(load("parts.svg").ok());
    }

    // Registers the body under a fresh name, S1, S2 and so on; a repeated name would be skipped on
    // load, and create would return the earlier symbol.
    std::shared_ptr<MovieNode> symbol(const std::string& body)
    {
        std::string name = "S" + std::to_string(++_count);
        auto result =
            loadText("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:tm=\"urn:tessaroc:movie\"><g id=\"" +
                     name + "\">" + body + "</g></svg>");
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        return create(name);
    }

    int _count = 0;
};

// Pixels with any coverage in the rectangle [x0, x1) x [y0, y1).
int coveredPixels(const RgbaBitmap& bitmap, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Alpha is the top byte, so a pixel counts however faint it is.
            count += (bitmap.pixel(x, y) >> 24) != 0;
        }
    }
    return count;
}

} // namespace

TEST_F(MovieRendererTest, DrawsAUiSymbolWithItsDefinitionsShadowClipFrameAndNestedSymbol)
{
    auto panel = create("Panel.TestPanel");
    RgbaBitmap bitmap(200, 100);
    MovieRenderer::draw(*panel, bitmap);

    // Pixel values read 0xAARRGGBB, so this one is opaque blue.
    EXPECT_PIXEL(bitmap, 5, 5, 0xFF0000FF);    // bg
    EXPECT_PIXEL(bitmap, 15, 25, 0xFFFF0000);  // posList
    EXPECT_PIXEL(bitmap, 175, 10, 0xFFFFCC00); // btnClose, filled by a gradient definition
    EXPECT_PIXEL(bitmap, 172, 27, 0xFF000000); // its shadow, 4 px down
    EXPECT_PIXEL(bitmap, 172, 30, 0xFF0000FF);
    EXPECT_PIXEL(bitmap, 105, 65, 0xFFFF0000); // anim at frame 1: light only
    EXPECT_PIXEL(bitmap, 125, 65, 0xFF0000FF);
    EXPECT_PIXEL(bitmap, 185, 85, 0xFF00FF00); // the Badge symbol
    // Text is checked loosely, so that exact glyph shapes do not matter: pure white may appear
    // only in the two text boxes, and more than 20 pixels of it must exist.
    int white = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (bitmap.pixel(x, y) == 0xFFFFFFFF) {
                ++white;
                bool inTitle = x >= 60 && x < 180 && y >= 4 && y < 28;
                bool inCaption = x >= 10 && x < 40 && y >= 86 && y < 97;
                EXPECT_TRUE(inTitle || inCaption) << "text outside its place at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(white, 20);

    // The frame changes on the instance already drawn, so the second drawing must follow its
    // current state.
    panel->asContainer()->getChildByName("anim")->asContainer()->gotoAndStop(2);
    RgbaBitmap second(200, 100);
    MovieRenderer::draw(*panel, second);
    EXPECT_PIXEL(second, 105, 65, 0xFFFFFF00); // glow shows
    EXPECT_PIXEL(second, 125, 65, 0xFFFF0000); // light moved
}

TEST_F(MovieRendererTest, DrawsAChildThroughTheGivenMatrixAndColourTransform)
{
    auto panel = create("Panel.TestPanel");
    auto posList = panel->asContainer()->getChildByName("posList");

    // As the atlas baker does: the child's own transform, moved so its corner lands at (2, 2).
    RgbaBitmap bitmap(60, 40);
    MovieRenderer::draw(*posList, bitmap, posList->transform().translated(-10 + 2, -20 + 2));
    EXPECT_PIXEL(bitmap, 1, 1, 0x00000000);
    EXPECT_PIXEL(bitmap, 2, 2, 0xFFFF0000);
    // The 50 x 30 area starts at (2, 2), so (51, 31) is its last pixel and (52, 32) lies just
    // outside. The exact count below also rules out a soft edge.
    EXPECT_PIXEL(bitmap, 51, 31, 0xFFFF0000);
    EXPECT_PIXEL(bitmap, 52, 32, 0x00000000);
    EXPECT_EQ(coveredPixels(bitmap, 0, 0, 60, 40), 50 * 30);

    MovieColorTransform tint;
    tint.redMultiplier = 0.5;
    tint.blueOffset = 255;
    tint.alphaMultiplier = 0.5;
    RgbaBitmap tinted(60, 40);
    // The given matrix replaces the child's own transform, so identity puts its corner at (0, 0).
    MovieRenderer::draw(*posList, tinted, MovieMatrix{}, &tint);
    // Red 255 * 0.5 rounds to 0x80, blue 0 + 255 gives 0xFF and alpha is halved to 0x80.
    EXPECT_PIXEL(tinted, 5, 5, 0x808000FF);
    EXPECT_PIXEL(tinted, 55, 35, 0x00000000) << "empty pixels stay empty";

    // Drawing adds to what the bitmap holds.
    RgbaBitmap over(60, 40);
    over.fill(0xFF00FF00);
    MovieRenderer::draw(*posList, over, MovieMatrix{}, &tint);
    // At alpha 128/255, red 128 adds 64 (0x40) and blue 255 adds 128 (0x80), while the green
    // beneath keeps 127 (0x7F).
    EXPECT_PIXEL(over, 5, 5, 0xFF407F80);
    EXPECT_PIXEL(over, 55, 35, 0xFF00FF00);
}

TEST_F(MovieRendererTest, StraightColourComesOutOfPremultipliedDrawing)
{
    auto node = symbol(
        "<rect width=\"4\" height=\"4\" fill=\"#ff8000\" fill-opacity=\"0.5\"/>"
        "<rect y=\"4\" width=\"4\" height=\"4\" fill=\"#ffffff\" tm:color-transform=\"0 1 1 1 0 0 0 0\"/>");
    RgbaBitmap bitmap(4, 8);
    MovieRenderer::draw(*node, bitmap);
    std::uint32_t half = bitmap.pixel(1, 1);
    // 255 * 0.5 is 127.5, so rounding either way is accepted. The colour must come back divided by
    // alpha; left premultiplied it would read about 0x804000.
    EXPECT_NEAR(half >> 24, 128, 1);
    EXPECT_EQ(half & 0xFFFFFF, 0xFF8000u) << movie_test::hex(half);
    EXPECT_PIXEL(bitmap, 1, 5, 0xFF00FFFF) << "nested colour transform";
}

TEST_F(MovieRendererTest, FiltersStayInsideTheAreaTheyCoverInTargetPixels)
{
    auto blurred = symbol("<rect tm:name=\"r\" x=\"20\" y=\"20\" width=\"20\" height=\"20\" fill=\"#000000\" "
                          "tm:filters=\"blur(6 6)\"/>");
    RgbaBitmap bitmap(60, 60);
    MovieRenderer::draw(*blurred, bitmap);
    MovieRect covered = MovieFilter::blur(6, 6).coveredRect(MovieRect{20, 20, 20, 20});
    EXPECT_EQ(covered, (MovieRect{14, 14, 32, 32}));
    // Equal counts for the whole bitmap and for the square from 14 to 46 mean that nothing was
    // painted outside it.
    EXPECT_EQ(coveredPixels(bitmap, 0, 0, 60, 60), coveredPixels(bitmap, 14, 14, 46, 46));
    // This pixel lies three outside the source, where the blur has faded below half. The centre is
    // 10 pixels from the edges, beyond the reach of 6, and stays opaque.
    std::uint32_t edge = bitmap.pixel(17, 30) >> 24;
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 128u);
    EXPECT_EQ(bitmap.pixel(30, 30) >> 24, 255u);

    // Inside a parent scaled by 2 the shadow still lies 4 target pixels to the right.
    auto scaled = symbol(
        "<g tm:name=\"parent\" transform=\"scale(2)\">"
        "<rect width=\"10\" height=\"10\" fill=\"#ff0000\" tm:filters=\"drop-shadow(4 0 #0000ff 1 0 0)\"/>"
        "</g>");
    RgbaBitmap shadowed(40, 30);
    MovieRenderer::draw(*scaled, shadowed);
    // The square doubles to 20 pixels but the shadow distance stays 4, so the shadow ends at x 24.
    // Scaled along to 8, it would also cover x 25.
    EXPECT_PIXEL(shadowed, 10, 10, 0xFFFF0000);
    EXPECT_PIXEL(shadowed, 22, 10, 0xFF0000FF);
    EXPECT_PIXEL(shadowed, 25, 10, 0x00000000);
    EXPECT_PIXEL(shadowed, 22, 21, 0x00000000);
}

TEST_F(MovieRendererTest, DressedActionDrawsThePartWhereEachFrameHoldsTheSlot)
{
    auto symbol = create("ActionBase.Attack_1");
    auto action = symbol->asContainer()->getChildByName("action")->asContainer();
    auto body = action->getChildByName("body")->asContainer();
    // The slot is refilled once, before the loop, so the new part must survive each gotoAndStop
    // and follow the slot's place in that frame.
    body->removeChildren();
    body->addChild(create("12_body"));

    for (int frame = 1; frame <= 3; ++frame) {
        action->gotoAndStop(frame);
        RgbaBitmap bitmap(40, 40);
        // Moved down by 15 because the head lies above the action's origin and would otherwise
        // fall outside the bitmap.
        MovieRenderer::draw(*action, bitmap, MovieMatrix::translation(0, 15));
        int bodyX = 10 * (frame - 1);
        int headX = frame == 3 ? 20 : 0;
        EXPECT_PIXEL(bitmap, bodyX + 5, 25, 0xFFFF00FF) << "frame " << frame;
        EXPECT_PIXEL(bitmap, headX + 5, frame == 3 ? 8 : 10, 0xFF808080) << "head, frame " << frame;
        // The total stays at 300 in all three frames, so no part is lost or cut off and none is
        // left over from the frame before.
        EXPECT_EQ(coveredPixels(bitmap, 0, 0, 40, 40), 300) << "frame " << frame;
    }
}

TEST_F(MovieRendererTest, MoviesKeepTheirOwnDefinitionsUnderTheSameIds)
{
    // Both movies name their gradient "paint"; with a single stop it fills the square evenly in
    // that colour.
    auto movie = [](const std::string& id, const std::string& color) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:tm=\"urn:tessaroc:movie\"><defs>"
               "<linearGradient id=\"paint\"><stop offset=\"0\" stop-color=\"" +
               color + "\"/></linearGradient></defs><g id=\"" + id +
               "\"><rect width=\"4\" height=\"4\" fill=\"url(#paint)\"/></g></svg>";
    };
    ASSERT_TRUE(loadText(movie("RedPart", "#ff0000"), "red.svg").errors.empty());
    ASSERT_TRUE(loadText(movie("BluePart", "#0000ff"), "blue.svg").errors.empty());
    // Both parts go into one drawing, where mixed-up ids would give the two squares the same
    // colour.
    auto holder = std::make_shared<MovieContainer>();
    holder->addChild(create("RedPart"));
    holder->addChild(create("BluePart"))->setX(4);
    RgbaBitmap bitmap(8, 4);
    MovieRenderer::draw(*holder, bitmap);
    EXPECT_PIXEL(bitmap, 1, 1, 0xFFFF0000);
    EXPECT_PIXEL(bitmap, 5, 1, 0xFF0000FF);
}
