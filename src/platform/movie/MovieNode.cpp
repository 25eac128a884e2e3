/*
 * Holds the behaviour that nodes of every kind share: placing, scaling, bounds and casts to the
 * richer kinds. The position and scale setters edit a copy of the transform and pass it through
 * setTransform, so each also marks the node as placed by code. Bounds start from the node's own
 * space and are then carried through its transform.
 */
#include "platform/movie/MovieNode.h"

#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieGraphic.h"
#include "platform/movie/MovieTextField.h"

namespace plat {

const char* MovieNode::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Shape:
        return "shape";
    case Kind::StaticText:
        return "static_text";
    case Kind::Bitmap:
        return "bitmap";
    case Kind::Container:
        return "container";
    case Kind::Clip:
        return "clip";
    case Kind::TextField:
        return "text_field";
    }
    // Reached only by a value outside the enum, as the switch handles each Kind.
    return "unknown";
}

void MovieNode::setTransform(const MovieMatrix& transform)
{
    _transform = transform;
    // Set even when the transform is unchanged, so setX(x()) is enough to mark the node.
    _transformByCode = true;
}

void MovieNode::setX(double x)
{
    MovieMatrix moved = _transform;
    moved.tx = x;
    setTransform(moved);
}

void MovieNode::setY(double y)
{
    MovieMatrix moved = _transform;
    moved.ty = y;
    setTransform(moved);
}

void MovieNode::setScaleX(double value)
{
    MovieMatrix scaled = _transform;
    scaled.setScaleX(value);
    setTransform(scaled);
}

void MovieNode::setScaleY(double value)
{
    MovieMatrix scaled = _transform;
    scaled.setScaleY(value);
    setTransform(scaled);
}

MovieRect MovieNode::getBounds() const
{
    return _transform.transformRect(localBounds());
}

MovieRect MovieNode::localBounds() const
{
    // Must come first, because computeBounds counts on the graphics below having been measured.
    MovieGraphic::measureBelow(*this);
    return computeBounds();
}

MovieContainer* MovieNode::asContainer()
{
    return dynamic_cast<MovieContainer*>(this);
}

const MovieContainer* MovieNode::asContainer() const
{
    return dynamic_cast<const MovieContainer*>(this);
}

MovieTextField* MovieNode::asTextField()
{
    return dynamic_cast<MovieTextField*>(this);
}

const MovieTextField* MovieNode::asTextField() const
{
    return dynamic_cast<const MovieTextField*>(this);
}

} // namespace plat
