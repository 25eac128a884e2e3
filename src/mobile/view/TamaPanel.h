// The tama workshop: embed puts a tama of the bag into a socket of a gear (through the item page
// in mount mode), extract breaks a gear for a gold fee to get its tama back, merge turns a tama
// and its materials into the next tama. Every change is made here at once and told to the
// server, which applies the same rules; a merge the server refuses is put back.
#pragma once

#include "mobile/utils/AssetManifest.h"
#include "mobile/view/InventoryRow.h"
#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace plat::ui {
class ScrollContainer;
}

namespace vk::mobile::elements {
class AssetIcon;
}

namespace vk::mobile::view {

class TamaPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "TamaPanel";
    static constexpr const char* LAYOUT = "InventoryPanel.TamaPanel";
    static constexpr const char* EMBED_DETAIL = "InventoryPanel.TamaEmbed";
    static constexpr const char* EXTRACT_DETAIL = "SimpleDetailGear";
    static constexpr const char* EMBED = "embed";
    static constexpr const char* EXTRACT = "extract";
    static constexpr const char* MERGE = "merge";
    static constexpr const char* BTN_EMBED_MODE = "btnEmbedTama";
    static constexpr const char* BTN_EXTRACT_MODE = "btnExtract";
    static constexpr const char* BTN_MERGE_MODE = "btnMerge";
    static constexpr const char* BTN_EMBED = "btnEmbed";
    static constexpr const char* BTN_TRADE = "btnTrade";
    static constexpr const char* BTN_UPGRADE = "btnUpgrade";
    static constexpr const char* BTN_OK = "btnOK";
    static constexpr const char* CLOSE = "btnClose";
    static constexpr const char* SLOT_PREFIX = "slot_";
    static constexpr const char* MERGE_POPUP = "mergeDetail";
    static constexpr const char* RESULT_POPUP = "tamaResult";

    static const utils::AssetManifest& assets();

    TamaPanel();
    ~TamaPanel() override;

    // Empties the rows, frees the details, forgets the selection, then closes as a panel.
    void close() override;
    void dispose() override;

    const std::string& mode() const { return _mode; }

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    std::string _mode = EMBED;
    std::vector<InventoryRow> _rows;
    std::shared_ptr<plat::ui::ScrollContainer> _list;
    nlohmann::json _selected;
    int _fee = 0;
    std::shared_ptr<utils::UIConverter> _embedDetail;
    std::shared_ptr<utils::UIConverter> _extractDetail;

    void setupData();
    void fillList();
    void styleIcon(elements::AssetIcon& icon, const nlohmann::json& entry) const;
    bool popupOpen() const;
    void clearPopups(bool dispose);
    void setMode(const std::string& mode);

    void showDetail(const nlohmann::json& entry);
    // A detail of a drawn layout: a mask, the layout built on first use and filled once it is
    // complete, at once on later uses.
    void showLayoutDetail(std::shared_ptr<utils::UIConverter>& detail, const char* symbol,
                          void (TamaPanel::*fill)());
    void fillEmbedDetail();
    void openMount(int slot);
    void fillExtractDetail();
    void extract();
    void showMergeDetail();
    void merge();
    void showResult(const nlohmann::json& tama);
};

} // namespace vk::mobile::view
