// Spreads work over frames: a queue of jobs of which the main frame clock runs one per frame,
// and "complete" when the queue has run dry. There is no second thread; jobs run inside the
// clock's advance or inside a direct call of run().
#pragma once

#include "platform/core/Animatable.h"
#include "platform/core/EventDispatcher.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk::mobile::utils {

class FrameThread : public plat::EventDispatcher, public plat::Animatable
{
public:
    using Runnable = std::function<void()>;

    // Label of the thread's log lines.
    std::string name;
    // When true, every step writes an info line.
    bool verbose = false;

    // With autoStart the thread joins the frame clock at once.
    explicit FrameThread(bool autoStart = true);
    ~FrameThread() override;

    // Appends a job; does not start the thread.
    void addProcess(Runnable runnable);
    // Joins the frame clock and arms a run; nothing when the thread is already on the clock.
    void start();
    // Leaves the frame clock; the queue and the armed run stay.
    void stop();
    // Runs the first job now, or, with an empty queue, leaves the clock and sends "complete".
    // A job that throws is logged as an error and the queue goes on, so "complete" still comes.
    void run();
    // One frame: records its duration and takes up an armed run.
    void advanceTime(double seconds) override;

    // Records how long a job took (milliseconds, at least 1) and recomputes the jobs-per-frame
    // figure; the figure is for trace() only and never changes the pace of one job per frame.
    void setProcessTime(int time);
    void hertz(int value) { _hertz = value; }
    int hertz() const { return _hertz; }
    int queueSize() const { return static_cast<int>(_processArr.size() - _nextProcess); }
    bool running() const { return clock() != nullptr; }

    // Leaves the clock, removes every listener and drops the queue.
    void dispose();
    // Writes the frame time, the job time and the figure to the log.
    void trace() const;

private:
    std::string source() const;

    // The jobs, taken from _nextProcess on; the list is emptied in place once it runs dry, so a
    // thread that runs batch after batch allocates nothing.
    std::vector<Runnable> _processArr;
    std::size_t _nextProcess = 0;
    bool _runNext = false;
    int _runnableDone = 0;
    std::optional<int> _advanceTime;
    int _samplingTime = 1;
    int _hertz = 3;
};

} // namespace vk::mobile::utils
