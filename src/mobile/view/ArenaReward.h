// The arena tab where bag items are exchanged for arena rewards: up to four offers of the
// server's list, the selected one under a glow, its materials with the ones the bag lacks dimmed,
// and Claim, which is usable only while the bag holds every material (a material listed twice
// needs two). The materials leave the bag at the claim; a claim the server does not grant puts
// them back. The info button of a slot shows the reward's detail: the gear detail (its equip
// button off) or the guardian profile; other kinds only select.
//
// Symbol "Panel.ArenaReward", children read: "btnClaim", "btnClose", "btninfo1" to "btninfo4",
// "cname1", "name1" to "name4", "des2", "posHead1" to "posHead4", "posReq", "imgbg2", the arena
// tab row (ArenaTabRow).
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vk::mobile::elements {
class AssetIcon;
}
namespace vk::mobile::utils {
class UIConverter;
}

namespace vk::mobile::view {

class ArenaReward : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "ArenaReward";
    static constexpr int SLOTS = 4;
    static constexpr double REWARD_SCALE = 1.5;
    static constexpr double SHOWN_ALPHA = 1;
    static constexpr double OTHER_ALPHA = 0.3;
    static constexpr double SLIDE_SECONDS = 0.2;

    static const utils::AssetManifest& assets();

    // Which listings of materials the bag covers, in list order: a listing of an id is covered
    // while the bag holds more items of that id than listings of it before this one.
    static std::vector<bool> coveredMaterials(const std::vector<int>& materials, const nlohmann::json& inv);

    ArenaReward();
    ~ArenaReward() override;

    // The entry shown, -1 before the list has arrived or when it is empty.
    int selected() const { return _selected; }
    bool claimable() const { return _claimable; }
    const std::vector<int>& rewardIds() const { return _rewardIds; }

    void close() override;
    void dispose() override;

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    std::vector<int> _rewardIds;
    std::vector<std::vector<int>> _materials;
    std::vector<std::shared_ptr<elements::AssetIcon>> _rewardIcons;
    std::array<double, SLOTS> _highlightX{};
    int _selected = -1;
    bool _claimable = false;
    bool _claiming = false;
    // The record a detail shows; the gear detail is made once and reused, the guardian one anew.
    nlohmann::json _detailRecord;
    std::shared_ptr<utils::UIConverter> _gearDetail;
    std::shared_ptr<utils::UIConverter> _guardianDetail;

    void onListed(const nlohmann::json& reply);
    void updateRewardIcon();
    void updateMaterialList();
    void select(int entry);
    void onClaimTriggered();
    void onClaimed(const nlohmann::json& reply, const nlohmann::json& removed);
    void onInfoTriggered(int slot);
    void showGearDetail();
    void fillGearDetail();
    void showGuardianDetail();
    void freeDetails();
    void onCloseTriggered();
};

} // namespace vk::mobile::view
