// Quests on the server: the start (checks, stamina, the flow of steps and spawns, the rewards it
// will pay), the resume of the quest left open, the completion (XP, level, rewards, daily tries)
// and the time-limited and bonus windows.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace server {

class Friends;
class Router;
struct Call;
struct ServerContext;

class QuestCalls
{
public:
    // At most this many allies join a quest.
    static constexpr int MAX_ALLIES = 3;

    QuestCalls(ServerContext& context, Friends& friends) : _context(context), _friends(friends) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;
    Friends& _friends;

    nlohmann::json start(Call& call);
    nlohmann::json complete(Call& call);
    nlohmann::json expiry(Call& call);
};

} // namespace server
