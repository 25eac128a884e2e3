/*
 * Sizes and places a scroll thumb from the figures passed to update(), which keeps no scroll state
 * of its own beyond the resulting rectangle.
 */
#include "platform/ui/ScrollBar.h"

#include "platform/display/Image.h"
#include "platform/ui/Theme.h"

#include <algorithm>

namespace plat::ui {

ScrollBar::ScrollBar(bool horizontal, const Theme& theme)
    : _horizontal(horizontal), _thickness(theme.scrollBarThickness), _inset(theme.scrollBarInset)
{
    if (theme.scrollBarTexture) {
        _thumb = std::make_shared<Image>(theme.scrollBarTexture);
    } else {
        _thumb = std::make_shared<Quad>(_thickness, _thickness, theme.scrollBarColor);
    }
    _thumb->setAlpha(theme.scrollBarAlpha);
    addChild(_thumb);
    setTouchable(false);
}

void ScrollBar::update(double viewWidth, double viewHeight, double contentLength, double position,
                       double maxPosition)
{
    double track = (_horizontal ? viewWidth : viewHeight) - 2.0 * _inset;
    double viewLength = _horizontal ? viewWidth : viewHeight;
    double share = contentLength > 0.0 ? viewLength / contentLength : 1.0;
    // A view of 400 with inset 2 has a track of 396; content of 1600 gives a thumb of 99. The
    // lower bound shrinks with a track shorter than MIN_THUMB_LENGTH, because std::clamp needs its
    // bounds in order.
    double length = std::clamp(track * share, std::min(MIN_THUMB_LENGTH, track), std::max(track, 0.0));
    // Clamped so that a position outside 0 to maxPosition leaves the thumb at the end of its
    // track.
    double ratio = maxPosition > 0.0 ? std::clamp(position / maxPosition, 0.0, 1.0) : 0.0;
    double along = _inset + (track - length) * ratio;
    if (_horizontal) {
        _thumbRect = {along, viewHeight - _inset - _thickness, length, _thickness};
    } else {
        _thumbRect = {viewWidth - _inset - _thickness, along, _thickness, length};
    }
    _thumb->setX(_thumbRect.x);
    _thumb->setY(_thumbRect.y);
    _thumb->setWidth(_thumbRect.width);
    _thumb->setHeight(_thumbRect.height);
}

} // namespace plat::ui
