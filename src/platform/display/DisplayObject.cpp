/*
 * Places objects in the display tree and sends events through it. Position, scale, rotation and
 * pivot make a local matrix, and multiplying these up the parent chain leads to global space, from
 * which bounds, sizes and point conversions follow. Matrices are computed anew for each query, so
 * a change counts at once, at the cost of a walk up the tree. Parent links are bare pointers, so
 * event dispatch first takes shared ownership of the objects it will visit.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace plat {

DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(double radians)
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    if (!std::isfinite(radians)) {
        return;
    }
    // fmod leaves less than one full turn either way, so a single correction brings the angle
    // within -pi to pi: 270 degrees becomes -90.
    radians = std::fmod(radians, twoPi);
    if (radians < -std::numbers::pi) {
        radians += twoPi;
    } else if (radians > std::numbers::pi) {
        radians -= twoPi;
    }
    _rotation = radians;
}

void DisplayObject::setAlpha(double value)
{
    // NaN is tested first because clamp would let it through.
    _alpha = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

double DisplayObject::width() const
{
    // Measured in the parent's space, so the object's own scale and rotation count; without a
    // parent, in global space.
    return getBounds(_parent).width;
}

double DisplayObject::height() const
{
    return getBounds(_parent).height;
}

void DisplayObject::setWidth(double value)
{
    double actual = width();
    if (actual == 0.0) {
        // A zero scale hides the size: measure again at unit scale (keeping the sign).
        _scaleX = std::signbit(_scaleX) ? -1.0 : 1.0;
        actual = width();
    }
    // An object 50 wide at scale 1 set to 100 gets scale 2. One still 0 wide at unit scale has no
    // extent to stretch, and keeps that scale.
    if (actual != 0.0) {
        _scaleX *= value / actual;
    }
}

void DisplayObject::setHeight(double value)
{
    double actual = height();
    if (actual == 0.0) {
        _scaleY = std::signbit(_scaleY) ? -1.0 : 1.0;
        actual = height();
    }
    if (actual != 0.0) {
        _scaleY *= value / actual;
    }
}

Stage* DisplayObject::stage() const
{
    const DisplayObject* top = this;
    while (top->_parent) {
        top = top->_parent;
    }
    // Null when the topmost object is no Stage, that is, while the tree is not on one.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

DisplayObject* DisplayObject::base()
{
    DisplayObject* top = this;
    while (top->_parent) {
        top = top->_parent;
    }
    return top;
}

Matrix DisplayObject::transformationMatrix() const
{
    Matrix m;
    if (_rotation == 0.0) {
        m = {_scaleX, 0.0, 0.0, _scaleY, _x, _y};
    } else {
        double cos = std::cos(_rotation), sin = std::sin(_rotation);
        m = {_scaleX * cos, _scaleX * sin, -_scaleY * sin, _scaleY * cos, _x, _y};
    }
    // Shifts the origin so that the pivot lands on (x, y). With x 100, scale 2 and pivot 10, tx is
    // 80, and local 10 maps to 20 + 80 = 100.
    if (_pivotX != 0.0 || _pivotY != 0.0) {
        m.tx = _x - m.a * _pivotX - m.c * _pivotY;
        m.ty = _y - m.b * _pivotX - m.d * _pivotY;
    }
    return m;
}

Matrix DisplayObject::globalMatrix() const
{
    Matrix m = transformationMatrix();
    for (const DisplayObject* p = _parent; p; p = p->_parent) {
        // The parent's matrix goes on the left, so a point passes through the inner transform
        // first.
        m = p->transformationMatrix() * m;
    }
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const
{
    if (targetSpace == this) {
        return Matrix::identity();
    }
    if (targetSpace == _parent && targetSpace) {
        return transformationMatrix();
    }
    Matrix toGlobal = globalMatrix();
    if (!targetSpace) {
        return toGlobal;
    }
    // Up to global space, then down into the target; this relates the two only when both are in
    // the same tree.
    return targetSpace->globalMatrix().inverted() * toGlobal;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const
{
    Matrix m = getTransformationMatrix(targetSpace);
    Rectangle local = localBounds();
    // A box without extent is carried as a point, which keeps its position and leaves both sizes
    // exactly 0, as setWidth and setHeight test for.
    if (local.width == 0.0 && local.height == 0.0) {
        Point p = m.transformPoint(local.x, local.y);
        return {p.x, p.y, 0.0, 0.0};
    }
    return m.transformRect(local);
}

Point DisplayObject::localToGlobal(const Point& local) const
{
    return globalMatrix().transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const
{
    return globalMatrix().inverted().transformPoint(global);
}

DisplayObject* DisplayObject::hitTest(const Point& local)
{
    if (!_visible || !_touchable) {
        return nullptr;
    }
    return localBounds().contains(local) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose)
{
    if (_parent) {
        // The parent may hold the last reference, so nothing here touches the object after this
        // call.
        _parent->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose()
{
    _disposed = true;
    removeAllEventListeners();
}

void DisplayObject::render(Painter&) {}

EventDispatcher* DisplayObject::bubbleParent() const
{
    return _parent;
}

void DisplayObject::dispatchEvent(Event& event)
{
    // The chain is pinned first: a listener that removes the target (or a parent) from the tree
    // must not free an object whose dispatch is still running. Usual depths are pinned on the
    // stack: touches and scrolls are sent every frame.
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    constexpr std::size_t INLINE_DEPTH = 16;
    std::array<std::shared_ptr<DisplayObject>, INLINE_DEPTH> ancestors;
    std::vector<std::shared_ptr<DisplayObject>> deeper;
    if (event.bubbles()) {
        std::size_t depth = 0;
        for (DisplayObject* p = _parent; p; p = p->_parent) {
            // An object not owned by a shared_ptr gives null here and goes unpinned.
            if (auto held = p->weak_from_this().lock()) {
                if (depth < INLINE_DEPTH) {
                    ancestors[depth++] = std::move(held);
                } else {
                    deeper.push_back(std::move(held));
                }
            }
        }
    }
    EventDispatcher::dispatchEvent(event);
}

void DisplayObject::broadcastEventWith(const std::string& type)
{
    std::vector<std::shared_ptr<DisplayObject>> targets;
    // Starts a level-by-level list: for a root with children A and B, and A1 in A, the order is
    // root, A, B, A1. The loop runs by index because the list grows under it.
    std::vector<DisplayObject*> raw{this};
    auto pinned = weak_from_this().lock(); // a listener may drop this object
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (auto* sprite = dynamic_cast<Sprite*>(raw[i])) {
            for (const auto& child : sprite->children()) {
                raw.push_back(child.get());
                targets.push_back(child);
            }
        }
    }
    // Listeners run only after the whole list is gathered, so a child added meanwhile gets no
    // event, and one removed still does.
    dispatchEventWith(type);
    for (const auto& target : targets) {
        target->dispatchEventWith(type);
    }
}

} // namespace plat
