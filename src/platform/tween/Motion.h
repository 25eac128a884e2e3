// What a tween runner or a timeline advances: a tween, or a timeline of motions. Holds the end
// listeners, which tell whoever waits that the motion has left the runner or timeline that ran it.
#pragma once

#include <functional>
#include <vector>

namespace plat {

class Motion
{
public:
    Motion() = default;
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;
    virtual ~Motion() = default;

    // Seconds from the first advance to the natural end, delays and holds included.
    virtual double totalTime() const = 0;

    // The identity of the object whose properties this motion changes, or null.
    virtual const void* targetId() const { return nullptr; }

    // True once the motion reached its natural end (its onComplete has been called).
    bool completed() const { return _completed; }
    // True once the motion has left whatever ran it: completed, removed, or its target gone.
    bool ended() const { return _ended; }

    // Adds a listener that runs once when the motion ends, however it ends (after onComplete when it
    // completes). Every listener of that end runs, even when one of them adds or drops listeners; then
    // all are dropped.
    void addEndListener(std::function<void()> listener);

protected:
    // Time sums of many frames miss round figures by rounding error; this much short counts as there.
    static constexpr double TIME_EPSILON = 1e-9;

    // Advances the motion by seconds; returns true once it is over (completed or unable to go on).
    // Callbacks run from here may end this very motion: check ended() after each.
    virtual bool step(double seconds) = 0;
    // Ends the motions inside this one that change the target of that identity (timelines).
    virtual void endTweensOf(const void* /*id*/) {}
    // True when this motion or one inside it changes the target of that identity.
    virtual bool involves(const void* id) const { return id != nullptr && targetId() == id; }
    // Called as the motion ends, before its end listeners.
    virtual void onEnd() {}
    // Drops every callback, so that what they hold (the tween itself, say) is freed.
    virtual void releaseCallbacks() {}

    void markCompleted() { _completed = true; }

    // Advances through step() with the callbacks guarded: an exception is reported as an uncaught
    // error and does not unwind the runner. Returns true once the motion is over.
    bool advance(double seconds);
    // Ends the motion: onEnd, then the end listeners once. Does nothing the second time.
    void finish();
    // Ends the motion without telling anyone (its runner was dropped by a purge of the clock).
    void abandon();

    bool attached() const { return _attached; }
    void attach() { _attached = true; }

private:
    friend class TweenRunner;
    friend class Timeline;

    std::vector<std::function<void()>> _endListeners;
    bool _completed = false;
    bool _ended = false;
    bool _attached = false;
    bool _stepping = false;
};

} // namespace plat
