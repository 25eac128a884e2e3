// The target marker: one baked picture for every marker, centred half its height above the feet,
// the zoom from 2.5 and the turn of a fixed angle per frame.
#include "mobile/elements/TargetIcon.h"

#include "platform/display/Image.h"
#include "support/ClassRegistryScope.h"
#include "support/PackagedMovies.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>


using testing_support::TestClock;
using vk::mobile::elements::TargetIcon;

TEST(TargetIconTest, EveryMarkerShowsTheOneBakedPictureCentredHalfItsHeightAboveTheFeet)
{
    testing_support::ClassRegistryScope registry;
    TestClock clock;
    ASSERT_TRUE(testing_support::loadPackagedMovie("UIMain.svg"));

    TargetIcon first;
    TargetIcon second;
    ASSERT_EQ(first.numChildren(), 1);
    auto& picture = dynamic_cast<plat::Image&>(*first.getChildAt(0));
    EXPECT_GT(picture.width(), 60);
    EXPECT_NEAR(picture.x(), -picture.width() / 2, 1e-9);
    EXPECT_NEAR(picture.y(), -picture.height() / 2, 1e-9);
    EXPECT_NEAR(first.y(), -picture.height() / 2, 1e-9);
    EXPECT_EQ(dynamic_cast<plat::Image&>(*second.getChildAt(0)).texture(), picture.texture())
        << "one atlas for all markers";

    first.zoomIn();
    EXPECT_EQ(first.scaleX(), TargetIcon::ZOOM_FROM);
    EXPECT_TRUE(first.playing());
    clock.run(0.15);
    EXPECT_NEAR(first.scaleX(), 1.75, 0.05);
    clock.run(0.2);
    EXPECT_NEAR(first.scaleX(), 1, 1e-9);

    // A fixed angle per frame, whatever the frame's length.
    const double before = first.rotation();
    clock.frames(2, 1.0 / 30);
    EXPECT_NEAR(first.rotation() - before, 2 * TargetIcon::SPIN_PER_FRAME, 1e-9);
    first.stop();
    const double stopped = first.rotation();
    clock.frames(5);
    EXPECT_EQ(first.rotation(), stopped);
}
