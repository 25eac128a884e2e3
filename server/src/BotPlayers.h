// The bot players: characters the server makes at its first start from bots.json, with gear,
// skills, guardians and arena records of their level, so the arena and the friend lists have
// opponents and friends before other people play. Bots have no known secret and never log in.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace server {

class Accounts;
class Character;
struct ServerContext;

class BotPlayers
{
public:
    BotPlayers(ServerContext& context, Accounts& accounts) : _context(context), _accounts(accounts) {}

    // Makes every bot of the data that the state does not hold yet; the same data always makes the
    // same bots.
    void seed(std::int64_t now);

private:
    ServerContext& _context;
    Accounts& _accounts;

    void shape(Character& character, const nlohmann::json& bot, std::int64_t now);
};

} // namespace server
