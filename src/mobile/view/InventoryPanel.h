// The base of the character's bag pages (items, gear, skills, guardians) and the inventory
// picker: the "InventoryPanel" layout with its icon grid of InventoryRows, the bag count, the
// add-slot that buys five more slots for jade, the sale of one entry, the tab bar with the built
// layout handed from page to page, and "UIReady" once the page is wired.
//
// A page supplies its rows, the look of each cell and its detail:
//
//     class ItemPanel : public InventoryPanel
//     {
//     public:
//         ItemPanel() : InventoryPanel("ItemPanel") { setupData(); }
//     protected:
//         void uiReady() override { setTitle("item1"); InventoryPanel::uiReady(); }
//         void setupData() override { setData(rowsFromTheBag()); }
//         void customizeIcon(elements::IconRenderer& cell) override { /* caption, dimming */ }
//         void eventTriggered(plat::Event& e) override
//         {
//             InventoryPanel::eventTriggered(e);           // the add-slot, the drag guard
//             if (const InventoryRow* row = tappedCell(e)) { showDetail(*row); }
//         }
//     };
//
// Children read in "InventoryPanel": "posList", "txtTotal", "title", "btnClose", the five page
// tabs and "btnHelp".
#pragma once

#include "mobile/utils/AssetManifest.h"
#include "mobile/view/InventoryRow.h"
#include "mobile/view/PanelCore.h"
#include "view/IInventoryPanel.h"

#include <memory>
#include <string>
#include <vector>

namespace vk::mobile::elements {
class IconRenderer;
}

namespace vk::mobile::view {

class InventoryPanel : public PanelCore, public vk::view::IInventoryPanel
{
public:
    static constexpr const char* LAYOUT = "InventoryPanel";
    static constexpr const char* LIST = "posList";
    static constexpr const char* TOTAL = "txtTotal";
    static constexpr const char* TITLE = "title";
    static constexpr const char* CLOSE = "btnClose";
    // Five slots for ten jade a step.
    static constexpr int SLOT_STEP = 5;
    static constexpr int SLOT_PRICE = 10;
    static constexpr double LIST_WIDTH = 760;
    static constexpr double LIST_HEIGHT = 470;
    static constexpr double LIST_FADE_FROM = 0.1;
    static constexpr double LIST_FADE_SECONDS = 0.2;

    static const utils::AssetManifest& assets();
    // The symbol and the children the base reads, for the pages' own lists.
    static utils::AssetManifest::Symbol layoutSymbol();

    ~InventoryPanel() override;

    // Takes the layout a page before it parked, or builds it.
    void show() override;
    // Empties the rows, then closes as every panel does.
    void close() override;
    void disableNavigation() override;
    void dispose() override;

    // A built layout left by the page that handed over to another bag page; empty otherwise.
    static bool hasParkedLayout();

protected:
    explicit InventoryPanel(const std::string& name);

    // The base: the drag guard and the add-slot. Pages call it first.
    void eventTriggered(plat::Event& e) override;
    // The base: "btnClose" (an open detail first, then the page), the tab bar.
    void buttonHandler(plat::Event& e) override;
    // The panel wiring, the grid, the count, the tab bar, input, then "UIReady".
    void uiReady() override;

    // Builds the rows from the current state; nothing in the base.
    virtual void setupData() {}
    // The rows into the grid, with the empty slots and the add-slot where the page has them.
    virtual void refreshList();
    // Every drawn cell, for its caption, dimming, touchability and arrows; nothing in the base.
    virtual void customizeIcon(elements::IconRenderer& cell);
    // Whether the grid ends with empty slots up to the bag's size and the add-slot.
    virtual bool showsFillers() const { return true; }
    // The grid's height in points (its width is always LIST_WIDTH).
    virtual double listHeight() const { return LIST_HEIGHT; }

    const std::vector<InventoryRow>& data() const { return _rows; }
    void setData(std::vector<InventoryRow> rows);
    void destroyData();
    // Sells one bag entry for its sale value; an entry no longer in the bag is refused (false).
    bool sellItem(const nlohmann::json& item);
    // The sale value of an entry, in gold.
    static int saleValue(const nlohmann::json& item);

    // The row of the cell a tap ended on, or null (also while a drag's end is guarded).
    const InventoryRow* tappedCell(const plat::Event& e) const;
    // The title field's text from a language key; pages call it before uiReady.
    void setTitle(const std::string& key);
    // Empties the popup layer without freeing what was on it, so a detail can come again.
    void clearPopupLayer();
    bool popupOpen() const;

private:
    std::vector<InventoryRow> _rows;
    std::shared_ptr<plat::ui::List> _list;
    // The grid's rows as drawn, fillers included.
    std::vector<InventoryRow> _cells;
    bool _tookParked = false;

    static std::shared_ptr<utils::UIConverter>& parked();
    void onAddSlot();
    void buySlots();
    void parkAndNavigate(const std::string& button);
};

} // namespace vk::mobile::view
