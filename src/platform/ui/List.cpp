/*
 * Shows the rows of a JSON array through a small pool of renderers that trade rows as the view
 * moves. Inserting, removing or replacing rows changes _rows, corrects the renderers and calls
 * invalidateLayout(); validate() settles pending work before sizes or renderers are read.
 * layoutContent() gives the content's length along the scrolling axis, and scrolled() matches the
 * pool to the rows in view, using _first, _last and _replaceAll to skip needless work. A
 * renderer's index is its only link to its row, so code that moves rows must shift the indexes
 * too.
 */
#include "platform/ui/List.h"

#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plat::ui {

namespace {

const nlohmann::json& nullRow()
{
    // Static, so the reference itemAt() hands out for a bad index outlives the call.
    static const nlohmann::json row;
    return row;
}

} // namespace

List::List(double width, double height, Layout layout)
    : Scroller(width, height, layout.scrollsHorizontally(), std::make_shared<Sprite>()), _layout(layout)
{
    addEventListener(TouchEvent::TOUCH, [this](Event& event) { onTouch(event); });
}

void List::setLayout(const Layout& layout)
{
    _layout = layout;
    _replaceAll = true;
    invalidateLayout();
}

void List::setItemRendererFactory(RendererFactory factory)
{
    for (auto& renderer : _renderers) {
        renderer->removeFromParent(true);
    }
    _renderers.clear();
    _factory = std::move(factory);
    // A new factory may make items of another size, so the old measurement is dropped and
    // measure() runs again.
    _measuredWidth = _measuredHeight = 0.0;
    _replaceAll = true;
    invalidateLayout();
}

void List::setItemSize(double width, double height)
{
    _givenWidth = std::max(0.0, width);
    _givenHeight = std::max(0.0, height);
    _replaceAll = true;
    invalidateLayout();
}

double List::itemWidth()
{
    // A pending layout may still have to measure the first row. The result stays 0 while no width
    // is given and there is no row or factory to measure with.
    validate();
    return _givenWidth > 0.0 ? _givenWidth : _measuredWidth;
}

double List::itemHeight()
{
    validate();
    return _givenHeight > 0.0 ? _givenHeight : _measuredHeight;
}

const nlohmann::json& List::itemAt(int index) const
{
    if (index < 0 || index >= length()) {
        return nullRow();
    }
    return _rows[static_cast<std::size_t>(index)];
}

void List::setDataProvider(nlohmann::json rows)
{
    _rows = rows.is_array() ? std::move(rows) : nlohmann::json::array();
    // scrolled() lets a renderer keep its row by index alone, so without this the old data would
    // stay on screen under the new rows.
    for (auto& renderer : _renderers) {
        putAside(*renderer);
    }
    _replaceAll = true;
    invalidateLayout();
    // Done last, so that listeners to the change event already find the new rows.
    setSelectedIndex(-1);
}

void List::updateItemAt(int index, nlohmann::json row)
{
    if (index < 0 || index >= length()) {
        return;
    }
    _rows[static_cast<std::size_t>(index)] = std::move(row);
    // rendererAt() validates first, so a hidden renderer that is about to come into view is
    // already visible here and gets the new row.
    if (ListItemRenderer* renderer = rendererAt(index)) {
        renderer->setData(_rows[static_cast<std::size_t>(index)]);
    }
    // Hidden renderers keep their index and data for reuse. One still holding this index would
    // come back with the outdated row, since scrolled() gives no data to a renderer whose index
    // already fits.
    for (auto& renderer : _renderers) {
        if (renderer->index() == index && !renderer->visible()) {
            putAside(*renderer); // an old copy of the row, out of view
        }
    }
}

void List::addItemAt(int index, nlohmann::json row)
{
    // Clamped rather than refused: -3 inserts at the front, and anything past the end appends.
    index = std::clamp(index, 0, length());
    _rows.insert(_rows.begin() + index, std::move(row));
    // Renumbering must come before selectQuietly(), which compares each renderer's index with the
    // new selection. Inserting at 2 turns renderer 3 into 4, and a selected row 3 into 4 as well.
    for (auto& renderer : _renderers) {
        if (renderer->index() >= index) {
            renderer->setIndex(renderer->index() + 1);
        }
    }
    if (_selectedIndex >= index) {
        selectQuietly(_selectedIndex + 1);
    }
    _replaceAll = true;
    invalidateLayout();
}

void List::removeItemAt(int index)
{
    if (index < 0 || index >= length()) {
        return;
    }
    _rows.erase(_rows.begin() + index);
    for (auto& renderer : _renderers) {
        if (renderer->index() == index) {
            putAside(*renderer);
        } else if (renderer->index() > index) {
            renderer->setIndex(renderer->index() - 1);
        }
    }
    _replaceAll = true;
    invalidateLayout();
    // Losing the selected row is a real change and sends the event. When the row only moves up, as
    // from 5 to 4, the same row stays selected and no event goes out.
    if (_selectedIndex == index) {
        setSelectedIndex(-1);
    } else if (_selectedIndex > index) {
        selectQuietly(_selectedIndex - 1);
    }
}

