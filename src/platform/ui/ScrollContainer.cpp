/*
 * Lays out arbitrary display objects in a column, a row or tiles, and draws only those that meet
 * the view. layoutContent() measures the visible children, moves them and records each child's box
 * in the content; scrolled() records the window in view. Content::render() then compares the two,
 * so both must be in the content's own space. Adding or removing a direct child asks for a new
 * layout.
 */
#include "platform/ui/ScrollContainer.h"

#include "platform/display/Painter.h"

#include <algorithm>
#include <cmath>

namespace plat::ui {

// The container's content: draws only the items whose laid-out box meets the view.
class ScrollContainer::Content : public Sprite
{
public:
    struct Placed
    {
        // Only compared with the current child, never followed, so an entry may outlast the item
        // it names.
        const DisplayObject* item;
        Rectangle box;
    };

    std::vector<Placed> placed; // in child order, as the last layout left them
    Rectangle window;           // the view, in the content's space

    void render(Painter& painter) override
    {
        const Painter::State saved = painter.state();
        const auto& items = children();
        // Boxes are matched to children by position. When the counts differ the positions cannot
        // be relied on, and everything visible is drawn until the next layout.
        bool cull = placed.size() == items.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            DisplayObject* item = items[i].get();
            if (!item->hasVisibleArea()) {
                continue;
            }
            // An item moved or added since the layout is drawn anyway.
            if (cull && placed[i].item == item && window.intersection(placed[i].box).isEmpty()) {
                continue;
            }
            painter.enter(item->transformationMatrix(), item->alpha(), item->blendMode());
            item->render(painter);
            // Each item starts from the content's own painter state, so one item's matrix, alpha
            // or blend mode does not reach the next.
            painter.setState(saved);
        }
    }
};

ScrollContainer::ScrollContainer(double width, double height, Layout layout)
    : Scroller(width, height, layout.scrollsHorizontally(), std::make_shared<Content>()), _layout(layout)
{
    // The base class hands out the content as a reference, so the shared pointer is recovered from
    // the object itself. The cast holds because the constructor passed in a Content.
    _items = std::static_pointer_cast<Content>(content().weak_from_this().lock());
    auto relayout = [this](Event& event) {
        auto* item = dynamic_cast<DisplayObject*>(event.target());
        // Objects added or removed deeper inside an item do not ask for a layout.
        if (item && item->parent() == _items.get()) {
            invalidateLayout();
        }
    };
    _items->addEventListener(Event::ADDED, relayout);
    _items->addEventListener(Event::REMOVED, relayout);
}

void ScrollContainer::setLayout(const Layout& layout)
{
    _layout = layout;
    invalidateLayout();
}

double ScrollContainer::layoutContent()
{
    Content& items = *_items;
    items.placed.clear();
    const double viewW = viewWidth(), viewH = viewHeight();
    const auto& children = items.children();

    // Sizes as the items stand now; the offset keeps an item whose drawing starts left of or
    // above its origin (a pivot, a negative child) inside its box.
    struct Measured
    {
        DisplayObject* item;
        Rectangle bounds;
    };
    std::vector<Measured> measured;
    measured.reserve(children.size());
    double tileW = 0.0, tileH = 0.0;
    for (const auto& child : children) {
        // Hidden children take no space and leave no gap.
        if (child->visible()) {
            Rectangle b = child->getBounds(&items);
            measured.push_back({child.get(), b});
            tileW = std::max(tileW, b.width);
            tileH = std::max(tileH, b.height);
        }
    }
    auto place = [&](const Measured& m, double x, double y) {
        // Moves the item by the distance between its drawn edge and the wanted one. An item at x
        // 50 whose bounds start at 40, placed at 0, gets x = 50 + 0 - 40 = 10, and its drawing
        // starts at 0.
        m.item->setX(m.item->x() + x - m.bounds.x);
        m.item->setY(m.item->y() + y - m.bounds.y);
    };

    double length = 0.0;
    const double gap = _layout.gap;
    switch (_layout.kind) {
    case LayoutKind::Vertical: {
        double y = 0.0;
        for (const Measured& m : measured) {
            place(m, _layout.alignOffset(viewW, m.bounds.width), y);
            y += m.bounds.height + gap;
        }
        // The loop adds a gap after the last item too, which is taken off here: heights 30 and 50
        // with gap 10 leave y at 100 and a length of 90.
        length = measured.empty() ? 0.0 : y - gap;
        break;
    }
    case LayoutKind::Horizontal: {
        double x = 0.0;
        for (const Measured& m : measured) {
            place(m, x, _layout.alignOffset(viewH, m.bounds.height));
            x += m.bounds.width + gap;
        }
        length = measured.empty() ? 0.0 : x - gap;
        break;
    }
    case LayoutKind::Tiled: {
        const int count = static_cast<int>(measured.size());
        // The widest and the tallest item set the size of every tile. columns() returns at least
        // 1, so the divisions below hold even with no items.
        const int columns = _layout.columns(viewW, tileW);
        for (int i = 0; i < count; ++i) {
            int row = i / columns, column = i % columns;
            int inRow = std::min(columns, count - row * columns);
            double rowX = _layout.alignOffset(viewW, _layout.runLength(inRow, tileW));
            place(measured[static_cast<std::size_t>(i)], rowX + column * (tileW + gap), row * (tileH + gap));
        }
        length = _layout.runLength((count + columns - 1) / columns, tileH);
        break;
    }
    }

    items.placed.reserve(children.size());
    // Taken after placing, so the boxes are the final ones. Hidden children are included to keep
    // the entries in step with children(), as render() expects.
    for (const auto& child : children) {
        items.placed.push_back({child.get(), child->getBounds(&items)});
    }
    return length;
}

void ScrollContainer::scrolled()
{
    // Rounded in the same way as the drawn content, so that culling agrees with what is on screen.
    double offset = std::round(scrollPosition()); // where the content is drawn
    _items->window = isHorizontal() ? Rectangle(offset, 0, viewWidth(), viewHeight())
                                    : Rectangle(0, offset, viewWidth(), viewHeight());
}

} // namespace plat::ui
