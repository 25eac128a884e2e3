/*
 * Answers where a touch is, how far it moved and what it touches, from the stage position and
 * target stored in it.
 */
#include "platform/display/Touch.h"

#include "platform/display/Sprite.h"

namespace plat {

std::string_view touchPhaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Hover:
        return "hover";
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    }
    return "hover";
}

Point Touch::getLocation(const DisplayObject* space) const
{
    return space ? space->globalToLocal({globalX, globalY}) : Point{globalX, globalY};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const
{
    return space ? space->globalToLocal({previousGlobalX, previousGlobalY})
                 : Point{previousGlobalX, previousGlobalY};
}

Point Touch::getMovement(const DisplayObject* space) const
{
    // Both points are converted before subtracting, so an object's offset cancels out but its
    // scale counts: in an object drawn at double size, 10 stage points are a movement of 5.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const
{
    // The lock keeps the target alive during the walk up its parents. An expired target gives
    // null, and the answer is false.
    auto held = target.lock();
    for (const DisplayObject* p = held.get(); p; p = p->parent()) {
        if (p == object) {
            return true;
        }
    }
    return false;
}

} // namespace plat
