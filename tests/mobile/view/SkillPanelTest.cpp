// The bag pages' base and the skill page played against the local server: a plain bag page
// (empty slots, the add-slot bought and refused, the sale), the skill page's rows and captions,
// its detail with the power, materials and price, a training that a fresh login reads back, the
// refusals that leave both sides as they were, and the training lesson on the real page.
#include "BagPageFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/InventoryPanel.h"
#include "mobile/view/PopupView.h"
#include "mobile/view/SkillPanel.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/Button.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "server/ServerData.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::TutorialManager;
using vk::mobile::view::InventoryPanel;
using vk::mobile::view::InventoryRow;
using vk::mobile::view::SkillPanel;

namespace {

// Taps and texts drive the bag and skill pages here, and most outcomes are checked twice, in the
// running game and after a new sign-in. startWith seeds the server's starter record, may edit its
// skill data, and puts BagPage under the name ItemPanel before open builds a page. Cells are then
// tapped by id, a skill's detail is read through paths from detail, and numbers takes a snapshot
// of the character and account. afterFreshLogin replaces that state with the server's, so equal
// snapshots mean that both sides agree.
constexpr int FLAME_SCROLL = 1900001;
constexpr int STAMINA_PILL = 1800006;

// A bag page as the item page will be: one row per bag entry, the sale reachable.
class BagPage : public InventoryPanel
{
public:
    // setupData runs from the constructor, where the call reaches this class's version and not one
    // of a class derived further. It reads the main character's bag, so a page can only be built
    // after sign-in.
    BagPage() : InventoryPanel("ItemPanel") { setupData(); }
    using InventoryPanel::sellItem;

protected:
    void setupData() override
    {
        std::vector<InventoryRow> rows;
        for (const json& entry : vk::controller::GameManager::i()->mainChar->inv()) {
            // Only owned entries become rows; the empty slots (id 10) and the add-slot (id 11)
            // that the tests count are not made here.
            rows.push_back(InventoryRow{entry, plat::Json::intField(entry, "id"), 0, 0, 0});
        }
        setData(std::move(rows));
    }
};

// What a fresh login must read back.
struct Numbers
{
    std::vector<int> learned;
    std::vector<int> worn;
    int gold;
    int jade;
    int invSize;
    std::size_t entries;
    // Compares the vectors element by element, so the same skills in another order count as a
    // difference; entries counts bag entries, not the pieces inside one.
    bool operator==(const Numbers&) const = default;
};

class SkillPanelTest : public BagPageFixture
{
protected:
    void startWith(json starter, const std::function<void(json&)>& skills = {})
    {
        ASSERT_NO_FATAL_FAILURE(startPastTutorial([&](server::ServerOptions& options) {
            server_tests::withStarter(starter)(options);
            if (skills) {
                server_tests::editData(options.staticDir, "skills.json", skills);
            }
        }));
        // The item page's stand-in gives way to the bag page.
        plat::ClassRegistry::instance().remove(vk::mobile::view::GameStage::VIEW_PACKAGE +
                                               std::string("ItemPanel"));
        vk::mobile::view::GameStage::registerView<BagPage>("ItemPanel");
    }

    std::string detail(const std::string& child) const { return "**/popupLayer/SkillDetail/" + child; }

