// The skill bar of the battle scene and the status of the unit whose turn it is: name, level, HP
// and CP with their bars, the unit's face, then the charge skill and the unit's own skills as
// icons, each dimmed with a short reason while it cannot be used; and the used-skill display
// that shows a launched skill's icon and name for a moment while the bar fades out.
#pragma once

#include "controller/TutorialSubStep.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class DisplayObject;
class Sprite;
class TextField;
} // namespace plat

namespace vk::mobile::elements {
class AssetIcon;
}

namespace vk::mobile::utils {
class UIConverter;
}

namespace vk::mobile::view {

class BattleScene;

class BattleSkillBar
{
public:
    static constexpr int CHARGE_SKILL = 2100001;
    static constexpr const char* CHARGE_LABEL = "btn15";
    static constexpr const char* NO_TARGET = "b9";
    static constexpr double ICON_GAP = 5;
    // Room left under a label at the stage's bottom edge.
    static constexpr double LABEL_MARGIN = 6;
    static constexpr double RISE = 15;
    static constexpr double RISE_SECONDS = 0.2;
    static constexpr double BAR_ALPHA = 0.99;
    static constexpr unsigned LABEL_COLOR = 0xFFFFFF;
    static constexpr unsigned CP_COLOR = 0x32AFE2;
    static constexpr unsigned DISABLED_COLOR = 0xFF0000;
    static constexpr const char* USED_SKILL = "usedSkill";
    // The dark strip under an icon's label.
    static constexpr const char* LABEL_STRIP = "labelStrip";
    static constexpr const char* USED_NAME = "skillName";
    // The first lesson lets only one skill be chosen at these sub-steps.
    static constexpr controller::TutorialSubStep LESSON_FIRST_SKILL_STEP = 1.3;
    static constexpr controller::TutorialSubStep LESSON_SECOND_SKILL_STEP = 1.7;
    static constexpr int LESSON_FIRST_SKILL = 2100112;
    static constexpr int LESSON_SECOND_SKILL = 2100101;

    explicit BattleSkillBar(BattleScene& scene);
    ~BattleSkillBar();
    BattleSkillBar(const BattleSkillBar&) = delete;
    BattleSkillBar& operator=(const BattleSkillBar&) = delete;

    // Takes the status children of the scene's layout.
    void bind(utils::UIConverter& layout);

    void updateMenu(const std::string& name, int level, int hp, int cp, double hpScale, double cpScale);
    void selectSkillButton(int skillId);
    void tweenSkillIcon(int skillId);

    // The icons on the bar, left to right.
    std::vector<std::shared_ptr<elements::AssetIcon>> icons() const;
    // The icon of that skill on the bar, or null.
    std::shared_ptr<elements::AssetIcon> icon(int skillId) const;
    // The first enabled icon, or null.
    std::shared_ptr<elements::AssetIcon> firstEnabled() const;
    // The bar's icon that the touched object belongs to, or null.
    elements::AssetIcon* iconOf(plat::DisplayObject* target) const;

private:
    BattleScene& _scene;
    std::shared_ptr<plat::TextField> _charname;
    std::shared_ptr<plat::TextField> _level;
    std::shared_ptr<plat::TextField> _hp;
    std::shared_ptr<plat::TextField> _cp;
    std::shared_ptr<plat::DisplayObject> _hpBar;
    std::shared_ptr<plat::DisplayObject> _cpBar;
    std::shared_ptr<plat::Sprite> _head;

    std::shared_ptr<elements::AssetIcon> addIcon(int skillId, int slot);
    static void disable(elements::AssetIcon& icon, const std::string& text);
    // Sets an icon's state label and its colour; the strip under it shows only with a text.
    static void label(elements::AssetIcon& icon, const std::string& text, std::uint32_t color);
    static void rise(const std::shared_ptr<elements::AssetIcon>& icon);
};

} // namespace vk::mobile::view
