/*
 * Collects bitmaps with their positions, widens the page to hold each one as it is added, and
 * draws them in that order on request.
 */
#include "platform/movie/BitmapCanvas.h"

#include <algorithm>
#include <stdexcept>

namespace plat {

void BitmapCanvas::add(std::shared_ptr<const RgbaBitmap> bitmap, int x, int y)
{
    if (!bitmap) {
        throw std::invalid_argument("BitmapCanvas::add :: no bitmap");
    }
    if (x < 0 || y < 0) {
        throw std::invalid_argument("BitmapCanvas::add :: negative position");
    }
    // The bitmap's size has to be read here, before push_back moves the pointer away.
    _width = std::max(_width, x + bitmap->width());
    _height = std::max(_height, y + bitmap->height());
    _items.push_back({std::move(bitmap), x, y});
}

RgbaBitmap BitmapCanvas::draw() const
{
    RgbaBitmap result(_width, _height);
    for (const Item& item : _items) {
        result.drawBitmap(*item.bitmap, item.x, item.y);
    }
    return result;
}

} // namespace plat
