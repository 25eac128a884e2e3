// The base of everything in the display tree: position, scale, pivot, rotation, alpha,
// visibility, touchability, blend mode, bounds and coordinate conversion. Objects are held by
// std::shared_ptr; a parent owns its children, and events bubble from a child to its parents.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

#include <memory>
#include <string>

namespace plat {

class Painter;
class Sprite;
class Stage;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject>
{
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    double x() const { return _x; }
    void setX(double value) { _x = value; }
    double y() const { return _y; }
    void setY(double value) { _y = value; }
    // The point of the object's own space that its x and y place; also the centre of scaling
    // and rotation.
    double pivotX() const { return _pivotX; }
    void setPivotX(double value) { _pivotX = value; }
    double pivotY() const { return _pivotY; }
    void setPivotY(double value) { _pivotY = value; }
    // Negative scales mirror the object about its pivot.
    double scaleX() const { return _scaleX; }
    void setScaleX(double value) { _scaleX = value; }
    double scaleY() const { return _scaleY; }
    void setScaleY(double value) { _scaleY = value; }
    void setScale(double value) { _scaleX = _scaleY = value; }
    // Radians, clockwise on screen; kept in the range -pi to pi.
    double rotation() const { return _rotation; }
    void setRotation(double radians);
    // Clamped to 0..1.
    double alpha() const { return _alpha; }
    void setAlpha(double value);
    bool visible() const { return _visible; }
    void setVisible(bool value) { _visible = value; }
    // An untouchable object, and everything inside it, lets touches through to what lies below.
    bool touchable() const { return _touchable; }
    void setTouchable(bool value) { _touchable = value; }
    const std::string& name() const { return _name; }
    void setName(std::string value) { _name = std::move(value); }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode) { _blendMode = mode; }

    // Size of the bounds in the parent's space. Setting stretches the object: the scale changes
    // so that the bounds get that size, keeping a mirrored object mirrored.
    double width() const;
    virtual void setWidth(double value);
    double height() const;
    virtual void setHeight(double value);

    Sprite* parent() const { return _parent; }
    // The stage the object is on, or null.
    Stage* stage() const;
    // The topmost ancestor (the object itself without a parent).
    DisplayObject* base();

    // The transform from this object's space to its parent's.
    Matrix transformationMatrix() const;
    // The transform from this object's space to targetSpace's (null: the stage's, i.e. global).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // The bounds in targetSpace (null: global). An object without content is a point at its
    // origin.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getBounds() const { return getBounds(nullptr); }
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // The deepest touchable, visible object at a point of this object's space, or null.
    virtual DisplayObject* hitTest(const Point& local);

    // Leaves the parent (with the removed and removed-from-stage notices); the object stays
    // alive for whoever else holds it. With dispose true it is also disposed.
    void removeFromParent(bool dispose = false);
    // Drops every listener and releases what the object holds (children, textures, its place on
    // the frame clock). A disposed object draws nothing.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }

    // Draws the object's own content in the painter's current state (the parent has applied this
    // object's transform, alpha and blend mode already).
    virtual void render(Painter& painter);
    // False when nothing of the object can show: invisible, alpha 0 or a zero scale.
    bool hasVisibleArea() const { return _visible && _alpha > 0.0 && _scaleX != 0.0 && _scaleY != 0.0; }

    // Dispatches with the bubbling chain kept alive, so a listener may remove or dispose the
    // target or its parents safely.
    void dispatchEvent(Event& event) override;
    using EventDispatcher::dispatchEventWith;
    // Dispatches a non-bubbling event to this object and every object below it.
    void broadcastEventWith(const std::string& type);

protected:
    EventDispatcher* bubbleParent() const override;
    // The content rectangle in the object's own space, for objects that draw a box.
    virtual Rectangle localBounds() const { return {}; }

private:
    friend class Sprite;

    double _x = 0.0, _y = 0.0;
    double _pivotX = 0.0, _pivotY = 0.0;
    double _scaleX = 1.0, _scaleY = 1.0;
    double _rotation = 0.0;
    double _alpha = 1.0;
    bool _visible = true;
    bool _touchable = true;
    bool _disposed = false;
    BlendMode _blendMode = BlendMode::Auto;
    std::string _name;
    Sprite* _parent = nullptr;

    Matrix globalMatrix() const;
};

} // namespace plat
