// All chance of the game: each draw makes a new Park-Miller generator seeded from the
// platform's random source and takes one value from it, so no two draws share state. Also the
// fill ratios of the bars, which must stay within the track whatever the numbers.
#pragma once

#include <functional>

namespace vk::utils {

class NumberUtil
{
public:
    NumberUtil() = delete;

    // A number in [0, 1).
    static double getRandom();
    // A whole number from min to max, both included; raised to min, then lowered to max, so a
    // max below min always gives max.
    static int randomInteger(int min, int max);

    // A fill ratio for bars: value within [0, 1]; NaN gives 0.
    static double clampRatio(double value);
    // part / whole as a fill ratio: 0 when whole is not above 0 (an empty bar, never NaN).
    static double ratio(double part, double whole);

    // The platform's random source: a number in [0, 1), or the locked source during a test.
    using Source = std::function<double()>;
    static double platformRandom();

    // Test seam: while a guard lives, the platform's random source is the given one (values are
    // clamped into [0, 1)), so every draw is reproducible. Guards nest; each puts back the
    // source it replaced.
    class LockGuard
    {
    public:
        explicit LockGuard(Source source);
        // Every seed comes from this one source value.
        explicit LockGuard(double sourceValue);
        ~LockGuard();
        LockGuard(const LockGuard&) = delete;
        LockGuard& operator=(const LockGuard&) = delete;

    private:
        Source _previous;
    };

    // The source value under which getRandom() gives draw (to within 1 / 2147483647): lets a
    // test pin an outcome, e.g. LockGuard guard(NumberUtil::sourceFor(0.0)) makes every roll
    // the lowest. draw is clamped into [0, 1).
    static double sourceFor(double draw);

private:
    static Source& lockedSource();
};

} // namespace vk::utils
