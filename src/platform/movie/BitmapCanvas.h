// Bitmaps placed at positions, drawn together into one bitmap (the page of a baked atlas).
#pragma once

#include "platform/movie/RgbaBitmap.h"

#include <memory>
#include <vector>

namespace plat {

class BitmapCanvas
{
public:
    // Places a bitmap with its top-left corner at (x, y); later bitmaps draw over earlier ones.
    void add(std::shared_ptr<const RgbaBitmap> bitmap, int x, int y);
    void clear() { _items.clear(); }
    std::size_t size() const { return _items.size(); }

    // The right-most and the lowest edge of the placed bitmaps (0 when empty).
    int width() const { return _width; }
    int height() const { return _height; }

    // A transparent bitmap of width x height with every placed bitmap drawn into it.
    RgbaBitmap draw() const;

private:
    struct Item
    {
        std::shared_ptr<const RgbaBitmap> bitmap;
        int x;
        int y;
    };
    std::vector<Item> _items;
    int _width = 0;
    int _height = 0;
};

} // namespace plat
