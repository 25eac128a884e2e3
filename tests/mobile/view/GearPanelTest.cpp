// The gear page played against the local server: its rows and cells, the detail's sale value,
// sockets by rarity and material matching, equipping, an upgrade that a fresh login reads back,
// and the refusals (local and the server's) that leave both sides as they were.
#include "BagPageFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/QuestManager.h"
#include "controller/character/RecordReader.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/view/GearPanel.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "server/ServerData.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::controller::Account;
using vk::mobile::view::GearPanel;

namespace {

constexpr int KUNAI = 1310001; // worn from the start; upgrades into TEMPERED for two STONEs
constexpr int TEMPERED = 1310002;
constexpr int HEADBAND = 1510001; // worn; upgrades into SCOUT for one STONE
constexpr int SCOUT = 1510002;
constexpr int RUSTY = 1310003;   // rarity 1, no upgrade
constexpr int NODACHI = 1310045; // rarity 3, sells for 100
constexpr int STONE = 1900002;
// Not a gear, so the page shows it dimmed and untouchable.
constexpr int FLAME_SCROLL = 1900001;
constexpr int STAMINA_PILL = 1800006;
constexpr int TAMA_MIGHT = 1700001;

// What both sides must agree on.
struct Numbers
{
    // Item keys in bag order, so a bag with the same items in another order counts as different.
    std::vector<std::string> bag;
    std::string weapon;
    int gold;
    int jade;
    // Compares field by field, which lets a test check bag, weapon, gold and jade in one
    // expectation.
    bool operator==(const Numbers&) const = default;
};

class GearPanelTest : public BagPageFixture
{
protected:
    // The items come on top of what a new player starts with, such as the worn gear and a stamina
    // pill. A fatal failure in here ends only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void begin(json items, int gold, const std::function<void(server::ServerOptions&)>& configure = {})
    {
        ASSERT_NO_FATAL_FAILURE(startWith(json{{"items", std::move(items)}, {"gold", gold}}, configure));
    }
    // This name hides the fixture's open(), which is why the call is qualified.
    void open() { ASSERT_NO_FATAL_FAILURE(BagPageFixture::open(GearPanel::VIEW_NAME)); }
    // Taps the item's cell and waits for its detail, then lets more time pass so that the popup is
    // at rest before a caller taps in it. The result names the step that failed: no cell, the
    // tap's own message, or no detail.
    testing::AssertionResult openDetail(int id)
    {
        plat::DisplayObject* shown = cell(id);
        if (!shown) {
            return testing::AssertionFailure() << "no cell of " << id;
        }
        testing::AssertionResult tapped = screen->tap(*shown);
        if (!tapped) {
            return tapped;
        }
        if (!screen->until([&] { return screen->find(detail("btnUpgrade")) != nullptr; })) {
            return testing::AssertionFailure() << "no detail";
        }
        screen->stepSeconds(0.6);
        return testing::AssertionSuccess();
    }
    std::string detail(const std::string& child) const { return "**/popupLayer/GearDetail/" + child; }
    std::string caption(int id) const { return screen->text(screen->pathOf(cell(id)) + "/txt"); }

