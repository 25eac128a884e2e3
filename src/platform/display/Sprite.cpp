/*
 * Keeps an ordered list of children and passes drawing, hit tests, bounds and disposal down to
 * them. The list holds shared pointers while a child's _parent is a plain pointer back, so code
 * that changes membership must update both sides together. Adding sends its events once the child
 * is in place, removing sends them while it is still there, and listeners may alter the tree in
 * between. Drawing walks the list from front to back and hit testing from back to front, so the
 * child drawn on top is asked first.
 */
#include "platform/display/Sprite.h"

#include "platform/core/Event.h"
#include "platform/display/Painter.h"

#include <algorithm>

namespace plat {

// A child may outlive its container through another shared pointer, so its plain back pointer is
// cleared here; otherwise it would dangle.
Sprite::~Sprite()
{
    for (auto& child : _children) {
        child->_parent = nullptr;
    }
}

std::shared_ptr<DisplayObject> Sprite::addChild(std::shared_ptr<DisplayObject> child)
{
    return addChildAt(std::move(child), numChildren());
}

// A null child or the container itself is handed back without being added. The ancestor walk comes
// before the child leaves its old parent, so a refused call changes nothing.
std::shared_ptr<DisplayObject> Sprite::addChildAt(std::shared_ptr<DisplayObject> child, int index)
{
    if (!child || child.get() == this) {
        return child;
    }
    // A child already here is just reordered, without ADDED or REMOVED events.
    if (child->_parent == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    for (const DisplayObject* p = this; p; p = p->_parent) {
        if (p == child.get()) {
            // Adding an ancestor below itself would make a cycle.
            return child;
        }
    }
    child->removeFromParent();
    // Clamped after the child has left its old parent, so the index fits the list as it stands at
    // the insertion.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    child->dispatchEventWith(Event::ADDED, true);
    // An ADDED listener may already have moved the child away, so the parent is checked again
    // before the stage event goes out.
    if (stage() && child->_parent == this) {
        child->broadcastEventWith(Event::ADDED_TO_STAGE);
    }
    return child;
}

void Sprite::removeChild(const DisplayObject* child, bool dispose)
{
    int index = getChildIndex(child);
    if (index >= 0) {
        removeChildAt(index, dispose);
    }
}

void Sprite::removeChildAt(int index, bool dispose)
{
    if (index < 0 || index >= numChildren()) {
        return;
    }
    // This copy keeps the child alive through the listeners and the erase, even if the list held
    // the last other reference.
    std::shared_ptr<DisplayObject> child = _children[static_cast<std::size_t>(index)];
    // Both events go out before the child is detached, so listeners still find it under this
    // parent and stage.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage()) {
        child->broadcastEventWith(Event::REMOVED_FROM_STAGE);
    }
    // Listeners may have moved it already; take it out wherever it is now in this container.
    auto it = std::find(_children.begin(), _children.end(), child);
    // If a listener has already moved the child elsewhere, its _parent belongs to the new
    // container and must stay as it is.
    if (it != _children.end()) {
        child->_parent = nullptr;
        _children.erase(it);
    }
    if (dispose) {
        child->dispose();
    }
}

// Each removal shifts the rest down, so the same position is removed repeatedly while i merely
// counts. With five children and the range 1 to 3, position 1 is removed three times and the
// former children 0 and 4 remain. The check against numChildren() ends the loop if listeners have
// shortened the list.
void Sprite::removeChildren(int beginIndex, int endIndex, bool dispose)
{
    if (endIndex < 0 || endIndex >= numChildren()) {
        endIndex = numChildren() - 1;
    }
    beginIndex = std::max(beginIndex, 0);
    for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i) {
        removeChildAt(beginIndex, dispose);
    }
}

