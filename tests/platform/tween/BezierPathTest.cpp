/*
 * Checks the geometry of curved paths and the tween that moves a target along one. Positions are
 * asked for by a fraction of the path from 0 to 1, and the curve is judged by sampling many such
 * fractions, since the tests do not repeat its formula. The last test drives a runner from a
 * hand-advanced clock and compares the sprite with a separately built path.
 */
#include "FakeSprite.h"

#include "platform/core/FrameClock.h"
#include "platform/tween/BezierPath.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using plat::BezierPath;
using plat::PathPoint;

namespace {
double distance(PathPoint a, PathPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// How close the path comes to p, over a dense walk along it.
double nearest(const BezierPath& path, PathPoint p)
{
    // The 2001 samples include both ends. The result can only be equal to or larger than the true
    // distance, by an amount that depends on the sample spacing, so callers allow a small
    // tolerance.
    double best = 1e9;
    for (int i = 0; i <= 2000; ++i) {
        best = std::min(best, distance(path.pointAt(i / 2000.0), p));
    }
    return best;
}
} // namespace

TEST(BezierPathTest, BothKindsRunFromTheFirstPointToTheLastExactly)
{
    const std::vector<PathPoint> points = {{0, 0}, {30, -80}, {60, 10}, {0, 20}};
    for (auto kind : {BezierPath::Kind::Quadratic, BezierPath::Kind::Through}) {
        BezierPath path(points, kind);
        EXPECT_EQ(path.pointAt(0), points.front());
        EXPECT_EQ(path.pointAt(1), points.back());
        EXPECT_EQ(path.pointAt(-0.5), points.front());
        EXPECT_EQ(path.pointAt(1.5), points.back());
    }
    EXPECT_EQ(BezierPath({{4, 5}}, BezierPath::Kind::Through).pointAt(0.5), (PathPoint{4, 5}));
    // Two equal points give a curve of no length; dividing by that length would yield NaN, which
    // compares unequal to any point.
    EXPECT_EQ(BezierPath({{4, 5}, {4, 5}}, BezierPath::Kind::Through).pointAt(0.5), (PathPoint{4, 5}));
}

TEST(BezierPathTest, ThroughCurvePassesEveryPointAndQuadraticOnlyBendsTowardsThem)
{
    const std::vector<PathPoint> points = {{0, 0}, {30, -80}, {60, 10}, {0, 20}};
    BezierPath through(points, BezierPath::Kind::Through);
    for (const PathPoint& p : points) {
        EXPECT_LT(nearest(through, p), 0.2) << p.x << "," << p.y;
    }

    // One control point: the single quadratic, whose middle lies half way to the control point from
    // the middle of the chord.
    BezierPath single({{0, 0}, {50, -100}, {100, 0}}, BezierPath::Kind::Quadratic);
    // The chord's middle is (50, 0) and the control point is (50, -100), so the curve's middle is
    // (50, -50). That is 50 away from the control point, just above the 49 checked next.
    EXPECT_LT(nearest(single, {50, -50}), 0.2);
    EXPECT_GT(nearest(single, {50, -100}), 49.0);

    // Two control points: the curves meet half way between them.
    BezierPath chain({{0, 0}, {30, -80}, {60, 10}, {0, 20}}, BezierPath::Kind::Quadratic);
    // Half way between (30, -80) and (60, 10) is (45, -35).
    EXPECT_LT(nearest(chain, {45, -35}), 0.2);
    EXPECT_GT(nearest(chain, {30, -80}), 10.0);
}

TEST(BezierPathTest, IsWalkedAtAnEvenPace)
{
    // Equal steps of the fraction cover equal stretches of curve, sharp bend included.
    BezierPath path({{0, 0}, {10, -90}, {200, 40}, {0, 20}}, BezierPath::Kind::Through);
    // Each of the 100 stretches is measured as 20 short chords, because one long chord would cut
    // across a bend and come out too short. For i = 3 and j = 10 the chord runs from 0.035 to
    // 0.0355.
    const int steps = 100, within = 20;
    const double expected = path.length() / steps;
    for (int i = 0; i < steps; ++i) {
        double covered = 0;
        for (int j = 0; j < within; ++j) {
            const double t = (i + static_cast<double>(j) / within) / steps;
            covered += distance(path.pointAt(t), path.pointAt(t + 1.0 / (steps * within)));
        }
        EXPECT_NEAR(covered, expected, expected * 0.02) << "step " << i;
    }
}

TEST(BezierPathTest, TweenAlongAPathStartsWhereTheTargetIsWhenItStarts)
{
    plat::FrameClock clock;
    plat::TweenRunner runner(clock);
    auto sprite = std::make_shared<FakeSprite>();
    runner.tween(sprite, 2.0, plat::Easing::easeOutCubic)
        ->along({{30, -80}, {0, 20}}, BezierPath::Kind::Through)
        .setDelay(0.5);
    sprite->setX(10);
    sprite->setY(10);

    // The tween was given two points; the sprite's position at its start, (10, 10), becomes the
    // first of three.
    BezierPath expected({{10, 10}, {30, -80}, {0, 20}}, BezierPath::Kind::Through);
    double highest = 10;
    // 150 frames are 2.5 s: the 0.5 s delay plus the 2 s motion. At frame 90 half the motion's
    // time has passed, and easeOutCubic(0.5) = 0.875 of the path is covered.
    for (int i = 1; i <= 150; ++i) {
        clock.advance(1.0 / 60.0);
        // Smaller y is higher on the screen, so the minimum is the highest point reached.
        highest = std::min(highest, sprite->y());
        if (i == 90) { // one second into the motion
            const PathPoint p = expected.pointAt(plat::Easing::easeOutCubic(0.5));
            EXPECT_NEAR(sprite->x(), p.x, 1e-9);
            EXPECT_NEAR(sprite->y(), p.y, 1e-9);
        }
    }
    EXPECT_NEAR(highest, -80, 0.5);
    EXPECT_EQ(sprite->x(), 0);
    EXPECT_EQ(sprite->y(), 20);
}
