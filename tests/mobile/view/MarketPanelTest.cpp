// The market against the local server: the offers' order and stock, a purchase and the
// refusals (not enough jade, sold out), a sale through the picker with its total, the picker
// left without picks, each read back by a fresh login.
#include "BagPageFixture.h"

#include "mobile/elements/AssetIcon.h"
#include "mobile/view/MarketPanel.h"
#include "platform/ui/ScrollContainer.h"

using nlohmann::json;
using vk::controller::Account;
using vk::mobile::elements::AssetIcon;

namespace {

constexpr int RUSTY_BLADE = 1310003;  // 500 gold, one a day
constexpr int TICKET = 1800003;       // 40 jade on the market; sells for 50 (its list price in jade)
constexpr int CLAN_SWORD = 1310005;   // list price 100 gold: sells for 10
constexpr int WORN_KUNAI = 1310001;   // the starter's worn weapon
constexpr int TEMPERING = 1900002;    // list price 100 gold: sells for 10
constexpr int STAMINA_PILL = 1800006; // in the starter's bag

const std::string PANEL = "**/MarketPanel/";
const std::string CARD = PANEL + "popupLayer/MarketItemDetail/";
const std::string PICKER = PANEL + "popupLayer/InventorySelection/";
const std::string SALE = PANEL + "popupLayer/saleBox/";

} // namespace

class MarketPanelTest : public BagPageFixture
{
protected:
    void openMarket()
    {
        panels.showPanel("MarketPanel");
        ASSERT_TRUE(screen->until([&] { return !icons().empty(); })) << log.text();
        screen->stepSeconds(0.6);
    }
    std::vector<AssetIcon*> icons() const
    {
        std::vector<AssetIcon*> found;
        if (auto* list = dynamic_cast<plat::ui::ScrollContainer*>(screen->find(PANEL + "**/list"))) {
            list->maxScrollPosition();
            for (int i = 0; i < list->content().numChildren(); ++i) {
                found.push_back(dynamic_cast<AssetIcon*>(list->content().getChildAt(i).get()));
            }
        }
        return found;
    }
    AssetIcon* icon(int id) const
    {
        for (AssetIcon* shown : icons()) {
            if (shown && shown->id() == id) {
                return shown;
            }
        }
        return nullptr;
    }
    std::string stockText(int id) const { return screen->text(screen->pathOf(icon(id)) + "/txt"); }
    void openCard(int id)
    {
        ASSERT_NE(icon(id), nullptr) << id;
        ASSERT_TRUE(screen->tap(*icon(id)));
        ASSERT_TRUE(screen->until([&] { return screen->find(CARD + "btnBuy") != nullptr; })) << log.text();
    }
    void buy()
    {
        ASSERT_TRUE(screen->tap(CARD + "btnBuy"));
        ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300)) << log.text();
    }
    void openSale()
    {
        ASSERT_TRUE(screen->tap(PANEL + "**/btnSell"));
        ASSERT_TRUE(screen->until([&] { return screen->find(PICKER + "**/btnOK") != nullptr; }))
            << log.text();
        screen->stepSeconds(0.6);
    }
    std::vector<int> offeredForSale() const
    {
        std::vector<int> ids = cells("InventorySelection");
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(MarketPanelTest, BuyingChargesTheListPriceAndLowersTheStockAndRefusalsChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"items", json::array()}, {"gold", 1000}, {"jade", 10}}));
    openMarket();
    // Featured offers first, then by type: gear before tama before items.
    const std::vector<AssetIcon*> shown = icons();
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0]->id() / 100000, 18) << "the featured stamina pill";
    EXPECT_EQ(shown[2]->id(), RUSTY_BLADE);
    EXPECT_EQ(stockText(RUSTY_BLADE), "x1");

    ASSERT_NO_FATAL_FAILURE(openCard(RUSTY_BLADE));
    EXPECT_EQ(screen->text(CARD + "price"), "500");
    EXPECT_NE(screen->find(CARD + "posCurrency/icon_gold"), nullptr);
    ASSERT_TRUE(screen->tap(CARD + "btnBuy"));
    ASSERT_TRUE(pump([&] { return screen->find("PopupLayer/**/reward/btnOK") != nullptr; }, 300))
        << log.text();
    screen->stepSeconds(2);
    ASSERT_TRUE(screen->tap("PopupLayer/**/reward/btnOK"));
    EXPECT_EQ(Account::getInstance().gold(), 500);
    EXPECT_EQ(entries(RUSTY_BLADE).size(), 1u);
    EXPECT_EQ(stockText(RUSTY_BLADE), "x0");
    EXPECT_NE(screen->find(CARD + "btnBuy"), nullptr) << "the card stays open";

    // The server decides on the stock: the last one is gone.
    const Balances bought = balances();
    ASSERT_NO_FATAL_FAILURE(buy());
    EXPECT_EQ(run->popupText(), lang("s20"));
    ASSERT_TRUE(run->answer("OK"));
    EXPECT_EQ(balances(), bought);

    // A jade price is tested against the jade alone, before any call.
    ASSERT_TRUE(screen->tap(CARD + "btnClose"));
    ASSERT_NO_FATAL_FAILURE(openCard(TICKET));
    EXPECT_EQ(screen->text(CARD + "price"), "40");
    EXPECT_NE(screen->find(CARD + "posCurrency/icon_jade"), nullptr);
    ASSERT_NO_FATAL_FAILURE(buy());
    EXPECT_EQ(run->popupText(), lang("market5", "40"));
    ASSERT_TRUE(run->answer("OK"));
    EXPECT_EQ(balances(), bought);

    EXPECT_EQ(afterFreshLogin(), bought);
}

