// One node of a movie symbol's instance tree: a container or clip, a vector shape, a static
// text, a bitmap or a text field. Every node has a name, a transform in its parent's space, a
// visibility, a colour transform and filters; its bounds are measured in its parent's space.
#pragma once

#include "platform/movie/MovieColorTransform.h"
#include "platform/movie/MovieFilter.h"
#include "platform/movie/MovieMatrix.h"
#include "platform/movie/MovieRect.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class MovieContainer;
class MovieTextField;

class MovieNode
{
public:
    enum class Kind
    {
        Shape,
        StaticText,
        Bitmap,
        Container,
        // A container with frames.
        Clip,
        TextField
    };

    // "shape", "static_text", "bitmap", "container", "clip" or "text_field".
    static const char* kindName(Kind kind);

    MovieNode(const MovieNode&) = delete;
    MovieNode& operator=(const MovieNode&) = delete;
    virtual ~MovieNode() = default;

    Kind kind() const { return _kind; }
    // The instance name; "" for an unnamed node.
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // The class name of the symbol this node is an instance of; "" for a node drawn in place.
    const std::string& symbolName() const { return _symbolName; }
    MovieContainer* parent() const { return _parent; }

    const MovieMatrix& transform() const { return _transform; }
    // Setting a transform by code takes the node off its clip's per-frame transforms.
    void setTransform(const MovieMatrix& transform);
    double x() const { return _transform.tx; }
    double y() const { return _transform.ty; }
    void setX(double x);
    void setY(double y);
    double scaleX() const { return _transform.scaleX(); }
    double scaleY() const { return _transform.scaleY(); }
    void setScaleX(double value);
    void setScaleY(double value);

    // A hidden node is left out of its parent's drawing and bounds. A clip sets its
    // children's visibility at every frame change.
    bool visible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

    const MovieColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const MovieColorTransform& colorTransform) { _colorTransform = colorTransform; }

    // Filters apply in order, each to the result of the one before.
    const std::vector<MovieFilter>& filters() const { return _filters; }
    void setFilters(std::vector<MovieFilter> filters) { _filters = std::move(filters); }

    // The node's bounds in its parent's space: its drawing through its transform, without the
    // spread of filters. Empty (all zero) when it draws nothing.
    MovieRect getBounds() const;
    // The same in the node's own space.
    MovieRect localBounds() const;
    // Width and height of getBounds().
    double width() const { return getBounds().width; }
    double height() const { return getBounds().height; }

    MovieContainer* asContainer();
    const MovieContainer* asContainer() const;
    MovieTextField* asTextField();
    const MovieTextField* asTextField() const;

protected:
    explicit MovieNode(Kind kind) : _kind(kind) {}
    void setKind(Kind kind) { _kind = kind; }
    // Bounds in the node's own space; graphics below are already measured.
    virtual MovieRect computeBounds() const = 0;

private:
    friend class MovieContainer;
    friend class MovieFile;

    Kind _kind;
    std::string _name;
    std::string _symbolName;
    MovieContainer* _parent = nullptr;
    MovieMatrix _transform;
    bool _visible = true;
    MovieColorTransform _colorTransform;
    std::vector<MovieFilter> _filters;
    // Index of this child's per-frame track in its parent clip, -1 for none.
    int _track = -1;
    bool _transformByCode = false;
};

} // namespace plat
