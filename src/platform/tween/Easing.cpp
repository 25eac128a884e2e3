/*
 * Computes tween easing curves as stateless formulas in t; the in-out curves join two halves at t
 * = 0.5, and easeOutBack is easeInBack turned around.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace plat {

namespace {
// Sets the depth of the dip: easeInBack stays negative while t < BACK / (1 + BACK), about 0.63.
constexpr double BACK = 1.70158;
// Scales 10t to radians so that one full swing takes 0.3 of the duration.
constexpr double ELASTIC_PERIOD = 2.0 * std::numbers::pi / 3.0;
} // namespace

double Easing::linear(double t)
{
    return t;
}

double Easing::easeInQuad(double t)
{
    return t * t;
}

double Easing::easeOutQuad(double t)
{
    const double u = 1.0 - t;
    return 1.0 - u * u;
}

double Easing::easeInOutQuad(double t)
{
    if (t < 0.5) {
        return 2.0 * t * t;
    }
    // u falls from 1 to 0 over the second half: t = 0.75 gives u = 0.5 and a result of 0.875.
    const double u = 2.0 - 2.0 * t;
    return 1.0 - u * u / 2.0;
}

double Easing::easeInCubic(double t)
{
    return t * t * t;
}

double Easing::easeOutCubic(double t)
{
    const double u = 1.0 - t;
    return 1.0 - u * u * u;
}

double Easing::easeInOutCubic(double t)
{
    if (t < 0.5) {
        return 4.0 * t * t * t;
    }
    const double u = 2.0 - 2.0 * t;
    return 1.0 - u * u * u / 2.0;
}

double Easing::easeInBack(double t)
{
    // Written so that t = 1 gives exactly 1.
    return t * t * (t + BACK * (t - 1.0));
}

double Easing::easeOutBack(double t)
{
    return 1.0 - easeInBack(1.0 - t);
}

double Easing::easeOutBounce(double t)
{
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return k * t * t;
    }
    if (t < 2.0 / d) {
        // Centres the arc on its lowest point, 0.75; half an arc away, k * (0.5 / d)^2 adds 0.25
        // and reaches 1.
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

double Easing::easeInElastic(double t)
{
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    return -std::exp2(10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * ELASTIC_PERIOD);
}

double Easing::easeOutElastic(double t)
{
    // Without this the formula would give about 1.0005 at t = 1.
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    return std::exp2(-10.0 * t) * std::sin((10.0 * t - 0.75) * ELASTIC_PERIOD) + 1.0;
}

} // namespace plat
