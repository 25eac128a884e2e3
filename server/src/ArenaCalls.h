// The asynchronous arena: drawing an opponent of the league asked for (the league's stamina is
// spent then), the fight's result with its badge points, rewards and both players' counters,
// recruiting a helper for pal points, the leaderboard and the reward exchanges.
#pragma once

#include "Leaderboard.h"

#include <nlohmann/json_fwd.hpp>

namespace server {

class Character;
class Router;
struct Call;
struct ServerContext;

class ArenaCalls
{
public:
    explicit ArenaCalls(ServerContext& context);

    void addRoutes(Router& router);

private:
    ServerContext& _context;
    Leaderboard _leaderboard;

    nlohmann::json challenge(Call& call);
    nlohmann::json reward(Call& call);
    nlohmann::json helper(Call& call);
    nlohmann::json top(Call& call);
    nlohmann::json claim(Call& call);
    // Saves the character, then stores its leaderboard place in its arena record.
    void saveWithRank(Character& character, std::int64_t now);
};

} // namespace server
