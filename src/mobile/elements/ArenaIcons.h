// The icons the arena screens draw on their cards: a league's medal, a head icon with the level
// under it, a row of icons each in its own container, and the slots of a fixed-size row (an
// empty-slot icon where there is nothing).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class DisplayObject;
class Sprite;
} // namespace plat

namespace vk::controller::character {
class CharacterCore;
}

namespace vk::mobile::elements {

class ArenaIcons
{
public:
    ArenaIcons() = delete;

    // SpecialIconIds: the disabled slot and the empty slot.
    static constexpr int DISABLED_SLOT = 0;
    static constexpr int EMPTY_SLOT = 2;
    static constexpr double LEAGUE_SCALE = 0.6;
    static constexpr std::uint32_t LEVEL_GREEN = 0x00FF00;

    // The medal of a league at scale, or null (logged) for a league without a table row.
    static std::shared_ptr<plat::DisplayObject> leagueIcon(int league, double scale = LEAGUE_SCALE);
    // The icon of a head gear record ({id, ...}; an id of 0 shows the empty slot) with "Lv." and
    // the level under it, in colour.
    static std::shared_ptr<plat::DisplayObject> headIcon(const nlohmann::json& head, int level,
                                                         std::uint32_t colour = 0xFFFFFF);
    // The icon of an owned record or a bare asset id, carrying the record for its tooltip.
    static std::shared_ptr<plat::DisplayObject> iconOf(const nlohmann::json& record);
    // The worn weapon, clothing and head of a character.
    static std::vector<std::shared_ptr<plat::DisplayObject>>
    gearIcons(const controller::character::CharacterCore& who);

    // Empties into and puts each icon in it, left to right, icon i at x = i x (width + gap).
    static void lineUp(plat::Sprite& into, const std::vector<std::shared_ptr<plat::DisplayObject>>& icons,
                       double gap);
    // The same with every icon at scale inside a container of its own, named by its index.
    static void lineUpInCells(plat::Sprite& into,
                              const std::vector<std::shared_ptr<plat::DisplayObject>>& icons, double gap,
                              double scale);
};

} // namespace vk::mobile::elements
