// The four league rows and the ally price.
#include "data/ArenaData.h"

#include "data/Formula.h"
#include "utils/Logger.h"

#include <cmath>

namespace vk::data {

namespace {

// Builds a fresh set at each call, so reset has untouched values to copy from. Names and
// descriptions start empty and are filled through setText.
std::map<int, ArenaRankRow> packagedRows()
{
    return {
        {ArenaData::RANK_BRONZE, {5, {1900099, 1900100, 1900101}, "icon_rank_bronze", "", ""}},
        {ArenaData::RANK_SILVER,
         {10, {1900099, 1900100, 1900101, 1900102, 1900103}, "icon_rank_silver", "", ""}},
        {ArenaData::RANK_GOLD,
         {20, {1900099, 1900100, 1900101, 1900102, 1900103, 1900104, 1900105}, "icon_rank_gold", "", ""}},
        {ArenaData::RANK_FRIEND, {0, {}, "icon_challenge", "", ""}},
    };
}

std::map<int, ArenaRankRow>& table()
{
    static std::map<int, ArenaRankRow> rows = packagedRows();
    return rows;
}

} // namespace

const std::map<int, ArenaRankRow>& ArenaData::DATA()
{
    return table();
}

// The pointer leads into the live table, so a text written later by setText shows through it.
const ArenaRankRow* ArenaData::get(int league)
{
    const auto& rows = table();
    const auto it = rows.find(league);
    if (it == rows.end()) {
        utils::Logger::error("ArenaData", "get :: league not found >> %s", league);
        return nullptr;
    }
    return &it->second;
}

int ArenaData::allyPrice(int totalRecruit)
{
    const int times = totalRecruit < 0 ? 0 : totalRecruit;
    // The exponent is one above the count, so even the first recruit costs more than the base: 0
    // gives 5 x 1.35 = 6.75, rounded to 7, and 1 gives 9.1125, rounded to 9.
    return Formula::halfUp(BASE_PAL * std::pow(INCREMENT, static_cast<double>(times) + 1));
}

TextWrite ArenaData::setText(std::string_view league, std::string_view field, std::string text)
{
    const auto number = TextWrite::parseIndex(league);
    auto& rows = table();
    // Text that is no number and a number without a row both end as end(), and so share one
    // failure.
    const auto it = number ? rows.find(*number) : rows.end();
    if (it == rows.end()) {
        return TextWrite::failed("ArenaData::setText :: no league row >> " + std::string(league));
    }
    if (field == "name") {
        it->second.name = std::move(text);
    } else if (field == "description") {
        it->second.description = std::move(text);
    } else {
        return TextWrite::failed("ArenaData::setText :: not a text field >> " + std::string(field));
    }
    return TextWrite::done();
}

void ArenaData::reset()
{
    const auto packaged = packagedRows();
    auto& rows = table();
    for (const auto& [league, row] : packaged) {
        // Assigning into the existing entry keeps its address, so row pointers stay valid, but
        // texts set earlier are emptied.
        rows[league] = row;
    }
}

} // namespace vk::data
