// A smooth path through a list of points, walked by the fraction of its length: either a chain of
// quadratic curves guided by control points, or a curve that passes through every point.
#pragma once

#include <vector>

namespace plat {

struct PathPoint
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PathPoint&) const = default;
};

class BezierPath
{
public:
    enum class Kind
    {
        // The points between the first and the last are control points: the path bends towards
        // them without touching them. One control point gives a single quadratic curve; with more,
        // the curves join smoothly half way between neighbouring control points.
        Quadratic,
        // The path passes through every point, smooth at each one.
        Through
    };

    // The path from points.front() to points.back(). A single point is a path that stays there; no
    // point at all is the path that stays at (0, 0).
    BezierPath(std::vector<PathPoint> points, Kind kind);

    // The point at fraction t (clamped to 0..1) of the path's length; exactly the first and the last
    // point at 0 and 1.
    PathPoint pointAt(double t) const;

    double length() const { return _cumulative.empty() ? 0.0 : _cumulative.back(); }

private:
    // One cubic piece: from p0 to p3, guided by c1 and c2 (quadratic pieces are raised to cubic).
    struct Piece
    {
        PathPoint p0, c1, c2, p3;
        PathPoint at(double u) const;
    };

    static constexpr int SAMPLES_PER_PIECE = 48;

    std::vector<PathPoint> _points;
    std::vector<Piece> _pieces;
    // Path length up to each sample: SAMPLES_PER_PIECE per piece, plus the start.
    std::vector<double> _cumulative;

    void buildQuadratic();
    void buildThrough();
    void measure();
};

} // namespace plat
