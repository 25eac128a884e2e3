// The tama workshop against the local server: an embed through the item page in mount mode (a
// filled socket giving its tama back), an extraction and its fee, a merge and its prices, each
// read back by a fresh login, and the refusals that leave both sides as they were.
#include "BagPageFixture.h"

#include "controller/character/RecordReader.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/view/TamaPanel.h"
#include "platform/display/Button.h"
#include "platform/ui/ScrollContainer.h"

using nlohmann::json;
using vk::controller::Account;
using vk::mobile::elements::AssetIcon;
using vk::mobile::view::TamaPanel;

namespace {

constexpr int SWORD = 1310005;        // rarity 2: two sockets
constexpr int WORN_KUNAI = 1310001;   // the starter's worn weapon, rarity 2
constexpr int BLADE = 1310003;        // rarity 1
constexpr int MIGHT = 1700001;        // level 1
constexpr int STONE = 1700002;        // level 1
constexpr int BRIGHT_MIGHT = 1710001; // level 2; the merge of might: might, might, tempering stone, 400 gold
constexpr int BRIGHT_STONE = 1710002; // the merge of stone: stone, stone, 300 gold and 5 jade
constexpr int TEMPERING = 1900002;

// The three path helpers differ in the popup they look into: the item detail of the embed mode,
// the gear detail of the extract mode and the merge detail, all in the panel's popupLayer.
std::string embedDetail(const std::string& child)
{
    return "**/TamaPanel/popupLayer/InventoryPanel.TamaEmbed/" + child;
}
std::string extractDetail(const std::string& child)
{
    return "**/TamaPanel/popupLayer/SimpleDetailGear/" + child;
}
std::string mergeDetail(const std::string& child)
{
    return "**/TamaPanel/popupLayer/mergeDetail/" + child;
}

} // namespace

// Drives the workshop by taps and compares three views of the result: what the screen shows, what
// the local model holds (entries, account) and what a fresh login loads from the server. Gear and
// tama are told apart by id and by the key "u", since two copies of one item share the id.
class TamaPanelTest : public BagPageFixture
{
protected:
    void openWorkshop()
    {
        panels.showPanel("TamaPanel");
        ASSERT_TRUE(screen->until([&] { return screen->find("**/TamaPanel/**/list") != nullptr; }));
        screen->stepSeconds(0.6);
    }
    // The icons in list order, or nothing when the panel is not open. A child of another type goes
    // in as null, so callers must check each pointer.
    std::vector<AssetIcon*> icons() const
    {
        std::vector<AssetIcon*> found;
        if (auto* list = dynamic_cast<plat::ui::ScrollContainer*>(screen->find("**/TamaPanel/**/list"))) {
            // Laid out as a drawn frame would.
            list->maxScrollPosition();
            for (int i = 0; i < list->content().numChildren(); ++i) {
                found.push_back(dynamic_cast<AssetIcon*>(list->content().getChildAt(i).get()));
            }
        }
        return found;
    }
    // The list's icon of the entry with that id (and key, when given).
    AssetIcon* icon(int id, const std::string& u = "") const
    {
        for (AssetIcon* shown : icons()) {
            // Without a key the first icon of that id will do. Keys are compared as text, whatever
            // their JSON type.
            if (shown && shown->id() == id && (u.empty() || plat::Json::toText(shown->data()["u"]) == u)) {
                return shown;
            }
        }
        return nullptr;
    }
    testing::AssertionResult tapIcon(int id, const std::string& u = "")
    {
        AssetIcon* shown = icon(id, u);
        if (!shown) {
            // Returned as a result, not a crash on a null icon, so that the test's ASSERT_TRUE
            // prints which id was missing.
            return testing::AssertionFailure() << "no icon of " << id;
        }
        return screen->tap(*shown);
    }
    void mode(const char* button)
    {
        ASSERT_TRUE(screen->tap(std::string("**/TamaPanel/**/") + button));
        screen->step(2);
    }
    // The key of the first entry with that id. At least one must be there, because front() on an
    // empty list is undefined.
    std::string key(int id) const { return plat::Json::toText(entries(id).front()["u"]); }
    bool enabled(const std::string& path) const
    {
        auto* button = dynamic_cast<plat::Button*>(screen->find(path));
        // A button that is not there reads as disabled, so wait for the popup before expecting
        // false.
        return button && button->enabled();
    }
    // Sockets a tama through the model, as the item page does.
    void socket(int gear, const std::string& gearKey, int tama, int slot)
    {
        // Takes the first loose tama of that id and goes past the screen, for tests that need
        // filled sockets only as their starting point.
        main().embedTama({{"id", gear}, {"u", gearKey}}, entries(tama).front(), slot);
    }
};

