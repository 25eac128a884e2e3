// Treasure boxes and the two free chests.
#include "BagCopies.h"
#include "ServerData.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using nlohmann::json;
using server_tests::copyRef;
using server_tests::firstCopy;
using server_tests::withStarter;
using testing_support::LocalServer;

namespace {

// Draws free chests and buys treasure boxes, comparing each reply with what the server then holds
// for the player. The chest test moves the server's clock by hand to reach the exact second at
// which a chest opens again. The box tests run on a copy of the server's data whose starter
// character has known balances and items, so every price shows as a plain difference. Discounts
// are written into that copy's login.json while the server's options are being set up.
TEST(FreeChestTest, AChestIsDrawnOnceThenWaitsItsHours)
{
    LocalServer local;
    auto player = local.newPlayer();
    // The fixed request id lets the same body be sent again as a resend. The later draws leave it
    // out and are treated as new draws.
    json body = {{"requestId", "chest-1"}, {"chestType", "hr3"}};
    auto drawn = local.call(player, "character/freechest/draw", body);
    EXPECT_EQ(drawn["status"], 1);
    EXPECT_EQ(drawn["free_chest"]["hr3"], json({{"next", local.now() + 3 * 3600}, {"draw", 0}}));
    // Each chest has a wait of its own, so drawing hr3 leaves hr36 ready.
    EXPECT_EQ(drawn["free_chest"]["hr36"]["draw"], 1);
    json prize = drawn["item"];
    ASSERT_TRUE(prize["u"].is_string());
    // The resend of the same draw is answered with the same prize, and the bag holds it once.
    EXPECT_EQ(local.call(player, "character/freechest/draw", body), drawn);
    auto record = local.record(player);
    EXPECT_EQ(std::count(record["inv"].begin(), record["inv"].end(), prize), 1);

    auto early = local.call(player, "character/freechest/draw", {{"chestType", "hr3"}});
    // Drawing too early is a normal answer with status 0 and no item. An unknown chest type, by
    // contrast, is refused with an error.
    EXPECT_EQ(early["status"], 0);
    EXPECT_FALSE(early.contains("item"));
    // The wait is 3 * 3600 = 10800 seconds. At 10799 the chest is still closed and one second
    // later it opens, which also shows that the two early tries did not restart the wait.
    local.advance(3 * 3600 - 1);
    EXPECT_EQ(local.call(player, "character/freechest/draw", {{"chestType", "hr3"}})["status"], 0);
    local.advance(1);
    EXPECT_EQ(local.call(player, "character/freechest/draw", {{"chestType", "hr3"}})["status"], 1);
    EXPECT_EQ(local.refusal(player, "character/freechest/draw", {{"chestType", "hr4"}}),
              "no such chest >> hr4");
}

TEST(TreasureBoxTest, BoxesArePaidInJadePalPointsOrTheirTicket)
{
    LocalServer local(withStarter({{"jade", 120}, {"pal", 250}, {"inv", {1800003, 1900059, 1900001}}}));
    auto player = local.newPlayer();
    auto record = local.record(player);

    auto guardian = local.call(player, "character/draw/guardianBox");
    // The box costs 50 jade: 120 - 50 = 70.
    EXPECT_EQ(guardian["jade"], 70);
    // Integer division leaves the leading digits of the id, so 2000001 / 100000 = 20, and any id
    // from 2000000 to 2099999 passes whichever prize is drawn.
    EXPECT_EQ(guardian["draw"]["id"].get<int>() / 100000, 20);
    EXPECT_EQ(guardian["draw"]["level"], 1);

    // A ticket is spent instead of jade.
    auto ticketed =
        local.call(player, "character/draw/guardianBox", {{"remove", copyRef(firstCopy(record, 1800003))}});
    EXPECT_EQ(ticketed["jade"], 70);
    // The player does own this item, so the refusal is about its kind and not about a missing
    // copy.
    EXPECT_EQ(local.refusal(player, "character/draw/guardianBox",
                            {{"remove", copyRef(firstCopy(record, 1900001))}}),
              "this box is not paid with that item");

    auto pal = local.call(player, "character/draw/pBox");
    // The price is 200 pal points: 250 - 200 = 50, which is too little for the second draw below.
    EXPECT_EQ(pal["pal"], 50);
    EXPECT_EQ(local.refusal(player, "character/draw/pBox"), "not enough pal points");

    auto friendship =
        local.call(player, "character/draw/newbieBox", {{"remove", copyRef(firstCopy(record, 1900059))}});
    EXPECT_TRUE(friendship["draw"].contains("u"));
    // The record was read before any draw, so it still lists the spent ticket. Its old reference,
    // id and key together, is refused.
    EXPECT_EQ(
        local.refusal(player, "character/draw/newbieBox", {{"remove", copyRef(firstCopy(record, 1900059))}}),
        "item not owned >> 1900059-" + firstCopy(record, 1900059)["u"].get<std::string>());
    EXPECT_EQ(local.refusal(player, "character/draw/goldBox"), "no such treasure box >> goldBox");

    auto after = local.record(player);
    EXPECT_TRUE(firstCopy(after, 1800003).is_null());
    EXPECT_EQ(after["pal"], 50);
    EXPECT_EQ(local.jade(player), 70);
}

TEST(TreasureBoxTest, AnOpenOfferTakesItsDiscountOffTheJadeButNeverMakesTheBoxFreeOrPaying)
{
    constexpr std::int64_t FOREVER = 4102444800;
    struct Case
    {
        const char* what;
        json offers;
        int jadeLeft;
    };
    const json open10 = {{"id", "guardianBox"}, {"discount", 10}, {"start", 0}, {"end", FOREVER}};
    // At a price of 50, the open discount of 10 leaves 100 - (50 - 10) = 60. A discount of 50 or
    // 80 is ignored altogether and the full price is charged; taking 80 off would have raised the
    // jade to 130.
    for (const Case& c : {
             Case{"an open discount", json::array({open10}), 60},
             Case{"a discount of the whole price",
                  json::array({{{"id", "guardianBox"}, {"discount", 50}, {"start", 0}, {"end", FOREVER}}}),
                  50},
             Case{"a discount above the price",
                  json::array({{{"id", "guardianBox"}, {"discount", 80}, {"start", 0}, {"end", FOREVER}}}),
                  50},
             Case{"an offer that has ended",
                  json::array({{{"id", "guardianBox"}, {"discount", 10}, {"start", 0}, {"end", 1}}}), 50},
             Case{"another box's offer",
                  json::array({{{"id", "materialBox"}, {"discount", 10}, {"start", 0}, {"end", FOREVER}}}),
                  50},
         }) {
        SCOPED_TRACE(c.what);
        // The order matters: withStarter points staticDir at a fresh copy, and editData then
        // changes login.json in that copy. Each case has its own server because the offers are
        // part of its data.
        LocalServer local([&](server::ServerOptions& options) {
            withStarter({{"jade", 100}})(options);
            server_tests::editData(options.staticDir, "login.json",
                                   [&](json& login) { login["payment"] = c.offers; });
        });
        auto player = local.newPlayer();
        auto drawn = local.call(player, "character/draw/guardianBox");
        EXPECT_EQ(drawn["jade"], c.jadeLeft);
        EXPECT_EQ(local.jade(player), c.jadeLeft);
    }
}

} // namespace
