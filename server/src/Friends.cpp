/*
 * Keeps friendships in the friends table and answers the calls about other players. A friendship
 * is two rows, one in each direction, which link() writes and unlink() deletes, so a lookup from
 * either side needs only one of them. request() either links two players at once or leaves a mail
 * for the other to answer. The list calls gather account ids and let the character store make the
 * records; an id without a record is left out.
 */
#include "Friends.h"

#include "Body.h"
#include "CallError.h"
#include "CharacterStore.h"
#include "Database.h"
#include "JsonRead.h"
#include "Mailbox.h"
#include "Router.h"
#include "ServerContext.h"
#include "SocialProvider.h"
#include "Statement.h"

#include <nlohmann/json.hpp>

namespace server {

using nlohmann::json;

json Friends::allies(std::int64_t accountId)
{
    json list = json::array();
    for (auto& record : _context.characters.recentFriendRecords(accountId, ALLY_COUNT)) {
        list.push_back(std::move(record));
    }
    return list;
}

// Looks at one direction only, which is enough as long as friendships are written and deleted
// through link() and unlink().
bool Friends::areFriends(std::int64_t a, std::int64_t b)
{
    auto stmt = _context.db.prepare("SELECT 1 FROM friends WHERE account_id = :a AND friend_id = :b");
    stmt.bind(":a", a).bind(":b", b);
    return stmt.step();
}

void Friends::link(std::int64_t a, std::int64_t b)
{
    // For players 3 and 7 this writes the rows (3, 7) and (7, 3). OR IGNORE skips a row that is
    // there already, so linking twice does no harm and a missing half is filled in.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        _context.db.prepare("INSERT OR IGNORE INTO friends (account_id, friend_id) VALUES (:from, :to)")
            .bind(":from", from)
            .bind(":to", to)
            .run();
    }
}

void Friends::unlink(std::int64_t a, std::int64_t b)
{
    // One statement removes both directions, so no half friendship can be left between two
    // deletes. Nothing happens when neither row exists.
    _context.db
        .prepare("DELETE FROM friends WHERE (account_id = :a AND friend_id = :b) OR "
                 "(account_id = :b AND friend_id = :a)")
        .bind(":a", a)
        .bind(":b", b)
        .run();
}

// Ends in one of three ways: the two are linked now, a request mail goes out, or nothing changes
// because the caller's earlier request is still open. The checks before that refuse the caller's
// own id, unknown players and existing friends.
json Friends::request(Call& call)
{
    std::int64_t id = Body::asInteger(json(call.arg), "id");
    if (id == call.accountId) {
        throw CallError("a player cannot befriend themselves");
    }
    Character me = _context.characters.require(call.accountId);
    if (!_context.characters.active(id)) {
        throw CallError("no such player >> " + std::to_string(id));
    }
    if (areFriends(call.accountId, id)) {
        throw CallError("already friends >> " + std::to_string(id));
    }
    bool accepted = false;
    if (_context.characters.isBot(id)) {
        // Bots have nobody to read their mail, so they say yes at once.
        link(call.accountId, id);
        accepted = true;
    } else if (auto theirs = _context.mail.openRequest(id, call.accountId)) {
        // Two players who ask each other are friends.
        _context.mail.markRead(*theirs);
        // If 7 has an open request to 3 and 3 now asks 7, the old mail is marked read and the link
        // is made, with no second mail sent.
        link(call.accountId, id);
        accepted = true;
    } else if (!_context.mail.openRequest(call.accountId, id)) {
        // Reached only when neither player has an open request to the other, so repeated asking
        // does not fill the mailbox. The caller's name serves as the mail's text.
        _context.mail.send(id, Mailbox::REQUEST, REQUEST_TITLE, JsonRead::textAt(me.record(), "name"),
                           call.accountId, {}, call.now);
    }
    // A 0 stands both for a request just sent and for one that was already waiting.
    return {{"id", id}, {"accepted", accepted ? 1 : 0}};
}

json Friends::remove(Call& call)
{
    std::int64_t id = Body::asInteger(json(call.arg), "id");
    if (!areFriends(call.accountId, id)) {
        throw CallError("not a friend >> " + std::to_string(id));
    }
    unlink(call.accountId, id);
    return {{"id", id}};
}

json Friends::character(Call& call)
{
    std::int64_t id = Body::asInteger(json(call.arg), "id");
    auto other = _context.characters.active(id);
    if (!other) {
        throw CallError("no such player >> " + std::to_string(id));
    }
    // Sends the public record, not the full one the owner works with; the arena record travels
    // beside it under its own key.
    return {{"character", other->character.publicRecord()},
            {"extra", {{"arenaRecord", other->character.arena()}}}};
}

void Friends::addRoutes(Router& router)
{
    using R = Router;
    router.add({"friends/request/", R::Arg::Digits, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return request(call); }});
    router.add({"friends/remove/", R::Arg::Digits, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return remove(call); }});
    router.add({"character/get/", R::Arg::Digits, R::Access::Player, R::Effect::Read,
                [this](Call& call) { return character(call); }});

    router.add(
        {"friends/list", Router::Arg::None, Router::Access::Player, Router::Effect::Read, [this](Call& call) {
             json list = json::array();
             auto stmt = _context.db.prepare(
                 "SELECT friend_id FROM friends WHERE account_id = :account ORDER BY friend_id");
             stmt.bind(":account", call.accountId);
             while (stmt.step()) {
                 // The record is asked for while the outer query is still stepping; this works
                 // because the two use separate statements.
                 if (auto other = _context.characters.friendRecord(stmt.columnInt(0))) {
                     list.push_back(std::move(*other));
                 }
             }
             return json{{"friends", list}};
         }});

    router.add({"friends/search/", Router::Arg::Digits, Router::Access::Player, Router::Effect::Read,
                [this](Call& call) {
                    auto other = _context.characters.friendRecord(Body::asInteger(json(call.arg), "id"));
                    // An unknown player is an ordinary search result here: the reply is an empty
                    // object, not an error as in character/get.
                    if (!other) {
                        return json::object();
                    }
                    return json{{"friend", std::move(*other)}};
                }});

    router.add({"character/friends", Router::Arg::None, Router::Access::Player, Router::Effect::Read,
                [this](Call& call) {
                    json list = json::array();
                    for (const auto& uid : call.body.optArray("friends", 5000)) {
                        // One malformed id fails the whole call, while a well-formed id without an
                        // account is merely skipped below.
                        if (!uid.is_string() || !SocialProvider::validUid(uid.get<std::string>())) {
                            throw CallError("friends must be social network ids");
                        }
                        // Preparing inside the loop is cheap: the statement goes back to its shelf
                        // at the end of each round, and the next round takes it out again with its
                        // bindings cleared.
                        auto stmt = _context.db.prepare("SELECT id FROM accounts WHERE social_uid = :uid");
                        stmt.bind(":uid", uid.get<std::string>());
                        // Leaves the caller out of the result, should their own network id be in
                        // the list.
                        if (stmt.step() && stmt.columnInt(0) != call.accountId) {
                            if (auto other = _context.characters.friendRecord(stmt.columnInt(0))) {
                                list.push_back(std::move(*other));
                            }
                        }
                    }
                    return json{{"friends", list}};
                }});
}

} // namespace server
