// Turns the frame clock's elapsed time into whole steps of 1/60 s, carrying the rest over to the
// next frame: motions written per frame then keep the 60 fps speed whatever the frame rate (two
// steps a frame at 30 fps, a step every other frame at 120 fps).
#pragma once

#include <algorithm>

namespace vk::mobile::utils {

class FixedStep
{
public:
    static constexpr double STEP = 1.0 / 60.0;
    // A long stall (a breakpoint, a suspended process) is not replayed beyond this many steps.
    static constexpr int MAX_STEPS = 120;

    // The whole steps that seconds completes, with what was carried from earlier frames.
    int take(double seconds)
    {
        _carry += std::max(0.0, seconds);
        // Sums of 1/60 miss round figures by rounding error; this much short counts as there.
        constexpr double epsilon = 1e-9;
        int steps = 0;
        while (_carry + epsilon >= STEP && steps < MAX_STEPS) {
            _carry -= STEP;
            ++steps;
        }
        if (steps == MAX_STEPS) {
            _carry = 0.0;
        }
        _carry = std::max(0.0, _carry);
        return steps;
    }
    void reset() { _carry = 0.0; }

private:
    double _carry = 0.0;
};

} // namespace vk::mobile::utils
