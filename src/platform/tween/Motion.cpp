/*
 * Runs a motion's step with exceptions caught, and ends the motion once, holding back the release
 * of its callbacks while a step is still on the stack.
 */
#include "platform/tween/Motion.h"

#include "platform/core/UncaughtError.h"

#include <exception>
#include <utility>

namespace plat {

void Motion::addEndListener(std::function<void()> listener)
{
    if (listener && !_ended) {
        _endListeners.push_back(std::move(listener));
    }
}

bool Motion::advance(double seconds)
{
    if (_ended) {
        return true;
    }
    bool over = false;
    // Tells finish() and abandon() that a callback may be executing, so its function object must
    // not be destroyed yet.
    _stepping = true;
    try {
        over = step(seconds);
    } catch (const std::exception& e) {
        reportUncaughtError(e.what());
    } catch (...) {
        reportUncaughtError("unknown exception");
    }
    _stepping = false;
    if (_ended) {
        // Ended by one of its own callbacks: the release was left until that callback returned.
        releaseCallbacks();
    }
    return over || _completed || _ended;
}

void Motion::finish()
{
    if (_ended) {
        return;
    }
    // Set before anything is called, so a nested finish() returns at once and addEndListener()
    // ignores late listeners.
    _ended = true;
    onEnd();
    std::vector<std::function<void()>> listeners = std::move(_endListeners);
    _endListeners.clear();
    for (const auto& listener : listeners) {
        runGuarded(listener);
    }
    if (!_stepping) {
        releaseCallbacks();
    }
}

void Motion::abandon()
{
    _ended = true;
    _endListeners.clear();
    if (!_stepping) {
        releaseCallbacks();
    }
}

} // namespace plat
