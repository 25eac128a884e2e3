// The root of the display tree: a container of the logical stage size (960 x 640 points in the
// game) that takes touches on its empty area too (hold it in a std::shared_ptr for that: touches
// keep weak references to their targets).
#pragma once

#include "platform/display/Sprite.h"

#include <cstdint>
#include <vector>

namespace plat {

class Stage : public Sprite
{
public:
    explicit Stage(double stageWidth = 960.0, double stageHeight = 640.0);

    double stageWidth() const { return _stageWidth; }
    double stageHeight() const { return _stageHeight; }
    void setStageSize(double width, double height);
    // Fill colour behind everything, 0xRRGGBB.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb; }

    // Objects first; a point on the stage that hits none of them hits the stage itself. An
    // untouchable stage takes no touches at all: the stage-wide touch gate.
    DisplayObject* hitTest(const Point& local) override;

    // A control that turns a touch into a drag (a scroller past its threshold) claims it; buttons,
    // list items and text inputs then ignore the rest of that touch, so its release is never a
    // tap. The touch processor drops the claim when the touch ends or begins anew. The owner is
    // only compared, never used, so a claim outlives an owner destroyed during the drag.
    void claimTouch(int touchId, const DisplayObject* owner);
    // True when the touch is claimed by anything other than except.
    bool isTouchClaimed(int touchId, const DisplayObject* except = nullptr) const;
    void releaseTouchClaim(int touchId);

private:
    struct TouchClaim
    {
        int touchId;
        const DisplayObject* owner;
    };

    double _stageWidth;
    double _stageHeight;
    std::uint32_t _color = 0x000000;
    std::vector<TouchClaim> _claims;
};

} // namespace plat
