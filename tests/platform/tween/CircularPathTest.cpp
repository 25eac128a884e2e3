/*
 * Checks a circle that places its followers from a centre, a radius, an angle and a progress
 * value. Changing the radius or the progress moves the followers, so a tween on those two
 * properties is enough to make them spiral. The tests cover the angle arithmetic, such a spiral
 * run from a clock, and how followers join and leave.
 */
#include "FakeSprite.h"

#include "platform/core/FrameClock.h"
#include "platform/tween/CircularPath.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

using plat::CircularPath;
using Direction = plat::CircularPath::Direction;

namespace {
constexpr double PI = std::numbers::pi;
}

TEST(CircularPathTest, FollowerGoesRoundFromTheStartAngleInItsDirection)
{
    // The angle is the start angle plus or minus progress * revolutions * 2 pi, and the position
    // is the centre plus radius times its cosine and sine. Clockwise from 0, a quarter turn gives
    // (100, 60), below the centre because y points down. Progress 1.5 is not clamped: one and a
    // half turns end at (90, 50).
    struct Case
    {
        double startAngle;
        Direction direction;
        double revolutions;
        double progress;
        double x, y;
    };
    // Centre (100, 50), radius 10; y points down the screen.
    const Case cases[] = {
        {0, Direction::Clockwise, 1, 0, 110, 50},           {0, Direction::Clockwise, 1, 0.25, 100, 60},
        {0, Direction::CounterClockwise, 1, 0.25, 100, 40}, {PI / 2, Direction::Clockwise, 1, 0.25, 90, 50},
        {0, Direction::Clockwise, 2, 0.25, 90, 50},         {0, Direction::Clockwise, 1, 1.5, 90, 50},
    };
    for (const auto& c : cases) {
        CircularPath path(100, 50, 10, c.startAngle, c.direction, c.revolutions);
        auto sprite = std::make_shared<FakeSprite>();
        path.addFollower(sprite);
        path.setProgress(c.progress);
        EXPECT_NEAR(sprite->x(), c.x, 1e-9) << "progress " << c.progress;
        EXPECT_NEAR(sprite->y(), c.y, 1e-9) << "progress " << c.progress;
    }
}

TEST(CircularPathTest, TweenedRadiusAndProgressSpiralEvenlySpacedFollowersIntoTheCentre)
{
    plat::FrameClock clock;
    plat::TweenRunner runner(clock);
    auto path = std::make_shared<CircularPath>(440, 280, 250);
    std::vector<std::shared_ptr<FakeSprite>> icons;
    for (int i = 0; i < 4; ++i) {
        icons.push_back(std::make_shared<FakeSprite>());
        // The second argument is the follower's own offset along the circle, here a quarter turn
        // more for each icon.
        path->addFollower(icons.back(), i * PI / 2);
    }
    // Placed as soon as they join: right, below, left, above the centre.
    EXPECT_NEAR(icons[0]->x(), 690, 1e-9);
    EXPECT_NEAR(icons[1]->y(), 530, 1e-9);
    EXPECT_NEAR(icons[2]->x(), 190, 1e-9);
    EXPECT_NEAR(icons[3]->y(), 30, 1e-9);

    runner.tween(path, 1.5, plat::Easing::easeOutQuad)
        ->to(plat::TweenProperty::of(path.get(), &CircularPath::radius, &CircularPath::setRadius), 0)
        .to(plat::TweenProperty::of(path.get(), &CircularPath::progress, &CircularPath::setProgress), 1);
    clock.advance(0.75);
    // easeOutQuad(0.5) is 0.75, so the radius has shrunk to 62.5. The distance from the centre is
    // the same whatever angle the progress has reached.
    const double radius = 250 * (1 - plat::Easing::easeOutQuad(0.5));
    for (const auto& icon : icons) {
        EXPECT_NEAR(std::hypot(icon->x() - 440, icon->y() - 280), radius, 1e-9);
    }
    clock.advance(0.75);
    for (const auto& icon : icons) {
        // Exact equality holds because the final radius is exactly 0, which cancels the sine and
        // cosine.
        EXPECT_EQ(icon->x(), 440);
        EXPECT_EQ(icon->y(), 280);
    }
}

TEST(CircularPathTest, GoneFollowersAreDroppedAndFollowersNeedAPosition)
{
    CircularPath path(0, 0, 10);
    auto kept = std::make_shared<FakeSprite>();
    auto gone = std::make_shared<FakeSprite>();
    path.addFollower(kept);
    path.addFollower(gone, PI);
    // The path does not keep its followers alive: releasing the last outside pointer destroys the
    // sprite, and its entry is gone after the next move.
    gone.reset();
    path.setProgress(0.5);
    EXPECT_EQ(path.followerCount(), 1u);
    EXPECT_NEAR(kept->x(), -10, 1e-9);

    path.removeFollower(kept);
    EXPECT_EQ(path.followerCount(), 0u);

    // It has a rotation but no x or y, so it compiles as a follower and is refused at run time.
    struct Dial
    {
        double rotation() const { return 0; }
        void setRotation(double) {}
    };
    Dial dial;
    EXPECT_THROW(path.addFollower(&dial), std::invalid_argument);
}
