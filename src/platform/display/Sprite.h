// A container of display objects, drawn in child order (the last child on top). It owns its
// children; a clip rectangle cuts drawing and touches to a box of its own space.
#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>
#include <optional>
#include <vector>

namespace plat {

class Sprite : public DisplayObject
{
public:
    Sprite() = default;
    ~Sprite() override;

    // Adds child on top (taking it from its former parent) and returns it.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // Adds child at index (clamped to 0..numChildren); a child of this container moves there.
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Removes child when it is one of this container's; disposes it when asked.
    void removeChild(const DisplayObject* child, bool dispose = false);
    void removeChildAt(int index, bool dispose = false);
    // Removes the children from beginIndex to endIndex inclusive (-1: the last one).
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(_children.size()); }
    // The child at index, or null when index is out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first direct child of that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // Index of a direct child, or -1.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // True for the container itself and anything below it.
    bool contains(const DisplayObject* object) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    // Only what lies inside this rectangle (in this container's space) is drawn and touched.
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> rect) { _clipRect = rect; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    using DisplayObject::getBounds;
    DisplayObject* hitTest(const Point& local) override;
    void render(Painter& painter) override;
    void dispose() override;

private:
    std::vector<std::shared_ptr<DisplayObject>> _children;
    std::optional<Rectangle> _clipRect;
};

} // namespace plat
