/*
 * Checks how a source rectangle is scaled and centred inside a screen rectangle under each scale
 * mode, with and without whole-pixel sizes. A table of cases goes through one loop that compares
 * all four fields of the result. A second test covers the inputs that must throw: a mode that
 * isn't known and a source with no positive size.
 */
#include "utils/RectangleUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using vk::utils::RectangleUtil;
using Rect = RectangleUtil::Rectangle;

TEST(RectangleUtilTest, FitsTheStageIntoScreens)
{
    struct Case
    {
        Rect screen;
        const char* mode;
        bool pixelPerfect;
        Rect expected;
    };
    const Rect stage{0, 0, 960, 640};
    // For 1280 x 720, showAll takes the smaller of 1280 / 960 = 1.333 and 720 / 640 = 1.125,
    // giving 1080 x 720 and x = (1280 - 1080) / 2 = 100. noBorder takes the larger ratio, so y
    // goes negative.
    const Case cases[] = {
        {{0, 0, 1280, 720}, "showAll", false, {100, 0, 1080, 720}},
        {{0, 0, 1136, 640}, "showAll", false, {88, 0, 960, 640}},
        {{0, 0, 1136, 640}, "showAll", true, {88, 0, 960, 640}},
        {{0, 0, 2048, 1536},
         "showAll",
         false,
         {0, (1536 - 2048 * 640 / 960.0) / 2, 2048, 2048 * 640 / 960.0}},
        {{0, 0, 2048, 1536}, "showAll", true, {0, 85.5, 2048, 1365}},
        {{0, 0, 1136, 640}, "noBorder", false, {0, (640 - 1136 * 640 / 960.0) / 2, 1136, 1136 * 640 / 960.0}},
        {{0, 0, 1136, 640}, "none", false, {88, 0, 960, 640}},
        {{10, 20, 480, 480}, "showAll", false, {10, 20 + 80, 480, 320}},
        {{0, 0, 0, 0}, "showAll", false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Rect r = RectangleUtil::fit(stage, c.screen, c.mode, c.pixelPerfect);
        SCOPED_TRACE(std::string(c.mode) + " into " + std::to_string(c.screen.width) + " x " +
                     std::to_string(c.screen.height));
        EXPECT_NEAR(r.x, c.expected.x, 1e-9);
        EXPECT_NEAR(r.y, c.expected.y, 1e-9);
        EXPECT_NEAR(r.width, c.expected.width, 1e-9);
        EXPECT_NEAR(r.height, c.expected.height, 1e-9);
    }
    EXPECT_NEAR(RectangleUtil::fit(stage, {0, 0, 2048, 1536}).height, 1365.333333, 1e-6);
}

TEST(RectangleUtilTest, RejectsUnknownModesAndEmptySources)
{
    try {
        RectangleUtil::fit({0, 0, 960, 640}, {0, 0, 100, 100}, "stretch");
        FAIL() << "an unknown mode must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid scaleMode: stretch");
    }
    EXPECT_THROW(RectangleUtil::fit({0, 0, 0, 640}, {0, 0, 100, 100}), std::invalid_argument);
    EXPECT_THROW(RectangleUtil::fit({0, 0, 960, -1}, {0, 0, 100, 100}), std::invalid_argument);
}
