// One visible item of a List: a display object that shows one row of the list's data. A list
// makes only as many renderers as its view can show at once (a row cut at each edge included) and
// hands them new rows while it scrolls, so a renderer must rebuild itself completely from each row
// it is given. It gets a row only when the row it shows changes.
#pragma once

#include "platform/display/Sprite.h"

#include <nlohmann/json.hpp>

namespace plat::ui {

class ListItemRenderer : public Sprite
{
public:
    // The row shown; null while the renderer waits unused.
    const nlohmann::json& data() const { return _data; }
    // Gives the renderer a row (the list does this on every reuse) and rebuilds it through
    // commitData(); null puts it aside without a rebuild.
    void setData(const nlohmann::json& row)
    {
        _data = row;
        if (!_data.is_null()) {
            commitData();
        }
    }
    // The row's index in the list's data, -1 while unused. A row that moves (a row inserted or
    // removed above it) keeps its renderer and its data: only the index changes.
    int index() const { return _index; }
    void setIndex(int index)
    {
        if (_index != index) {
            _index = index;
            indexChanged();
        }
    }
    // Whether the list has this row selected.
    bool isSelected() const { return _selected; }
    void setSelected(bool selected)
    {
        if (_selected != selected) {
            _selected = selected;
            selectionChanged();
        }
    }

protected:
    // Rebuilds everything shown from data(); called for every non-null row, also the same again.
    virtual void commitData() = 0;
    // Called when the selection of this renderer changes; nothing by default.
    virtual void selectionChanged() {}
    // Called when the index changes; for renderers that show something of it (striped rows).
    virtual void indexChanged() {}

private:
    nlohmann::json _data;
    int _index = -1;
    bool _selected = false;
};

} // namespace plat::ui