    Numbers numbers() const
    {
        // Reads the client's side only. The values follow the order of the fields; the bag starts
        // empty and is filled below.
        Numbers now{{},
                    vk::controller::character::RecordReader::idKey(main().record()["weapon"]),
                    Account::getInstance().gold(),
                    Account::getInstance().jade()};
        for (const json& entry : main().inv()) {
            now.bag.push_back(vk::controller::character::RecordReader::idKey(entry));
        }
        return now;
    }
    // Signing in again rebuilds the client's state from the server, so these are the server's
    // numbers. Take the local numbers() before this call, as it replaces them.
    Numbers afterFreshLogin()
    {
        signInAfresh();
        return numbers();
    }
};

TEST_F(GearPanelTest, TheWornGearComesFirstAndEachCellSaysWhatItIs)
{
    ASSERT_NO_FATAL_FAILURE(begin({NODACHI, FLAME_SCROLL, RUSTY}, 200));
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(screen->text("**/GearPanel/**/title"), lang("gear6"));
    std::vector<int> ids = cells();
    // Only the seven filled cells are compared; empty slots and the add-slot follow. A shorter
    // grid would be padded with zeros and fail the check.
    ids.resize(7);
    // The worn weapon, clothing and head by their kind, the other gear, then the rest by id (the
    // start's stamina pill among them).
    EXPECT_EQ(ids, (std::vector<int>{KUNAI, 1410001, HEADBAND, RUSTY, NODACHI, STAMINA_PILL, FLAME_SCROLL}));
    EXPECT_EQ(cells().back(), 11) << "the add-slot ends the grid";

    // A worn gear is captioned gear2, other gear gear3 with its rarity. So KUNAI, of rarity 2,
    // changes from the first to the second once RUSTY takes its place below.
    EXPECT_EQ(caption(KUNAI), lang("gear2"));
    EXPECT_EQ(caption(NODACHI), lang("gear3", "3"));
    EXPECT_EQ(caption(RUSTY), lang("gear3", "1"));
    EXPECT_TRUE(cell(NODACHI)->enabled());
    EXPECT_TRUE(cell(NODACHI)->touchable());
    EXPECT_FALSE(cell(FLAME_SCROLL)->enabled()) << "what the page does not act on is dimmed";
    EXPECT_FALSE(cell(FLAME_SCROLL)->touchable());
    EXPECT_TRUE(cell(10)->enabled()) << "an empty slot stays undimmed";
    // Dimming and touch are separate: an empty slot looks normal but does not react, while an item
    // the page cannot use is both dimmed and dead.
    EXPECT_FALSE(cell(10)->touchable());

    // A worn gear cannot be equipped again; another one can, and then it is the worn one.
    ASSERT_TRUE(openDetail(KUNAI));
    EXPECT_FALSE(screen->isEnabled(detail("btnEquip")));
    ASSERT_TRUE(screen->tap(detail("btnClose")));
    ASSERT_TRUE(openDetail(RUSTY));
    ASSERT_TRUE(screen->isEnabled(detail("btnEquip")));
    ASSERT_TRUE(screen->tap(detail("btnEquip")));
    EXPECT_EQ(screen->find(detail("")), nullptr) << "the detail goes";
    // The grid is sorted anew on equipping, and the worn weapon leads it.
    EXPECT_EQ(cells().front(), RUSTY);
    EXPECT_EQ(caption(RUSTY), lang("gear2"));
    EXPECT_EQ(caption(KUNAI), lang("gear3", "2"));
    const Numbers here = numbers();
    // A key begins with the item's id and a dash; matching from position 0 with the dash keeps a
    // longer id from passing.
    EXPECT_EQ(here.weapon.rfind(std::to_string(RUSTY) + "-", 0), 0u);
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(GearPanelTest, TheDetailShowsTheSaleValueSocketsByRarityAndTheSocketedTama)
{
    ASSERT_NO_FATAL_FAILURE(begin(json::array(), 200));
    std::shared_ptr<vk::mobile::utils::UIConverter> layout;
    bool complete = false;
    // The layout is filled later and reports through the callback, so it must not be updated
    // before complete is true.
    layout = GearPanel::createDetail(GearPanel::DETAIL_POPUP, [&] { complete = true; });
    ASSERT_TRUE(screen->until([&] { return complete; }));
    // The detail is built without its page here, so it is put on the stage for the path searches
    // to find it.
    run->headless().gameStage()->addChild(layout);
    const struct
    {
        json entry;
        // Expected icons of the five sockets: 2 is open and empty, 0 is closed, and any other
        // number is the tama in it. Rarity 3 opens three sockets, rarity 1 only one.
        std::vector<int> sockets;
        std::string price;
    } cases[] = {
        // Rarity 3, a tama in socket 1 only: sockets 0 and 2 stay empty, 3 and 4 are closed.
        {{{"id", NODACHI}, {"u", "a"}, {"tama", {0, TAMA_MIGHT}}}, {2, TAMA_MIGHT, 2, 0, 0}, "100"},
        {{{"id", RUSTY}, {"u", "b"}}, {2, 0, 0, 0, 0}, "10"},
        // A record in place of an entry: its sockets open, none filled.
        {*hub().getAssetData(NODACHI), {2, 2, 2, 0, 0}, "100"},
    };
    // One layout serves all the cases in turn, so an update must also wipe what the former entry
    // showed: the second case would fail if the tama stayed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        GearPanel::updateDetail(c.entry, *layout);
        EXPECT_EQ(screen->iconIds("**/GearDetail/posTama"), c.sockets);
        EXPECT_EQ(screen->text("**/GearDetail/price"), c.price);
    }
    // Back to the entry with a tama, the only one here with a description to show. Each socketed
    // tama adds its text and a carriage return, so one tama gives one line.
    GearPanel::updateDetail(cases[0].entry, *layout);
    EXPECT_EQ(screen->text("**/GearDetail/tamadesc"), vk::controller::character::RecordReader::textOf(
                                                          (*hub().getAssetData(TAMA_MIGHT))["description"]) +
                                                          "\r");
    EXPECT_EQ(screen->text("**/GearDetail/btnUpgrade"), lang("gear5")) << "no gear is made from it";
    EXPECT_FALSE(screen->isEnabled("**/GearDetail/btnUpgrade"));
    layout->removeFromParent(true);

    // The workshop's simple detail: the same head and sockets, no attributes nor upgrade.
    complete = false;
    layout = GearPanel::createDetail(GearPanel::SIMPLE_DETAIL, [&] { complete = true; });
    ASSERT_TRUE(screen->until([&] { return complete; }));
    run->headless().gameStage()->addChild(layout);
    GearPanel::updateSimpleDetail(cases[0].entry, *layout);
    EXPECT_EQ(screen->iconIds("**/SimpleDetailGear/posTama"), cases[0].sockets);
    EXPECT_EQ(screen->iconIds("**/SimpleDetailGear/posIcon"), std::vector<int>{NODACHI});
    layout->removeFromParent(true);
}

TEST_F(GearPanelTest, AScrollListedTwiceNeedsTwoAndTheGoldMustCoverThePrice)
{
    // Making TEMPERED takes two stones and 400 gold. One stone fails despite ample gold, 399 is
    // one short, and exactly 400 is enough.
    const struct
    {
        int stones;
        int gold;
        bool secondMatched;
        bool craftable;
    } cases[] = {
        {1, 1000, false, false},
        {2, 399, true, false},
        {2, 400, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stones) + " stones, " + std::to_string(c.gold) + " gold");
        json items = json::array();
        for (int i = 0; i < c.stones; ++i) {
            items.push_back(STONE);
        }
        // Every case gets its own player and login, so nothing is carried over from the one
        // before.
        ASSERT_NO_FATAL_FAILURE(begin(items, c.gold));
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(openDetail(KUNAI));
        EXPECT_EQ(screen->iconIds(detail("posUpgrade")), std::vector<int>{TEMPERED});
        EXPECT_EQ(screen->text(detail("upgradePrice")), "400");
        // The row always has five slots, with 0 for an unused one. A material needed twice fills
        // two slots instead of one with a number.
        EXPECT_EQ(screen->iconIds(detail("posMaterial")), (std::vector<int>{STONE, STONE, 0, 0, 0}));
        // The caption counts the copies the player holds, not those the upgrade needs.
        const std::string count = lang("gear4", std::to_string(c.stones));
        EXPECT_EQ(screen->text(detail("posMaterial/AssetIcon_" + std::to_string(STONE) + "/txt")), count);
        // The slots are matched one by one and a stone serves only one of them, so with a single
        // stone the first icon is lit and the second dimmed.
        const auto stones = screen->findAll(detail("posMaterial/AssetIcon_" + std::to_string(STONE)));
        ASSERT_EQ(stones.size(), 2u);
        EXPECT_TRUE(dynamic_cast<vk::mobile::elements::AssetIcon*>(stones[0])->enabled());
        EXPECT_EQ(dynamic_cast<vk::mobile::elements::AssetIcon*>(stones[1])->enabled(), c.secondMatched);
        EXPECT_EQ(screen->text(detail("btnUpgrade")), lang("btn16"));
        EXPECT_EQ(static_cast<bool>(screen->isEnabled(detail("btnUpgrade"))), c.craftable);
        // Ends this case's run so the next begin() starts from nothing. The test framework calls
        // TearDown once more after the body, so it has to stand being repeated.
        TearDown();
    }
}

