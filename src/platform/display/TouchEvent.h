// The "touch" event: bubbles from the touched object up to the stage and carries every touch
// that is active at that moment.
#pragma once

#include "platform/core/Event.h"
#include "platform/display/Touch.h"

#include <optional>
#include <vector>

namespace plat {

class TouchEvent : public Event
{
public:
    static constexpr const char* TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches);
    TouchEvent(const TouchEvent&) = delete;
    TouchEvent& operator=(const TouchEvent&) = delete;

    // The touch event behind a plain event reference, or null when it is another event.
    static const TouchEvent* from(const Event& event);

    const std::vector<Touch>& touches() const { return _touches; }
    // The touches on target (or inside it), in a phase when one is given.
    std::vector<Touch> getTouches(const DisplayObject* target,
                                  std::optional<TouchPhase> phase = std::nullopt) const;
    // The first touch on target (or inside it), in a phase and with an id when given.
    std::optional<Touch> getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt,
                                  int id = -1) const;
    // True when a touch on target is present in any phase other than hover-out.
    bool interactsWith(const DisplayObject* target) const;

private:
    std::vector<Touch> _touches;
};

} // namespace plat