std::shared_ptr<DisplayObject> Sprite::getChildAt(int index) const
{
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> Sprite::getChildByName(const std::string& name) const
{
    for (const auto& child : _children) {
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

int Sprite::getChildIndex(const DisplayObject* child) const
{
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index is clamped after the child is taken out, so it counts positions among the others. With
// A, B, C, moving A to 3 leaves B, C, clamps 3 to 2 and gives B, C, A. No events are sent.
void Sprite::setChildIndex(const DisplayObject* child, int index)
{
    int old = getChildIndex(child);
    if (old < 0) {
        return;
    }
    std::shared_ptr<DisplayObject> held = _children[static_cast<std::size_t>(old)];
    _children.erase(_children.begin() + old);
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, std::move(held));
}

// An object that is not a direct child yields index -1, which swapChildrenAt ignores.
void Sprite::swapChildren(const DisplayObject* a, const DisplayObject* b)
{
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void Sprite::swapChildrenAt(int a, int b)
{
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
        return;
    }
    std::swap(_children[static_cast<std::size_t>(a)], _children[static_cast<std::size_t>(b)]);
}

// Climbs from the object through its parents, so the cost depends on its depth and not on the size
// of this subtree; null gives false.
bool Sprite::contains(const DisplayObject* object) const
{
    for (const DisplayObject* p = object; p; p = p->parent()) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const
{
    // An empty container still has a place: its origin mapped into targetSpace, with zero size.
    if (_children.empty()) {
        Point p = getTransformationMatrix(targetSpace).transformPoint(0, 0);
        return {p.x, p.y, 0, 0};
    }
    Rectangle result;
    // The first child's box is taken as it is, so the default rectangle does not enter the union.
    // The clip rectangle plays no part here.
    bool first = true;
    for (const auto& child : _children) {
        Rectangle b = child->getBounds(targetSpace);
        result = first ? b : result.unionWith(b);
        first = false;
    }
    return result;
}

// The point is in this container's space and is mapped through the inverse of the child's matrix
// before the child is asked. A container is not a target itself: when no child is hit, the result
// is null.
DisplayObject* Sprite::hitTest(const Point& local)
{
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (_clipRect && !_clipRect->contains(local)) {
        return nullptr;
    }
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        DisplayObject* child = it->get();
        if (!child->visible() || !child->touchable()) {
            continue;
        }
        // A child scaled to nothing covers no point; its transform has no inverse, which would
        // map every point onto its origin.
        const Matrix transform = child->transformationMatrix();
        if (transform.a * transform.d - transform.b * transform.c == 0.0) {
            continue;
        }
        Point childPoint = transform.inverted().transformPoint(local);
        if (DisplayObject* hit = child->hitTest(childPoint)) {
            return hit;
        }
    }
    return nullptr;
}

void Sprite::render(Painter& painter)
{
    bool clipped = false;
    if (_clipRect) {
        // When pushClip refuses, nothing is drawn and popClip must not be called, so this returns
        // before clipped is set.
        if (!painter.pushClip(*_clipRect)) {
            return;
        }
        clipped = true;
    }
    // Taken after the clip is pushed and restored after each child, so one child's transform,
    // alpha and blend mode do not carry over to its siblings.
    const Painter::State saved = painter.state();
    // Index loop: a child's render never changes the tree, but this keeps the walk valid even
    // if one did.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        DisplayObject* child = _children[i].get();
        if (!child->hasVisibleArea()) {
            continue;
        }
        painter.enter(child->transformationMatrix(), child->alpha(), child->blendMode());
        child->render(painter);
        painter.setState(saved);
    }
    if (clipped) {
        painter.popClip();
    }
}

void Sprite::dispose()
{
    // The list is emptied before children are disposed, so code that runs during their disposal
    // sees a container without children. The local vector keeps them alive until the end; no
    // REMOVED events are sent.
    std::vector<std::shared_ptr<DisplayObject>> children = std::move(_children);
    _children.clear();
    for (auto& child : children) {
        child->_parent = nullptr;
        child->dispose();
    }
    DisplayObject::dispose();
}

} // namespace plat