TEST_F(GearPanelTest, AnUpgradeKeepsTheDetailOpenAndIsWhatAFreshLoginReadsBack)
{
    // The upgrade takes two of the three stones and 400 of the 500 gold, leaving one stone and 100
    // gold. RUSTY lies between the stones, so they are found by id and not by position.
    ASSERT_NO_FATAL_FAILURE(begin({STONE, RUSTY, STONE, STONE}, 500));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(openDetail(KUNAI));
    ASSERT_TRUE(screen->tap(detail("btnUpgrade")));
    // Checked without waiting for the server: the client applies the upgrade at once.
    EXPECT_EQ(Account::getInstance().gold(), 100);
    EXPECT_EQ(main().countItem(STONE), 1);
    EXPECT_EQ(main().countItem(KUNAI), 0);
    // The upgraded piece is still worn, at the bag's end, and the detail shows it.
    EXPECT_EQ(main().inv().back()["id"], TEMPERED);
    // The id alone does not tell two copies apart, so the entry's own "u" is passed too.
    EXPECT_TRUE(main().isEquipped(TEMPERED, main().inv().back()["u"]));
    EXPECT_EQ(screen->text(detail("itemname")), (*hub().getAssetData(TEMPERED))["name"].get<std::string>());
    // TEMPERED has no upgrade of its own, so the button turns to the gear5 caption and is
    // disabled.
    EXPECT_EQ(screen->text(detail("btnUpgrade")), lang("gear5"));
    EXPECT_FALSE(screen->isEnabled(detail("btnUpgrade")));
    EXPECT_EQ(cells().front(), TEMPERED);
    EXPECT_EQ(caption(TEMPERED), lang("gear2"));

    const Numbers here = numbers();
    // The new piece, its place in the bag, the gold and the worn weapon must all read the same
    // from the server.
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(GearPanelTest, ARefusedUpgradeGivesTheMaterialsAndGoldBackOnBothSides)
{
    ASSERT_NO_FATAL_FAILURE(begin({STONE}, 200));
    // Taken while both sides still agree on 200 gold.
    const Numbers before = numbers();
    // The game believes in more gold than the server holds: the server says no.
    Account::getInstance().setGold(1000);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(openDetail(HEADBAND));
    ASSERT_TRUE(screen->tap(detail("btnUpgrade")));
    EXPECT_EQ(main().countItem(SCOUT), 1);
    // The client has already paid: 1000 less 300 is 700. The server holds only 200, which does not
    // cover 300.
    EXPECT_EQ(Account::getInstance().gold(), 700);
    // Lets the server's refusal arrive; the checks before this line see the upgrade, those after
    // it see it undone.
    ASSERT_TRUE(run->settle()) << log.text();
    EXPECT_EQ(main().countItem(SCOUT), 0);
    EXPECT_EQ(main().countItem(STONE), 1);
    // The price is given back to the client's own figure of 1000; it does not take on the server's
    // 200.
    EXPECT_EQ(Account::getInstance().gold(), 1000);
    EXPECT_TRUE(main().isEquipped(HEADBAND, main().record()["head"]["u"])) << "worn as before";
    EXPECT_EQ(screen->text(detail("itemname")), (*hub().getAssetData(HEADBAND))["name"].get<std::string>())
        << "the open detail follows";
    // The refusal is told in a popup and the game goes on.
    EXPECT_FALSE(hub().stopped());
    EXPECT_EQ(run->popupText(), lang("gear7"));
    ASSERT_TRUE(run->answer("OK"));
    Numbers local = numbers();
    // The gold was made to differ on purpose, so it is evened out and the comparison is about the
    // bag, the weapon and the jade.
    local.gold = before.gold;
    EXPECT_EQ(local, before) << "the bag is back in its order";
    EXPECT_EQ(afterFreshLogin(), before);
}

TEST_F(GearPanelTest, AnUpgradeListingNoMaterialOrMoreThanFiveIsNeverCrafted)
{
    // No material at all, and six where the detail has five slots. Six stones and 1000 gold are at
    // hand, so neither list fails for want of means.
    for (const char* materials : {"", "1900002,1900002,1900002,1900002,1900002,1900002"}) {
        SCOPED_TRACE(std::string("materials: ") + materials);
        ASSERT_NO_FATAL_FAILURE(begin({STONE, STONE, STONE, STONE, STONE, STONE}, 1000,
                                      server_tests::withData("items.json", [materials](json& data) {
                                          // Runs on the server's item data for this case only. The
                                          // list belongs to the item being made, so SCOUT is
                                          // changed and not HEADBAND.
                                          for (json& item : data["items"]) {
                                              if (item["id"] == SCOUT) {
                                                  item["material"] = materials;
                                              }
                                          }
                                      })));
        const Numbers before = numbers();
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(openDetail(HEADBAND));
        EXPECT_FALSE(screen->isEnabled(detail("btnUpgrade")));
        EXPECT_EQ(screen->iconIds(detail("posMaterial")).size(), 5u) << "five slots whatever the list";
        // Calls the crafting itself, past the disabled button: it must refuse on its own with a
        // null result and take nothing.
        EXPECT_TRUE(main().craftGear(*main().getInv(HEADBAND), SCOUT).is_null());
        EXPECT_EQ(numbers(), before);

        EXPECT_EQ(afterFreshLogin(), before);

        // The server refuses the same, whatever a client sends, and changes nothing.
        json remove = json::array();
        // The request offers just what the changed list asks for: all six stones, or nothing for
        // the empty list. So the length of the list is what is left to refuse.
        for (const json& entry : main().inv()) {
            if (entry["id"] == STONE && *materials != '\0') {
                remove.push_back(entry);
            }
        }
        testing_support::LocalServer::Player who = serverPlayer();
        const json gold = server->record(who)["gold"];
        server->login(who);
        // Posted straight to the server, so none of the client's checks stand in front of it.
        const json refused = testing_support::LocalServer::dataOf(
            server->post(who, "character/craft/" + std::to_string(SCOUT),
                         json{{"item", main().record()["head"]}, {"remove", remove}}));
        EXPECT_EQ(refused["status"], -1);
        // The message must name the materials, which rules out a refusal for some other reason
        // such as gold.
        EXPECT_NE(refused["message"].get<std::string>().find("materials"), std::string::npos) << refused;
        const json after = server->record(who);
        EXPECT_EQ(after["gold"], gold);
        EXPECT_EQ(after["head"]["id"], HEADBAND);
        // As in the scroll test, ends this case so the next list starts with a new server and
        // player.
        TearDown();
    }
}

TEST_F(GearPanelTest, OverTheBattlePreparationThePageShowsOnlyItsOwnTab)
{
    // Two stones make a skill trainable: the tab bar marks the skill tab.
    ASSERT_NO_FATAL_FAILURE(begin({STONE, STONE}, 200));
    ASSERT_NO_FATAL_FAILURE(open());
    // Seen first on the ordinary page, so that its absence later means something.
    EXPECT_TRUE(screen->find("**/GearPanel/contentLayer/arrow")) << "the trainable-skill marker";
    ASSERT_TRUE(screen->tap("**/GearPanel/**/InventoryPanel/btnClose"));
    ASSERT_TRUE(screen->until([&] { return screen->find("PanelLayer/GearPanel") == nullptr; }));

    vk::controller::QuestManager::getInstance().initQuest(3);
    panels.showPanel("BattlePreparation", "QuestPanel");
    ASSERT_TRUE(screen->until([&] { return screen->find("PanelLayer/BattlePreparation/gear") != nullptr; }));
    screen->stepSeconds(0.5);
    // The change button of the first gear slot opens the gear page over the preparation.
    ASSERT_TRUE(screen->tap("PanelLayer/BattlePreparation/gear/0/btnChange"));
    ASSERT_TRUE(screen->until([&] { return screen->find("**/GearPanel/**/list") != nullptr; }));
    screen->stepSeconds(0.6);
    EXPECT_TRUE(screen->isVisible("**/GearPanel/**/btnGear"));
    // Its own tab stays in view but disabled, since it is the page already showing.
    EXPECT_FALSE(screen->isEnabled("**/GearPanel/**/btnGear"));
    for (const char* tab : {"btnProfile", "btnSkill", "btnItem", "btnGuardian"}) {
        EXPECT_FALSE(screen->isVisible(std::string("**/GearPanel/**/") + tab)) << tab;
    }
    // The two stones are still in the bag, so the skill is as trainable as before; the marker is
    // missing because its tab is hidden.
    EXPECT_EQ(screen->find("**/GearPanel/contentLayer/arrow"), nullptr) << "no marker beside a hidden tab";

    // Its close button takes the page away and leaves the preparation in place.
    ASSERT_TRUE(screen->tap("**/GearPanel/**/InventoryPanel/btnClose"));
    ASSERT_TRUE(screen->until([&] { return screen->find("PanelLayer/GearPanel") == nullptr; }));
    EXPECT_TRUE(screen->find("PanelLayer/BattlePreparation/gear")) << "the preparation stays";
}

} // namespace