    Numbers numbers() const
    {
        return {main().inv_skill(),
                main().skill(),
                Account::getInstance().gold(),
                Account::getInstance().jade(),
                main().inv_size(),
                main().inv().size()};
    }
    // Everything sent, then the game started again on the device and signed in afresh.
    Numbers afterFreshLogin()
    {
        signInAfresh();
        return numbers();
    }
};

TEST(SkillPanelRulesTest, RankGroupAndPowerFollowTheSkillsNumbers)
{
    // The ten-thousands digit counts ranks from zero: 2100108 has 0 and is rank 1, 2120108 has 2
    // and is rank 3, while the last digits, 108, are the group and stay the same.
    EXPECT_EQ(SkillPanel::rankOf(2100108), 1);
    EXPECT_EQ(SkillPanel::rankOf(2120108), 3);
    EXPECT_EQ(SkillPanel::groupOf(2110108), 108);
    // Each value is (powerBase + power x powerBonus) x hitNum, rounded at the end: (10 + 3 x 1.5)
    // x 2 = 29, whereas rounding 14.5 up before doubling would give 30. The second row is 10 + 2 x
    // 1.25 = 12.5, shown as 13.
    const struct
    {
        json skill;
        int power;
        int shown;
    } cases[] = {
        {{{"powerBase", 10}, {"powerBonus", 1.5}, {"hitNum", 2}}, 3, 29},
        {{{"powerBase", 10}, {"powerBonus", 1.25}, {"hitNum", 1}}, 2, 13}, // 12.5 goes up
        {{{"powerBase", 0}, {"powerBonus", 0}, {"hitNum", 1}}, 9, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkillPanel::powerOf(c.skill, c.power), c.shown) << c.skill.dump();
    }
}

TEST_F(SkillPanelTest, AnEmptyBagShowsItsSlotsAndBuysFiveMoreThatBothSidesKeep)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", json::array()}, {"jade", 19}}));
    open("ItemPanel");
    // The guest's start leaves a few entries in the bag; the rest of its thirty slots are empty.
    const int entries = static_cast<int>(main().inv().size());
    EXPECT_EQ(screen->text("**/ItemPanel/**/txtTotal"), std::to_string(entries) + "/30");
    std::vector<int> ids = cells();
    ASSERT_EQ(ids.size(), 31u) << "the entries, the empty slots and the add-slot";
    EXPECT_EQ(ids.back(), 11);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 10), 30 - entries);

    ASSERT_TRUE(tapCell(11));
    ASSERT_TRUE(screen->answer("Close"));
    EXPECT_EQ(Account::getInstance().jade(), 19) << "no changes nothing";
    ASSERT_TRUE(tapCell(11));
    // The enlargement costs ten jade: 19 leaves 9, the size grows from 30 to 35, and the grid
    // shows 36 cells with the add-slot.
    ASSERT_TRUE(screen->answer("Jade"));
    EXPECT_EQ(Account::getInstance().jade(), 9);
    EXPECT_EQ(main().inv_size(), 35);
    EXPECT_EQ(screen->text("**/ItemPanel/**/txtTotal"), std::to_string(entries) + "/35");
    EXPECT_EQ(cells().size(), 36u);

    // Nine jade: the tap is heard, no question comes.
    screen->clearSounds();
    ASSERT_TRUE(tapCell(11));
    screen->stepSeconds(0.5);
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"select"});
    EXPECT_EQ(screen->find("PopupLayer/**/Jade"), nullptr);

    // Taken in a statement of its own, because the login overwrites what it reads and the order in
    // which arguments are evaluated is not fixed.
    const Numbers here = numbers();
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(SkillPanelTest, ARefusedEnlargementGivesTheJadeAndSlotsBackAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", json::array()}, {"jade", 5}}));
    // The game believes in more jade than the server holds.
    Account::getInstance().setJade(12);
    open("ItemPanel");
    ASSERT_TRUE(tapCell(11));
    ASSERT_TRUE(screen->answer("Jade"));
    // The game's 12 jade cover the price of ten, so the purchase goes out; the server, holding 5,
    // refuses it, and this wait lets its answer in.
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(run->popupText(), lang("inv5", "10"));
    // The refund gives back what was taken, 12 - 10 + 10, and does not bring in the server's 5;
    // only the fresh login below does.
    EXPECT_EQ(Account::getInstance().jade(), 12);
    EXPECT_EQ(main().inv_size(), 30);
    EXPECT_EQ(cells().size(), 31u) << "the grid follows the refund";
    EXPECT_FALSE(hub().stopped());
    ASSERT_TRUE(run->answer("OK"));

    const Numbers server = afterFreshLogin();
    EXPECT_EQ(server.jade, 5);
    EXPECT_EQ(server.invSize, 30);
}

