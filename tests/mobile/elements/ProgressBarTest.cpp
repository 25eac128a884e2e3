/*
 * Checks a bar made of a fixed track and a fill whose width follows a scale from 0 to 1. The scale
 * can be set directly or run by a tween, and both are read back through the fill's width in
 * points. The tween needs the clock to advance, and disposing the bar has to end it.
 */
#include "mobile/elements/ProgressBar.h"

#include "platform/display/Quad.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <limits>

using testing_support::TestClock;
using vk::mobile::elements::ProgressBar;

// The bare 9 is run beside the named kinds and must give the same track and bounds.
TEST(ProgressBarTest, ABarIsAnEightyByTenTrackCentredOnItsX)
{
    for (int kind : {ProgressBar::RED, ProgressBar::GREEN, ProgressBar::ORANGE, ProgressBar::DRAWXP,
                     ProgressBar::DRAWTASK, 9}) {
        SCOPED_TRACE(kind);
        auto bar = ProgressBar::create(kind);
        auto track = bar->getChildAt(0);
        EXPECT_EQ(track->name(), "track");
        EXPECT_EQ(track->x(), -40);
        EXPECT_DOUBLE_EQ(track->width(), 80);
        EXPECT_DOUBLE_EQ(track->height(), 10);
        EXPECT_DOUBLE_EQ(track->alpha(), 0.4);
        // Measured in the bar's own space, so the fill may not reach beyond the track's -40 to 40.
        plat::Rectangle bounds = bar->getBounds(bar.get());
        EXPECT_DOUBLE_EQ(bounds.x, -40);
        EXPECT_DOUBLE_EQ(bounds.y, 0);
        EXPECT_DOUBLE_EQ(bounds.width, 80);
        EXPECT_DOUBLE_EQ(bounds.height, 10);
        ASSERT_NE(bar->fill(), nullptr);
        EXPECT_EQ(bar->fill()->x(), -40);
    }
    // The temporary bar lives until the end of the statement, long enough for its fill's colour to
    // be read.
    EXPECT_EQ(dynamic_cast<plat::Quad&>(*ProgressBar::create(ProgressBar::DRAWXP)->fill()).color(),
              0xFF7C27u);
    EXPECT_EQ(dynamic_cast<plat::Quad&>(*ProgressBar::create(ProgressBar::DRAWTASK)->fill()).color(),
              0x55AA46u);
}

TEST(ProgressBarTest, BarScaleGivesWholePointsUpToTheFullWidth)
{
    auto bar = ProgressBar::create(ProgressBar::DRAWXP);
    // The width is the scale times 80, rounded to a whole point and kept within 0 to 80: 0.333
    // gives 26.64 and so 27. Not-a-number counts as empty, and the infinities go to the nearest
    // end.
    const std::pair<double, double> cases[] = {{1.5, 80},
                                               {0.333, 27},
                                               {0, 0},
                                               {0.5, 40},
                                               {1, 80},
                                               {-0.2, 0},
                                               {std::numeric_limits<double>::quiet_NaN(), 0},
                                               {std::numeric_limits<double>::infinity(), 80},
                                               {-std::numeric_limits<double>::infinity(), 0}};
    for (const auto& [scale, width] : cases) {
        bar->setBarScale(scale);
        EXPECT_DOUBLE_EQ(bar->fillWidth(), width) << scale;
        EXPECT_NEAR(bar->fill()->width(), width, 1e-9) << scale;
    }
    // A width of zero must not stick: 0.25 of 80 has to give 20 again.
    bar->setBarScale(0);
    bar->setBarScale(0.25);
    EXPECT_NEAR(bar->fill()->width(), 20, 1e-9) << "an empty fill grows again";
}

TEST(ProgressBarTest, TweenedScaleRunsLinearlyAndEndsWithTheBar)
{
    TestClock clock;
    auto bar = ProgressBar::create(ProgressBar::DRAWTASK);
    // Starting from empty puts the halfway point of the two-second tween at 40.
    bar->setBarScale(0);
    int done = 0;
    bar->tweenBarScale(
        1.0, [&] { ++done; }, 2.0);
    clock.run(1.0);
    EXPECT_NEAR(bar->fillWidth(), 40, 1.0);
    // The extra frame carries the clock past the end, so the full width and the single callback do
    // not hang on rounding.
    clock.run(1.0 + TestClock::FRAME);
    EXPECT_DOUBLE_EQ(bar->fillWidth(), 80);
    EXPECT_EQ(done, 1);

    // Without a duration the default applies, and the bar is disposed half a second in, before the
    // callback is due. The count therefore has to stay at 1.
    bar->tweenBarScale(0.5, [&] { ++done; });
    clock.run(0.5);
    bar->dispose();
    clock.run(1.0);
    EXPECT_EQ(done, 1) << "a disposed bar's tween is gone";
}
