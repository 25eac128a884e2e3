// The arena leagues with their stamina cost, showcase rewards and badge icons, and the price of
// recruiting another player as arena ally. League names and descriptions come from the
// language file.
#pragma once

#include "data/TextWrite.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vk::data {

struct ArenaRankRow
{
    // Stamina one fight costs.
    int stamina = 0;
    // Asset ids of the rewards shown on the league's row.
    std::vector<int> treasure;
    // Texture of the league badge.
    std::string icon;
    std::string name;
    std::string description;
};

class ArenaData
{
public:
    ArenaData() = delete;

    static constexpr int RANK_BRONZE = 0;
    static constexpr int RANK_SILVER = 1;
    static constexpr int RANK_GOLD = 2;
    // Named, but without a row.
    static constexpr int RANK_MASTER = 3;
    // A friend challenge.
    static constexpr int RANK_FRIEND = 99;
    static constexpr int BASE_PAL = 5;
    static constexpr double INCREMENT = 1.35;

    // League to row, built at the first read.
    static const std::map<int, ArenaRankRow>& DATA();

    // The row of a league, or nullptr with an error line for a league without one (RANK_MASTER).
    static const ArenaRankRow* get(int league);

    // Pal points for recruiting a player already recruited totalRecruit times:
    // BASE_PAL x INCREMENT^(totalRecruit + 1), half up. A negative count reads as 0.
    static int allyPrice(int totalRecruit);

    // Writes a text field of a league's row from the language file (league as decimal text).
    // Only `name` and `description` are texts; `stamina`, `treasure` and `icon` are refused.
    static TextWrite setText(std::string_view league, std::string_view field, std::string text);

    // Test hook: puts every row back to its packaged state, in place.
    static void reset();
};

} // namespace vk::data
