// Other players as the game lists them: the in-game friend list, friend search, friend requests
// and removal, another player's whole character, the players behind the social network's friends,
// and the players offered as quest allies.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace server {

class Router;
struct Call;
struct ServerContext;

class Friends
{
public:
    // How many players are offered as quest allies.
    static constexpr int ALLY_COUNT = 10;
    // Title of the mail that carries a friend request.
    static constexpr const char* REQUEST_TITLE = "Friend request";

    explicit Friends(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);
    // The FriendRecords offered as quest allies to the account: other players (bots left out),
    // most recently active first.
    nlohmann::json allies(std::int64_t accountId);

    bool areFriends(std::int64_t a, std::int64_t b);
    // Makes two players friends of each other (nothing when they are already).
    void link(std::int64_t a, std::int64_t b);
    void unlink(std::int64_t a, std::int64_t b);

private:
    ServerContext& _context;

    nlohmann::json request(Call& call);
    nlohmann::json remove(Call& call);
    nlohmann::json character(Call& call);
};

} // namespace server
