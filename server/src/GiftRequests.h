// The social requests the game reports after the social network's request dialog ("character/request"):
// gifts of pal points, resurrection stones and the friendship scroll to friends who play (each
// arrives as a mail with the gift attached), invitations of friends who do not play yet, and the
// referral naming the player who brought this one. The sender's reward comes back as `item`.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

namespace server {

class Character;
class Router;
struct Call;
struct ServerContext;

class GiftRequests
{
public:
    // The request types.
    static constexpr std::int64_t PAL_GIFT = 0;
    static constexpr std::int64_t INVITATION = 1;
    static constexpr std::int64_t REFERRAL = 2;
    static constexpr std::int64_t RESURRECTION_STONE = 1900054;
    static constexpr std::int64_t FRIENDSHIP_SCROLL = 1900059;
    // Pal points a pal gift carries, and that the sender earns for each friend gifted or invited.
    static constexpr std::int64_t PAL_PER_FRIEND = 20;
    // Friends one player may send resurrection stones to per level.
    static constexpr std::size_t STONES_PER_LEVEL = 3;
    // The level from which the friendship scroll may be sent.
    static constexpr int SCROLL_LEVEL = 15;
    // Most recipients of one request.
    static constexpr std::size_t MAX_RECIPIENTS = 50;

    explicit GiftRequests(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;

    nlohmann::json send(Call& call);
    // The recipients as player ids, each once; throws for an id without a player, or the sender.
    std::vector<std::int64_t> players(const Call& call);
    void deliver(const Character& sender, const std::vector<std::int64_t>& to, std::int64_t gift,
                 const char* what, std::int64_t now);
};

} // namespace server
