#include "platform/display/WheelEvent.h"

namespace plat {

// As with touch events, the data points back at the event so a listener of Event& can find it.
WheelEvent::WheelEvent(double globalX, double globalY, double deltaX, double deltaY)
    : Event(WHEEL, true, std::any(static_cast<const WheelEvent*>(this))), _globalX(globalX),
      _globalY(globalY), _deltaX(deltaX), _deltaY(deltaY)
{
}

const WheelEvent* WheelEvent::from(const Event& event)
{
    if (event.type() != WHEEL) {
        return nullptr;
    }
    return event.dataAs<const WheelEvent*>(nullptr);
}

} // namespace plat
