/*
 * Steps the one main frame clock that all instances share, so making or destroying a TestClock
 * empties it for the others too.
 */
#include "support/TestClock.h"

#include <algorithm>

namespace testing_support {

TestClock::TestClock()
{
    clock().purge();
    clock().start();
}

TestClock::~TestClock()
{
    clock().purge();
    clock().start();
}

void TestClock::frames(int n, double frameSeconds) const
{
    for (int i = 0; i < n; ++i) {
        advance(frameSeconds);
    }
}

void TestClock::run(double seconds, double frameSeconds) const
{
    double left = seconds;
    // run(0.04) at 1/60 takes two full frames and one of about 0.0067; the tolerance keeps a
    // rounding remainder from adding another.
    while (left > 1e-12) {
        double step = std::min(frameSeconds, left);
        advance(step);
        left -= step;
    }
}

bool TestClock::until(const std::function<bool()>& condition, int maxFrames, double frameSeconds) const
{
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        advance(frameSeconds);
    }
    return condition();
}

} // namespace testing_support
