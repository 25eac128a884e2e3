// The market's rules on small tables: the shop order (featured first, then type, rarity, id),
// offers without a record left out, the prices by currency, what the sale offers and what it pays.
#include "mobile/view/MarketRows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <vector>

using nlohmann::json;
using vk::mobile::view::MarketRows;

namespace {

struct Data
{
    // The lookup hands out pointers into this map, so the table has to outlive every lookup made
    // from it.
    std::map<int, json> records;
    MarketRows::Lookup lookup()
    {
        // Captures this and not a copy of the records. An unknown id gives null, which is how the
        // tests stand for an item without a record.
        return [this](int id) -> const json* {
            auto found = records.find(id);
            return found == records.end() ? nullptr : &found->second;
        };
    }
};

// The field "currency" holds the price, while "currencyType" says what it is paid in: in the rows
// checked below, 11 gives a gold price and 12 a jade price.
json offer(int id, int currencyType, int price, int stock, int hot = 0)
{
    return {
        {"itemId", id}, {"currencyType", currencyType}, {"currency", price}, {"stock", stock}, {"hot", hot}};
}

} // namespace

TEST(MarketRows, SortsFeaturedFirstThenTypeRarityIdAndDropsUnknownItems)
{
    Data data;
    data.records = {{1900003, {{"rarity", 2}}},
                    {1900002, {{"rarity", 2}}},
                    {1900009, {{"rarity", 1}}},
                    {1310003, {{"rarity", 3}}},
                    {2300001, {{"rarity", 1}}}};
    const json offers =
        json::array({offer(1900003, 11, 400, 3), offer(2300001, 11, 200, 10, 1), offer(1900002, 11, 250, 10),
                     offer(1999999, 11, 1, 1), offer(1900009, 12, 5, 2), offer(1310003, 11, 500, 1)});
    const std::vector<MarketRows::Row> rows = MarketRows::build(offers, data.lookup());
    std::vector<int> ids;
    for (const auto& row : rows) {
        ids.push_back(row.id);
    }
    // 2300001 leads because it is featured. Type 13 then comes before 19, and within 19 rarity 1
    // comes before 2. The last two tie on rarity, so 1900002 precedes 1900003. 1999999 has no
    // record and is dropped.
    EXPECT_EQ(ids, (std::vector<int>{2300001, 1310003, 1900009, 1900002, 1900003}));
    // A featured row gets type 0, not the 23 its id begins with, which sorts it ahead of the
    // others. An ordinary row takes id / 100000, here 13.
    EXPECT_EQ(rows[0].assetType, 0);
    EXPECT_EQ(rows[1].assetType, 13);
    // Jade offers carry no gold price and the other way round.
    EXPECT_EQ(rows[2].gold, 0);
    EXPECT_EQ(rows[2].jade, 5);
    EXPECT_EQ(rows[3].gold, 250);
    EXPECT_EQ(rows[3].jade, 0);
    EXPECT_EQ(rows[3].stock, 10);
}

TEST(MarketRows, SaleValuesAndTotal)
{
    Data data;
    data.records = {{1310001, {{"gold", 95}, {"jade", 0}}},
                    {1800001, {{"gold", 0}, {"jade", 3}}},
                    {1900001, {{"gold", 250}, {"jade", 2}}},
                    {1900002, {{"gold", -10}, {"jade", -1}}}};
    struct Case
    {
        int id;
        int value;
    };
    // A value is a tenth of the gold price, rounded down, plus the full jade price: 95 gold gives
    // 9, and 250 gold with 2 jade gives 25 + 2 = 27. Negative prices and unknown ids give 0.
    for (const Case& c :
         {Case{1310001, 9}, Case{1800001, 3}, Case{1900001, 27}, Case{1900002, 0}, Case{1999999, 0}}) {
        EXPECT_EQ(MarketRows::value({{"id", c.id}, {"u", "a"}}, data.lookup()), c.value) << c.id;
    }
    // 1900001 is picked twice and is paid twice.
    const std::vector<json> picks{{{"id", 1310001}}, {{"id", 1800001}}, {{"id", 1900001}}, {{"id", 1900001}}};
    EXPECT_EQ(MarketRows::total(picks, data.lookup()), 9 + 3 + 27 + 27);
}

TEST(MarketRows, SaleOffersOnlySellableTypesNotInUse)
{
    const json inv = json::array({{{"id", 1310001}, {"u", "worn"}},
                                  {{"id", 1310001}, {"u", "spare"}},
                                  {{"id", 2000001}, {"u", "team"}},
                                  {{"id", 2000002}, {"u", "idle"}},
                                  {{"id", 2100001}, {"u", "skill"}},
                                  {{"id", 2300001}, {"u", "food"}}});
    // Use is decided per copy through "u", so the spare 1310001 stays although its twin is worn.
    // 2100001 is left out for its type, though it is not in use. The bag's order is kept.
    const json offered = MarketRows::sellable(
        inv, [](const json& entry) { return entry["u"] == "worn" || entry["u"] == "team"; });
    std::vector<std::string> keys;
    for (const json& entry : offered) {
        keys.push_back(entry["u"].get<std::string>());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"spare", "idle", "food"}));
}
