/*
 * Checks the easing curves as plain functions from a time fraction to a progress value. A table of
 * named curves feeds the test of the exact end points, while selected values and sampled extremes
 * pin down the shapes. The curves keep no state between calls here, so the order of the checks
 * does not matter.
 */
#include "platform/tween/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using plat::EaseFn;
using plat::Easing;

namespace {
struct NamedEase
{
    const char* name;
    EaseFn fn;
};

// A curve left out of this list is not covered by the end point test; the name appears in its
// failure messages.
const std::vector<NamedEase> ALL = {
    {"linear", Easing::linear},
    {"easeInQuad", Easing::easeInQuad},
    {"easeOutQuad", Easing::easeOutQuad},
    {"easeInOutQuad", Easing::easeInOutQuad},
    {"easeInCubic", Easing::easeInCubic},
    {"easeOutCubic", Easing::easeOutCubic},
    {"easeInOutCubic", Easing::easeInOutCubic},
    {"easeInBack", Easing::easeInBack},
    {"easeOutBack", Easing::easeOutBack},
    {"easeOutBounce", Easing::easeOutBounce},
    {"easeInElastic", Easing::easeInElastic},
    {"easeOutElastic", Easing::easeOutElastic},
};

// The lowest and highest value of a curve over 0..1.
std::pair<double, double> range(EaseFn fn)
{
    // The starting bounds lie far outside the curves, so the first sample replaces both. Extremes
    // are taken from 1001 samples and may fall slightly short of the true peak.
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i <= 1000; ++i) {
        const double v = fn(i / 1000.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}
} // namespace

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly)
{
    for (const auto& e : ALL) {
        EXPECT_EQ(e.fn(0.0), 0.0) << e.name;
        EXPECT_EQ(e.fn(1.0), 1.0) << e.name;
    }
}

TEST(EasingTest, CurvesHaveTheirShape)
{
    struct Case
    {
        EaseFn fn;
        double t, expected;
    };
    // easeInOutQuad(0.25) is 2 * 0.25 * 0.25 = 0.125, and 0.75 mirrors it to 0.875. For the
    // bounce, 1 / 2.75 is the moment it first touches 1.
    const Case cases[] = {
        {Easing::linear, 0.3, 0.3},           {Easing::easeInQuad, 0.5, 0.25},
        {Easing::easeOutQuad, 0.5, 0.75},     {Easing::easeInOutQuad, 0.25, 0.125},
        {Easing::easeInOutQuad, 0.75, 0.875}, {Easing::easeInCubic, 0.5, 0.125},
        {Easing::easeOutCubic, 0.5, 0.875},   {Easing::easeInOutCubic, 0.25, 0.0625},
        {Easing::easeInOutCubic, 0.5, 0.5},   {Easing::easeOutBounce, 1 / 2.75, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.fn(c.t), c.expected, 1e-12) << "t = " << c.t;
    }

    // Back curves leave 0..1 by about 10 % on their own side; bounce never does; elastic swings out.
    EXPECT_NEAR(range(Easing::easeInBack).first, -0.1, 0.01);
    EXPECT_NEAR(range(Easing::easeOutBack).second, 1.1, 0.01);
    EXPECT_GE(range(Easing::easeOutBounce).first, 0.0);
    EXPECT_LE(range(Easing::easeOutBounce).second, 1.0);
    EXPECT_GT(range(Easing::easeOutElastic).second, 1.2);
    EXPECT_LT(range(Easing::easeInElastic).first, -0.2);
}
