#include "Friends.h"

#include "Body.h"
#include "CallError.h"
#include "CharacterStore.h"
#include "Database.h"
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
    for (const auto& other : _context.characters.recentOthers(accountId, ALLY_COUNT)) {
        list.push_back(other.character.friendRecord(other.lastActive, other.uid));
    }
    return list;
}

void Friends::addRoutes(Router& router)
{
    router.add(
        {"friends/list", Router::Arg::None, Router::Access::Player, Router::Effect::Read, [this](Call& call) {
             json list = json::array();
             auto stmt = _context.db.prepare(
                 "SELECT friend_id FROM friends WHERE account_id = :account ORDER BY friend_id");
             stmt.bind(":account", call.accountId);
             while (stmt.step()) {
                 if (auto other = _context.characters.active(stmt.columnInt(0))) {
                     list.push_back(other->character.friendRecord(other->lastActive, other->uid));
                 }
             }
             return json{{"friends", list}};
         }});

    router.add({"friends/search/", Router::Arg::Digits, Router::Access::Player, Router::Effect::Read,
                [this](Call& call) {
                    auto other = _context.characters.active(Body::asInteger(json(call.arg), "id"));
                    if (!other) {
                        return json::object();
                    }
                    return json{{"friend", other->character.friendRecord(other->lastActive, other->uid)}};
                }});

    router.add({"character/friends", Router::Arg::None, Router::Access::Player, Router::Effect::Read,
                [this](Call& call) {
                    json list = json::array();
                    for (const auto& uid : call.body.optArray("friends", 5000)) {
                        if (!uid.is_string() || !SocialProvider::validUid(uid.get<std::string>())) {
                            throw CallError("friends must be social network ids");
                        }
                        auto stmt = _context.db.prepare("SELECT id FROM accounts WHERE social_uid = :uid");
                        stmt.bind(":uid", uid.get<std::string>());
                        if (stmt.step() && stmt.columnInt(0) != call.accountId) {
                            if (auto other = _context.characters.active(stmt.columnInt(0))) {
                                list.push_back(other->character.friendRecord(other->lastActive, other->uid));
                            }
                        }
                    }
                    return json{{"friends", list}};
                }});
}

} // namespace server
