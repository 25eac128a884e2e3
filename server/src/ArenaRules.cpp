/*
 * Looks up leagues, badge limits and prices in the arena table it was given and keeps no other
 * state, so callers build one wherever they need it; the table must outlive it.
 */
#include "ArenaRules.h"

#include "JsonRead.h"
#include "LevelCurves.h"

#include <cmath>
#include <limits>
#include <string>

namespace server {

const nlohmann::json* ArenaRules::league(std::int64_t league) const
{
    const auto& leagues = _table.at("leagues");
    auto it = leagues.find(std::to_string(league));
    return it == leagues.end() ? nullptr : &*it;
}

int ArenaRules::leagueFor(std::int64_t badge) const
{
    int result = 0;
    // Stops at the first missing index, so leagues must be numbered from 0 without gaps. With
    // minBadge 0, 100 and 300, a count of 150 gives league 1.
    for (int index = 0; const nlohmann::json* row = league(index); ++index) {
        if (badge >= JsonRead::intAt(*row, "minBadge")) {
            result = index;
        }
    }
    return result;
}

int ArenaRules::minLevel() const
{
    return static_cast<int>(JsonRead::intAt(_table, "minLevel"));
}

std::int64_t ArenaRules::helperPrice(std::int64_t totalRecruit) const
{
    return helperPrice(JsonRead::intAt(_table, "basePal"), JsonRead::numberAt(_table, "increment"),
                       totalRecruit);
}

const nlohmann::json& ArenaRules::claims() const
{
    return JsonRead::arrayAt(_table, "claims");
}

std::int64_t ArenaRules::helperPrice(std::int64_t basePal, double increment, std::int64_t totalRecruit)
{
    constexpr double MAX_PRICE = std::numeric_limits<std::int32_t>::max();
    double times = static_cast<double>(totalRecruit < 0 ? 0 : totalRecruit);
    // With basePal 100 and increment 1.5, a player recruited once costs 100 x 1.5^2 = 225.
    double price = static_cast<double>(basePal) * std::pow(increment, times + 1);
    // Written as a negated comparison so that NaN also ends at the cap.
    if (!(price < MAX_PRICE)) {
        return static_cast<std::int64_t>(MAX_PRICE);
    }
    return LevelCurves::halfUp(price);
}

} // namespace server
