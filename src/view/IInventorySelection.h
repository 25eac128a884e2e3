// The bag picker's contract, as the battle preparation drives it: the items to pick from, the
// list of picks it edits, the most it may hold; the picks while it is open; after it leaves the
// stage, whether the player ended the picking with OK.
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
    virtual void showSelection(const nlohmann::json& items, std::vector<nlohmann::json>& selected,
                               int limit) = 0;
    // The picks as they stand while the picker is open (the caller's list may take them only at
    // the end): what a caller shows on each change.
    virtual const std::vector<nlohmann::json>& picks() const = 0;
    // True when the picking ended with OK rather than Close.
    virtual bool confirmed() const = 0;
};

} // namespace vk::view
