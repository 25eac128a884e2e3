/*
 * Checks a queue that runs one job per frame of the clock and sends "complete" when a run finds it
 * empty. A thread built with no argument is armed at once, while one built with false waits for
 * start() or a direct run(). Direct runs take a job on the spot, outside any frame. Each
 * "complete" drops the listeners it had, so the fixture's counter has to sign up again from inside
 * the event. Jobs record their order in a shared list, which the tests compare with the frames run
 * so far.
 */
#include "mobile/utils/FrameThread.h"

#include "platform/core/Event.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"
#include "utils/Logger.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using testing_support::LogCapture;
using testing_support::TestClock;
using vk::mobile::utils::FrameThread;
using vk::utils::Logger;

class FrameThreadTest : public ::testing::Test
{
protected:
    // The logger is shared by the whole process, so it is reset on both sides of a test to keep
    // its state from leaking into the next one.
    void SetUp() override { Logger::reset(); }
    void TearDown() override { Logger::reset(); }

    // Counts the "complete" events of a thread, listening again after each one.
    void countCompletes(FrameThread& thread)
    {
        // The new listener is added while the event is being sent and hears only the next end, so
        // this does not loop. Without it the count would stay at 1 however often the thread
        // completes.
        thread.addEventListener(plat::Event::COMPLETE, [this, &thread](plat::Event&) {
            ++completes;
            countCompletes(thread);
        });
    }

    // As a fixture member the clock outlives the threads, which are locals of the test bodies.
    TestClock clock;
    std::vector<int> ran;
    int completes = 0;
};

