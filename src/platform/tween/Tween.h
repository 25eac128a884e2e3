// A tween: moves properties of a target from the values they have when it starts to given end values
// over a duration, after an optional delay, along an easing curve. A tween without a target only
// counts time and reports its updates.
#pragma once

#include "platform/tween/BezierPath.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Motion.h"
#include "platform/tween/TweenProperty.h"
#include "platform/tween/TweenTarget.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

class Tween : public Motion
{
public:
    // A tween of target's properties over duration seconds (a negative duration counts as 0).
    Tween(TweenTarget target, double duration, EaseFn ease = Easing::linear);

    static std::shared_ptr<Tween> create(TweenTarget target, double duration, EaseFn ease = Easing::linear)
    {
        return std::make_shared<Tween>(std::move(target), duration, ease);
    }
    // A tween with no property: it lasts duration seconds and calls onUpdate every frame.
    static std::shared_ptr<Tween> create(double duration, EaseFn ease = Easing::linear)
    {
        return std::make_shared<Tween>(TweenTarget(), duration, ease);
    }

    // Animates a named property of the target to end. Throws std::invalid_argument when the target's
    // type lacks it, std::logic_error once the tween has started.
    Tween& to(TweenProp prop, double end);
    // Animates any property to end; it needs both a getter and a setter.
    Tween& to(TweenProperty prop, double end);
    Tween& moveTo(double x, double y) { return to(TweenProp::X, x).to(TweenProp::Y, y); }
    Tween& scaleTo(double scale) { return to(TweenProp::ScaleX, scale).to(TweenProp::ScaleY, scale); }
    Tween& fadeTo(double alpha) { return to(TweenProp::Alpha, alpha); }
    // Moves the target's x and y along a path that starts where the target is when the tween starts
    // and goes on through (or, for quadratic paths, guided by) points, ending on the last one.
    Tween& along(std::vector<PathPoint> points, BezierPath::Kind kind);

    // Seconds to wait before starting (a negative delay counts as 0).
    Tween& setDelay(double seconds);

    // Called once, in the first advance after the delay, once the start values are read.
    Tween& onStart(std::function<void()> fn);
    // Called after every advance that changed the values, the last one included.
    Tween& onUpdate(std::function<void()> fn);
    // Called once, after the last update, when the end values are set.
    Tween& onComplete(std::function<void()> fn);

    double duration() const { return _duration; }
    double delay() const { return _delay; }
    double totalTime() const override { return _delay + _duration; }
    const void* targetId() const override { return _target.id(); }

    bool started() const { return _started; }
    // Seconds since the delay ended, at most the duration.
    double currentTime() const;
    // currentTime() / duration() from 0 to 1 (1 once a tween of no duration has started).
    double ratio() const { return _ratio; }
    // The eased ratio: the fraction of the way from start to end values (may leave 0..1).
    double progress() const;

protected:
    bool step(double seconds) override;
    void releaseCallbacks() override;

private:
    struct Track
    {
        std::optional<TweenProp> named;
        TweenProperty custom;
        double from = 0.0;
        double end = 0.0;
    };
    struct PathTrack
    {
        std::vector<PathPoint> points;
        BezierPath::Kind kind;
        std::optional<BezierPath> path;
    };

    TweenTarget _target;
    double _duration;
    double _delay = 0.0;
    EaseFn _ease;
    std::vector<Track> _tracks;
    std::optional<PathTrack> _path;
    std::function<void()> _onStart, _onUpdate, _onComplete;
    double _time = 0.0;
    double _ratio = 0.0;
    bool _started = false;

    void requireUnstarted(const char* method) const;
    void captureStart();
    void apply(double eased, bool last);
};

} // namespace plat
