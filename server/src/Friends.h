// Other players as the game lists them: the in-game friend list, friend search, the players behind
// the social network's friends, and the players offered as quest allies.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace server {

class Router;
struct ServerContext;

class Friends
{
public:
    // How many players are offered as quest allies.
    static constexpr int ALLY_COUNT = 10;

    explicit Friends(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);
    // The FriendRecords offered as quest allies to the account: other players, most recently
    // active first.
    nlohmann::json allies(std::int64_t accountId);

private:
    ServerContext& _context;
};

} // namespace server
