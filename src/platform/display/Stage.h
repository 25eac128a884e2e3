// The root of the display tree: a container of the logical stage size (960 x 640 points in the
// game) that takes touches on its empty area too (hold it in a std::shared_ptr for that: touches
// keep weak references to their targets).
#pragma once

#include "platform/display/Sprite.h"

#include <cstdint>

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

private:
    double _stageWidth;
    double _stageHeight;
    std::uint32_t _color = 0x000000;
};

} // namespace plat
