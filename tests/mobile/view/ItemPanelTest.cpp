// The item page against the local server: the order and look of its cells, the detail's sale
// value and buttons, and the closing of the detail before the page.
#include "BagPageFixture.h"

#include "data/AssetData.h"
#include "mobile/view/ItemPanel.h"

using nlohmann::json;
using vk::mobile::view::ItemPanel;

namespace {

constexpr const char* PAGE = "ItemPanel";
constexpr int SCROLL = 1900001;
constexpr int PILL = 1800006;
constexpr int SWORD = 1310005;
constexpr int GUARDIAN = 2000001;

std::string detail(const std::string& child)
{
    return "**/ItemPanel/popupLayer/TamaDetail/" + child;
}

} // namespace

class ItemPanelTest : public BagPageFixture
{
};

TEST_F(ItemPanelTest, UsableKindsComeFirstAndTheirDetailShowsTheSaleValue)
{
    // A scroll whose gold is 25 sells for 2; a pill of 100 gold and 10 jade for 20; a gift of no
    // gold for nothing.
    ASSERT_NO_FATAL_FAILURE(startWith({{"items", {SWORD, GUARDIAN, SCROLL, 1700002, 1900059, 1700001}}},
                                      server_tests::withData("items.json", [](json& d) {
                                          for (json& item : d["items"]) {
                                              if (item["id"] == SCROLL) {
                                                  item["gold"] = 25;
                                              }
                                          }
                                      })));
    open(PAGE);
    const std::vector<int> ids = cells(PAGE);
    const auto usable = std::find_if(ids.begin(), ids.end(), [](int id) { return !ItemPanel::actsOn(id); });
    // Tama, items, scrolls and food by id, then the rest by id, then the fillers.
    const std::vector<int> first(ids.begin(), usable);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    for (int id : {1700001, 1700002, PILL, SCROLL, 1900059}) {
        EXPECT_NE(std::find(first.begin(), first.end(), id), first.end()) << id;
    }
    const auto fillers = std::find(usable, ids.end(), vk::data::AssetData::ICON_EMPTY);
    EXPECT_TRUE(std::is_sorted(usable, fillers));
    EXPECT_TRUE(std::none_of(usable, fillers, [](int id) { return ItemPanel::actsOn(id); }));
    EXPECT_NE(std::find(usable, fillers, SWORD), fillers);
    EXPECT_NE(std::find(usable, fillers, GUARDIAN), fillers);

    for (int dimmed : {SWORD, GUARDIAN}) {
        EXPECT_DOUBLE_EQ(cell(PAGE, dimmed)->alpha(), 0.5) << dimmed;
        EXPECT_FALSE(cell(PAGE, dimmed)->touchable()) << dimmed;
    }
    auto* empty = cell(PAGE, vk::data::AssetData::ICON_EMPTY);
    EXPECT_DOUBLE_EQ(empty->alpha(), 1);
    EXPECT_FALSE(empty->touchable());

    const struct
    {
        int id;
        const char* price;
    } prices[] = {{SCROLL, "2"}, {PILL, "20"}, {1900059, "0"}};
    for (const auto& shown : prices) {
        ASSERT_TRUE(tapCell(PAGE, shown.id)) << shown.id;
        ASSERT_TRUE(screen->until([&] { return screen->find(detail("price")) != nullptr; }));
        EXPECT_EQ(screen->text(detail("price")), shown.price) << shown.id;
        EXPECT_FALSE(screen->isVisible(detail("btnAction"))) << "no action outside mount mode";
        EXPECT_FALSE(screen->isVisible(detail("btnTrade")));
        ASSERT_TRUE(screen->tap(detail("btnClose")));
        EXPECT_EQ(screen->find(detail("price")), nullptr) << "the detail leaves, the page stays";
        EXPECT_NE(screen->find("**/ItemPanel/**/list"), nullptr);
    }
    ASSERT_TRUE(screen->tap("**/ItemPanel/**/btnClose"));
    screen->stepSeconds(0.6);
    EXPECT_EQ(screen->find("**/ItemPanel"), nullptr);
}
