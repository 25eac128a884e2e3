// Tweens drive display objects through their plain setters: the named properties and any other
// float property, such as the stretching width.
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/tween/TweenRunner.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace plat;

TEST(DisplayTweenTest, TweensMoveFadeTurnAndStretchDisplayObjects)
{
    testing_support::TestClock clock;
    Sprite root;
    auto quad = std::make_shared<Quad>(100, 50);
    root.addChild(quad);
    // Two plain properties and the width run in one tween. The width goes through its getter and
    // setter, so growing from 100 to 300 is really a change of scale.
    TweenRunner::main()
        .tween(std::shared_ptr<DisplayObject>(quad), 1.0)
        ->moveTo(200, 100)
        .fadeTo(0.25)
        .to(TweenProperty::of(quad.get(), &DisplayObject::width, &DisplayObject::setWidth), 300);
    auto turned = std::make_shared<Quad>(10, 10);
    root.addChild(turned);
    TweenRunner::main()
        .tween(std::shared_ptr<DisplayObject>(turned), 1.0)
        ->to(TweenProp::Rotation, std::numbers::pi / 2);
    clock.run(0.5);
    // Halfway, x is half of 200, and alpha has gone half the way from 1 to 0.25: 1 - 0.75 * 0.5 =
    // 0.625.
    EXPECT_NEAR(quad->x(), 100, 1e-9);
    EXPECT_NEAR(quad->alpha(), 0.625, 1e-9);
    // This brings the time to 1.1 s, past the end, so the end values must be met without
    // overshoot.
    clock.run(0.6);
    EXPECT_DOUBLE_EQ(quad->x(), 200);
    EXPECT_DOUBLE_EQ(quad->y(), 100);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(turned->rotation(), std::numbers::pi / 2);
    EXPECT_NEAR(quad->width(), 300, 1e-9);
    // A finished tween has to leave the shared main runner, or it would linger there after this
    // test.
    EXPECT_FALSE(TweenRunner::main().hasTweens(quad.get()));
}
