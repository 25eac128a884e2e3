/*
 * Serves the cup event from two sources: the event data set gives the times, teams and prices, and
 * the event_backings table records who paid for which team. put() makes its checks before it
 * touches any jade, then writes the backing and saves the character. The pot has no stored total:
 * pot() adds it up anew for both calls.
 */
#include "EventCalls.h"

#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "Database.h"
#include "JsonRead.h"
#include "Router.h"
#include "ServerContext.h"
#include "Statement.h"

#include <nlohmann/json.hpp>

#include <string>

namespace server {

using nlohmann::json;

namespace {

// Searches the teams of every page and returns the first match, or null. The pointer leads into
// the event data itself, so it holds only as long as that data stays loaded and unchanged.
const json* teamOf(const json& event, std::int64_t id)
{
    for (const auto& page : JsonRead::arrayAt(event, "contentList")) {
        for (const auto& team : JsonRead::arrayAt(page, "buttonList")) {
            if (JsonRead::intAt(team, "id") == id) {
                return &team;
            }
        }
    }
    return nullptr;
}

} // namespace

void EventCalls::addRoutes(Router& router)
{
    using R = Router;
    router.add({"event/get", R::Arg::None, R::Access::Player, R::Effect::Read,
                [this](Call& call) { return get(call); }});
    router.add({"event/put/", R::Arg::Digits, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return put(call); }});
}

bool EventCalls::running(std::int64_t now) const
{
    const json& event = _context.data.event();
    // The end is exclusive: with start 100 and end 200, the event runs at 100 and 199 but not at
    // 200.
    return now >= JsonRead::intAt(event, "start") && now < JsonRead::intAt(event, "end");
}

std::int64_t EventCalls::pot()
{
    // SUM over no rows is NULL; IFNULL turns it into 0, so the pot before the first backing is
    // just the data's own.
    auto stmt = _context.db.prepare("SELECT IFNULL(SUM(jade), 0) FROM event_backings");
    stmt.step();
    return JsonRead::intAt(_context.data.event(), "pot") + stmt.columnInt(0);
}

json EventCalls::get(Call& call)
{
    const json& event = _context.data.event();
    json supported = json::array();
    auto stmt = _context.db.prepare(
        "SELECT team_id FROM event_backings WHERE account_id = :account ORDER BY created_at, team_id");
    stmt.bind(":account", call.accountId);
    while (stmt.step()) {
        supported.push_back(stmt.columnInt(0));
    }
    // Outside the running time only the status changes to 0; the pages, the pot and the backed
    // teams are still sent.
    return {{"eventStatus",
             {{"eventStatus", running(call.now) ? 1 : 0},
              {"iconfile", event["iconfile"]},
              {"title", event["title"]},
              {"tessarocpot", pot()},
              {"contentList", event["contentList"]}}},
            {"supported", supported}};
}

json EventCalls::put(Call& call)
{
    std::int64_t teamId = Body::asInteger(json(call.arg), "team");
    if (!running(call.now)) {
        throw CallError("the event is not running");
    }
    const json* team = teamOf(_context.data.event(), teamId);
    if (!team) {
        throw CallError("no such team >> " + std::to_string(teamId));
    }
    if (!(*team)["enable"].get<bool>()) {
        throw CallError("this team is out of the cup");
    }
    auto backed =
        _context.db.prepare("SELECT 1 FROM event_backings WHERE account_id = :account AND team_id = :team");
    backed.bind(":account", call.accountId).bind(":team", teamId);
    if (backed.step()) {
        throw CallError("this team is backed already");
    }
    std::int64_t price = JsonRead::intAt(*team, "jade");
    Character character = _context.characters.require(call.accountId);
    character.spendJade(price);
    // The row keeps the price paid, so a later price change in the data leaves the pot's past
    // backings as they were.
    _context.db
        .prepare("INSERT INTO event_backings (account_id, team_id, jade, created_at) "
                 "VALUES (:account, :team, :jade, :now)")
        .bind(":account", call.accountId)
        .bind(":team", teamId)
        .bind(":jade", price)
        .bind(":now", call.now)
        .run();
    _context.characters.save(character, call.now);
    // pot() runs after the insert and so counts this backing: a data pot of 1000, earlier backings
    // of 50 and a price of 20 give 1070.
    return {{"teamId", teamId}, {"jade", price}, {"tessarocpot", pot()}};
}

} // namespace server
