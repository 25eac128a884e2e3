/*
 * Moves a target's properties from the values found at the start to the given end values. The
 * building methods collect tracks and at most one path, and those that shape the motion refuse to
 * work once it has started. Each step adds to the time, waits out the delay, reads the start
 * values once, then writes the eased values and calls back. After each callback that more work
 * follows, step checks whether the tween was ended meanwhile.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace plat {

namespace {
// Negative and not-a-number durations and delays count as none.
double nonNegative(double seconds)
{
    return seconds > 0.0 ? seconds : 0.0;
}
} // namespace

Tween::Tween(TweenTarget target, double duration, EaseFn ease)
    : _target(std::move(target)), _duration(nonNegative(duration)), _ease(ease ? ease : Easing::linear)
{
}

void Tween::requireUnstarted(const char* method) const
{
    // A property added once running would have no start value: build a tween before it runs.
    if (_started) {
        throw std::logic_error(std::string("Tween::") + method + " :: tween already started");
    }
}

Tween& Tween::to(TweenProp prop, double end)
{
    requireUnstarted("to");
    if (!_target.has(prop)) {
        throw std::invalid_argument(std::string("Tween::to :: target has no property >> ") +
                                    tweenPropName(prop));
    }
    Track track;
    // A set name marks the track as a named property; captureStart() and apply() use the custom
    // accessors only when it is empty.
    track.named = prop;
    track.end = end;
    _tracks.push_back(std::move(track));
    return *this;
}

Tween& Tween::to(TweenProperty prop, double end)
{
    requireUnstarted("to");
    if (!prop.get || !prop.set) {
        throw std::invalid_argument("Tween::to :: property needs a getter and a setter");
    }
    Track track;
    track.custom = std::move(prop);
    track.end = end;
    _tracks.push_back(std::move(track));
    return *this;
}

Tween& Tween::along(std::vector<PathPoint> points, BezierPath::Kind kind)
{
    requireUnstarted("along");
    if (!_target.has(TweenProp::X) || !_target.has(TweenProp::Y)) {
        throw std::invalid_argument("Tween::along :: target has no property >> x, y");
    }
    if (points.empty()) {
        throw std::invalid_argument("Tween::along :: path has no point");
    }
    // The curve itself is left empty until captureStart() knows the first point. A second call
    // replaces the earlier path.
    _path = PathTrack{std::move(points), kind, std::nullopt};
    return *this;
}

Tween& Tween::setDelay(double seconds)
{
    requireUnstarted("setDelay");
    _delay = nonNegative(seconds);
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn)
{
    _onStart = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn)
{
    _onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn)
{
    _onComplete = std::move(fn);
    return *this;
}

double Tween::currentTime() const
{
    return std::clamp(_time - _delay, 0.0, _duration);
}

double Tween::progress() const
{
    // Does not ask the curve, so a custom one that misses 1 at its end still reports 1 here.
    if (completed()) {
        return 1.0;
    }
    return _started ? _ease(_ratio) : 0.0;
}

void Tween::captureStart()
{
    for (Track& track : _tracks) {
        track.from = track.named ? _target.get(*track.named) : track.custom.get();
    }
    if (_path) {
        std::vector<PathPoint> points;
        points.reserve(_path->points.size() + 1);
        // The target's present position becomes the first point, so three given points make a path
        // of four. The given ones are copied, since apply() still takes its final position from
        // them.
        points.push_back({_target.get(TweenProp::X), _target.get(TweenProp::Y)});
        points.insert(points.end(), _path->points.begin(), _path->points.end());
        _path->path.emplace(std::move(points), _path->kind);
    }
}

void Tween::apply(double eased, bool last)
{
    for (const Track& track : _tracks) {
        // The end value is written as given, not as start + (end - start) * 1.
        const double value = last ? track.end : track.from + (track.end - track.from) * eased;
        if (track.named) {
            _target.set(*track.named, value);
        } else {
            track.custom.set(value);
        }
    }
    // Written after the tracks, so a path overrides x and y tracks on the same tween.
    if (_path) {
        const PathPoint p = last ? _path->points.back() : _path->path->pointAt(eased);
        _target.set(TweenProp::X, p.x);
        _target.set(TweenProp::Y, p.y);
    }
}

bool Tween::step(double seconds)
{
    if (completed()) {
        return true;
    }
    std::shared_ptr<void> keep;
    // Returning true without markCompleted() lets the owner finish the tween: end listeners run,
    // onComplete does not. keep stays in scope until step returns, so whatever pin() stores there
    // lasts through the callbacks.
    if (!_target.empty() && !_target.pin(keep)) {
        return true; // the target is gone: leave without touching it
    }
    _time += nonNegative(seconds);
    if (_time + TIME_EPSILON < _delay) {
        return false;
    }
    if (!_started) {
        // Set before onStart runs, so that callback can no longer add properties or change the
        // delay.
        _started = true;
        captureStart();
        if (_onStart) {
            _onStart();
            if (ended()) {
                return true;
            }
        }
    }
    // Time beyond the delay counts: with a delay of 0.5 and frames of 0.3, the second frame starts
    // the tween with 0.1 elapsed.
    const double elapsed = _time - _delay;
    // A duration of 0 is last straight away, which also keeps it out of the division below.
    const bool last = elapsed + TIME_EPSILON >= _duration;
    _ratio = last ? 1.0 : elapsed / _duration;
    apply(last ? 1.0 : _ease(_ratio), last);
    if (last) {
        // Marked before the callbacks, so a throwing onUpdate cannot keep a finished tween running.
        markCompleted();
    }
    if (_onUpdate) {
        _onUpdate();
        if (ended()) {
            return true;
        }
    }
    if (last && _onComplete) {
        _onComplete();
    }
    return last;
}

void Tween::releaseCallbacks()
{
    _onStart = nullptr;
    _onUpdate = nullptr;
    _onComplete = nullptr;
    // Custom getters and setters may hold objects too. Nothing calls them afterwards, since
    // advance() returns early once the motion has ended.
    for (Track& track : _tracks) {
        track.custom = {};
    }
}

} // namespace plat
