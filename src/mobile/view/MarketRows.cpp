// The market's rows, sale offer and sale values.
#include "mobile/view/MarketRows.h"

#include "platform/io/Json.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vk::mobile::view {

using nlohmann::json;
using plat::Json;

// An offer's price lands in gold or jade according to its currency code; an unknown code leaves
// both at 0. A null lookup yields no rows.
std::vector<MarketRows::Row> MarketRows::build(const json& offers, const Lookup& lookup)
{
    std::vector<Row> rows;
    // A reply that is not an array counts as an empty one.
    for (const json& offer : offers.is_array() ? offers : json::array()) {
        const int id = Json::intField(offer, "itemId");
        const json* record = lookup ? lookup(id) : nullptr;
        // An offer the data cannot name or draw would be a blank icon nobody can judge.
        if (!record) {
            continue;
        }
        const int currencyType = Json::intField(offer, "currencyType");
        const int price = Json::intField(offer, "currency");
        rows.push_back({.id = id,
                        .assetType = Json::intField(offer, "hot") == 1 ? 0 : id / TYPE_DIVISOR,
                        .gold = currencyType == GOLD ? price : 0,
                        .jade = currencyType == JADE ? price : 0,
                        .stock = Json::intField(offer, "stock"),
                        .rarity = static_cast<int>(std::floor(Json::numberField(*record, "rarity")))});
    }
    // Offers equal in all three keys keep the server's order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.assetType, a.rarity, a.id) < std::tie(b.assetType, b.rarity, b.id);
    });
    return rows;
}

// The type is tested first, so inUse is asked only about entries that could be sold. A null inUse
// excludes nothing.
json MarketRows::sellable(const json& inv, const InUse& inUse)
{
    json offered = json::array();
    for (const json& entry : inv.is_array() ? inv : json::array()) {
        const int type = Json::intField(entry, "id") / TYPE_DIVISOR;
        if (std::find(std::begin(SELLABLE), std::end(SELLABLE), type) == std::end(SELLABLE)) {
            continue;
        }
        if (inUse && inUse(entry)) {
            continue;
        }
        offered.push_back(entry);
    }
    return offered;
}

// Integer division drops the remainder: 255 gold and 3 jade pay 25 + 3 = 28, and a gold price
// below 10 adds nothing. An entry without a record is worth 0.
int MarketRows::value(const json& entry, const Lookup& lookup)
{
    const json* record = lookup ? lookup(Json::intField(entry, "id")) : nullptr;
    if (!record) {
        return 0;
    }
    const int gold = Json::intField(*record, "gold");
    const int jade = Json::intField(*record, "jade");
    return (gold > 0 ? gold / 10 : 0) + (jade > 0 ? jade : 0);
}

// Each pick is rounded down before adding: two items of 15 gold pay 1 + 1 = 2, not 3. No picks
// give 0.
int MarketRows::total(const std::vector<json>& picks, const Lookup& lookup)
{
    int sum = 0;
    for (const json& pick : picks) {
        sum += value(pick, lookup);
    }
    return sum;
}

} // namespace vk::mobile::view
