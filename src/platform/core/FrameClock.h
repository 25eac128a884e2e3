// The frame clock: advances animatables, delayed calls and repeating calls by the frame's time.
// Everything in the game runs inside advance(); tests drive it by hand.
#pragma once

#include "platform/core/Animatable.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

using CallId = std::uint64_t;

class FrameClock
{
public:
    FrameClock() = default;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;
    ~FrameClock();

    // The clock of the running application: the one the display engine, tweens and queues use.
    static FrameClock& main();

    // Puts an object on the clock; it is first advanced by the next advance() call that starts
    // after this one. An object already on another clock moves here.
    void add(Animatable* object);
    void remove(Animatable* object);
    bool contains(const Animatable* object) const;
    std::size_t animatableCount() const;

    // Calls fn after delay seconds, repeatCount times (0 = endlessly), delay apart.
    CallId delayCall(std::function<void()> fn, double delay, int repeatCount = 1);
    // Calls fn every interval seconds, repeatCount times (0 = endlessly).
    CallId repeatCall(std::function<void()> fn, double interval, int repeatCount = 0);
    void removeCall(CallId id);
    bool hasCall(CallId id) const;
    // Changes how many more times a pending call runs (0 = endlessly).
    void setRepeatCount(CallId id, int repeatCount);

    // Advances everything by seconds. Does nothing while stopped. An exception thrown by one
    // object or call is reported as an uncaught error and the others still run.
    void advance(double seconds);

    // Deactivation stops the clock; activation starts it again.
    void stop() { _running = false; }
    void start() { _running = true; }
    bool running() const { return _running; }

    // Seconds advanced since the clock was made.
    double elapsed() const { return _elapsed; }

    // Drops every object and call.
    void purge();

private:
    struct Call
    {
        CallId id;
        std::function<void()> fn;
        double interval;
        double current;
        int repeatsLeft; // 0 = endless
        bool removed;
    };

    std::vector<Animatable*> _objects;
    std::vector<Call> _calls;
    CallId _nextCallId = 0;
    bool _running = true;
    bool _advancing = false;
    // Set when an object or a call was marked gone, so an advance that removed nothing skips the
    // sweep.
    bool _compactPending = false;
    double _elapsed = 0.0;

    Call* findCall(CallId id);
    const Call* findCall(CallId id) const;
    void compact();
};

} // namespace plat
