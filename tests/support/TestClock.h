// Drives the application's frame clock by hand: a clean clock at the start of a test and
// frame-by-frame advances with a budget, so that a stall fails instead of hanging.
#pragma once

#include "platform/core/FrameClock.h"

#include <functional>

namespace testing_support {

class TestClock
{
public:
    static constexpr double FRAME = 1.0 / 60.0;

    // Empties the main clock and starts it.
    TestClock();
    // Empties the main clock again so nothing of this test runs in the next.
    ~TestClock();

    plat::FrameClock& clock() const { return plat::FrameClock::main(); }

    void advance(double seconds) const { clock().advance(seconds); }
    // Advances frame by frame, n frames.
    void frames(int n, double frameSeconds = FRAME) const;
    // Advances seconds of time in frames of frameSeconds (the last one shorter).
    void run(double seconds, double frameSeconds = FRAME) const;
    // Advances frame by frame until condition holds; false when maxFrames ran out first.
    bool until(const std::function<bool()>& condition, int maxFrames = 600,
               double frameSeconds = FRAME) const;
};

} // namespace testing_support
