// The arena's rules as arena.json sets them: the leagues with their stamina, rewards and badge
// points, the league a badge count stands in, and the price of recruiting a helper.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace server {

class ArenaRules
{
public:
    // The league of a friend fight, which the server never draws an opponent for.
    static constexpr int FRIEND_LEAGUE = 99;

    explicit ArenaRules(const nlohmann::json& table) : _table(table) {}

    // The league row {stamina, treasure, badgeWin, badgeLoss, gold, minBadge}, or null.
    const nlohmann::json* league(std::int64_t league) const;
    // The highest league whose minBadge the badge count has reached.
    int leagueFor(std::int64_t badge) const;
    int minLevel() const;
    // Pal points for recruiting a player already recruited totalRecruit times.
    std::int64_t helperPrice(std::int64_t totalRecruit) const;
    // The reward exchanges [{itemId, material}].
    const nlohmann::json& claims() const;

    // basePal x increment^(totalRecruit + 1), rounded half up; a negative count reads as 0 and the
    // price stops at the largest 32-bit integer, as the game computes it.
    static std::int64_t helperPrice(std::int64_t basePal, double increment, std::int64_t totalRecruit);

private:
    const nlohmann::json& _table;
};

} // namespace server
