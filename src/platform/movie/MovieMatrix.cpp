/*
 * Does the arithmetic behind node placement: reads a transform from SVG text, composes, inverts
 * and applies transforms, and reads or replaces their scales. The pair (a, b) is where the x axis
 * goes, (c, d) where the y axis goes, and both scales are derived from these pairs instead of
 * being stored. Bad text ends in nullopt, so a caller of fromSvg never receives half a list.
 */
#include "platform/movie/MovieMatrix.h"

#include "platform/movie/SvgSyntax.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

MovieMatrix MovieMatrix::rotation(double degrees)
{
    double radians = degrees * std::numbers::pi / 180.0;
    double cosine = std::cos(radians);
    double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

std::optional<MovieMatrix> MovieMatrix::fromSvg(std::string_view text)
{
    auto items = SvgSyntax::functions(text);
    if (!items) {
        return std::nullopt;
    }
    // Starts as the identity, so an empty list changes nothing. Each step multiplies on the right,
    // which lets the last function reach a point first: "translate(10 20) scale(2)" sends (1, 1)
    // to (2, 2), then to (12, 22).
    MovieMatrix result;
    for (const auto& item : *items) {
        auto args = SvgSyntax::numbers(item.arguments);
        if (!args) {
            return std::nullopt;
        }
        const std::vector<double>& v = *args;
        MovieMatrix step;
        if (item.name == "matrix" && v.size() == 6) {
            step = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (item.name == "translate" && (v.size() == 1 || v.size() == 2)) {
            step = translation(v[0], v.size() == 2 ? v[1] : 0);
        } else if (item.name == "scale" && (v.size() == 1 || v.size() == 2)) {
            // A lone argument scales both axes, while a lone translate argument moves x only.
            step = scaling(v[0], v.size() == 2 ? v[1] : v[0]);
        } else if (item.name == "rotate" && v.size() == 1) {
            step = rotation(v[0]);
        } else if (item.name == "rotate" && v.size() == 3) {
            // Brings the centre to the origin, turns, and moves back: "rotate(90 10 0)" leaves
            // (10, 0) in place and sends (11, 0) to (10, 1).
            step = translation(v[1], v[2]) * rotation(v[0]) * translation(-v[1], -v[2]);
        } else if (item.name == "skewX" && v.size() == 1) {
            step = {1, 0, std::tan(v[0] * std::numbers::pi / 180.0), 1, 0, 0};
        } else if (item.name == "skewY" && v.size() == 1) {
            step = {1, std::tan(v[0] * std::numbers::pi / 180.0), 0, 1, 0, 0};
        } else {
            return std::nullopt;
        }
        result = result * step;
    }
    // Finite arguments can still overflow once multiplied, so the product is tested, not the
    // steps.
    if (!result.isFinite()) {
        return std::nullopt;
    }
    return result;
}

std::string MovieMatrix::toSvg() const
{
    using S = SvgSyntax;
    return "matrix(" + S::formatNumber(a) + " " + S::formatNumber(b) + " " + S::formatNumber(c) + " " +
           S::formatNumber(d) + " " + S::formatNumber(tx) + " " + S::formatNumber(ty) + ")";
}

MovieMatrix MovieMatrix::operator*(const MovieMatrix& o) const
{
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool MovieMatrix::isInvertible() const
{
    // The limit is absolute: scaling both axes by 1e-7 gives 1e-14 and counts as not invertible.
    double det = determinant();
    return std::isfinite(det) && std::abs(det) > 1e-12;
}

MovieMatrix MovieMatrix::inverted() const
{
    if (!isInvertible()) {
        return {};
    }
    double det = determinant();
    double ia = d / det;
    double ib = -b / det;
    double ic = -c / det;
    double id = a / det;
    // The inverse must also undo the move, so the inverted axes are applied to (-tx, -ty).
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

bool MovieMatrix::isFinite() const
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(tx) && std::isfinite(ty);
}

void MovieMatrix::transformPoint(double x, double y, double& outX, double& outY) const
{
    outX = a * x + c * y + tx;
    outY = b * x + d * y + ty;
}

MovieRect MovieMatrix::transformRect(const MovieRect& rect) const
{
    if (rect.isEmpty()) {
        return {};
    }
    double xs[4];
    double ys[4];
    transformPoint(rect.x, rect.y, xs[0], ys[0]);
    transformPoint(rect.right(), rect.y, xs[1], ys[1]);
    transformPoint(rect.x, rect.bottom(), xs[2], ys[2]);
    transformPoint(rect.right(), rect.bottom(), xs[3], ys[3]);
    // After a turn any corner can be the outermost: a 10 x 4 box at the origin turned by 90
    // degrees spans x from -4 to 0 and y from 0 to 10.
    auto [minX, maxX] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
    auto [minY, maxY] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
    return {minX, minY, maxX - minX, maxY - minY};
}

double MovieMatrix::scaleX() const
{
    return std::hypot(a, b);
}

double MovieMatrix::scaleY() const
{
    double sx = scaleX();
    if (sx == 0) {
        return std::hypot(c, d);
    }
    // Measures the y axis at right angles to the x axis, so skewX does not change it; the
    // determinant supplies the sign.
    return determinant() / sx;
}

void MovieMatrix::setScaleX(double value)
{
    double current = scaleX();
    // A collapsed axis has no direction left to stretch, and dividing by its length would fail.
    if (current == 0) {
        a = value;
        b = 0;
        return;
    }
    a *= value / current;
    b *= value / current;
}

void MovieMatrix::setScaleY(double value)
{
    double current = scaleY();
    if (current == 0) {
        c = 0;
        d = value;
        return;
    }
    c *= value / current;
    d *= value / current;
}

} // namespace plat
