// The thumb that shows where a scroller's view lies in its content: a thin bar along the right
// edge (or the bottom, for sideways scrolling), sized by the share of the content in view. It
// takes no touches.
#pragma once

#include "platform/display/Sprite.h"

#include <memory>

namespace plat {
class Image;
class Quad;
} // namespace plat

namespace plat::ui {

struct Theme;

class ScrollBar : public Sprite
{
public:
    // The thumb never gets shorter than this, however long the content.
    static constexpr double MIN_THUMB_LENGTH = 24.0;

    ScrollBar(bool horizontal, const Theme& theme);

    // Places the thumb for a view of viewWidth x viewHeight over content of contentLength along
    // the axis, scrolled to position (0 to maxPosition).
    void update(double viewWidth, double viewHeight, double contentLength, double position,
                double maxPosition);
    // The thumb's rectangle in the scroller's space.
    Rectangle thumbRect() const { return _thumbRect; }

private:
    bool _horizontal;
    double _thickness;
    double _inset;
    std::shared_ptr<Quad> _thumb; // an Image when the theme gives a texture
    Rectangle _thumbRect;
};

} // namespace plat::ui
