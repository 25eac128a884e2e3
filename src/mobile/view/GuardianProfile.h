// The guardian page of the character pages: the whole bag with the guardians first, and for a
// tapped guardian the profile popup "GuardianDetail" (its still picture, stats, rarity stars,
// attributes, level, XP to the next level, gallery number, name, description and skills).
// createDetail and updateDetail also serve the guardian screen's gallery and evolution result.
//
// Children read in "GuardianDetail": "posChar", "posIcon", "posStar", "posAttribute",
// "posSkill", "level", "maxlevel", "xp", "gnumber", "gname", "desc", "tfSkill1" to "tfSkill3",
// the labels "title", "titleHP", "titleCP", "titlePower", "titleAgility", "titleArmor",
// "title1", "title2", "title3", the stat fields "hp", "cp", "power", "agility", "armor", and
// "btnClose".
#pragma once

#include "mobile/view/InventoryPanel.h"

#include <functional>

namespace vk::mobile::view {

class GuardianProfile : public InventoryPanel
{
public:
    static constexpr const char* VIEW_NAME = "GuardianProfile";
    static constexpr const char* DETAIL_POPUP = "GuardianDetail";
    static constexpr double STAR_GAP = 5;
    static constexpr double ATTRIBUTE_GAP = 5;
    static constexpr double ATTRIBUTE_SCALE = 0.5;
    static constexpr double SKILL_GAP = 13;
    static constexpr double PICTURE_FADE_SECONDS = 0.3;

    static const utils::AssetManifest& assets();

    GuardianProfile();
    ~GuardianProfile() override;

    void close() override;
    void dispose() override;

    // Builds the "GuardianDetail" layout; once it is complete its frame and labels are set and
    // onReady runs.
    static std::shared_ptr<utils::UIConverter> createDetail(std::function<void()> onReady = {});
    // Fills the layout for an owned guardian (an InventoryItem with a u) or a guardian record.
    static void updateDetail(const nlohmann::json& guardian, utils::UIConverter& layout);
    // The caption of a guardian skill's icon: "gp5" at the top rank, else "Lv." and its rank.
    static std::string skillCaption(int skillId);

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void setupData() override;
    void customizeIcon(elements::IconRenderer& cell) override;

private:
    std::shared_ptr<utils::UIConverter> _detail;
    nlohmann::json _shown;

    void showProfile(const nlohmann::json& guardian);
    void fillProfile();
};

} // namespace vk::mobile::view
