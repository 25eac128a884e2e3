// A solid rectangle of one colour, from (0, 0) to (width, height) of its own space.
#pragma once

#include "platform/display/DisplayObject.h"

#include <cstdint>

namespace plat {

class Quad : public DisplayObject
{
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    // 0xRRGGBB; on an image it tints the texture (white leaves it as drawn).
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb & 0xFFFFFF; }

    void render(Painter& painter) override;

protected:
    Rectangle localBounds() const override { return {0, 0, _quadWidth, _quadHeight}; }
    void setQuadSize(double width, double height)
    {
        _quadWidth = width;
        _quadHeight = height;
    }

private:
    double _quadWidth;
    double _quadHeight;
    std::uint32_t _color;
};

} // namespace plat
