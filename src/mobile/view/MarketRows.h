// The market's rules kept apart from its panel: the rows made from the server's offers (in
// the order the shop shows them), what the player may put up for sale, and what a sale pays.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace vk::mobile::view {

class MarketRows
{
public:
    MarketRows() = delete;

    static constexpr int GOLD = 11;
    static constexpr int JADE = 12;
    // The asset type code of an id is id / 100000; featured offers sort as type 0.
    static constexpr int TYPE_DIVISOR = 100000;
    static constexpr int MAX_SALE = 5;
    // Weapons, clothing, heads, backs, tama, items, scrolls, guardians, guardian food.
    static constexpr int SELLABLE[] = {13, 14, 15, 16, 17, 18, 19, 20, 23};

    struct Row
    {
        int id = 0;
        int assetType = 0;
        int gold = 0;
        int jade = 0;
        int stock = 0;
        int rarity = 0;
    };

    using Lookup = std::function<const nlohmann::json*(int id)>;
    // Whether a bag entry is worn (gear) or equipped (guardian).
    using InUse = std::function<bool(const nlohmann::json& entry)>;

    // One row per offer of items whose record the data holds, sorted by type (featured first),
    // rarity, then id.
    static std::vector<Row> build(const nlohmann::json& offers, const Lookup& lookup);
    // The bag entries of the sellable types that are not in use, in bag order.
    static nlohmann::json sellable(const nlohmann::json& inv, const InUse& inUse);
    // What one bag entry sells for in gold: a tenth of its gold price, plus its jade price.
    static int value(const nlohmann::json& entry, const Lookup& lookup);
    static int total(const std::vector<nlohmann::json>& picks, const Lookup& lookup);
};

} // namespace vk::mobile::view
