// The market: offers with the player's daily stock, purchases in gold or jade with every
// refusal changing nothing, and the sale price of the sell tab.
#include "ServerData.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using nlohmann::json;
using server_tests::withStarter;
using testing_support::LocalServer;

namespace {

// Counts bag entries with this id, so two copies held as separate entries give 2.
int countOf(const json& record, std::int64_t id)
{
    return static_cast<int>(std::count_if(record["inv"].begin(), record["inv"].end(),
                                          [&](const json& item) { return item["id"] == id; }));
}

// Asks the server for the market anew on each call, so the result follows purchases and the
// server's clock. An item that is not listed gives -1, which cannot be mistaken for a sold-out 0.
std::int64_t stockOf(LocalServer& local, const LocalServer::Player& player, std::int64_t id)
{
    json market = local.call(player, "items/market");
    for (const auto& entry : market["items"]) {
        if (entry["itemId"] == id) {
            return entry["stock"];
        }
    }
    return -1;
}

TEST(MarketCallsTest, APurchaseWithTooLittleGoldIsRefusedAndChangesNothing)
{
    LocalServer local;
    auto player = local.newPlayer();
    // Before any purchase the player's offers equal the data file's items, stock included.
    std::ifstream in(std::string(TESSAROC_SERVER_DATA_DIR) + "/market.json");
    EXPECT_EQ(local.call(player, "items/market")["items"], json::parse(in)["items"]);

    // The pill costs 300 gold and a new player has 200. The refusal still reports both balances.
    auto refused = local.call(player, "character/item/1800006");
    EXPECT_EQ(refused, json({{"status", -1}, {"message", "not enough gold"}, {"gold", 200}, {"jade", 60}}));
    auto record = local.record(player);
    EXPECT_EQ(record["gold"], 200);
    // The starter bag already holds one pill, so 1 here means that none was added.
    EXPECT_EQ(countOf(record, 1800006), 1);
    EXPECT_EQ(stockOf(local, player, 1800006), 5);
    EXPECT_EQ(local.jade(player), 60);
}

TEST(MarketCallsTest, PurchasesPayGoldOrJadeTakeTheDailyStockAndNeedBagRoom)
{
    LocalServer local(withStarter({{"gold", 5000}, {"jade", 40}, {"inv_size", 8}}));
    auto player = local.newPlayer();

    json body = {{"requestId", "buy-pill"}};
    auto bought = local.call(player, "character/item/1800006", body);
    EXPECT_EQ(bought["status"], 1);
    EXPECT_EQ(bought["item"]["id"], 1800006);
    EXPECT_TRUE(bought["item"]["u"].is_string());
    EXPECT_EQ(bought["stock"], 4);
    EXPECT_EQ(bought["gold"], 4700);
    // The same requestId gets the first answer back. A second purchase would have left 4400 gold
    // and a stock of 3.
    EXPECT_EQ(local.call(player, "character/item/1800006", body), bought);
    EXPECT_EQ(stockOf(local, player, 1800006), 4);
    EXPECT_EQ(local.record(player)["gold"], 4700);

    auto stone = local.call(player, "character/item/1900054");
    EXPECT_EQ(stone["jade"], 35);
    EXPECT_EQ(stone["gold"], 4700);

    // One a day of the blade; the next UTC day brings the stock back.
    EXPECT_EQ(local.call(player, "character/item/1310003")["status"], 1);
    EXPECT_EQ(local.call(player, "character/item/1310003")["message"], "sold out for today");
    // A whole day crosses UTC midnight once, whatever the hour, so both the blade and the pill are
    // back at full stock.
    local.advance(86400);
    EXPECT_EQ(stockOf(local, player, 1310003), 1);
    EXPECT_EQ(stockOf(local, player, 1800006), 5);

    const std::pair<const char*, const char*> refusals[] = {
        {"character/item/1800003", "not enough jade"},
        {"character/item/1310001", "this item is not on the market"},
    };
    for (auto [path, message] : refusals) {
        EXPECT_EQ(local.call(player, path)["message"], message) << path;
    }
    // The second blade fills the last of the 8 slots, so the next purchase fails for room and not
    // for price. Two blades at 500 gold take 4700 down to 3700.
    EXPECT_EQ(local.call(player, "character/item/1310003")["status"], 1);
    auto full = local.call(player, "character/item/1900002");
    EXPECT_EQ(full["message"], "the bag is full");
    EXPECT_EQ(full["gold"], 3700);
    auto record = local.record(player);
    EXPECT_EQ(record["inv"].size(), 8u);
    EXPECT_EQ(record["gold"], 3700);
    EXPECT_EQ(local.jade(player), 35);
}

TEST(MarketCallsTest, ASaleGivesATenthOfTheGoldPriceAndOneGoldPerJadeOfTheJadePrice)
{
    LocalServer local(withStarter({{"inv", {1800006, 1900002, 1900059}}}));
    auto player = local.newPlayer();
    auto record = local.record(player);
    json items = json::array();
    for (const auto& item : record["inv"]) {
        // The three ids skipped here are not part of the starter list above; selling them would
        // change the expected sum.
        if (item["id"] != 1310001 && item["id"] != 1410001 && item["id"] != 1510001) {
            items.push_back({{"id", item["id"]}, {"u", item["u"]}});
        }
    }
    // The pill lists 100 gold and 10 jade, the stone 100 gold, the scroll nothing.
    EXPECT_EQ(local.call(player, "character/items", {{"items", items}})["gold"], 20 + 10 + 0);
    // The reply's gold is what the sale brought in, while the record holds the balance. Pill 100 /
    // 10 + 10 = 20, stone 100 / 10 = 10, scroll 0: 30 on top of 200.
    EXPECT_EQ(local.record(player)["gold"], 200 + 30);
}

} // namespace
