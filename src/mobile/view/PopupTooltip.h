// The item tooltip's box: made once and refilled for every icon pressed. It shows an asset's
// name, its amount (gold, jade), description, attribute icons and tama sockets (gear), or the
// numbers of a skill worked out from the character's stats and battle effects, beside the
// asset's own icon; and it opens below the icon, or above it near the bottom of the stage, never
// past the stage's right edge.
//
// Children: "content" (moved for the placement) holding "confirm_box" and the elements.
#pragma once

#include "platform/display/Sprite.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>

namespace vk::controller::character {
class CharacterCore;
}

namespace vk::mobile::view {

class PopupTooltip : public plat::Sprite
{
public:
    static constexpr const char* CONTENT = "content";
    static constexpr const char* BACKGROUND = "confirm_box";
    static constexpr const char* GOLD_TITLE = "word1";
    static constexpr const char* JADE_TITLE = "word2";
    static constexpr const char* ANY_RANGE = "word3";
    static constexpr std::array<const char*, 5> SKILL_LABELS = {"tooltip2", "tooltip3", "tooltip4",
                                                                "tooltip5", "tooltip6"};
    static constexpr double BOX_WIDTH = 464;
    static constexpr double BOX_HEIGHT = 260;
    // How far below the touched icon's top the box opens.
    static constexpr double BELOW = 80;
    static constexpr double ROW_HEIGHT = 26;
    static constexpr double ICON_MARGIN = 15;
    static constexpr double ATTRIBUTE_GAP = 5;
    static constexpr double SOCKET_SCALE = 0.7;
    static constexpr double SOCKET_STEP = 88;
    static constexpr double SOCKET_Y = 176;
    // The kado skill type and the battle effect that frees its cost and reach.
    static constexpr int KADO = 4;
    static constexpr int UNLIMITED_KIDO = 45;
    static constexpr int UNLIMITED_REACH = 99;

    PopupTooltip();

    // Refills the box for an asset id (or special icon id) pressed at (srcX, srcY) on the stage
    // and places it; stats gives a skill's numbers (null: the main character) and src is the
    // icon's own record. False when there is nothing to show.
    bool fill(int id, double srcX, double srcY, const vk::controller::character::CharacterCore* stats,
              const nlohmann::json& src);

    const std::shared_ptr<plat::Sprite>& content() const { return _content; }

    // The skill rows' five values as shown: power, CP cost, cooldown, distance, range.
    static std::array<std::string, 5> skillValues(const nlohmann::json& skill,
                                                  const vk::controller::character::CharacterCore* stats);

private:
    std::shared_ptr<plat::Sprite> _content;

    void addGearIcons(const nlohmann::json& record, const nlohmann::json& src);
};

} // namespace vk::mobile::view