TEST_F(MarketPanelTest, SaleOffersUnwornItemsAndPaysTheSumOfTheirValues)
{
    ASSERT_NO_FATAL_FAILURE(
        startWith({{"items", {CLAN_SWORD, TICKET, TEMPERING}}, {"gold", 0}, {"jade", 0}}));
    openMarket();

    // Closed without picks: back to the shop, no sale box.
    ASSERT_NO_FATAL_FAILURE(openSale());
    const std::vector<int> offered = offeredForSale();
    // The starter's stamina pill stays unpicked.
    EXPECT_EQ(offered, (std::vector<int>{CLAN_SWORD, TICKET, STAMINA_PILL, TEMPERING}))
        << "worn gear is never offered";
    ASSERT_TRUE(screen->tap(PICKER + "**/InventoryPanel/btnClose"));
    ASSERT_TRUE(screen->until([&] { return screen->find(PICKER) == nullptr; }));
    EXPECT_EQ(screen->find(SALE + "tfPrice"), nullptr);
    EXPECT_NE(screen->find(PANEL + "**/btnSell"), nullptr) << "the market layout is back";

    ASSERT_NO_FATAL_FAILURE(openSale());
    for (int id : {CLAN_SWORD, TICKET, TEMPERING}) {
        ASSERT_TRUE(tapCell("InventorySelection", id)) << id;
    }
    ASSERT_TRUE(screen->tap(PICKER + "**/btnOK"));
    ASSERT_TRUE(screen->until([&] { return screen->find(SALE + "tfPrice") != nullptr; })) << log.text();
    EXPECT_EQ(screen->text(SALE + "tfPrice"), lang("market3", "70"));
    EXPECT_EQ(screen->iconIds(SALE + "posItems"), (std::vector<int>{CLAN_SWORD, TICKET, TEMPERING}));

    ASSERT_TRUE(screen->tap(SALE + "btnConfirmSell"));
    EXPECT_EQ(Account::getInstance().gold(), 70);
    for (int id : {CLAN_SWORD, TICKET, TEMPERING}) {
        EXPECT_TRUE(entries(id).empty()) << id;
    }
    EXPECT_EQ(screen->find(SALE + "tfPrice"), nullptr);
    EXPECT_NE(screen->find(PANEL + "**/btnSell"), nullptr);

    const Balances sold = balances();
    EXPECT_EQ(afterFreshLogin(), sold);
}
