/*
 * Runs queued jobs one per clock frame and announces when none are left. start joins the clock and
 * arms a run; advanceTime calls run, which does one job and arms the next, or on an empty queue
 * leaves the clock and dispatches "complete". Three jobs queued before the first frame thus take
 * three frames, and the event comes on the fourth. Adding jobs after that needs another start.
 */
#include "mobile/utils/FrameThread.h"

#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "utils/Logger.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace vk::mobile::utils {

using ::vk::utils::Logger;

FrameThread::FrameThread(bool autoStart)
{
    if (autoStart) {
        start();
    }
}

FrameThread::~FrameThread() = default;

std::string FrameThread::source() const
{
    return "FrameThread :: " + name;
}

void FrameThread::addProcess(Runnable runnable)
{
    _processArr.push_back(std::move(runnable));
    if (verbose) {
        Logger::info(source(), "addProcess :: process >> %s", queueSize());
    }
}

void FrameThread::start()
{
    if (running()) {
        return;
    }
    if (verbose) {
        Logger::info(source(), "start");
    }
    plat::FrameClock::main().add(this);
    _runNext = true;
}

void FrameThread::stop()
{
    if (plat::FrameClock* onClock = clock()) {
        onClock->remove(this);
    }
}

void FrameThread::advanceTime(double seconds)
{
    // Whole milliseconds, rounded down: a frame of 1/60 s is recorded as 16.
    _advanceTime = static_cast<int>(std::floor(seconds * 1000.0));
    if (_runNext) {
        run();
    }
}

void FrameThread::run()
{
    if (verbose) {
        Logger::info(source(), "run");
    }
    // Disarmed until the job returns, so a clock advance from inside the job does not start the
    // next one.
    _runNext = false;
    // Lets this notice that a job or a listener destroyed the thread.
    const std::weak_ptr<int> alive = aliveToken();

    if (_nextProcess < _processArr.size()) {
        // The job is moved out and the queue brought up to date before the call, so a job may add
        // further jobs or dispose the thread while it runs.
        Runnable job = std::move(_processArr[_nextProcess++]);
        if (_nextProcess == _processArr.size()) {
            _processArr.clear();
            _nextProcess = 0;
        }
        ++_runnableDone;
        try {
            if (job) {
                job();
            }
        } catch (const std::exception& e) {
            if (!alive.expired()) {
                Logger::error(source(), "run :: job failed >> %s", e.what());
            }
        } catch (...) {
            if (!alive.expired()) {
                Logger::error(source(), "run :: job failed >> unknown exception");
            }
        }
        // If the job destroyed this object, writing the member would touch freed memory.
        if (!alive.expired()) {
            _runNext = true;
        }
        return;
    }

    _runnableDone = 0;
    // Off the clock before the event goes out, because start returns early while running and a
    // listener may want to start the next batch.
    stop();
    static const std::string complete = plat::Event::COMPLETE;
    if (!hasEventListener(complete)) {
        return;
    }
    // Only the listeners present now hear this end: a listener that adds itself again while
    // the event runs (to hear the next batch) is kept.
    const std::vector<plat::ListenerId> hearing = listenerIds(complete);
    auto removeHearing = [&] {
        for (plat::ListenerId id : hearing) {
            removeEventListener(id);
        }
    };
    try {
        dispatchEventWith(complete);
    } catch (...) {
        // Listeners are removed on this path too, unless one of them destroyed the thread; the
        // exception then goes on to the caller.
        if (!alive.expired()) {
            removeHearing();
        }
        throw;
    }
    if (!alive.expired()) {
        removeHearing();
    }
}

void FrameThread::setProcessTime(int time)
{
    // The floor of 1 keeps the division below from dividing by zero.
    _samplingTime = std::max(time, 1);
    if (!_advanceTime) {
        return;
    }
    // A 16 ms frame and 4 ms jobs give 4; anything lower than 3 is raised to 3.
    _hertz = std::max(*_advanceTime / _samplingTime, 3);
}

void FrameThread::dispose()
{
    stop();
    removeAllEventListeners();
    _processArr.clear();
    _nextProcess = 0;
    _runNext = false;
}

void FrameThread::trace() const
{
    Logger::info(source(), "trace :: advanceTime >> %s :: samplingTime >> %s :: hertz >> %s",
                 _advanceTime.value_or(0), _samplingTime, _hertz);
}

} // namespace vk::mobile::utils
