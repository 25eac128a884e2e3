// One cell of a bag page's icon grid, as the page builds it and the grid's IconRenderer reads it.
#pragma once

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

struct InventoryRow
{
    // The bag entry or skill record shown; null on the empty slot and the add-slot.
    nlohmann::json src;
    // The sort key: an asset id, a record type, or the pseudo id of a filler cell.
    int id = 0;
    int sort = 0;
    int type = 0;
    int level = 0;

    // An empty slot or the add-slot.
    static InventoryRow filler(int pseudoId)
    {
        InventoryRow row;
        row.id = pseudoId;
        return row;
    }

    // The row as the grid's renderers take it.
    nlohmann::json toJson() const
    {
        nlohmann::json row = {{"id", id}, {"sort", sort}, {"type", type}, {"level", level}};
        if (!src.is_null()) {
            row["src"] = src;
        }
        return row;
    }
};

} // namespace vk::mobile::view
