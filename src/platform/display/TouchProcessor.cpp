/*
 * Keeps the list of current touches and sends touch events as pointer input arrives. Each input
 * updates the list, then dispatchTo delivers a snapshot of it to the object concerned. A pressed
 * touch keeps the target found in began, while a hover is hit-tested again at each move. Listeners
 * run in the middle of these methods and may call back into them, so touches are copied before a
 * dispatch and looked up again by id after it.
 */
#include "platform/display/TouchProcessor.h"

#include "platform/core/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/WheelEvent.h"

#include <algorithm>
#include <cmath>

namespace plat {

TouchProcessor::TouchProcessor(Stage& stage) : _stage(stage) {}

double TouchProcessor::now()
{
    return FrameClock::main().elapsed();
}

// The mouse uses id 0 both hovering and pressed, so the id alone does not identify an entry;
// pressed chooses between the two.
Touch* TouchProcessor::find(int id, bool pressed)
{
    for (Touch& touch : _touches) {
        if (touch.id == id && (touch.phase != TouchPhase::Hover) == pressed) {
            return &touch;
        }
    }
    return nullptr;
}

std::shared_ptr<DisplayObject> TouchProcessor::hitAt(double x, double y) const
{
    // The inverse matrix undoes the stage's own transformation, so the hit test gets the point in
    // the stage's local space.
    DisplayObject* hit = _stage.hitTest(_stage.transformationMatrix().inverted().transformPoint(x, y));
    return hit ? hit->weak_from_this().lock() : nullptr;
}

void TouchProcessor::dispatchTo(const std::vector<std::shared_ptr<DisplayObject>>& targets,
                                const Touch& changed)
{
    std::vector<Touch> list;
    list.reserve(_touches.size() + 1);
    bool present = false;
    for (const Touch& touch : _touches) {
        if (touch.id == changed.id && touch.phase == changed.phase) {
            present = true;
        }
        list.push_back(touch);
    }
    // hoverOut has already erased its touch when it gets here, so the changed touch is added to
    // the list to let listeners still see it.
    if (!present) {
        list.push_back(changed);
    }
    // Just one touch changes per event, so other pressed touches are reported as stationary; a
    // hover keeps its phase.
    for (Touch& touch : list) {
        if (touch.id != changed.id && touch.phase != TouchPhase::Hover) {
            touch.phase = TouchPhase::Stationary;
        }
    }
    // The shared pointers in targets keep each object alive while its listeners run, even if one
    // removes it from the stage. A null target, where nothing was hit, is skipped.
    for (const auto& target : targets) {
        if (target) {
            TouchEvent event(list);
            target->dispatchEvent(event);
        }
    }
}

void TouchProcessor::began(int id, double x, double y)
{
    if (find(id, true)) {
        moved(id, x, y); // a lost "up" (focus change): treat as a move of the same touch
        return;
    }
    // A pressed mouse no longer hovers, so its hover entry makes way for the pressed one.
    if (id == 0) {
        std::erase_if(_touches, [](const Touch& t) { return t.id == 0 && t.phase == TouchPhase::Hover; });
    }
    double t = now();
    // Each press is compared with the one before, not with the first of the series: presses on one
    // spot at 1.0, 1.2 and 1.4 seconds count 1, 2 and 3, and one at 1.8 starts again at 1. The
    // negative start value of _lastTapTime means no press has happened yet.
    bool multiTap = _lastTapTime >= 0.0 && t - _lastTapTime <= MULTITAP_TIME &&
                    std::hypot(x - _lastTapX, y - _lastTapY) <= MULTITAP_DISTANCE;
    _lastTapCount = multiTap ? _lastTapCount + 1 : 1;
    _lastTapTime = t;
    _lastTapX = x;
    _lastTapY = y;

    Touch touch;
    touch.id = id;
    touch.phase = TouchPhase::Began;
    touch.globalX = touch.previousGlobalX = x;
    touch.globalY = touch.previousGlobalY = y;
    touch.tapCount = _lastTapCount;
    touch.timestamp = t;
    auto target = hitAt(x, y);
    touch.target = target;
    _stage.releaseTouchClaim(id); // a claim left by a touch whose end was lost
    _touches.push_back(touch);
    dispatchTo({target}, touch);
    // A listener may have ended this touch or made the vector reallocate, so it is looked up
    // afresh instead of kept by pointer.
    if (Touch* stored = find(id, true)) {
        stored->phase = TouchPhase::Stationary;
    }
}

Touch* TouchProcessor::moveTouch(int id, double x, double y, TouchPhase phase)
{
    Touch* touch = find(id, true);
    if (!touch) {
        return nullptr;
    }
    // The old position must be saved before it is overwritten, or getMovement would report zero.
    touch->previousGlobalX = touch->globalX;
    touch->previousGlobalY = touch->globalY;
    touch->globalX = x;
    touch->globalY = y;
    touch->phase = phase;
    touch->timestamp = now();
    return touch;
}

void TouchProcessor::moved(int id, double x, double y)
{
    Touch* touch = moveTouch(id, x, y, TouchPhase::Moved);
    if (!touch) {
        return;
    }
    // The copy stays valid if a listener adds or removes touches; the pointer into _touches might
    // not.
    Touch copy = *touch;
    dispatchTo({copy.target.lock()}, copy);
    if (Touch* stored = find(id, true)) {
        stored->phase = TouchPhase::Stationary;
    }
}

void TouchProcessor::ended(int id, double x, double y)
{
    Touch* touch = moveTouch(id, x, y, TouchPhase::Ended);
    if (!touch) {
        return;
    }
    Touch copy = *touch;
    dispatchTo({copy.target.lock()}, copy);
    // The touch is erased after the dispatch, so listeners still find it in phase Ended and
    // activeTouchCount() still includes it until they return.
    std::erase_if(_touches, [id](const Touch& t) { return t.id == id && t.phase != TouchPhase::Hover; });
    _stage.releaseTouchClaim(id);
}

void TouchProcessor::hover(double x, double y)
{
    // With the button held, pointer motion belongs to the pressed touch and goes to the object it
    // began on.
    if (find(0, true)) {
        moved(0, x, y);
        return;
    }
    Touch* existing = find(0, false);
    // The old target is taken here because the entry is overwritten below.
    std::shared_ptr<DisplayObject> previous = existing ? existing->target.lock() : nullptr;
    auto target = hitAt(x, y);
    Touch touch;
    touch.id = 0;
    touch.phase = TouchPhase::Hover;
    touch.previousGlobalX = existing ? existing->globalX : x;
    touch.previousGlobalY = existing ? existing->globalY : y;
    touch.globalX = x;
    touch.globalY = y;
    touch.timestamp = now();
    touch.target = target;
    if (existing) {
        *existing = touch;
    } else {
        _touches.push_back(touch);
    }
    std::vector<std::shared_ptr<DisplayObject>> targets;
    if (previous && previous != target) {
        // The object being left is told before the one being entered.
        targets.push_back(previous); // it sees no touch of its own any more: the hover ended
    }
    targets.push_back(target);
    dispatchTo(targets, touch);
}

void TouchProcessor::hoverOut()
{
    Touch* existing = find(0, false);
    if (!existing) {
        return;
    }
    std::shared_ptr<DisplayObject> previous = existing->target.lock();
    Touch gone = *existing;
    // Without a target the touch counts as touching nothing, so the object that gets this event
    // finds no hover on itself. Its old target was locked just above, before the reset.
    gone.target.reset();
    std::erase_if(_touches, [](const Touch& t) { return t.id == 0 && t.phase == TouchPhase::Hover; });
    dispatchTo({previous}, gone);
}

void TouchProcessor::cancelAll()
{
    // ended() erases from _touches, so the loop runs over a copy. A touch that a listener has
    // ended in the meantime is no longer found and is skipped. Hover entries stay.
    std::vector<Touch> pressed;
    for (const Touch& touch : _touches) {
        if (touch.phase != TouchPhase::Hover) {
            pressed.push_back(touch);
        }
    }
    for (const Touch& touch : pressed) {
        ended(touch.id, touch.globalX, touch.globalY);
    }
}

void TouchProcessor::tap(double x, double y, int id)
{
    began(id, x, y);
    ended(id, x, y);
}

void TouchProcessor::wheel(double x, double y, double deltaX, double deltaY)
{
    // The wheel goes to whatever lies under the pointer now, regardless of any touch held down;
    // over nothing it is dropped.
    if (auto target = hitAt(x, y)) {
        WheelEvent event(x, y, deltaX, deltaY);
        target->dispatchEvent(event);
    }
}

std::size_t TouchProcessor::activeTouchCount() const
{
    return static_cast<std::size_t>(std::count_if(
        _touches.begin(), _touches.end(), [](const Touch& t) { return t.phase != TouchPhase::Hover; }));
}

std::shared_ptr<DisplayObject> TouchProcessor::hoverTarget() const
{
    for (const Touch& touch : _touches) {
        if (touch.id == 0 && touch.phase == TouchPhase::Hover) {
            return touch.target.lock();
        }
    }
    return nullptr;
}

} // namespace plat