TEST_F(FrameThreadTest, EmptyQueueCompletesAtTheNextFrameAndLeavesTheClock)
{
    FrameThread thread;
    countCompletes(thread);
    EXPECT_TRUE(thread.running());
    EXPECT_EQ(completes, 0) << "nothing happens before a frame";
    clock.frames(1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(thread.running());
    clock.frames(5);
    EXPECT_EQ(completes, 1);
}

TEST_F(FrameThreadTest, OneJobPerFrameThenComplete)
{
    FrameThread thread(false);
    countCompletes(thread);
    for (int i = 1; i <= 3; ++i) {
        thread.addProcess([this, i] { ran.push_back(i); });
    }
    clock.frames(2);
    EXPECT_TRUE(ran.empty()) << "addProcess alone does not start the thread";

    // If the second call armed another run, the first frame would take two jobs and the size check
    // below would fail.
    thread.start();
    thread.start(); // a second start does not arm a second run
    for (std::size_t frame = 1; frame <= 3; ++frame) {
        clock.frames(1);
        EXPECT_EQ(ran.size(), frame);
        EXPECT_EQ(completes, 0);
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    clock.frames(1);
    EXPECT_EQ(completes, 1) << "complete comes one frame after the last job";
    EXPECT_EQ(thread.queueSize(), 0);
}

TEST_F(FrameThreadTest, JobAfterCompleteWaitsForStartOrRun)
{
    FrameThread thread;
    countCompletes(thread);
    clock.frames(1);
    ASSERT_EQ(completes, 1);

    thread.addProcess([this] { ran.push_back(1); });
    clock.frames(3);
    EXPECT_TRUE(ran.empty());
    thread.start();
    // The first frame runs the job and the second finds the queue empty, which gives the second
    // "complete".
    clock.frames(2);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(completes, 2);

    thread.addProcess([this] { ran.push_back(2); });
    thread.run();
    EXPECT_EQ(ran.size(), 2u) << "a direct run takes the job at once";
}

TEST_F(FrameThreadTest, DirectRunsOffTheClockTakeOneJobEach)
{
    FrameThread thread(false);
    countCompletes(thread);
    thread.addProcess([this] { ran.push_back(1); });
    thread.addProcess([this] { ran.push_back(2); });
    thread.run();
    EXPECT_EQ(ran.size(), 1u);
    clock.frames(3);
    EXPECT_EQ(ran.size(), 1u) << "the armed run is not taken up off the clock";
    thread.run();
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(completes, 0);
    thread.run();
    EXPECT_EQ(completes, 1) << "a run on an empty queue off the clock still completes";
}

// The calls nest: run, job 1, run, job 2, run, job 3, and a last run that finds nothing and
// completes. A job must leave the queue before it is called, or the inner run would start it
// again. The outer runs then unwind without completing a second time.
TEST_F(FrameThreadTest, JobsThatRunTheQueueThemselvesFinishInOneCall)
{
    // The battle grid's way: each answered request runs the queue again.
    FrameThread thread(false);
    countCompletes(thread);
    for (int i = 1; i <= 3; ++i) {
        thread.addProcess([this, i, &thread] {
            ran.push_back(i);
            thread.run();
        });
    }
    thread.run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(thread.running());
}

TEST_F(FrameThreadTest, CompleteListenersHearOneEndOnlyButReAddedOnesStay)
{
    FrameThread thread;
    int once = 0;
    int again = 0;
    int addedDuring = 0;
    thread.addEventListener(plat::Event::COMPLETE, [&](plat::Event&) { ++once; });
    thread.addEventListener(plat::Event::COMPLETE, [&](plat::Event&) {
        ++again;
        // Listening for the next batch from inside this one's end.
        thread.addEventListener(plat::Event::COMPLETE, [&](plat::Event&) { ++addedDuring; });
    });
    clock.frames(1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(addedDuring, 0) << "a listener added during the event first hears the next end";
    // Both first listeners are gone and only the one added during the event is left. The second
    // end takes that one too, which brings the count to 0.
    EXPECT_EQ(thread.listenerCount(plat::Event::COMPLETE), 1u);

    thread.start();
    clock.frames(1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(addedDuring, 1);
    EXPECT_EQ(thread.listenerCount(plat::Event::COMPLETE), 0u);
}

TEST_F(FrameThreadTest, ThrowingJobIsLoggedAndTheQueueGoesOn)
{
    LogCapture log;
    FrameThread thread;
    thread.name = "t42";
    countCompletes(thread);
    thread.addProcess([] { throw std::runtime_error("boom"); });
    thread.addProcess([] { throw 7; });
    thread.addProcess([this] { ran.push_back(3); });
    // Two frames for the throwing jobs, one for the good job and one for "complete". A job that
    // throws uses up its frame like any other.
    clock.frames(4);
    EXPECT_EQ(ran, (std::vector<int>{3}));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(log.contains("[Logger] ** ERROR :: FrameThread :: t42 :: run :: job failed >> boom"))
        << log.text();
    EXPECT_TRUE(log.contains("job failed >> unknown exception")) << log.text();
}

TEST_F(FrameThreadTest, StopKeepsTheQueueAndDisposeDropsEverything)
{
    FrameThread thread;
    countCompletes(thread);
    for (int i = 1; i <= 3; ++i) {
        thread.addProcess([this, i] { ran.push_back(i); });
    }
    clock.frames(1);
    thread.stop();
    clock.frames(3);
    EXPECT_EQ(ran.size(), 1u);
    // Job 1 ran before the stop, so the restart goes on with job 2. Job 3 is still queued when
    // dispose() drops it.
    thread.start();
    clock.frames(1);
    EXPECT_EQ(ran.size(), 2u);

    thread.dispose();
    EXPECT_FALSE(thread.running());
    EXPECT_EQ(thread.queueSize(), 0);
    EXPECT_FALSE(thread.hasEventListener(plat::Event::COMPLETE));
    clock.frames(3);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(completes, 0);
}

TEST_F(FrameThreadTest, ThreadMayBeDestroyedByItsOwnJobOrListener)
{
    auto thread = std::make_unique<FrameThread>();
    // The job destroys the thread while run() is still on the stack, so run() must not touch the
    // thread once the job returns. The second frame shows that the clock has no entry left for it.
    thread->addProcess([&] { thread.reset(); });
    clock.frames(2);
    EXPECT_FALSE(thread);

    thread = std::make_unique<FrameThread>();
    // The same during the event: the first listener destroys the thread that is sending it.
    // Whether the second listener is still called is not checked.
    thread->addEventListener(plat::Event::COMPLETE, [&](plat::Event&) { thread.reset(); });
    thread->addEventListener(plat::Event::COMPLETE, [&](plat::Event&) { ++completes; });
    clock.frames(2);
    EXPECT_FALSE(thread);
}

TEST_F(FrameThreadTest, ProcessTimeFigure)
{
    LogCapture log;
    FrameThread thread(false);
    thread.hertz(1);
    thread.setProcessTime(5);
    EXPECT_EQ(thread.hertz(), 1) << "no frame recorded yet: only the job time is kept";

    // Called directly because this thread was never started. The 16.5 ms frame shows up as 16 in
    // the trace.
    thread.advanceTime(0.0165);
    struct Case
    {
        int jobTime, hertz, sampled;
    };
    // The figures fit 16 divided by the job time in whole numbers, with the job time raised to at
    // least 1 and the result to at least 3. A job of 2 gives 8, one of 40 gives 0 and so 3, and
    // both 0 and -4 count as 1 and give 16.
    const Case cases[] = {{2, 8, 2}, {40, 3, 40}, {0, 16, 1}, {-4, 16, 1}, {16, 3, 16}};
    for (const Case& c : cases) {
        thread.setProcessTime(c.jobTime);
        EXPECT_EQ(thread.hertz(), c.hertz) << c.jobTime;
        // The cases for 0 and -4 print the same line, so without clearing, the second could pass
        // on the line of the first.
        log.clear();
        thread.trace();
        EXPECT_TRUE(log.contains("trace :: advanceTime >> 16 :: samplingTime >> " +
                                 std::to_string(c.sampled) + " :: hertz >> " + std::to_string(c.hertz)))
            << log.text();
    }
}

TEST_F(FrameThreadTest, VerboseLinesNameTheThread)
{
    LogCapture log;
    FrameThread quiet;
    quiet.addProcess([] {});
    clock.frames(1);
    EXPECT_TRUE(log.lines().empty());

    // Built unstarted so that the name and the verbose flag are set before anything is logged. The
    // number after "process" is the queue's size with the new job in it.
    FrameThread thread(false);
    thread.name = "t1";
    thread.verbose = true;
    thread.addProcess([] {});
    thread.addProcess([] {});
    thread.start();
    clock.frames(1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[Logger] -- INFO :: FrameThread :: t1 :: addProcess :: process >> 1",
                               "[Logger] -- INFO :: FrameThread :: t1 :: addProcess :: process >> 2",
                               "[Logger] -- INFO :: FrameThread :: t1 :: start",
                               "[Logger] -- INFO :: FrameThread :: t1 :: run",
                           }));
}
