// An axis-aligned rectangle in movie coordinates (bounds, filter areas, bitmap places).
#pragma once

#include <algorithm>

namespace plat {

struct MovieRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // A rectangle without area covers nothing: unions skip it.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }

    // The smallest rectangle holding both; an empty side gives the other unchanged.
    MovieRect united(const MovieRect& other) const
    {
        if (other.isEmpty()) {
            return *this;
        }
        if (isEmpty()) {
            return other;
        }
        double left = std::min(x, other.x);
        double top = std::min(y, other.y);
        return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
    }

    MovieRect translated(double dx, double dy) const { return {x + dx, y + dy, width, height}; }

    bool operator==(const MovieRect&) const = default;
};

} // namespace plat
