// Prize draws: the treasure shop's boxes (paid in jade, pal points or a ticket item) and the two
// free chests, each drawable again a fixed number of hours after its last draw.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace server {

class Router;
struct Call;
struct ServerContext;

class TreasureCalls
{
public:
    explicit TreasureCalls(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;

    nlohmann::json drawBox(Call& call);
    nlohmann::json drawChest(Call& call);
    std::int64_t pickPrize(const nlohmann::json& prizes);
    // The jade a box costs at that time: its price less the discount of an offer open then.
    std::int64_t jadePrice(const std::string& boxId, std::int64_t jade, std::int64_t now) const;
};

} // namespace server
