#include "platform/display/TouchEvent.h"

namespace plat {

// The event's data holds a pointer back to the touch event itself: Event has no virtual
// functions, so this is how a listener that gets Event& finds its touches safely.
TouchEvent::TouchEvent(std::vector<Touch> touches)
    : Event(TOUCH, true, std::any(static_cast<const TouchEvent*>(this))), _touches(std::move(touches))
{
}

const TouchEvent* TouchEvent::from(const Event& event)
{
    if (event.type() != TOUCH) {
        return nullptr;
    }
    return event.dataAs<const TouchEvent*>(nullptr);
}

std::vector<Touch> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const
{
    std::vector<Touch> out;
    for (const Touch& touch : _touches) {
        if ((!phase || touch.phase == *phase) && touch.isTouching(target)) {
            out.push_back(touch);
        }
    }
    return out;
}

std::optional<Touch> TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase,
                                          int id) const
{
    for (const Touch& touch : _touches) {
        if ((!phase || touch.phase == *phase) && (id < 0 || touch.id == id) && touch.isTouching(target)) {
            return touch;
        }
    }
    return std::nullopt;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const
{
    return getTouch(target).has_value();
}

} // namespace plat
