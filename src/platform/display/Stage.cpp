/*
 * Extends the container's hit test to the empty stage area and records which object has claimed a
 * touch. There is at most one claim per touch id, because a later claim replaces the owner of the
 * earlier one.
 */
#include "platform/display/Stage.h"

#include <algorithm>

namespace plat {

Stage::Stage(double stageWidth, double stageHeight) : _stageWidth(stageWidth), _stageHeight(stageHeight) {}

void Stage::setStageSize(double width, double height)
{
    _stageWidth = width;
    _stageHeight = height;
}

DisplayObject* Stage::hitTest(const Point& local)
{
    // Checked here too, since a null from Sprite::hitTest could not be told apart from a plain
    // miss and would make the stage the target.
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (DisplayObject* hit = Sprite::hitTest(local)) {
        return hit;
    }
    return Rectangle(0, 0, _stageWidth, _stageHeight).contains(local) ? this : nullptr;
}

void Stage::claimTouch(int touchId, const DisplayObject* owner)
{
    for (TouchClaim& claim : _claims) {
        if (claim.touchId == touchId) {
            claim.owner = owner;
            return;
        }
    }
    _claims.push_back({touchId, owner});
}

// The owner passes itself as except, so its own claim does not block it.
bool Stage::isTouchClaimed(int touchId, const DisplayObject* except) const
{
    return std::any_of(_claims.begin(), _claims.end(), [&](const TouchClaim& claim) {
        return claim.touchId == touchId && claim.owner != except;
    });
}

void Stage::releaseTouchClaim(int touchId)
{
    std::erase_if(_claims, [touchId](const TouchClaim& claim) { return claim.touchId == touchId; });
}

} // namespace plat
