// The item page of the character pages: the whole bag with tama, items, scrolls and guardian food
// first and active, and their detail ("TamaDetail") with the sale value. The tama workshop also
// opens it in mount mode, where a tama's detail offers to put it into one socket of a gear.
#pragma once

#include "mobile/view/InventoryPanel.h"

#include <functional>

namespace vk::mobile::view {

class ItemPanel : public InventoryPanel
{
public:
    static constexpr const char* VIEW_NAME = "ItemPanel";
    static constexpr const char* DETAIL_POPUP = "TamaDetail";
    static constexpr const char* BTN_ACTION = "btnAction";
    static constexpr const char* BTN_TRADE = "btnTrade";
    static constexpr const char* DETAIL_BACKGROUND = "confirm_box";

    static const utils::AssetManifest& assets();

    ItemPanel();
    ~ItemPanel() override;

    // Frees the detail and forgets the gear and the shown entry, then closes as the base does.
    void close() override;
    void dispose() override;

    // Builds the detail layout; once it is complete it is centred on the stage, gets its
    // background, and built runs.
    static std::shared_ptr<utils::UIConverter> createDetail(std::function<void()> built);
    // Fills the detail with an entry: name, description, sale value, icon.
    static void updateDetail(const nlohmann::json& entry, utils::UIConverter& layout);

    // Mount mode: a tama picked here goes into socket slot of gear. Before show().
    void mountGear(const nlohmann::json& gear, int slot);
    bool mounting() const { return !_gear.is_null(); }
    // The five tab buttons stay in sight but refuse.
    void hideNavigation();

    // The kinds this page acts on: tama, items, scrolls, guardian food.
    static bool actsOn(int assetId);

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void setupData() override;
    void customizeIcon(elements::IconRenderer& cell) override;

private:
    std::shared_ptr<utils::UIConverter> _detail;
    nlohmann::json _shown;
    nlohmann::json _gear;
    int _slot = -1;

    void showDetail(const nlohmann::json& entry);
    void fillDetail();
    void detailButton(plat::Event& e);
    void embed();
};

} // namespace vk::mobile::view