TEST_F(SkillPanelTest, ASalePaysItsValueOnBothSidesAndAGoneEntrySellsNothing)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {STAMINA_PILL}}, {"gold", 200}}));
    open("ItemPanel");
    auto* page = dynamic_cast<BagPage*>(panels.curPanel().get());
    ASSERT_NE(page, nullptr);
    const json* owned = main().getInv(STAMINA_PILL);
    ASSERT_NE(owned, nullptr);
    // A copy, because the sale takes the entry out of the bag and owned points into it; the second
    // sale needs the same entry after it is gone.
    const json pill = *owned;
    const int pills = main().countItem(STAMINA_PILL);
    // A tenth of 100 gold, plus 10 for its jade price.
    EXPECT_TRUE(page->sellItem(pill));
    EXPECT_EQ(Account::getInstance().gold(), 220);
    EXPECT_EQ(main().countItem(STAMINA_PILL), pills - 1);

    screen->clearSounds();
    EXPECT_FALSE(page->sellItem(pill)) << "no longer in the bag";
    EXPECT_EQ(Account::getInstance().gold(), 220);
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"forbid"});

    const Numbers here = numbers();
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(SkillPanelTest, TheRowsAreTheLearnedSkillsThenTheOffersAndTheCellsSayWhatTheyCan)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {FLAME_SCROLL}}}));
    open("SkillPanel");
    EXPECT_EQ(screen->text("**/SkillPanel/**/title"), lang("skill1"));
    EXPECT_EQ(screen->text("**/SkillPanel/**/txtTotal"), std::to_string(main().inv().size()) + "/30")
        << "the bag count, on the skill page too";
    const std::vector<int> ids = cells();
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], 2100101);
    EXPECT_EQ(ids[1], 2100112);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 10) + std::count(ids.begin(), ids.end(), 11), 0)
        << "no empty slot, no add-slot";
    for (int offered : {2100102, 2100108, 2100113}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), offered), ids.end()) << offered;
    }
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 2110101), ids.end()) << "no next rank is offered";

    // enabled and arrow say different things: a learned skill is enabled without an arrow, while
    // an offered one stays disabled even when its scroll is owned and the arrow marks it. With the
    // flame scroll in the bag, 2100108 gets the arrow and 2100102 does not.
    const struct
    {
        int id;
        const char* caption;
        bool enabled;
        bool arrow;
    } looks[] = {
        {2100101, "Lv.1", true, false}, // its next rank wants a stone not in the bag
        {2100112, "MAX", true, false},
        {2100108, "", false, true}, // the scroll is in the bag
        {2100102, "", false, false},
    };
    for (const auto& look : looks) {
        vk::mobile::elements::IconRenderer* shown = cell(look.id);
        ASSERT_NE(shown, nullptr) << look.id;
        EXPECT_EQ(screen->text(screen->pathOf(shown) + "/txt"), look.caption) << look.id;
        EXPECT_EQ(shown->enabled(), look.enabled) << look.id;
        EXPECT_EQ(screen->find(screen->pathOf(shown) + "/arrow") != nullptr, look.arrow) << look.id;
    }
}

TEST_F(SkillPanelTest, TrainingFromTheDetailIsWhatAFreshLoginReadsBack)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {FLAME_SCROLL}}, {"gold", 250}}));
    open("SkillPanel");
    ASSERT_TRUE(tapCell(2100108));
    // The detail need not be there as soon as the tap returns, so the test waits for its button
    // and then gives it 0.6 seconds more before reading it.
    ASSERT_TRUE(screen->until([&] { return screen->find(detail("btnTrain")) != nullptr; }));
    screen->stepSeconds(0.6);
    const json& flame = *hub().getAssetData(2100108);
    EXPECT_EQ(screen->text(detail("skillname")), "Flame Dragon");
    EXPECT_EQ(screen->text(detail("power")), std::to_string(SkillPanel::powerOf(flame, main().power())));
    EXPECT_EQ(screen->text(detail("price")), "100");
    EXPECT_TRUE(screen->find(detail("posCurrency/icon_gold")));
    EXPECT_EQ(screen->iconIds(detail("posMaterial")), std::vector<int>{FLAME_SCROLL});
    EXPECT_TRUE(screen->isVisible(detail("btnTrain")));
    EXPECT_TRUE(screen->isEnabled(detail("btnTrain")));
    EXPECT_FALSE(screen->isVisible(detail("btnUpgrade")));
    EXPECT_FALSE(screen->isVisible(detail("btnEquip"))) << "not opened for a slot";

    ASSERT_TRUE(screen->tap(detail("btnTrain")));
    // Read without waiting for the server: the game applies the training at once, 250 - 100 = 150
    // gold and the scroll gone, and the login at the end shows that the server did the same.
    const std::vector<int> learned = main().inv_skill();
    EXPECT_NE(std::find(learned.begin(), learned.end(), 2100108), learned.end());
    EXPECT_EQ(Account::getInstance().gold(), 150);
    EXPECT_EQ(main().countItem(FLAME_SCROLL), 0);
    // The detail now shows the learned skill and its next rank's two stones, not in the bag.
    EXPECT_FALSE(screen->isVisible(detail("btnTrain")));
    EXPECT_TRUE(screen->isVisible(detail("btnUpgrade")));
    EXPECT_FALSE(screen->isEnabled(detail("btnUpgrade")));
    // A material needed twice is listed twice, one icon for each piece.
    EXPECT_EQ(screen->iconIds(detail("posMaterial")), (std::vector<int>{1900002, 1900002}));
    EXPECT_EQ(screen->text(detail("price")), "300");

    ASSERT_TRUE(screen->tap(detail("btnClose")));
    EXPECT_EQ(screen->find(detail("")), nullptr);
    EXPECT_EQ(screen->text(screen->pathOf(cell(2100108)) + "/txt"), "Lv.1") << "among the learned now";

    const Numbers here = numbers();
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(SkillPanelTest, APriceNotCoveredOrAMaterialMissingLeavesBothSidesAsTheyWere)
{
    // The lesson's skill priced in jade and gold.
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {FLAME_SCROLL}}, {"gold", 250}, {"jade", 60}}, [](json& data) {
        for (json& skill : data["skills"]) {
            if (skill["id"] == 2100108) {
                // The gold price of 100 stays beside the new jade price, so the skill needs both.
                skill["jade"] = 5;
            }
        }
    }));
    const Numbers before = numbers();
    open("SkillPanel");
    // The first two rows are one short of a price, 4 jade against 5 and 99 gold against 100; the
    // third keeps the starting 250 and 60 and lacks the scroll.
    const struct
    {
        int skill;
        int gold;
        int jade;
        const char* why;
    } cases[] = {
        {2100108, 250, 4, "jade short"},
        {2100108, 99, 60, "gold short, the jade shown covered"},
        {2100102, 250, 60, "its scroll not in the bag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // These set the game's own numbers and leave the server's alone, so they have to be
        // restored before the snapshots are compared.
        Account::getInstance().setGold(c.gold);
        Account::getInstance().setJade(c.jade);
        ASSERT_TRUE(tapCell(c.skill));
        ASSERT_TRUE(screen->until([&] { return screen->find(detail("btnTrain")) != nullptr; }));
        screen->stepSeconds(0.6);
        if (c.skill == 2100108) {
            // Priced in both, the detail shows the jade alone, so the gold shortfall in the second
            // row is not visible in the text.
            EXPECT_EQ(screen->text(detail("price")), "5");
            EXPECT_TRUE(screen->find(detail("posCurrency/icon_jade")));
        }
        EXPECT_FALSE(screen->isEnabled(detail("btnTrain")));
        screen->clearSounds();
        // The result of the tap is not checked, as a disabled button may refuse it; what counts is
        // that no ordinary press is heard and nothing is learned.
        screen->tap(detail("btnTrain"));
        EXPECT_NE(screen->sounds(), std::vector<std::string>{"select"});
        EXPECT_EQ(main().inv_skill(), before.learned);
        ASSERT_TRUE(screen->tap(detail("btnClose")));
    }
    Account::getInstance().setGold(before.gold);
    Account::getInstance().setJade(before.jade);
    EXPECT_EQ(numbers(), before);
    EXPECT_EQ(afterFreshLogin(), before);
}

