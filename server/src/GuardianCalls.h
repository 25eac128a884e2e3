// Guardian growth: fusion (feeding guardians or guardian food to one guardian for XP, with a
// chance of a bonus and of a skill rank) and evolution into the guardian it grows into.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace server {

class Router;
struct Call;
struct ServerContext;

class GuardianCalls
{
public:
    // At most this many things are fed to a guardian at once.
    static constexpr int MAX_FED = 10;

    explicit GuardianCalls(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;

    nlohmann::json fusion(Call& call);
    nlohmann::json evolve(Call& call);
};

} // namespace server