void List::setSelectable(bool on)
{
    _selectable = on;
    if (!on) {
        setSelectedIndex(-1);
    }
}

void List::selectQuietly(int index)
{
    _selectedIndex = index;
    for (auto& renderer : _renderers) {
        // The check for 0 or more matters when nothing is selected: unused renderers have index
        // -1, which would otherwise equal a _selectedIndex of -1.
        renderer->setSelected(renderer->index() >= 0 && renderer->index() == _selectedIndex);
    }
}

void List::setSelectedIndex(int index)
{
    if (index < 0 || index >= length()) {
        index = -1;
    }
    if (index == _selectedIndex) {
        return;
    }
    // The state and the renderers are updated before the event, so listeners see the new
    // selection.
    selectQuietly(index);
    dispatchEventWith(Event::CHANGE, false, index);
}

ListItemRenderer* List::rendererAt(int index)
{
    validate();
    for (auto& renderer : _renderers) {
        if (renderer->index() == index && renderer->visible() && index >= 0) {
            return renderer.get();
        }
    }
    return nullptr;
}

int List::indexOf(const DisplayObject* object) const
{
    // Climbs from the object to the direct child of the content, which is the renderer holding it.
    // A null object, or one outside the content, ends the loop and gives -1.
    for (const DisplayObject* p = object; p; p = p->parent()) {
        if (p->parent() == &content()) {
            auto* renderer = dynamic_cast<const ListItemRenderer*>(p);
            return renderer && renderer->visible() ? renderer->index() : -1;
        }
    }
    return -1;
}

void List::dispose()
{
    _renderers.clear(); // the content disposes them with the rest
    _factory = nullptr;
    Scroller::dispose();
}

bool List::hasItemSize() const
{
    double w = _givenWidth > 0.0 ? _givenWidth : _measuredWidth;
    double h = _givenHeight > 0.0 ? _givenHeight : _measuredHeight;
    return w > 0.0 && h > 0.0;
}

void List::measure()
{
    // Both sizes must be known, so giving only a width still measures here; the given width then
    // wins over the measured one. Without rows the measuring waits for a later layout.
    if (hasItemSize() || !_factory || _rows.empty()) {
        return;
    }
    // The first renderer shows the first row and stays for whoever needs it next.
    ListItemRenderer& typical = _renderers.empty() ? make() : *_renderers.front();
    // Setting the index along with the data lets scrolled() use this renderer for row 0 without
    // filling it a second time.
    typical.setIndex(0);
    typical.setData(_rows[0]);
    typical.setSelected(_selectedIndex == 0);
    Rectangle bounds = typical.getBounds(&typical);
    // The right and bottom edges are used rather than width and height, so space left before the
    // drawing counts as part of the item. The minimum of 1 makes hasItemSize() true even for an
    // empty renderer.
    _measuredWidth = std::max(1.0, bounds.right());
    _measuredHeight = std::max(1.0, bounds.bottom());
}

ListItemRenderer& List::make()
{
    std::shared_ptr<ListItemRenderer> renderer = _factory ? _factory() : nullptr;
    if (!renderer) {
        throw std::logic_error("List::make :: the item renderer factory made no renderer");
    }
    // Hidden until it has a row and a place; measure() may create it well before that.
    renderer->setVisible(false);
    content().addChild(renderer);
    _renderers.push_back(std::move(renderer));
    return *_renderers.back();
}

void List::putAside(ListItemRenderer& renderer)
{
    // Index -1 matches no row, so scrolled() counts the renderer as spare. The data is cleared
    // last, so selectionChanged() and indexChanged() still find the old row in data().
    renderer.setVisible(false);
    renderer.setSelected(false);
    renderer.setIndex(-1);
    renderer.setData(nullptr);
}

int List::columns() const
{
    double w = _givenWidth > 0.0 ? _givenWidth : _measuredWidth;
    return _layout.kind == LayoutKind::Tiled ? _layout.columns(viewWidth(), w) : 1;
}

void List::place(ListItemRenderer& renderer, int index)
{
    const double w = _givenWidth > 0.0 ? _givenWidth : _measuredWidth;
    const double h = _givenHeight > 0.0 ? _givenHeight : _measuredHeight;
    const double gap = _layout.gap;
    switch (_layout.kind) {
    case LayoutKind::Vertical:
        renderer.setX(_layout.alignOffset(viewWidth(), w));
        renderer.setY(index * (h + gap));
        break;
    case LayoutKind::Horizontal:
        renderer.setX(index * (w + gap));
        renderer.setY(_layout.alignOffset(viewHeight(), h));
        break;
    case LayoutKind::Tiled: {
        const int perRow = columns();
        const int row = index / perRow, column = index % perRow;
        // The last row may be short and is aligned by its own tiles: with 10 items and 4 per row,
        // index 9 is row 2, column 1, and inRow is min(4, 10 - 8) = 2.
        const int inRow = std::min(perRow, length() - row * perRow);
        renderer.setX(_layout.alignOffset(viewWidth(), _layout.runLength(inRow, w)) + column * (w + gap));
        renderer.setY(row * (h + gap));
        break;
    }
    }
}

