// The market: today's offers with the stock left to the player (each offer's stock may be bought
// once a UTC day), and buying one copy for gold or jade. A purchase the server cannot make
// answers status -1 with the reason and the balances, and changes nothing.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace server {

class Router;
struct Call;
struct ServerContext;

class MarketCalls
{
public:
    static constexpr int GOLD = 11;
    static constexpr int JADE = 12;

    explicit MarketCalls(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;

    std::int64_t boughtToday(std::int64_t accountId, std::int64_t itemId, std::int64_t now);
    nlohmann::json list(Call& call);
    nlohmann::json buy(Call& call);
};

} // namespace server
