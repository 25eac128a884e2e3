// The calls on the player's own character: creation, name, bag size and sales, equipment sets,
// tama sockets, tama and gear upgrades, skill training, stamina, jade spends, revive and tasks.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace server {

class Character;
class Friends;
class Router;
struct Call;
struct ServerContext;

class CharacterCalls
{
public:
    // Jade prices of the game's fixed spends.
    static constexpr int BAG_PRICE = 10;
    static constexpr int STAMINA_PRICE = 10;
    static constexpr int REVIVE_PRICE = 10;
    static constexpr int ATTEMPT_PRICE = 10;
    static constexpr int BAG_STEP = 5;
    static constexpr int MAX_BAG = 200;
    // Gold per tama level to break a gear for its tama.
    static constexpr int TAMA_FEE_PER_LEVEL = 100;
    static constexpr long long STAMINA_PILL = 1800006;

    CharacterCalls(ServerContext& context, Friends& friends) : _context(context), _friends(friends) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;
    Friends& _friends;

    nlohmann::json create(Call& call);
    nlohmann::json sell(Call& call, const nlohmann::json& items);
    nlohmann::json updateSet(Call& call);
    nlohmann::json useSet(Call& call);
    nlohmann::json embed(Call& call);
    nlohmann::json extract(Call& call);
    nlohmann::json combine(Call& call);
    nlohmann::json craft(Call& call);
    nlohmann::json train(Call& call);
    nlohmann::json stamina(Call& call);
    nlohmann::json spendJade(Call& call);
};

} // namespace server
