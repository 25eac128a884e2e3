/*
 * Lists the market's offers with what the caller may still buy today, and sells one item at a
 * time. Offers come from static data, while the database counts purchases per account, item and
 * day, so stock is each player's own daily allowance. buy() makes its checks before it changes the
 * character, then records the purchase and saves.
 */
#include "MarketCalls.h"

#include "CharacterStore.h"
#include "DataSets.h"
#include "Database.h"
#include "JsonRead.h"
#include "Router.h"
#include "ServerContext.h"
#include "Statement.h"
#include "UtcTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace server {

using nlohmann::json;

void MarketCalls::addRoutes(Router& router)
{
    using R = Router;
    router.add({"items/market", R::Arg::None, R::Access::Player, R::Effect::Read,
                [this](Call& call) { return list(call); }});
    router.add({"character/item/", R::Arg::Digits, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return buy(call); }});
}

std::int64_t MarketCalls::boughtToday(std::int64_t accountId, std::int64_t itemId, std::int64_t now)
{
    // A new day has a new key, so the count starts again at 0 without any reset; no row means
    // nothing bought yet.
    auto stmt = _context.db.prepare(
        "SELECT bought FROM market_purchases WHERE account_id = :account AND item_id = :item AND day = :day");
    stmt.bind(":account", accountId).bind(":item", itemId).bind(":day", UtcTime::dayStart(now));
    return stmt.step() ? stmt.columnInt(0) : 0;
}

json MarketCalls::list(Call& call)
{
    json items = json::array();
    for (const auto& offer : JsonRead::arrayAt(_context.data.market(), "items")) {
        // The offer is copied so that the player's remaining stock does not overwrite the shared
        // market data.
        json entry = offer;
        std::int64_t stock = JsonRead::intAt(offer, "stock");
        // Clamped at 0: a stock of 3 with 5 already bought shows 0, not -2.
        entry["stock"] = std::max<std::int64_t>(
            stock - boughtToday(call.accountId, JsonRead::intAt(offer, "itemId"), call.now), 0);
        items.push_back(entry);
    }
    return {{"items", items}};
}

json MarketCalls::buy(Call& call)
{
    // The path argument is wrapped as JSON so that it can pass through the same integer reader as
    // body fields.
    std::int64_t itemId = Body::asInteger(json(call.arg), "item");
    Character character = _context.characters.require(call.accountId);
    // A refusal is an ordinary reply with status -1, not an exception, and carries the balances,
    // which are still unspent at that point.
    auto refuse = [&](const char* reason) {
        return json{
            {"status", -1}, {"message", reason}, {"gold", character.gold()}, {"jade", character.jade()}};
    };
    const json* offer = nullptr;
    for (const auto& entry : JsonRead::arrayAt(_context.data.market(), "items")) {
        if (JsonRead::intAt(entry, "itemId") == itemId) {
            // The search does not stop at a match, so if an item is listed twice the last entry
            // counts.
            offer = &entry;
        }
    }
    if (!offer) {
        return refuse("this item is not on the market");
    }
    std::int64_t bought = boughtToday(call.accountId, itemId, call.now);
    std::int64_t left = JsonRead::intAt(*offer, "stock") - bought;
    if (left <= 0) {
        return refuse("sold out for today");
    }
    std::int64_t price = JsonRead::intAt(*offer, "currency");
    // The currency field holds the price and currencyType says what it is paid in; any type other
    // than GOLD is charged in jade.
    bool inGold = JsonRead::intAt(*offer, "currencyType") == GOLD;
    if (inGold ? character.gold() < price : character.jade() < price) {
        return refuse(inGold ? "not enough gold" : "not enough jade");
    }
    // Checked before paying, so a full bag costs the player nothing.
    if (character.bagFull()) {
        return refuse("the bag is full");
    }
    if (inGold) {
        character.spendGold(price);
    } else {
        character.spendJade(price);
    }
    json item = character.addItem(itemId);
    // The day's first purchase inserts a count of 1; later ones hit the conflict and add 1 to the
    // same row.
    _context.db
        .prepare("INSERT INTO market_purchases (account_id, item_id, day, bought) VALUES (:account, :item, "
                 ":day, 1) "
                 "ON CONFLICT (account_id, item_id, day) DO UPDATE SET bought = bought + 1")
        .bind(":account", call.accountId)
        .bind(":item", itemId)
        .bind(":day", UtcTime::dayStart(call.now))
        .run();
    _context.characters.save(character, call.now);
    // left was computed before this purchase: stock 5 with 2 bought gives left 3, and the reply
    // says 2.
    return {{"status", 1},
            {"item", item},
            {"stock", left - 1},
            {"gold", character.gold()},
            {"jade", character.jade()}};
}

} // namespace server
