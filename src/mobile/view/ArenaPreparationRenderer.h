// One page of the arena preparation's set pager: the player wearing one of the five equipment
// sets (locally, nothing saved), with head and level, name, badge and league, the stats of that
// set, the set's skills and guardians, the player's own ally and the worn gear, and Edit, which
// opens the battle preparation to change the set.
//
// Symbol "BattlePrepareScroll", children read: text fields "lblName", "rating1", "lblLevel",
// "lblLevelHelper" and the generic fields ("hp", "cp", "power", "agility", ...); placeholders
// "posHead", "posGroup1", "posSkill", "posGuardian", "posHead2", "posAttribute1"; "btnEdit".
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/ui/ListItemRenderer.h"

#include <functional>
#include <memory>

namespace vk::controller::character {
class Player;
}

namespace vk::mobile::utils {
struct AssetManifest;
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class ArenaPreparationRenderer : public plat::ui::ListItemRenderer
{
public:
    static constexpr const char* LAYOUT = "BattlePrepareScroll";
    static constexpr const char* BTN_EDIT = "btnEdit";
    static constexpr double WIDTH = 822;
    static constexpr double HEIGHT = 200;
    static constexpr double ICON_GAP = 10;
    static constexpr double GEAR_GAP = 5;
    // Skills and guardians share the page's right half: their icons are drawn smaller.
    static constexpr double ROW_SCALE = 0.6;

    static const utils::AssetManifest& assets();

    // worn names the character the pages dress at each draw; nothing is drawn while it is null
    // (the panel has settled the worn set and is leaving).
    explicit ArenaPreparationRenderer(std::function<controller::character::Player*()> worn);
    ~ArenaPreparationRenderer() override;
    void dispose() override;

protected:
    void commitData() override;

private:
    std::function<controller::character::Player*()> _worn;
    std::shared_ptr<utils::UIConverter> _ui;
    plat::Owner _owner;

    void layoutReady();
    void draw();
};

} // namespace vk::mobile::view
