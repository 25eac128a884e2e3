// The bag picker's contract, as the battle preparation drives it: the items to pick from, the
// list of picks it edits, the most it may hold; after it leaves the stage, whether the player
// ended the picking with OK.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace vk::view {

class IInventorySelection
{
public:
    virtual ~IInventorySelection() = default;

    // Shows items (owned InventoryItems) with the entries of selected marked; the picks are made
    // in selected, at most limit of them.
    virtual void showSelection(const nlohmann::json& items, std::vector<nlohmann::json>& selected, int limit) = 0;
    // True when the picking ended with OK rather than Close.
    virtual bool confirmed() const = 0;
};

} // namespace vk::view
