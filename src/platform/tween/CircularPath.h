// A circle that moves followers: each follower sits on the circle at its own angle offset, and
// changing the circle's progress, radius or centre moves them all. Tween progress (and radius) to
// send followers around, or to spiral them into the centre.
#pragma once

#include "platform/tween/BezierPath.h"
#include "platform/tween/TweenTarget.h"

#include <cstddef>
#include <vector>

namespace plat {

class CircularPath
{
public:
    enum class Direction
    {
        // Angles grow from the x axis towards the y axis: clockwise on a screen whose y points down.
        Clockwise,
        CounterClockwise
    };

    // A circle around (centreX, centreY). At progress 0 a follower of offset 0 is at startAngle
    // (radians, 0 = to the right of the centre); at progress 1 it has gone round revolutions times.
    CircularPath(double centreX, double centreY, double radius, double startAngle = 0.0,
                 Direction direction = Direction::Clockwise, double revolutions = 1.0);

    double centreX() const { return _centreX; }
    double centreY() const { return _centreY; }
    void setCentre(double x, double y);
    double radius() const { return _radius; }
    void setRadius(double radius);
    // The fraction of the way round (beyond 0..1 the followers go on turning).
    double progress() const { return _progress; }
    void setProgress(double progress);
    double startAngle() const { return _startAngle; }
    Direction direction() const { return _direction; }
    double revolutions() const { return _revolutions; }

    // The angle and the point of a follower of that offset (radians) at the present progress.
    double angleAt(double offset = 0.0) const;
    PathPoint pointAt(double offset = 0.0) const;

    // Puts follower on the circle at offset radians further along than the path's own angle, at once
    // and after every change. The follower needs x and y (std::invalid_argument otherwise); a weakly
    // held one that is gone is dropped.
    void addFollower(TweenTarget follower, double offset = 0.0);
    template <class T> void removeFollower(const T* follower)
    {
        removeFollowerOf(TweenTarget::identity(follower));
    }
    template <class T> void removeFollower(const std::shared_ptr<T>& follower)
    {
        removeFollower(follower.get());
    }
    std::size_t followerCount() const { return _followers.size(); }

private:
    struct Follower
    {
        TweenTarget target;
        double offset;
    };

    double _centreX, _centreY, _radius, _startAngle;
    Direction _direction;
    double _revolutions;
    double _progress = 0.0;
    std::vector<Follower> _followers;

    void removeFollowerOf(const void* id);
    // Places every follower; drops the ones that are gone.
    void update();
};

} // namespace plat
