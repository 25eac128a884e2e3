// One cell of a bag page's icon grid, as the page builds it and the grid's IconRenderer reads it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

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

    // The asset ids a grid shows, in order, for the log line that tells scripts where a cell is
    // (a cell's own id, or the pseudo id of a filler).
    static std::string cellIds(const nlohmann::json& rows)
    {
        std::string ids;
        for (const nlohmann::json& row : rows) {
            const bool hasSource = row.is_object() && row.contains("src") && row["src"].is_object();
            const nlohmann::json& shown = hasSource ? row["src"] : row;
            const auto id = shown.find("id");
            ids +=
                (ids.empty() ? "" : " ") +
                (id != shown.end() && id->is_number_integer() ? std::to_string(id->get<long long>()) : "0");
        }
        return ids;
    }
};

} // namespace vk::mobile::view
