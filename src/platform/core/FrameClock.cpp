/*
 * Advances animatables first and timed calls second by the seconds of each frame, and reports what
 * they throw. An object's _clock pointer and its slot in _objects change together, so neither side
 * is left pointing at the other after one is destroyed. While advance() runs, removals only mark
 * slots and calls, because its loops go by index; compact() sweeps the marked ones at the end.
 */
#include "platform/core/FrameClock.h"

#include "platform/core/UncaughtError.h"

#include <algorithm>
#include <exception>

namespace plat {

Animatable::~Animatable()
{
    if (_clock) {
        _clock->remove(this);
    }
}

FrameClock::~FrameClock()
{
    // Objects may outlive the clock; with the back pointer cleared, their destructors do not call
    // into it.
    for (Animatable* object : _objects) {
        if (object) {
            object->_clock = nullptr;
        }
    }
}

FrameClock& FrameClock::main()
{
    static FrameClock clock;
    return clock;
}

void FrameClock::add(Animatable* object)
{
    // Adding an object twice changes nothing, so it has one slot and is advanced once per frame.
    if (!object || object->_clock == this) {
        return;
    }
    // This must come before _clock is overwritten, since remove() ignores an object whose _clock
    // is not its own.
    if (object->_clock) {
        object->_clock->remove(object);
    }
    object->_clock = this;
    _objects.push_back(object);
}

void FrameClock::remove(Animatable* object)
{
    if (!object || object->_clock != this) {
        return;
    }
    object->_clock = nullptr;
    auto it = std::find(_objects.begin(), _objects.end(), object);
    if (it != _objects.end()) {
        // Erasing now would shift later objects down by one, and the loop in advance() would skip
        // the next one.
        if (_advancing) {
            *it = nullptr; // compacted when the advance ends
            _compactPending = true;
        } else {
            _objects.erase(it);
        }
    }
}

bool FrameClock::contains(const Animatable* object) const
{
    return object && object->_clock == this;
}

std::size_t FrameClock::animatableCount() const
{
    return static_cast<std::size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](auto* o) { return o; }));
}

CallId FrameClock::delayCall(std::function<void()> fn, double delay, int repeatCount)
{
    CallId id = ++_nextCallId;
    // The time counts from 0, so the first run comes after one full delay. A negative count
    // becomes 0, which means endless.
    _calls.push_back({id, std::move(fn), delay, 0.0, std::max(repeatCount, 0), false});
    return id;
}

CallId FrameClock::repeatCall(std::function<void()> fn, double interval, int repeatCount)
{
    return delayCall(std::move(fn), interval, repeatCount);
}

FrameClock::Call* FrameClock::findCall(CallId id)
{
    // A call marked removed stays in the list until the sweep, so the lookup has to pass over it.
    // The pointer returned holds only until _calls grows or is compacted.
    auto it =
        std::find_if(_calls.begin(), _calls.end(), [id](const Call& c) { return c.id == id && !c.removed; });
    return it == _calls.end() ? nullptr : &*it;
}

const FrameClock::Call* FrameClock::findCall(CallId id) const
{
    auto it =
        std::find_if(_calls.begin(), _calls.end(), [id](const Call& c) { return c.id == id && !c.removed; });
    return it == _calls.end() ? nullptr : &*it;
}

void FrameClock::removeCall(CallId id)
{
    if (Call* call = findCall(id)) {
        call->removed = true;
        _compactPending = true;
        if (!_advancing) {
            compact();
        }
    }
}

bool FrameClock::hasCall(CallId id) const
{
    return findCall(id) != nullptr;
}

void FrameClock::setRepeatCount(CallId id, int repeatCount)
{
    if (Call* call = findCall(id)) {
        call->repeatsLeft = std::max(repeatCount, 0);
    }
}

void FrameClock::advance(double seconds)
{
    // A callback that calls advance() itself gets no effect, and its seconds are not added to
    // _elapsed.
    if (!_running || _advancing) {
        return;
    }
    _advancing = true;
    _elapsed += seconds;

    // Only what is on the clock when the advance starts takes part in it.
    const std::size_t objectCount = _objects.size();
    // The index stays valid because neither list shrinks during an advance; additions go to the
    // end, beyond the stored count.
    for (std::size_t i = 0; i < objectCount; ++i) {
        Animatable* object = _objects[i];
        if (!object) {
            continue;
        }
        try {
            object->advanceTime(seconds);
        } catch (const std::exception& e) {
            reportUncaughtError(e.what());
        } catch (...) {
            reportUncaughtError("unknown exception");
        }
    }

    const std::size_t callCount = _calls.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (_calls[i].removed) {
            continue;
        }
        _calls[i].current += seconds;
        // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0
        // and still reach an interval of 1.0.
        if (_calls[i].current + 1e-9 < _calls[i].interval) {
            continue;
        }
        // Settle the bookkeeping before the call: it may add calls (reallocating _calls) or
        // remove itself. A last run takes the function, which is dropped anyway.
        std::function<void()> fn;
        if (_calls[i].repeatsLeft == 1) {
            fn = std::move(_calls[i].fn);
            _calls[i].removed = true;
            _compactPending = true;
        } else {
            fn = _calls[i].fn;
            if (_calls[i].repeatsLeft > 1) {
                --_calls[i].repeatsLeft;
            }
            // The overshoot carries over, but a call runs at most once per advance: with an
            // interval of 1.0, a step of 3.5 runs it once and leaves 2.5 for later frames. The
            // lower bound of 0 covers a run that the tolerance let through early.
            _calls[i].current = std::max(0.0, _calls[i].current - _calls[i].interval);
        }
        try {
            fn();
        } catch (const std::exception& e) {
            reportUncaughtError(e.what());
        } catch (...) {
            reportUncaughtError("unknown exception");
        }
    }

    _advancing = false;
    compact();
}

void FrameClock::compact()
{
    if (!_compactPending) {
        return;
    }
    _compactPending = false;
    std::erase(_objects, nullptr);
    std::erase_if(_calls, [](const Call& c) { return c.removed; });
}

void FrameClock::purge()
{
    for (Animatable* object : _objects) {
        if (object) {
            object->_clock = nullptr;
        }
    }
    // The loops in advance() still use their stored counts, so the lists must keep their size
    // until it ends. Calls added after the purge in the same advance are not marked and survive.
    if (_advancing) {
        std::fill(_objects.begin(), _objects.end(), nullptr);
        for (Call& call : _calls) {
            call.removed = true;
        }
        _compactPending = true;
    } else {
        _objects.clear();
        _calls.clear();
    }
}

} // namespace plat
