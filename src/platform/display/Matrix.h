// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace plat {

struct Matrix
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    static Matrix identity() { return {}; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    Point transformPoint(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transformPoint(const Point& p) const { return transformPoint(p.x, p.y); }

    // This transform applied after other: (this * other)(p) = this(other(p)).
    Matrix operator*(const Matrix& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // The inverse; a degenerate transform (zero scale) inverts to one that maps everything to
    // the origin rather than to infinities.
    Matrix inverted() const
    {
        double det = a * d - b * c;
        if (det == 0.0) {
            return {0, 0, 0, 0, 0, 0};
        }
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    // The axis-aligned bounds of a rectangle after this transform.
    Rectangle transformRect(const Rectangle& r) const
    {
        Point p[4] = {transformPoint(r.x, r.y), transformPoint(r.right(), r.y),
                      transformPoint(r.x, r.bottom()), transformPoint(r.right(), r.bottom())};
        double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (const Point& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

} // namespace plat
