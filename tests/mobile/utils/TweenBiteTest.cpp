/*
 * Checks the ready-made tweens and the shared blink and spin on objects placed on a headless
 * stage. The tweens take an object's present place, size or alpha as their reference, so each test
 * sets these before the call and then moves the clock. Blinking and spinning objects are kept in
 * two lists of one shared instance, which gives them a common phase and sits on the clock only
 * while a list has entries. Leaving the stage ends the blink, the spin and the colour swap.
 */
#include "mobile/utils/TweenBite.h"

#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/utils/TweenVibration.h"
#include "platform/core/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tween.h"
#include "support/HeadlessStage.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::HeadlessStage;
using testing_support::TestClock;
using vk::mobile::utils::BlinkAndSpin;
using vk::mobile::utils::TweenBite;
using vk::mobile::utils::TweenVibration;

namespace {

class TweenBiteTest : public ::testing::Test
{
protected:
    TestClock clock;
    HeadlessStage headless;
    std::shared_ptr<plat::Sprite> root = std::make_shared<plat::Sprite>();

    void SetUp() override { headless.setRoot(root); }
    // The shared instance would carry its lists and its phase into the next test. TearDown runs
    // before the fixture's members are destroyed, so the clock still exists here.
    void TearDown() override { BlinkAndSpin::destroyInstance(); }

    std::shared_ptr<plat::Quad> onStage(double x = 0, double y = 0)
    {
        auto quad = std::make_shared<plat::Quad>(20, 20);
        quad->setX(x);
        quad->setY(y);
        root->addChild(quad);
        return quad;
    }
};

TEST_F(TweenBiteTest, ZoomInEndsAtTheSizeItHadAndKeepsAMirroredObjectMirrored)
{
    struct Case
    {
        double scaleX, scaleY;
        double endX, endY;
    };
    // Both axes end at the size of scaleX, each with its own sign: 0.8 x 0.4 ends at 0.8 x 0.8. A
    // mirrored -1 x 1 starts at -2 x 2 and ends at -1 x 1.
    const Case cases[] = {{0.5, 0.5, 0.5, 0.5}, {-1, 1, -1, 1}, {-1, -1, -1, -1}, {0.8, 0.4, 0.8, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleX << " x " << c.scaleY);
        auto icon = onStage();
        icon->setScaleX(c.scaleX);
        icon->setScaleY(c.scaleY);
        bool done = false;
        TweenBite::zoomIn(icon, 2, 0.2, 0, [&] { done = true; });
        EXPECT_DOUBLE_EQ(icon->scaleX(), 2 * std::copysign(1.0, c.scaleX));
        EXPECT_DOUBLE_EQ(icon->scaleY(), 2 * std::copysign(1.0, c.scaleY));
        EXPECT_DOUBLE_EQ(icon->alpha(), 0.3);
        // Twelve frames make up the 0.2 s. The sign is checked on every one, because a tween from
        // 2 to -1 would end correctly yet flip the picture on its way.
        for (int frame = 0; frame < 12; ++frame) {
            clock.frames(1);
            EXPECT_EQ(icon->scaleX() < 0, c.scaleX < 0) << "frame " << frame;
            EXPECT_EQ(icon->scaleY() < 0, c.scaleY < 0) << "frame " << frame;
        }
        EXPECT_TRUE(done);
        EXPECT_DOUBLE_EQ(icon->scaleX(), c.endX);
        EXPECT_DOUBLE_EQ(icon->scaleY(), c.endY);
        EXPECT_DOUBLE_EQ(icon->alpha(), 1);
    }
}

TEST_F(TweenBiteTest, SlidesInToItsPlaceAndOutTwoHundredFiftyToTheRight)
{
    auto panel = onStage(100, 40);
    int ends = 0;
    auto in = TweenBite::tweenIn(panel);
    in->addEndListener([&] { ++ends; });
    EXPECT_DOUBLE_EQ(panel->x(), -150) << "starts 250 px to the left";
    EXPECT_DOUBLE_EQ(panel->alpha(), 0);
    clock.run(0.3);
    EXPECT_DOUBLE_EQ(panel->x(), 100);
    EXPECT_DOUBLE_EQ(panel->alpha(), 1);
    // A few frames past the end, to show that it is told just once.
    clock.frames(3);
    EXPECT_EQ(ends, 1);

    auto popup = onStage(10, 300);
    TweenBite::tweenIn(popup, 0, 0.3, "y");
    EXPECT_DOUBLE_EQ(popup->y(), 450) << "starts 150 px below";
    clock.run(0.3);
    EXPECT_DOUBLE_EQ(popup->y(), 300);

    std::vector<std::string> order;
    auto out = TweenBite::tweenOut(panel, [&] { order.push_back("onComplete"); });
    out->addEndListener([&] { order.push_back("caller"); });
    clock.run(0.3);
    clock.frames(1);
    // 250 px to the right of its place at 100. It stops at alpha 0.1 and not at 0.
    EXPECT_DOUBLE_EQ(panel->x(), 350);
    EXPECT_DOUBLE_EQ(panel->alpha(), 0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"onComplete", "caller"}));

    auto fading = onStage();
    // An alpha other than 1 shows that the fade returns to the object's own value.
    fading->setAlpha(0.6);
    TweenBite::fadeIn(fading);
    EXPECT_DOUBLE_EQ(fading->alpha(), 0);
    clock.run(0.3);
    EXPECT_DOUBLE_EQ(fading->alpha(), 0.6);
}