TEST_F(SkillPanelTest, ASkillLearnedWithTheBarFullIsLearnedAndTheBarSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {FLAME_SCROLL}}, {"gold", 250}}));
    // Seven skills on the bar.
    json& set = main().equipSets()[main().curEquipSet()]["skill"];
    // set refers into the character's own equipment record, so this fills the bar in the game and
    // the size check at the end reads the live bar. The ids 1 to 5 only take up places beside the
    // two learned skills.
    set = json::array({2100101, 2100112, 1, 2, 3, 4, 5});
    open("SkillPanel");
    ASSERT_TRUE(tapCell(2100108));
    ASSERT_TRUE(screen->until([&] { return screen->find(detail("btnTrain")) != nullptr; }));
    screen->stepSeconds(0.6);
    ASSERT_TRUE(screen->tap(detail("btnTrain")));
    EXPECT_EQ(run->popupText(), lang("s21", "Flame Dragon"));
    EXPECT_EQ(set.size(), 7u);
}

TEST_F(SkillPanelTest, TheTrainingLessonRunsFromTheTabBarToTheTrainedSkill)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {FLAME_SCROLL}}, {"gold", 250}}));
    // With this record the tutorial stands at step 2.0, and setStepData then places it at a point
    // within the lesson without playing the way there.
    main().record()["completed"] = json::array({2});
    TutorialManager& tutorial = TutorialManager::getInstance();
    ASSERT_EQ(tutorial.getStep(), "2.0");

    // 2.2: the character pages point at the skill tab.
    tutorial.setStepData(2.2);
    open("SkillPanel");
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(2.3));
    EXPECT_EQ(run->popupText(), lang("t2_3"));
    ASSERT_TRUE(run->answer("OK"));
    panels.closePanel(panels.curPanel());
    screen->stepSeconds(0.5);

    // 2.4, as the profile page's skill tab leaves it: two pages of words, one skill lit.
    tutorial.setStepData(2.4);
    open("SkillPanel");
    EXPECT_EQ(run->popupText(), lang("t2_4"));
    ASSERT_TRUE(run->answer("OK"));
    EXPECT_EQ(run->popupText(), lang("t2_5"));
    ASSERT_TRUE(run->answer("OK"));
    EXPECT_TRUE(cell(2100108)->enabled());
    EXPECT_TRUE(screen->find(screen->pathOf(cell(2100108)) + "/arrow"));
    // The other skill is dimmed, not removed, so it can still be tapped; the tap below brings a
    // forbid sound and the same words again.
    EXPECT_DOUBLE_EQ(cell(2100101)->alpha(), 0.2);

    screen->clearSounds();
    ASSERT_TRUE(tapCell(2100101));
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"forbid"});
    EXPECT_EQ(run->popupText(), lang("t2_5"));
    ASSERT_TRUE(run->answer("OK"));

    ASSERT_TRUE(tapCell(2100108));
    ASSERT_TRUE(screen->until([&] { return screen->find(detail("btnTrain")) != nullptr; }));
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(2.7));
    EXPECT_FALSE(screen->isEnabled(detail("btnClose")));
    for (const char* key : {"t2_6", "t2_7", "t2_7_1"}) {
        EXPECT_EQ(run->popupText(), lang(key)) << key;
        ASSERT_TRUE(run->answer("OK")) << key;
    }

    ASSERT_TRUE(screen->tap(detail("btnTrain")));
    // Learned, the lesson's step is over: the tutorial moves on by itself.
    EXPECT_NE(tutorial.getStep(), "2.0");
    const std::vector<int> learned = main().inv_skill();
    EXPECT_NE(std::find(learned.begin(), learned.end(), 2100108), learned.end());
    EXPECT_EQ(run->popupText(), lang("t2_8"));
    ASSERT_TRUE(run->answer("OK"));
    EXPECT_EQ(panels.curPanel(), nullptr) << "the page hands back to the village";
}

