// Guardian growth: fusion (feeding scrolls, tama, guardians or guardian food to one guardian for
// XP against a gold fee, with a chance of a bonus and of a skill rank) and evolution into the
// guardian it grows into. A call the rules refuse is answered {status: -1, message}, unchanged.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace server {

class Character;
class Router;
struct Call;
struct ItemRef;
struct ServerContext;

class GuardianCalls
{
public:
    // At most this many things are fed to a guardian at once.
    static constexpr int MAX_FED = 5;
    // The fusion fee: gold per thing fed and per level of the guardian.
    static constexpr int FEE_PER_LEVEL = 20;

    explicit GuardianCalls(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;

    nlohmann::json fusion(Call& call);
    nlohmann::json evolve(Call& call);
    nlohmann::json evolveOwned(Character& character, Call& call, const ItemRef& targetRef,
                               const nlohmann::json& from, std::int64_t intoId, const nlohmann::json& into,
                               const nlohmann::json& named);
};

} // namespace server