TEST_F(TamaPanelTest, EmbeddingThroughTheItemPageFillsTheSocketAndAFilledSocketGivesItsTamaBack)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"items", {SWORD, MIGHT, STONE, TEMPERING}}}));
    openWorkshop();
    ASSERT_NE(icon(SWORD), nullptr);
    // The caption's 2 matches the sword's two sockets, both still empty here.
    EXPECT_EQ(screen->text(screen->pathOf(icon(SWORD)) + "/txt"), lang("gear3", "2"));
    ASSERT_TRUE(tapIcon(SWORD));
    ASSERT_TRUE(
        screen->until([&] { return screen->find(embedDetail("posTama/slot_0/btnEmbed")) != nullptr; }));
    EXPECT_NE(screen->find(embedDetail("posTama/slot_1/btnEmbed")), nullptr);
    EXPECT_EQ(screen->find(embedDetail("posTama/slot_2/btnEmbed")), nullptr) << "a closed socket";
    // An open, empty socket reads as icon 2 and a closed one as 0; a filled one reads as the id of
    // its tama.
    EXPECT_EQ(screen->iconId(embedDetail("posTama/slot_0")), 2);
    EXPECT_EQ(screen->iconId(embedDetail("posTama/slot_2")), 0);

    // One whole embed by taps: the socket's button, the item page, the tama's cell, its action,
    // then the wait until the page has gone. An ASSERT in here leaves only the lambda, which is
    // why each call is wrapped in ASSERT_NO_FATAL_FAILURE.
    const auto embedWith = [&](int tama, int slot = 0) {
        ASSERT_TRUE(screen->tap(embedDetail("posTama/slot_" + std::to_string(slot) + "/btnEmbed")));
        ASSERT_TRUE(screen->until([&] { return screen->find("**/ItemPanel/**/list") != nullptr; }));
        screen->stepSeconds(0.6);
        // The tabs refuse and only tama open their detail.
        screen->clearSounds();
        ASSERT_TRUE(screen->tap("**/ItemPanel/**/btnGear"));
        // The sounds were cleared just before the tap, so this single one must be the tab's
        // refusal.
        EXPECT_EQ(screen->sounds(), std::vector<std::string>{"forbid"});
        // The tempering stone is in the bag but is no tama, so its cell takes no touch in this
        // mode.
        EXPECT_FALSE(cell("ItemPanel", TEMPERING)->touchable());
        ASSERT_TRUE(tapCell("ItemPanel", tama));
        const std::string action = "**/ItemPanel/popupLayer/TamaDetail/btnAction";
        ASSERT_TRUE(screen->until([&] { return screen->find(action) != nullptr; }));
        ASSERT_TRUE(screen->isVisible(action));
        ASSERT_TRUE(screen->tap(action));
        ASSERT_TRUE(screen->until([&] { return screen->find("**/ItemPanel") == nullptr; }));
    };
    // Read while the tama is still loose; once it is embedded there is no entry left to take a key
    // from.
    const std::string mightKey = key(MIGHT);
    ASSERT_NO_FATAL_FAILURE(embedWith(MIGHT));
    EXPECT_EQ(screen->iconId(embedDetail("posTama/slot_0")), MIGHT) << "the detail shows the new tama";
    EXPECT_TRUE(entries(MIGHT).empty());
    // What it does reads on its own line under the sockets, not as a caption over its icon.
    const auto description = [&](int id) {
        return vk::controller::character::RecordReader::textOf((*hub().getAssetData(id))["description"]);
    };
    EXPECT_EQ(screen->text(embedDetail("tamadesc")), description(MIGHT));
    EXPECT_EQ(screen->find(embedDetail("posTama/slot_0/*/txt")), nullptr);

    const std::string stoneKey = key(STONE);
    ASSERT_NO_FATAL_FAILURE(embedWith(STONE));
    EXPECT_EQ(screen->iconId(embedDetail("posTama/slot_0")), STONE);
    ASSERT_EQ(entries(MIGHT).size(), 1u) << "the tama that sat there is back";
    // The tama given back does not get its old key again: it takes over the key of the one that
    // replaced it. With might under A and stone under B, the swap leaves might under B.
    EXPECT_EQ(plat::Json::toText(entries(MIGHT)[0]["u"]), stoneKey);
    EXPECT_NE(stoneKey, mightKey);
    EXPECT_EQ(screen->text(embedDetail("tamadesc")), description(STONE));

    // A second socket filled: one line each, in socket order.
    ASSERT_NO_FATAL_FAILURE(embedWith(MIGHT, 1));
    // The might in this second socket is the one the swap gave back; the bag started with just
    // one.
    EXPECT_EQ(screen->text(embedDetail("tamadesc")), description(STONE) + "\n" + description(MIGHT));

    // Taken before the login, which replaces the local state by the server's record; the
    // comparison then shows whether both sides did the same embeds.
    const Balances here = balances();
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(TamaPanelTest, ExtractionChargesItsFeeAndGivesTheTamaBackOnBothSides)
{
    ASSERT_NO_FATAL_FAILURE(
        startWith({{"items", {SWORD, BLADE, BRIGHT_MIGHT, MIGHT, STONE}}, {"gold", 300}, {"jade", 0}}));
    // Kept from the start, because the extraction consumes the sword and the keys of the returned
    // tama are built from it.
    const std::string sword = key(SWORD);
    socket(SWORD, sword, BRIGHT_MIGHT, 0);
    socket(SWORD, sword, MIGHT, 1);
    // This puts the last loose tama into a socket, as the empty merge list below needs.
    socket(WORN_KUNAI, key(WORN_KUNAI), STONE, 0);
    openWorkshop();

    // No tama are left loose: the merge has nothing to list.
    mode(TamaPanel::BTN_MERGE_MODE);
    EXPECT_EQ(run->popupText(), lang("th1"));
    ASSERT_TRUE(run->answer("OK"));
    EXPECT_TRUE(icons().empty());

    mode(TamaPanel::BTN_EXTRACT_MODE);
    EXPECT_EQ(screen->text(screen->pathOf(icon(WORN_KUNAI)) + "/txt"), lang("gear2"));
    EXPECT_DOUBLE_EQ(icon(WORN_KUNAI)->alpha(), 0.5);
    // Worn, holding nothing, or dearer than the gold: the detail refuses.
    const struct
    {
        // The fee follows the levels of the tama inside: 100 for the kunai's one of level 1, 300
        // for the sword's levels 2 and 1 together, 0 for the empty blade.
        int gear;
        int gold;
        const char* fee;
        bool allowed;
    } cases[] = {{WORN_KUNAI, 300, "100", false},
                 {BLADE, 300, "0", false},
                 {SWORD, 299, "300", false},
                 {SWORD, 300, "300", true}};
    for (const auto& c : cases) {
        // Changes the local account alone. The last case ends on 300, the gold the server holds,
        // so the trade after the loop starts with both sides equal.
        Account::getInstance().setGold(c.gold);
        ASSERT_TRUE(tapIcon(c.gear)) << c.gear;
        ASSERT_TRUE(screen->until([&] { return screen->find(extractDetail("price")) != nullptr; }));
        EXPECT_EQ(screen->text(extractDetail("price")), c.fee) << c.gear;
        EXPECT_EQ(enabled(extractDetail("btnTrade")), c.allowed) << c.gear << " " << c.gold;
        // The allowed case comes last and its detail stays open, ready for the trade after the
        // loop.
        if (!c.allowed) {
            ASSERT_TRUE(screen->tap(extractDetail("btnClose")));
        }
    }

    ASSERT_TRUE(screen->tap(extractDetail("btnTrade")));
    ASSERT_TRUE(run->answer("Yes"));
    EXPECT_TRUE(entries(SWORD).empty()) << "the gear is gone";
    EXPECT_EQ(Account::getInstance().gold(), 0);
    ASSERT_EQ(entries(BRIGHT_MIGHT).size(), 1u);
    // A returned tama gets the gear's key with its socket number behind it: a sword under K gives
    // K.0 and K.1.
    EXPECT_EQ(plat::Json::toText(entries(BRIGHT_MIGHT)[0]["u"]), sword + ".0");
    EXPECT_EQ(plat::Json::toText(entries(MIGHT)[0]["u"]), sword + ".1");
    screen->stepSeconds(1);
    EXPECT_EQ(screen->iconIds("**/TamaPanel/popupLayer/tamaResult/posTama"),
              (std::vector<int>{BRIGHT_MIGHT, MIGHT}));
    ASSERT_TRUE(screen->tap("**/TamaPanel/popupLayer/tamaResult/btnOK"));
    EXPECT_EQ(screen->find("**/TamaPanel/popupLayer/*"), nullptr);

    const Balances here = balances();
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(TamaPanelTest, AMergeTakesItsMaterialsAndPricesAndARefusedOneIsPutBack)
{
    // Enough for either merge in materials, but the 400 gold covers the merge of might exactly,
    // and the merge of stone lacks its 5 jade.
    ASSERT_NO_FATAL_FAILURE(
        startWith({{"items", {MIGHT, STONE, MIGHT, TEMPERING, STONE}}, {"gold", 400}, {"jade", 0}}));
    openWorkshop();
    mode(TamaPanel::BTN_MERGE_MODE);
    EXPECT_DOUBLE_EQ(icon(MIGHT)->alpha(), 1);
    EXPECT_DOUBLE_EQ(icon(STONE)->alpha(), 0.5) << "its jade price is not covered";

    ASSERT_TRUE(tapIcon(STONE));
    ASSERT_TRUE(screen->until([&] { return screen->find(mergeDetail("btnUpgrade")) != nullptr; }));
    EXPECT_EQ(screen->text(mergeDetail("title")), "Bright Tama of Stone");
    EXPECT_EQ(screen->text(mergeDetail("jadePrice")), "5");
    EXPECT_FALSE(enabled(mergeDetail("btnUpgrade")));
    ASSERT_TRUE(screen->tap(mergeDetail("btnClose")));

    // The game believes in jade the server does not hold: the server refuses and everything the
    // merge took comes back, with the workshop open or closed by then.
    const Balances before = balances();
    for (const bool closeFirst : {false, true}) {
        Account::getInstance().setJade(5);
        ASSERT_TRUE(tapIcon(STONE));
        ASSERT_TRUE(screen->until([&] { return enabled(mergeDetail("btnUpgrade")); }));
        ASSERT_TRUE(screen->tap(mergeDetail("btnUpgrade")));
        // The merge is carried out locally before the server has answered: the result is in the
        // bag and the 5 jade are spent.
        EXPECT_EQ(entries(BRIGHT_STONE).size(), 1u);
        EXPECT_EQ(Account::getInstance().jade(), 0);
        if (closeFirst) {
            // Closed while the answer is still on its way, so the refusal has to undo the merge
            // without an open panel.
            panels.closePanel(panels.curPanel());
        }
        ASSERT_TRUE(run->settle());
        EXPECT_EQ(run->popupText(), lang("th2")) << closeFirst;
        ASSERT_TRUE(run->answer("OK"));
        // The refusal also gave back the 5 jade that only the game believed in; they are removed
        // to compare with balances taken at 0.
        Account::getInstance().setJade(0);
        EXPECT_EQ(balances(), before) << closeFirst;
        if (!closeFirst) {
            EXPECT_EQ(screen->find("**/TamaPanel/popupLayer/tamaResult"), nullptr) << "nothing came out";
        }
    }
    screen->stepSeconds(1);
    // The second round closed the workshop, and the merge mode has to be chosen again after
    // opening it.
    openWorkshop();
    mode(TamaPanel::BTN_MERGE_MODE);
    // Read before the merge uses up the materials, to recognise the key on the result.
    const std::string first = key(MIGHT);
    ASSERT_TRUE(tapIcon(MIGHT));
    ASSERT_TRUE(screen->until([&] { return enabled(mergeDetail("btnUpgrade")); }));
    EXPECT_EQ(screen->iconIds(mergeDetail("posMaterial")), (std::vector<int>{MIGHT, MIGHT, TEMPERING}));
    ASSERT_TRUE(screen->tap(mergeDetail("btnUpgrade")));
    ASSERT_EQ(entries(BRIGHT_MIGHT).size(), 1u);
    EXPECT_EQ(plat::Json::toText(entries(BRIGHT_MIGHT)[0]["u"]), first) << "the key of the first material";
    EXPECT_TRUE(entries(MIGHT).empty());
    EXPECT_TRUE(entries(TEMPERING).empty());
    // 400 less the price of 400. This adds up only because both refused merges of stone returned
    // their 300 gold.
    EXPECT_EQ(Account::getInstance().gold(), 0);

    const Balances here = balances();
    EXPECT_EQ(afterFreshLogin(), here);
}
