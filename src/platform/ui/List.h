// A scrolling list of rows (a JSON array) drawn by recycled item renderers: only as many renderers
// as the view can show are made, and rows entering the view take over renderers leaving it, so a
// list of thousands of rows costs what a screenful costs. Items have one fixed size (given, or
// measured on the first row); the layout is one column, one row or tiled rows. Rows can be
// selected (one at a time) by a tap; horizontal pagers snap to whole pages.
//
// Events (not bubbling): "scroll" and "pageChange" (Scroller); "itemTriggered" when a tap ends
// on a row (data: its index as int; a touch that scrolled the list is never one); "change" when
// the selected row changes (data: the new index, -1 for none).
#pragma once

#include "platform/ui/Layout.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Scroller.h"

#include <functional>
#include <memory>
#include <vector>

namespace plat::ui {

class List : public Scroller
{
public:
    static constexpr const char* ITEM_TRIGGERED = "itemTriggered";

    using RendererFactory = std::function<std::shared_ptr<ListItemRenderer>()>;

    List(double width, double height, Layout layout = Layout::vertical());

    const Layout& layout() const { return _layout; }
    // The scrolling axis follows the layout's, so a layout is set once, before rows go in.
    void setLayout(const Layout& layout);

    // Makes the renderers; setting another drops those made so far.
    void setItemRendererFactory(RendererFactory factory);
    // The size every item takes in the layout. Left at 0, it is measured on a renderer given the
    // first row.
    void setItemSize(double width, double height);
    double itemWidth();
    double itemHeight();

    // The rows; anything but an array counts as no rows. Replacing them keeps the scroll
    // position where it still fits and clears the selection.
    const nlohmann::json& dataProvider() const { return _rows; }
    void setDataProvider(nlohmann::json rows);
    int length() const { return static_cast<int>(_rows.size()); }
    // The row at index, or null out of range.
    const nlohmann::json& itemAt(int index) const;
    // Single-row edits: only the renderer of the row changed (if it is in view) gets new data;
    // the rows that move keep their renderers. Indexes out of range change nothing.
    void updateItemAt(int index, nlohmann::json row);
    void addItemAt(int index, nlohmann::json row);
    void addItem(nlohmann::json row) { addItemAt(length(), std::move(row)); }
    void removeItemAt(int index);

    // Selection follows taps while selectable (the default); -1 is none. The selected row keeps
    // its selection when rows are inserted or removed before it.
    bool isSelectable() const { return _selectable; }
    void setSelectable(bool on);
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    const nlohmann::json& selectedItem() const { return itemAt(_selectedIndex); }

    // The renderer showing a row, or null while that row is out of view.
    ListItemRenderer* rendererAt(int index);
    // The row of the renderer that holds object (a renderer or anything inside one), or -1.
    int indexOf(const DisplayObject* object) const;
    // Renderers made so far (in view or put aside).
    std::size_t rendererCount() const { return _renderers.size(); }

    void dispose() override;

private:
    Layout _layout;
    RendererFactory _factory;
    nlohmann::json _rows = nlohmann::json::array();
    std::vector<std::shared_ptr<ListItemRenderer>> _renderers;
    double _givenWidth = 0.0, _givenHeight = 0.0;
    double _measuredWidth = 0.0, _measuredHeight = 0.0;
    bool _selectable = true;
    int _selectedIndex = -1;
    int _first = 0, _last = -1; // the rows in view
    bool _replaceAll = true;    // every renderer must be placed again
    // Scratch of the range update, kept so that scrolling allocates nothing.
    std::vector<ListItemRenderer*> _slots;
    std::vector<ListItemRenderer*> _spare;

    double layoutContent() override;
    void scrolled() override;
    void onTouch(Event& event);
    bool hasItemSize() const;
    void measure();
    ListItemRenderer& make();
    void putAside(ListItemRenderer& renderer);
    void place(ListItemRenderer& renderer, int index);
    int columns() const;
    void selectQuietly(int index);
};

} // namespace plat::ui
