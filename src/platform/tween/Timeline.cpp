/*
 * Builds a track of motions sorted by start time and plays them by handing each its share of every
 * frame. All the placing methods go through place(), which claims the motion and moves the end of
 * the track. The first step closes the track to new motions and holds. From then on each step
 * walks the entries in order, finishes those that are over, and completes the timeline once all
 * have ended and the end time is reached.
 */
#include "platform/tween/Timeline.h"

#include "platform/tween/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace plat {

namespace {
double nonNegative(double seconds)
{
    return seconds > 0.0 ? seconds : 0.0;
}
} // namespace

void Timeline::place(std::shared_ptr<Motion> motion, double at, const char* method)
{
    if (!motion) {
        throw std::invalid_argument(std::string("Timeline::") + method + " :: no motion");
    }
    if (_running) {
        throw std::logic_error(std::string("Timeline::") + method + " :: timeline already running");
    }
    // The attached mark is not cleared when a motion ends, so a motion can be placed or run only
    // once.
    if (motion->attached() || motion.get() == this) {
        throw std::logic_error(std::string("Timeline::") + method + " :: motion already runs elsewhere");
    }
    at = nonNegative(at);
    motion->attach();
    // The length is read here, so a delay set on the motion afterwards does not move _end.
    _end = std::max(_end, at + motion->totalTime());
    _lastStart = at;
    // Finds the slot after all entries of the same start, which keeps placing order: with starts
    // 0, 1, 1, 2, a new 1 goes in at index 3.
    const auto pos = std::upper_bound(_entries.begin(), _entries.end(), at,
                                      [](double t, const Entry& e) { return t < e.start; });
    _entries.insert(pos, Entry{at, std::move(motion)});
}

Timeline& Timeline::add(std::shared_ptr<Motion> motion)
{
    place(std::move(motion), _end, "add");
    return *this;
}

Timeline& Timeline::add(std::shared_ptr<Motion> motion, double at)
{
    place(std::move(motion), at, "add");
    return *this;
}

Timeline& Timeline::add(std::shared_ptr<Motion> motion, const std::string& label, double offset)
{
    place(std::move(motion), labelTime(label) + offset, "add");
    return *this;
}

Timeline& Timeline::with(std::shared_ptr<Motion> motion)
{
    place(std::move(motion), _lastStart, "with");
    return *this;
}

Timeline& Timeline::stagger(const std::vector<std::shared_ptr<Motion>>& motions, double interval)
{
    // Kept apart because place() moves _end: from an end of 2 with interval 0.1 the starts are 2,
    // 2.1 and 2.2, whatever the motions' lengths.
    const double first = _end;
    interval = nonNegative(interval);
    for (std::size_t i = 0; i < motions.size(); ++i) {
        place(motions[i], first + interval * static_cast<double>(i), "stagger");
    }
    return *this;
}

Timeline& Timeline::call(std::function<void()> fn)
{
    // A tween of no duration completes in the first step that reaches it, so fn runs as its
    // onComplete.
    auto call = Tween::create(0.0);
    call->onComplete(std::move(fn));
    place(std::move(call), _end, "call");
    return *this;
}

Timeline& Timeline::hold(double seconds)
{
    if (_running) {
        throw std::logic_error("Timeline::hold :: timeline already running");
    }
    // Leaves _lastStart alone, so with() after a hold still joins the last motion placed.
    _end += nonNegative(seconds);
    return *this;
}

Timeline& Timeline::addLabel(const std::string& name)
{
    return addLabel(name, _end);
}

Timeline& Timeline::addLabel(const std::string& name, double at)
{
    // Stores a plain time: reusing a name replaces it, and motions already placed by it stay where
    // they are.
    _labels[name] = nonNegative(at);
    return *this;
}

double Timeline::labelTime(const std::string& name) const
{
    auto it = _labels.find(name);
    if (it == _labels.end()) {
        throw std::invalid_argument("Timeline::labelTime :: unknown label >> " + name);
    }
    return it->second;
}

Timeline& Timeline::onComplete(std::function<void()> fn)
{
    _onComplete = std::move(fn);
    return *this;
}

bool Timeline::step(double seconds)
{
    if (completed()) {
        return true;
    }
    _running = true;
    const double before = _time;
    _time += nonNegative(seconds);
    const double now = _time;
    bool allEnded = true;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // Entries are sorted, so none after this one can be due either. The epsilon matters for
        // sums such as ten frames of 0.1, which fall just short of 1.
        if (_entries[i].start > now + TIME_EPSILON) {
            allEnded = false;
            break;
        }
        std::shared_ptr<Motion> motion = _entries[i].motion; // a callback may end and release us
        if (motion->ended()) {
            continue;
        }
        // A motion that starts inside this frame gets only the part of the frame after its start.
        const double start = _entries[i].start;
        // With before = 0.9, now = 1.1 and start = 1.0 the motion gets 0.1. The outer max covers a
        // start reached only through the epsilon, where the difference is slightly negative.
        if (motion->advance(std::max(0.0, now - std::max(before, start)))) {
            motion->finish();
        }
        if (ended()) {
            return true;
        }
        allEnded = allEnded && motion->ended();
    }
    // Both tests are needed: a trailing hold outlasts the last motion, and a motion may still be
    // running when _end is reached.
    if (!allEnded || now + TIME_EPSILON < _end) {
        return false;
    }
    markCompleted();
    if (_onComplete) {
        _onComplete();
    }
    return true;
}

void Timeline::endTweensOf(const void* id)
{
    // Goes by index and checks the size each time, because an end listener may finish this
    // timeline and clear _entries.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        std::shared_ptr<Motion> motion = _entries[i].motion;
        if (motion->ended()) {
            continue;
        }
        if (motion->targetId() == id) {
            motion->finish();
        } else {
            motion->endTweensOf(id);
        }
    }
}

bool Timeline::involves(const void* id) const
{
    return std::any_of(_entries.begin(), _entries.end(),
                       [id](const Entry& e) { return !e.motion->ended() && e.motion->involves(id); });
}

void Timeline::onEnd()
{
    // What had not ended yet ends with the timeline, so its end listeners are not left waiting.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        std::shared_ptr<Motion> motion = _entries[i].motion;
        motion->finish();
    }
}

void Timeline::releaseCallbacks()
{
    _onComplete = nullptr;
    _entries.clear();
}

} // namespace plat
