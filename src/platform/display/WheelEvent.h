// The "mouseWheel" event: bubbles from the object under the pointer up to the stage, so the
// innermost scroller that can move takes it.
#pragma once

#include "platform/core/Event.h"

namespace plat {

class WheelEvent : public Event
{
public:
    static constexpr const char* WHEEL = "mouseWheel";

    // Deltas in wheel notches (fractions for precise wheels and touch pads); positive y scrolls
    // towards the end of the content (down), positive x towards its right.
    WheelEvent(double globalX, double globalY, double deltaX, double deltaY);
    WheelEvent(const WheelEvent&) = delete;
    WheelEvent& operator=(const WheelEvent&) = delete;

    // The wheel event behind a plain event reference, or null when it is another event.
    static const WheelEvent* from(const Event& event);

    double globalX() const { return _globalX; }
    double globalY() const { return _globalY; }
    double deltaX() const { return _deltaX; }
    double deltaY() const { return _deltaY; }

private:
    double _globalX, _globalY;
    double _deltaX, _deltaY;
};

} // namespace plat
