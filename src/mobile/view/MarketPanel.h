// The market: the shop tab lists today's offers with their price and stock and buys one at a
// time; the sell tab puts the bag picker over the panel and sells up to five unworn items for
// gold at once, without waiting for the server.
//
// Symbols "MarketPanel" (children "posBackground", "title", "btnShop", "btnSell", "posList",
// "btnClose", "btnHelp") and "MarketItemDetail" (the item card: "posBackground", "itemname",
// "description", "posIcon", "posCurrency", "price", "posAttribute", "btnBuy", "btnClose"); the
// sale box is built in code.
#pragma once

#include "mobile/view/MarketRows.h"
#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace plat::ui {
class ScrollContainer;
}

namespace vk::mobile::view {

class MarketPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "MarketPanel";
    static constexpr const char* DETAIL = "MarketItemDetail";
    static constexpr const char* SALE_BOX = "saleBox";
    static constexpr const char* BTN_SHOP = "btnShop";
    static constexpr const char* BTN_SELL = "btnSell";
    static constexpr const char* BTN_BUY = "btnBuy";
    static constexpr const char* BTN_OK = "btnOK";
    static constexpr const char* BTN_CLOSE = "btnClose";
    static constexpr const char* BTN_CONFIRM_SELL = "btnConfirmSell";

    static const utils::AssetManifest& assets();

    MarketPanel();
    ~MarketPanel() override;

    // The loading overlay first: it stays until the offers arrive.
    void show() override;
    // Empties the rows, the selection and the sale, then closes as a panel.
    void close() override;
    void dispose() override;

    const std::vector<MarketRows::Row>& rows() const { return _rows; }
    const std::vector<nlohmann::json>& saleSelection() const { return _sale; }
    plat::ui::ScrollContainer* list() const { return _list.get(); }

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    std::vector<MarketRows::Row> _rows;
    int _selected = -1;
    std::vector<nlohmann::json> _sale;
    std::shared_ptr<plat::ui::ScrollContainer> _list;
    std::shared_ptr<utils::UIConverter> _detail;

    void onListed(const nlohmann::json& reply);
    void refreshList();
    bool popupOpen() const;
    void clearPopups();
    void showDetail(int row);
    void fillDetail();
    void buyItem();
    void onBought(int id, const nlohmann::json& reply);
    void openSale();
    void pickerClosed();
    void showSaleBox();
    void confirmSale();
    void backToShop();
};

} // namespace vk::mobile::view
