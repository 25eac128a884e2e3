/*
 * Checks the vertical bob that a vibration gives an object, its pace at different frame rates and
 * its lifetime. Time is counted in sixtieths of a second, and each such step moves the object one
 * point. The object's own listeners keep the vibration alive, so it ends when the object leaves
 * the stage, is disposed or is destroyed.
 */
#include "mobile/utils/TweenVibration.h"

#include "platform/display/Quad.h"
#include "support/HeadlessStage.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

using testing_support::HeadlessStage;
using testing_support::TestClock;
using vk::mobile::utils::TweenVibration;

namespace {

class TweenVibrationTest : public ::testing::Test
{
protected:
    TestClock clock;
    HeadlessStage headless;
    std::shared_ptr<plat::Sprite> root = std::make_shared<plat::Sprite>();
    std::shared_ptr<plat::Quad> arrow = std::make_shared<plat::Quad>(36, 44);

    void SetUp() override
    {
        headless.setRoot(root);
        // The resting height; the heights expected below are offsets from it, from -14 to +1.
        arrow->setY(100);
        root->addChild(arrow);
    }
};

TEST_F(TweenVibrationTest, BobsAPointASixtiethOfASecondWhateverTheFrameRate)
{
    struct Mark
    {
        int step; // sixtieths of a second since the start
        double y;
    };
    // Up to 86, down to 101, back on 100 after 30 steps, and again.
    const Mark marks[] = {{2, 98}, {14, 86}, {16, 88}, {28, 100}, {30, 100}, {44, 86}, {60, 100}};
    for (int framesPerStep : {1, 2}) {
        SCOPED_TRACE(framesPerStep == 1 ? "60 fps" : "at 30 fps, two steps a frame");
        arrow->setY(100);
        auto vibration = TweenVibration::create(arrow);
        int step = 0;
        for (const Mark& mark : marks) {
            // Each mark is an even step, so the division is exact with two steps a frame: from 2
            // to 14 is 12 frames at 60 fps or 6 at 30. The peak of 101 falls on step 29 and is
            // checked separately below.
            clock.frames((mark.step - step) / framesPerStep, TestClock::FRAME * framesPerStep);
            step = mark.step;
            EXPECT_DOUBLE_EQ(arrow->y(), mark.y) << "after " << step << " steps";
        }
        EXPECT_DOUBLE_EQ(vibration->offset(), 0);
        EXPECT_DOUBLE_EQ(vibration->step(), -1);
        // Leaving the stage ends this vibration. Otherwise the next round would have two of them
        // moving the arrow.
        root->removeChild(arrow.get());
        root->addChild(arrow);
    }

    arrow->setY(100);
    TweenVibration::create(arrow);
    clock.frames(29);
    EXPECT_DOUBLE_EQ(arrow->y(), 101);
    clock.frames(2, TestClock::FRAME / 2);
    EXPECT_DOUBLE_EQ(arrow->y(), 100) << "at 120 fps a step every other frame";
}

TEST_F(TweenVibrationTest, StopsForGoodWhenTheObjectLeavesTheStage)
{
    auto vibration = TweenVibration::create(arrow, "horizontal");
    clock.frames(5);
    EXPECT_DOUBLE_EQ(arrow->y(), 95) << "every vibration is vertical";
    root->removeChild(arrow.get());
    EXPECT_FALSE(vibration->running());
    root->addChild(arrow);
    clock.frames(5);
    EXPECT_DOUBLE_EQ(arrow->y(), 95) << "coming back does not restart it";
    EXPECT_FALSE(vibration->running());
}

TEST_F(TweenVibrationTest, TheObjectKeepsItsVibrationAliveAndNoLonger)
{
    // The returned pointer is gone at the end of this statement, so only the object's hold can
    // keep the vibration alive.
    std::weak_ptr<TweenVibration> held = TweenVibration::create(arrow);
    clock.frames(2);
    ASSERT_FALSE(held.expired()) << "no caller holds it; the object does";
    EXPECT_DOUBLE_EQ(arrow->y(), 98);

    // The parent leaving the stage takes its children off it too.
    root->removeFromParent();
    EXPECT_TRUE(held.expired());

    auto other = std::make_shared<plat::Quad>(10, 10);
    std::weak_ptr<TweenVibration> second = TweenVibration::create(other);
    other->dispose();
    EXPECT_TRUE(second.expired()) << "a disposed object drops its listeners and with them the vibration";

    auto third = std::make_shared<plat::Quad>(10, 10);
    std::weak_ptr<TweenVibration> last = TweenVibration::create(third);
    // This works only because the vibration does not own its object in return; two owning pointers
    // would keep each other alive.
    third.reset();
    EXPECT_TRUE(last.expired());
    clock.frames(2);

    EXPECT_EQ(TweenVibration::create(nullptr), nullptr);
    // No ended vibration may leave an entry on the clock.
    EXPECT_EQ(clock.clock().animatableCount(), 0u);
}

} // namespace