double List::layoutContent()
{
    measure();
    // A layout can change sizes or columns while the range in view stays the same, so scrolled()
    // must not take its early exit.
    _replaceAll = true;
    if (!hasItemSize()) {
        return 0.0;
    }
    const double w = _givenWidth > 0.0 ? _givenWidth : _measuredWidth;
    const double h = _givenHeight > 0.0 ? _givenHeight : _measuredHeight;
    const int perRow = columns();
    // Rounds up to whole lines: 10 items at 4 per line give 13 / 4 = 3.
    const int lines = (length() + perRow - 1) / perRow;
    return _layout.runLength(lines, isHorizontal() ? w : h);
}

void List::scrolled()
{
    int first = 0, last = -1;
    if (hasItemSize() && _factory && !_rows.empty()) {
        const double size = isHorizontal() ? (_givenWidth > 0.0 ? _givenWidth : _measuredWidth)
                                           : (_givenHeight > 0.0 ? _givenHeight : _measuredHeight);
        const double stride = std::max(1.0, size + _layout.gap);
        const double from = std::round(scrollPosition()); // where the content is drawn
        const double view = isHorizontal() ? viewWidth() : viewHeight();
        const int perRow = columns();
        const int firstLine = std::max(0, static_cast<int>(std::floor(from / stride)));
        const int lastLine = static_cast<int>(std::ceil((from + view) / stride)) - 1;
        first = std::min(firstLine * perRow, length());
        last = std::min(length() - 1, (lastLine + 1) * perRow - 1);
    }
    if (!_replaceAll && first == _first && last == _last) {
        return; // the same rows in view: moving the content was all
    }
    const bool replaceAll = _replaceAll;
    // Cleared before the renderers rebuild, so a request raised from their commitData() is kept
    // for the next pass.
    _replaceAll = false;
    _first = first;
    _last = last;

    // Renderers already showing a row in view keep it; the others are free to take new rows.
    const int count = std::max(0, last - first + 1);
    _slots.assign(static_cast<std::size_t>(count), nullptr);
    _spare.clear();
    for (auto& renderer : _renderers) {
        int index = renderer->index();
        // The test for an empty slot handles two renderers with the same index: the first keeps
        // the row and the other becomes spare.
        if (index >= first && index <= last && !_slots[static_cast<std::size_t>(index - first)]) {
            _slots[static_cast<std::size_t>(index - first)] = renderer.get();
            if (replaceAll || !renderer->visible()) {
                place(*renderer, index);
                renderer->setVisible(true);
            }
        } else {
            renderer->setVisible(false);
            // A spare keeps its index and data, so scrolling back before it is reused shows its
            // row again without a rebuild.
            _spare.push_back(renderer.get());
        }
    }
    for (int i = 0; i < count; ++i) {
        if (_slots[static_cast<std::size_t>(i)]) {
            continue;
        }
        ListItemRenderer* renderer = nullptr;
        if (_spare.empty()) {
            renderer = &make();
        } else {
            renderer = _spare.back();
            _spare.pop_back();
        }
        const int index = first + i;
        // Index and data are set before selection and place, and the renderer is shown only once
        // it is complete.
        renderer->setIndex(index);
        renderer->setData(_rows[static_cast<std::size_t>(index)]);
        renderer->setSelected(index == _selectedIndex);
        place(*renderer, index);
        renderer->setVisible(true);
    }
}

void List::onTouch(Event& event)
{
    const TouchEvent* touches = TouchEvent::from(event);
    if (!touches) {
        return;
    }
    std::optional<Touch> touch = touches->getTouch(this, TouchPhase::Ended);
    if (!touch) {
        return;
    }
    if (const Stage* onStage = stage(); onStage && onStage->isTouchClaimed(touch->id)) {
        return; // the touch scrolled this list or another: its release is no tap
    }
    std::shared_ptr<DisplayObject> target = touch->target.lock();
    int index = indexOf(target.get());
    ListItemRenderer* renderer = index >= 0 ? rendererAt(index) : nullptr;
    // The touch target stays the object the touch began on, so the release point is checked
    // against the row's bounds in global coordinates.
    if (!renderer || !renderer->getBounds(nullptr).contains(touch->globalX, touch->globalY)) {
        return; // not on a row, or lifted off the row it began on
    }
    // A change listener may destroy the list. The token is taken beforehand and tells whether
    // members may still be used for the second event.
    std::weak_ptr<int> alive = aliveToken();
    if (_selectable) {
        setSelectedIndex(index);
        if (alive.expired()) {
            return;
        }
    }
    dispatchEventWith(ITEM_TRIGGERED, false, index);
}

} // namespace plat::ui
