// One finger or the mouse pointer: its id, phase, stage position and the object it touches.
#pragma once

#include "platform/display/Point.h"

#include <memory>
#include <string_view>

namespace plat {

class DisplayObject;

enum class TouchPhase
{
    Hover,      // the pointer moves over the stage without a pressed button
    Began,      // a finger or button went down
    Moved,      // it moved while down
    Stationary, // it is down and did not move (other touches changed)
    Ended,      // it was lifted
};

std::string_view touchPhaseName(TouchPhase phase);

struct Touch
{
    // 0 is the mouse; fingers count from 1.
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    double globalX = 0.0;
    double globalY = 0.0;
    double previousGlobalX = 0.0;
    double previousGlobalY = 0.0;
    // 1 for a single tap, 2 for a double tap, ...
    int tapCount = 0;
    // Seconds of the frame clock when the touch last changed.
    double timestamp = 0.0;
    // The object the touch began on (or hovers over); it keeps getting the touch's events
    // until the touch ends, wherever the finger goes.
    std::weak_ptr<DisplayObject> target;

    // The position in the space of an object (null: the stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    Point getMovement(const DisplayObject* space) const;
    // True when the target is object or lies inside it.
    bool isTouching(const DisplayObject* object) const;
};

} // namespace plat
