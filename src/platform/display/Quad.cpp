/*
 * Draws one untextured rectangle in its own colour, of which only the low 24 bits are kept.
 */
#include "platform/display/Quad.h"

#include "platform/display/Painter.h"

namespace plat {

Quad::Quad(double width, double height, std::uint32_t color)
    : _quadWidth(width), _quadHeight(height), _color(color & 0xFFFFFF)
{
}

void Quad::render(Painter& painter)
{
    painter.drawQuad(localBounds(), _color, nullptr);
}

} // namespace plat
