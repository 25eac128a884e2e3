// The football-cup event: its pages and teams while it runs, the shared jade pot (the data's pot
// plus every backing), the teams a player has backed, and backing a team once for its jade.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace server {

class Router;
struct Call;
struct ServerContext;

class EventCalls
{
public:
    explicit EventCalls(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;

    bool running(std::int64_t now) const;
    std::int64_t pot();
    nlohmann::json get(Call& call);
    nlohmann::json put(Call& call);
};

} // namespace server
