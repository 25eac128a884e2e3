// Texture names of the arena league icons (the same texts as the arena league table's icons).
#pragma once

#include <string_view>

namespace vk::data {

struct IconData
{
    static constexpr std::string_view RANK_GOLD = "icon_rank_gold";
    static constexpr std::string_view RANK_SILVER = "icon_rank_silver";
    static constexpr std::string_view RANK_BRONZE = "icon_rank_bronze";
    static constexpr std::string_view RANK_CHALLENGE = "icon_challenge";
};

} // namespace vk::data