TEST_F(SkillPanelTest, TheSkillTabTakesTheBuiltLayoutOverAndTheOldPageGoesAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {FLAME_SCROLL}}}));
    open("ItemPanel");
    // A weak reference does not keep the page alive, so it can tell when the last owner lets go;
    // it is checked right after the tap, with no further frames run by the test.
    const std::weak_ptr<plat::DisplayObject> bag =
        dynamic_cast<plat::DisplayObject&>(*panels.curPanel()).weak_from_this();
    plat::DisplayObject* layout = screen->find("PanelLayer/ItemPanel/backgroundLayer/InventoryPanel");
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(screen->tap("**/ItemPanel/**/btnSkill"));
    EXPECT_TRUE(bag.expired()) << "freed without a slide-out";
    // The same pointer as before: the layout outlived the page that held it and now hangs under
    // the skill page.
    EXPECT_EQ(screen->find("PanelLayer/SkillPanel/backgroundLayer/InventoryPanel"), layout)
        << "not built again";
    // A layout handed from page to page is parked in between; the place must be empty again once
    // the skill page has taken it.
    EXPECT_FALSE(InventoryPanel::hasParkedLayout());
    EXPECT_EQ(screen->text("**/SkillPanel/**/title"), lang("skill1"));
    EXPECT_EQ(cells().front(), 2100101) << "the skill page's rows";
    EXPECT_EQ(screen->findAll("**/SkillPanel/**/posBackground/panelbg").size(), 1u) << "one frame";
}

TEST_F(SkillPanelTest, OpenedForASlotALearnedSkillIsEquippedThereAndThePageCloses)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", json::array()}}));
    // Only the first learned skill on the bar.
    main().equipSets()[main().curEquipSet()]["skill"] = json::array({2100101});
    // Set before open, this asks for a skill for slot 0 and makes the detail offer btnEquip;
    // equipping puts it back to -1, so a later visit is not taken for a slot choice.
    panels.skillSlot = 0;
    open("SkillPanel");
    ASSERT_TRUE(tapCell(2100112));
    ASSERT_TRUE(screen->until([&] { return screen->find(detail("btnEquip")) != nullptr; }));
    screen->stepSeconds(0.6);
    EXPECT_TRUE(screen->isVisible(detail("btnEquip")));
    EXPECT_FALSE(screen->isVisible(detail("btnTrain")));
    ASSERT_TRUE(screen->tap(detail("btnEquip")));
    EXPECT_EQ(panels.curPanel(), nullptr);
    EXPECT_EQ(panels.skillSlot, -1);
    // The skill takes the place of 2100101 in slot 0; the bar does not grow.
    EXPECT_EQ(main().equipSets()[main().curEquipSet()]["skill"], json::array({2100112}));
    const Numbers here = numbers();
    EXPECT_EQ(afterFreshLogin(), here);
}

} // namespace
