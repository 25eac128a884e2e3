// A scroller over display objects of any kind, laid out in one column, one row or tiled rows (help
// pages, news banners, task rows, the market's icons). Items go into content(); adding or removing
// one there lays the content out again; an item that changes its size asks invalidateLayout().
// Items wholly outside the view are not drawn.
#pragma once

#include "platform/ui/Layout.h"
#include "platform/ui/Scroller.h"

#include <memory>
#include <vector>

namespace plat::ui {

class ScrollContainer : public Scroller
{
public:
    ScrollContainer(double width, double height, Layout layout = Layout::vertical());

    const Layout& layout() const { return _layout; }
    // The scrolling axis follows the layout's, so a layout is set once, before items go in.
    void setLayout(const Layout& layout);

    // Where the items live (the container's own children are the content and its scroll bar).
    using Scroller::content;
    void addItem(std::shared_ptr<DisplayObject> item) { content().addChild(std::move(item)); }
    void removeItems(bool dispose = true) { content().removeChildren(0, -1, dispose); }
    int numItems() const { return content().numChildren(); }
    using Scroller::invalidateLayout;

private:
    class Content;

    Layout _layout;
    std::shared_ptr<Content> _items;

    double layoutContent() override;
    void scrolled() override;
};

} // namespace plat::ui
