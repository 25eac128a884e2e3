// Runs tweens and timelines on a frame clock: owns each from add() until it ends, advances them
// once per frame in the order they were added, and removes them one by one or by target.
#pragma once

#include "platform/core/Animatable.h"
#include "platform/tween/Motion.h"
#include "platform/tween/Tween.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace plat {

class FrameClock;

class TweenRunner : public Animatable
{
public:
    // A runner that puts itself on clock while it has motions to run.
    explicit TweenRunner(FrameClock& clock);
    // Drops every motion without calling anyone.
    ~TweenRunner() override;

    // The runner of the application's frame clock. A purge of its clock drops what it runs, without
    // calling anyone, like the clock's own delayed calls.
    static TweenRunner& main();

    // Starts running motion: its first advance is the runner's next one (a motion added while the
    // runner advances waits for the next frame). A motion already running on a runner or a timeline
    // is an error (std::logic_error); an ended one is ignored.
    void add(std::shared_ptr<Motion> motion);
    // Makes a tween of target, adds it and returns it to be filled in before the next frame.
    std::shared_ptr<Tween> tween(TweenTarget target, double duration, EaseFn ease = Easing::linear);

    // Stops a motion: it leaves at once and its end listeners run; its onComplete does not.
    void remove(const Motion* motion);
    // Stops every tween of that target, those inside timelines included.
    template <class T> void removeTweens(const T* target) { removeTweensOf(TweenTarget::identity(target)); }
    template <class T> void removeTweens(const std::shared_ptr<T>& target) { removeTweens(target.get()); }
    // True while a tween of that target runs, inside a timeline or not.
    template <class T> bool hasTweens(const T* target) const
    {
        return hasTweensOf(TweenTarget::identity(target));
    }
    template <class T> bool hasTweens(const std::shared_ptr<T>& target) const
    {
        return hasTweens(target.get());
    }

    bool contains(const Motion* motion) const;
    // The number of motions running (timelines count as one).
    std::size_t size() const;

    void advanceTime(double seconds) override;

private:
    FrameClock& _clock;
    std::vector<std::shared_ptr<Motion>> _motions; // null where one left during an advance
    bool _advancing = false;

    void removeTweensOf(const void* id);
    bool hasTweensOf(const void* id) const;
    void leave(std::size_t index);
};

} // namespace plat
