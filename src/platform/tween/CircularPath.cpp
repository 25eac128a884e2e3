/*
 * Computes points on a circle and writes them into the x and y of its followers. The setters and
 * addFollower store their value and then call update, which places the whole list again from the
 * present centre, radius and progress. Positions are worked out afresh each time, so no error
 * builds up over many steps.
 */
#include "platform/tween/CircularPath.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace plat {

CircularPath::CircularPath(double centreX, double centreY, double radius, double startAngle,
                           Direction direction, double revolutions)
    : _centreX(centreX), _centreY(centreY), _radius(radius), _startAngle(startAngle), _direction(direction),
      _revolutions(revolutions)
{
}

void CircularPath::setCentre(double x, double y)
{
    _centreX = x;
    _centreY = y;
    update();
}

void CircularPath::setRadius(double radius)
{
    _radius = radius;
    update();
}

void CircularPath::setProgress(double progress)
{
    _progress = progress;
    update();
}

double CircularPath::angleAt(double offset) const
{
    // The sign turns only the progress term, so followers keep their spacing. With startAngle and
    // offset 0, two revolutions and progress 0.25, the angle is pi clockwise and -pi the other
    // way.
    const double sign = _direction == Direction::Clockwise ? 1.0 : -1.0;
    return _startAngle + offset + sign * _progress * _revolutions * 2.0 * std::numbers::pi;
}

PathPoint CircularPath::pointAt(double offset) const
{
    const double angle = angleAt(offset);
    return {_centreX + _radius * std::cos(angle), _centreY + _radius * std::sin(angle)};
}

void CircularPath::addFollower(TweenTarget follower, double offset)
{
    // Checked before the list is touched, so a throw leaves the path as it was.
    if (!follower.has(TweenProp::X) || !follower.has(TweenProp::Y)) {
        throw std::invalid_argument("CircularPath::addFollower :: follower has no property >> x, y");
    }
    _followers.push_back({std::move(follower), offset});
    update();
}

void CircularPath::removeFollowerOf(const void* id)
{
    // Removes every entry with this id and leaves the target where it was last placed.
    std::erase_if(_followers, [id](const Follower& f) { return f.target.id() == id; });
}

void CircularPath::update()
{
    std::erase_if(_followers, [this](const Follower& f) {
        // Declared outside the condition so that what pin stores here lasts through both set
        // calls.
        std::shared_ptr<void> keep;
        if (!f.target.pin(keep)) {
            return true;
        }
        const PathPoint p = pointAt(f.offset);
        f.target.set(TweenProp::X, p.x);
        f.target.set(TweenProp::Y, p.y);
        return false;
    });
}

} // namespace plat
