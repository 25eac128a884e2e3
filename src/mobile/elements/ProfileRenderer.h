// One page of the profile viewer's list: the viewed character wearing the page's equipment set,
// its figure, stats, gear, skills, guardians and attributes, drawn into the layout
// "ProfileScroll". The renderer dresses the character in its set (locally, no server call) each
// time it draws, so the numbers shown are those of that set.
//
// Symbol "ProfileScroll", children read: text fields "gearset", "charid", the generic fields
// ("charname", "level", "hp", "cp", "power", "agility", "critical", "armor") and the labels
// "titleHP", "titleCP", "titleCritical", "titlePower", "titleAgility", "titleArmor", "title1",
// "title2", "title3"; placeholders "posChar", "posGear", "posSkill", "posGuardian", "posAttribute".
#pragma once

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

namespace vk::mobile::elements {

class ProfileRenderer : public plat::ui::ListItemRenderer
{
public:
    static constexpr const char* LAYOUT = "ProfileScroll";
    static constexpr double WIDTH = 754;
    static constexpr double HEIGHT = 489;
    // Gaps between the icons of a row.
    static constexpr double ICON_GAP = 15;
    static constexpr double ATTRIBUTE_GAP = 5;
    static constexpr double FIGURE_SCALE = 1;

    static const utils::AssetManifest& assets();

    // viewed names the character the pages show at each draw; a renderer draws nothing while it
    // returns null (the panel has settled the character's set and is leaving).
    explicit ProfileRenderer(std::function<controller::character::Player*()> viewed);
    ~ProfileRenderer() override;

    void dispose() override;

protected:
    void commitData() override;

private:
    std::function<controller::character::Player*()> _viewed;
    std::shared_ptr<utils::UIConverter> _layout;

    void layoutReady();
    void draw();
    void setLabels();
};

} // namespace vk::mobile::elements
