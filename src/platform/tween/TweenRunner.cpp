/*
 * Keeps a list of running motions and advances them each frame, joining the clock when the first
 * is added and leaving it when none remain. Motions may be added or removed by the callbacks of an
 * advance, so the list does not shrink on removal then: leave() empties the slot, and
 * advanceTime() erases empty slots at the end. Every normal exit passes through leave(), which
 * finishes the motion.
 */
#include "platform/tween/TweenRunner.h"

#include "platform/core/FrameClock.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace plat {

TweenRunner::TweenRunner(FrameClock& clock) : _clock(clock) {}

TweenRunner::~TweenRunner()
{
    for (const auto& motion : _motions) {
        if (motion) {
            motion->abandon();
        }
    }
}

TweenRunner& TweenRunner::main()
{
    static TweenRunner runner(FrameClock::main());
    return runner;
}

void TweenRunner::add(std::shared_ptr<Motion> motion)
{
    if (!motion || motion->ended()) {
        return;
    }
    if (motion->attached()) {
        throw std::logic_error("TweenRunner::add :: motion already runs elsewhere");
    }
    if (clock() != &_clock) {
        // Off the clock while holding motions means the clock was purged: what ran then is dropped
        // with it, so none of it runs on into whatever comes next.
        for (const auto& stale : _motions) {
            if (stale) {
                stale->abandon();
            }
        }
        _motions.clear();
        _clock.add(this);
    }
    motion->attach();
    // During an advance this lands beyond the count advanceTime() took, so the motion waits for
    // the next frame.
    _motions.push_back(std::move(motion));
}

std::shared_ptr<Tween> TweenRunner::tween(TweenTarget target, double duration, EaseFn ease)
{
    auto tween = Tween::create(std::move(target), duration, ease);
    add(tween);
    return tween;
}

void TweenRunner::leave(std::size_t index)
{
    // The slot is emptied before finish() runs listeners, so contains() is already false for them
    // and a nested remove() finds nothing. The local pointer keeps the motion alive meanwhile.
    std::shared_ptr<Motion> motion = std::move(_motions[index]);
    if (!_advancing) {
        _motions.erase(_motions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    motion->finish();
}

void TweenRunner::remove(const Motion* motion)
{
    auto it =
        std::find_if(_motions.begin(), _motions.end(), [motion](const auto& m) { return m.get() == motion; });
    // A null argument would match a slot emptied during an advance, hence the test.
    if (motion && it != _motions.end()) {
        leave(static_cast<std::size_t>(it - _motions.begin()));
    }
}

void TweenRunner::removeTweensOf(const void* id)
{
    if (!id) {
        return;
    }
    // End listeners run by each removal may add or remove motions: pick first, then remove each by
    // where it is then.
    std::vector<std::shared_ptr<Motion>> picked;
    for (const auto& motion : _motions) {
        if (motion) {
            picked.push_back(motion);
        }
    }
    for (const auto& motion : picked) {
        if (motion->targetId() == id) {
            remove(motion.get());
        } else {
            // Does nothing for a plain tween. A timeline stays on the runner even if all its
            // motions end here, and completes in a later advance.
            motion->endTweensOf(id);
        }
    }
}

bool TweenRunner::hasTweensOf(const void* id) const
{
    return std::any_of(_motions.begin(), _motions.end(),
                       [id](const auto& m) { return m && !m->ended() && m->involves(id); });
}

bool TweenRunner::contains(const Motion* motion) const
{
    return motion && std::any_of(_motions.begin(), _motions.end(),
                                 [motion](const auto& m) { return m.get() == motion; });
}

std::size_t TweenRunner::size() const
{
    return static_cast<std::size_t>(
        std::count_if(_motions.begin(), _motions.end(), [](const auto& m) { return m; }));
}

void TweenRunner::advanceTime(double seconds)
{
    _advancing = true;
    const std::size_t count = _motions.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Motion> motion = _motions[i]; // kept alive even if a callback removes it
        if (!motion) {
            continue;
        }
        // A callback may already have removed this motion and emptied its slot; the comparison
        // avoids leaving twice.
        if (motion->advance(seconds) && _motions[i] == motion) {
            leave(i);
        }
    }
    _advancing = false;
    std::erase(_motions, nullptr);
    if (_motions.empty()) {
        _clock.remove(this);
    }
}

} // namespace plat