TEST_F(TweenBiteTest, SerialSlideInStartsEachItemATenthOfASecondAfterTheOneBefore)
{
    std::vector<std::shared_ptr<plat::DisplayObject>> rows = {onStage(0), onStage(0), onStage(0)};
    TweenBite::serializeTweenIn(rows);
    clock.run(0.1);
    EXPECT_DOUBLE_EQ(rows[0]->x(), 0);
    // The row is moved to its start when the call is made, not when its delay ends. Otherwise it
    // would stand in its place for 0.1 s and then jump away.
    EXPECT_DOUBLE_EQ(rows[1]->x(), -250) << "waits out its delay";
    clock.run(0.2);
    // The third row starts at 0.2 s and needs 0.1 s, so it arrives at 0.3 s.
    EXPECT_DOUBLE_EQ(rows[2]->x(), 0);
}

TEST_F(TweenBiteTest, ColourSwapStartsWithTheFirstColourAndStopsWhenTheTextLeaves)
{
    auto text = std::make_shared<plat::TextField>(100, 30, "x");
    text->setColor(0xFF0000);
    root->addChild(text);
    // The repeating call compares the text's colour with the first one, white: if they match it
    // sets green, otherwise white. Red therefore gives white, green, white at 0.3 s steps.
    const plat::CallId call = TweenBite::blinkTextColor(text);
    EXPECT_TRUE(clock.clock().hasCall(call));
    clock.run(0.3);
    EXPECT_EQ(text->color(), 0xFFFFFFu) << "red is not the first colour, so it turns white";
    clock.run(0.3);
    EXPECT_EQ(text->color(), 0x00FF00u);
    clock.run(0.3);
    EXPECT_EQ(text->color(), 0xFFFFFFu);

    text->removeFromParent();
    EXPECT_FALSE(clock.clock().hasCall(call));
}

TEST_F(TweenBiteTest, EveryBlinkingObjectShowsTheSameAlphaEveryFrame)
{
    auto first = onStage();
    auto second = onStage();
    TweenBite::blink(first);
    // Lets the pulse move on before the second object joins, so that a phase of its own starting
    // at 1 could show up as a difference.
    clock.frames(60);
    TweenBite::blink(second);
    EXPECT_DOUBLE_EQ(second->alpha(), first->alpha()) << "a late joiner takes the phase at once";
    double lowest = 1;
    for (int frame = 0; frame < 120; ++frame) {
        clock.frames(1);
        ASSERT_DOUBLE_EQ(first->alpha(), second->alpha()) << "frame " << frame;
        lowest = std::min(lowest, first->alpha());
    }
    EXPECT_DOUBLE_EQ(lowest, 0) << "the pulse reaches transparent";
}

