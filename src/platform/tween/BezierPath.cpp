/*
 * Turns a list of points into cubic pieces and walks them at even speed. The constructor does all
 * the building: it makes the pieces for the chosen kind, then measures them into a table of
 * running lengths. pointAt only reads that table, turning a fraction of the length into a piece
 * and a parameter within it. Nothing changes after construction, so pieces and table stay in step.
 */
#include "platform/tween/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat {

namespace {
PathPoint lerp(PathPoint a, PathPoint b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

PathPoint mid(PathPoint a, PathPoint b)
{
    return lerp(a, b, 0.5);
}
} // namespace

PathPoint BezierPath::Piece::at(double u) const
{
    const double v = 1.0 - u;
    const double a = v * v * v, b = 3.0 * v * v * u, c = 3.0 * v * u * u, d = u * u * u;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

BezierPath::BezierPath(std::vector<PathPoint> points, Kind kind) : _points(std::move(points))
{
    if (_points.empty()) {
        _points.push_back({});
    }
    // A single point leaves pieces and table empty, so length() is 0. The builders and measure()
    // rely on at least two points.
    if (_points.size() == 1) {
        return;
    }
    if (kind == Kind::Quadratic) {
        buildQuadratic();
    } else {
        buildThrough();
    }
    measure();
}

void BezierPath::buildQuadratic()
{
    // The quadratic a-q-b as a cubic: both inner points two thirds of the way to q.
    auto addQuadratic = [this](PathPoint a, PathPoint q, PathPoint b) {
        _pieces.push_back({a, lerp(a, q, 2.0 / 3.0), lerp(b, q, 2.0 / 3.0), b});
    };
    const std::size_t controls = _points.size() - 2;
    // With no control point the middle stands in for one, giving an evenly paced straight line:
    // from x = 0 to 6, q is 3 and the inner points are 2 and 4.
    if (controls == 0) {
        addQuadratic(_points.front(), mid(_points.front(), _points.back()), _points.back());
        return;
    }
    PathPoint from = _points.front();
    for (std::size_t i = 1; i <= controls; ++i) {
        // Each join lies on the line between two neighbouring controls, so both curves have the
        // same direction there. Points A, B, C, D give A-B-mid(B, C) and mid(B, C)-C-D.
        const PathPoint to = i == controls ? _points.back() : mid(_points[i], _points[i + 1]);
        addQuadratic(from, _points[i], to);
        from = to;
    }
}

void BezierPath::buildThrough()
{
    // Catmull-Rom pieces between neighbouring points, the end points doubled, written as cubics.
    const std::size_t last = _points.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        const PathPoint p0 = _points[i == 0 ? 0 : i - 1];
        const PathPoint p1 = _points[i];
        const PathPoint p2 = _points[i + 1];
        const PathPoint p3 = _points[std::min(i + 2, last)];
        // The tangent at a point is half the step between its neighbours, and a cubic's inner
        // point lies a third of the tangent away, hence the 6. For x = 0, 6, 12 the inner points
        // are 1 and 4, then 8 and 11, so those around 6 are equally far from it.
        _pieces.push_back({p1,
                           {p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0},
                           {p2.x - (p3.x - p1.x) / 6.0, p2.y - (p3.y - p1.y) / 6.0},
                           p2});
    }
}

void BezierPath::measure()
{
    _cumulative.reserve(_pieces.size() * SAMPLES_PER_PIECE + 1);
    _cumulative.push_back(0.0);
    PathPoint previous = _pieces.front().p0;
    for (const Piece& piece : _pieces) {
        // Starts at 1 because sample 0 is the end of the piece before, already in the table.
        for (int s = 1; s <= SAMPLES_PER_PIECE; ++s) {
            const PathPoint p = piece.at(static_cast<double>(s) / SAMPLES_PER_PIECE);
            _cumulative.push_back(_cumulative.back() + std::hypot(p.x - previous.x, p.y - previous.y));
            previous = p;
        }
    }
}

PathPoint BezierPath::pointAt(double t) const
{
    // Written as a negation so that NaN also gives the first point.
    if (_pieces.empty() || !(t > 0.0)) {
        return _points.front();
    }
    if (t >= 1.0) {
        return _points.back();
    }
    const double total = length();
    if (total < 1e-9) {
        return _points.front(); // every point is the same one (give or take rounding)
    }
    // Find the sample span holding that length, then the curve parameter inside it.
    const double wanted = t * total;
    const auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), wanted);
    // The entry before the first one above wanted starts the span. The cap keeps sample + 1 inside
    // the table if rounding brings wanted up to the total.
    const std::size_t sample = std::min(static_cast<std::size_t>(std::distance(_cumulative.begin(), it)) - 1,
                                        _cumulative.size() - 2);
    const double spanStart = _cumulative[sample];
    const double spanLength = _cumulative[sample + 1] - spanStart;
    const double within = spanLength > 0.0 ? (wanted - spanStart) / spanLength : 0.0;
    // Sample 60 with within = 0.5 is piece 1 and u = (12 + 0.5) / 48, about 0.26.
    const std::size_t piece = sample / SAMPLES_PER_PIECE;
    const double u = (static_cast<double>(sample % SAMPLES_PER_PIECE) + within) / SAMPLES_PER_PIECE;
    return _pieces[piece].at(u);
}

} // namespace plat
