// The "showAll" fit of the 960 x 640 stage into device screens, and screen positions back to
// stage points.
#include "platform/render/ViewportFit.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(ViewportFitTest, FitsTheStageIntoScreens)
{
    struct Case
    {
        double screenW, screenH;
        bool floor;
        Rectangle expected;
    };
    const Case cases[] = {
        {960, 640, false, {0, 0, 960, 640}},       {1280, 720, false, {100, 0, 1080, 720}},
        {2048, 1536, true, {0, 85.5, 2048, 1365}}, // height 1365.33 floored
        {1136, 640, true, {88, 0, 960, 640}},      {480, 800, false, {0, 240, 480, 320}},
    };
    for (const Case& c : cases) {
        Rectangle r = ViewportFit::showAll(960, 640, c.screenW, c.screenH, c.floor);
        EXPECT_NEAR(r.x, c.expected.x, 1e-9) << c.screenW << "x" << c.screenH;
        EXPECT_NEAR(r.y, c.expected.y, 1e-9) << c.screenW << "x" << c.screenH;
        EXPECT_NEAR(r.width, c.expected.width, 1e-9) << c.screenW << "x" << c.screenH;
        EXPECT_NEAR(r.height, c.expected.height, 1e-9) << c.screenW << "x" << c.screenH;
    }
}

TEST(ViewportFitTest, MapsScreenPixelsToStagePoints)
{
    Rectangle viewport = ViewportFit::showAll(960, 640, 1280, 720);
    Point corner = ViewportFit::toStage(viewport, 960, 640, 100, 0);
    Point middle = ViewportFit::toStage(viewport, 960, 640, 640, 360);
    Point bar = ViewportFit::toStage(viewport, 960, 640, 50, 10);
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(middle.x, 480, 1e-9);
    EXPECT_NEAR(middle.y, 320, 1e-9);
    EXPECT_LT(bar.x, 0); // in the bar: outside the stage, so it hits nothing
}
