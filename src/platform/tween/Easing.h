// Easing curves: each maps the ratio of a tween's elapsed time (0 to 1) to the ratio of the
// distance covered. Every curve gives exactly 0 at 0 and exactly 1 at 1.
#pragma once

namespace plat {

// An easing curve; any function of that shape works, a capture-less lambda included.
using EaseFn = double (*)(double);

class Easing
{
public:
    static double linear(double t);

    static double easeInQuad(double t);
    static double easeOutQuad(double t);
    static double easeInOutQuad(double t);

    static double easeInCubic(double t);
    static double easeOutCubic(double t);
    static double easeInOutCubic(double t);

    // Pulls slightly away from the target first, then speeds into it.
    static double easeInBack(double t);
    // Overshoots the target slightly, then settles on it.
    static double easeOutBack(double t);

    // Drops onto the target and bounces on it three times, each bounce lower.
    static double easeOutBounce(double t);

    // Swings around the start with growing amplitude before leaving for the target.
    static double easeInElastic(double t);
    // Shoots past the target and swings around it with fading amplitude.
    static double easeOutElastic(double t);
};

} // namespace plat
