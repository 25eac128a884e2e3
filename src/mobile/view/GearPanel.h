// The gear page of the character pages: the whole bag with the worn gear first, the detail of one
// gear ("GearDetail") with its sockets, attributes and upgrade, equipping and upgrading. The
// detail fillers are class-wide so the tama workshop ("SimpleDetailGear") and the arena's
// exchange show a gear the same way.
//
// Children read in "GearDetail": "itemname", "description", "price", "posIcon", "posTama",
// "tamadesc", "posMaterial", "posAttribute", "posUpgrade", "upgradePrice", "btnUpgrade",
// "btnEquip", "btnClose"; "SimpleDetailGear" has the first six and "btnTrade", "posCurrency".
#pragma once

#include "mobile/view/InventoryPanel.h"

#include <functional>

namespace vk::mobile::view {

class GearPanel : public InventoryPanel
{
public:
    static constexpr const char* VIEW_NAME = "GearPanel";
    static constexpr const char* DETAIL_POPUP = "GearDetail";
    static constexpr const char* SIMPLE_DETAIL = "SimpleDetailGear";
    static constexpr const char* BTN_EQUIP = "btnEquip";
    static constexpr const char* BTN_UPGRADE = "btnUpgrade";
    static constexpr std::uint32_t WORN_COLOR = 0xFFFF00;
    // Socket and material slots of the detail.
    static constexpr int SLOTS = 5;
    static constexpr double SLOT_SIZE = 60;
    static constexpr double SLOT_STEP = 70;
    static constexpr double ATTRIBUTE_GAP = 5;

    static const utils::AssetManifest& assets();

    GearPanel();
    ~GearPanel() override;

    // Frees the detail and forgets the selected gear, then closes as the base does.
    void close() override;
    void dispose() override;

    // Builds a detail layout; onComplete runs once it is complete and dressed (its texts
    // aligned, its background in place), and the caller fills it from there.
    static std::shared_ptr<utils::UIConverter> createDetail(const std::string& layout = DETAIL_POPUP,
                                                            std::function<void()> onComplete = {});
    // Name, sale value, icon, sockets and the socketed tama's descriptions.
    static void updateSimpleDetail(const nlohmann::json& entry, utils::UIConverter& layout);
    // The simple detail plus attributes and the upgrade; a gear record in place of an entry
    // fills no socket.
    static void updateDetail(const nlohmann::json& entry, utils::UIConverter& layout);
    // The gear record made from this gear id, or null.
    static const nlohmann::json* upgradeOf(int gearId);

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void setupData() override;
    void customizeIcon(elements::IconRenderer& cell) override;

private:
    std::shared_ptr<utils::UIConverter> _detail;
    nlohmann::json _selected;

    void showDetail();
    void fillDetail();
    void detailTouched(plat::Event& e);
    void detailButton(plat::Event& e);
    void equip();
    void upgrade();
    void afterChange();
};

} // namespace vk::mobile::view