TEST_F(TweenBiteTest, ThePulseAndTheSpinKeepTheSixtyFramesRateAtThirtyFrames)
{
    auto sixty = onStage();
    TweenBite::blink(sixty);
    TweenBite::rotate(sixty);
    std::vector<std::pair<double, double>> at60;
    for (int frame = 0; frame < 40; ++frame) {
        clock.frames(2);
        at60.emplace_back(sixty->alpha(), sixty->rotation());
    }
    // Drops the shared phase, so the second half starts from the same point as the first. Each of
    // its double-length frames is then compared with two frames of the first half.
    BlinkAndSpin::destroyInstance();

    auto thirty = onStage();
    TweenBite::blink(thirty);
    TweenBite::rotate(thirty);
    for (int frame = 0; frame < 40; ++frame) {
        clock.frames(1, 2 * TestClock::FRAME);
        EXPECT_NEAR(thirty->alpha(), at60[frame].first, 1e-9) << "after " << frame + 1 << " frames";
        EXPECT_NEAR(thirty->rotation(), at60[frame].second, 1e-9) << "after " << frame + 1 << " frames";
    }
    // Fixed values for the first two steps: the comparison above would also pass if both rates
    // were wrong in the same way.
    EXPECT_NEAR(at60[0].second, 2 * BlinkAndSpin::SPIN_STEP, 1e-12);
    EXPECT_NEAR(at60[0].first, 1 - 2 * BlinkAndSpin::ALPHA_STEP, 1e-12);
}

TEST_F(TweenBiteTest, BlinkingTwiceKeepsTheObjectOnceAndItsOtherListeners)
{
    auto badge = onStage(0, 100);
    int heard = 0;
    badge->addEventListener("custom", [&](plat::Event&) { ++heard; });
    // The vibration ends when its object leaves the stage, so it would reveal a blink that clears
    // old listeners by sending a removal event.
    auto vibration = TweenVibration::create(badge);
    TweenBite::rotate(badge);

    TweenBite::blink(badge);
    TweenBite::blink(badge);
    BlinkAndSpin& shared = TweenBite::shared();
    EXPECT_EQ(shared.blinkCount(), 1u);
    EXPECT_FALSE(shared.spinning(badge.get())) << "joining the blink takes it out of the spin";
    badge->dispatchEventWith("custom");
    EXPECT_EQ(heard, 1) << "its own listener survived the second blink";
    EXPECT_TRUE(vibration->running()) << "no made-up removal notice reached the vibration";

    // A real removal from the stage still takes every listener away.
    badge->removeFromParent();
    EXPECT_EQ(shared.blinkCount(), 0u);
    EXPECT_FALSE(badge->hasEventListener("custom"));
    EXPECT_FALSE(badge->hasEventListener(plat::Event::REMOVED_FROM_STAGE));
    EXPECT_FALSE(clock.clock().contains(&shared)) << "off the clock with both lists empty";
}

TEST_F(TweenBiteTest, ObjectsGoneOrDisposedLeaveTheListsAndDisposeEndsThemAll)
{
    BlinkAndSpin& shared = TweenBite::shared();
    {
        // Never put on the stage, so this block holds the only owner. The list must not keep the
        // object alive, and its entry is gone by the next frame.
        auto dropped = std::make_shared<plat::Quad>(5, 5);
        TweenBite::blink(dropped);
    }
    auto disposed = onStage();
    TweenBite::rotate(disposed);
    disposed->dispose();
    clock.frames(1);
    EXPECT_EQ(shared.blinkCount() + shared.spinCount(), 0u);
    EXPECT_FALSE(clock.clock().contains(&shared));

    auto a = onStage();
    auto b = onStage();
    TweenBite::blink(a);
    TweenBite::rotate(b);
    // Disposes the listed objects themselves as well as emptying the lists. The instance can still
    // be asked for its counts afterwards.
    shared.dispose();
    EXPECT_TRUE(a->isDisposed());
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(shared.blinkCount() + shared.spinCount(), 0u);
    EXPECT_FALSE(clock.clock().contains(&shared));
}

} // namespace
