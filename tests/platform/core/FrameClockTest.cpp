/*
 * Drives a frame clock by hand through advance(seconds), so the tests control time and never wait.
 * Animatables are handed the elapsed time, while delayed calls fire once their delay has run out.
 * Each test has a clock of its own, but the uncaught error handler is shared beyond the test and
 * has to be put back.
 */
#include "platform/core/FrameClock.h"
#include "platform/core/UncaughtError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using plat::FrameClock;

namespace {
struct Counter : plat::Animatable
{
    double total = 0;
    int frames = 0;
    void advanceTime(double s) override
    {
        total += s;
        ++frames;
    }
};
} // namespace

TEST(FrameClockTest, AdvancesAnimatablesUntilRemovedOrDestroyed)
{
    FrameClock clock;
    Counter a;
    {
        Counter b;
        clock.add(&a);
        clock.add(&b);
        clock.advance(0.5);
        EXPECT_EQ(b.frames, 1);
    } // b leaves the clock by itself
    // Only a is left to advance, and it reaches 0.5 + 0.25 = 0.75.
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(a.total, 0.75);
    clock.remove(&a);
    clock.advance(1);
    EXPECT_EQ(a.frames, 2);
    EXPECT_EQ(clock.animatableCount(), 0u);
}

TEST(FrameClockTest, DelayedCallsWithRepeatsAndRemoval)
{
    FrameClock clock;
    int once = 0, thrice = 0, endless = 0;
    clock.delayCall([&] { ++once; }, 0.001);
    clock.delayCall([&] { ++thrice; }, 0.1, 3);
    auto endlessId = clock.repeatCall([&] { ++endless; }, 0.1);
    // About 0.0167 s pass, enough for the 0.001 s call but not for the two that wait 0.1 s.
    clock.advance(1.0 / 60);
    EXPECT_EQ(once, 1) << "a 0.001 s call runs on the next advance";
    // The total comes to about 1.017 s, past the tenth multiple of 0.1 and short of the eleventh.
    // The endless call has therefore run 10 times, while the other one stopped at its limit of 3.
    for (int i = 0; i < 10; ++i) {
        clock.advance(0.1);
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_EQ(endless, 10);
    clock.removeCall(endlessId);
    clock.advance(0.1);
    EXPECT_EQ(endless, 10);
    EXPECT_FALSE(clock.hasCall(endlessId));
}

TEST(FrameClockTest, StoppedClockDoesNothing)
{
    FrameClock clock;
    Counter a;
    int calls = 0;
    clock.add(&a);
    clock.delayCall([&] { ++calls; }, 0.1);
    clock.stop();
    clock.advance(1);
    EXPECT_EQ(a.frames, 0);
    EXPECT_EQ(calls, 0);
    clock.start();
    clock.advance(0.1);
    EXPECT_EQ(a.frames, 1);
    EXPECT_EQ(calls, 1);
}

TEST(FrameClockTest, ThrowingCallIsReportedAndOthersRun)
{
    FrameClock clock;
    std::string reported;
    // The handler refers to the local string, so the previous one is restored before this test
    // ends.
    auto previous = plat::setUncaughtErrorHandler([&](const std::string& what) { reported = what; });
    int after = 0;
    clock.delayCall([] { throw std::runtime_error("boom"); }, 0);
    clock.delayCall([&] { ++after; }, 0);
    clock.advance(0.016);
    plat::setUncaughtErrorHandler(previous);
    EXPECT_EQ(reported, "boom");
    EXPECT_EQ(after, 1);
}

TEST(FrameClockTest, CallsAddedDuringAdvanceWaitForNextAdvance)
{
    FrameClock clock;
    int inner = 0;
    // Both delays are 0, so the inner call is due at once. Only the rule that new calls wait for
    // the next advance keeps inner at 0 after the first one.
    clock.delayCall([&] { clock.delayCall([&] { ++inner; }, 0); }, 0);
    clock.advance(0.016);
    EXPECT_EQ(inner, 0);
    clock.advance(0.016);
    EXPECT_EQ(inner, 1);
}
