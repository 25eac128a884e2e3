// The guardian page and the guardian screen played against the local server: the page's rows and
// profile, the tabs and their lists, a fusion and an evolution that a fresh login reads back on
// both sides, and the refusals that leave both sides as they were.
#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/RecordReader.h"
#include "data/Formula.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/view/GuardianPanel.h"
#include "mobile/view/GuardianProfile.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/Button.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "server/BagCopies.h"
#include "server/ServerData.h"
#include "support/ClassRegistryScope.h"
#include "view/IInventorySelection.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::PanelManager;
using vk::mobile::view::GuardianPanel;
using vk::mobile::view::GuardianProfile;

namespace {

// Asset ids of the starter items. In these tests the cub is the guardian that gets fed and
// evolved, the sage is its successor, and the monk has none. Totem and stone are offered as fusion
// food, the pill is not, and two stones are also the material of the cub's evolution.
constexpr int CUB = 2000001;
constexpr int MONK = 2000002;
constexpr int SAGE = 2000004;
constexpr int TOTEM = 2300001;
constexpr int STONE = 1900002;
constexpr int PILL = 1800006;

// The material picker's stand-in: it keeps what it was offered and lets the test pick.
class PickerProbe : public plat::Sprite, public vk::view::IPanelCore, public vk::view::IInventorySelection
{
public:
    // The probe opened last. The panel creates its picker through the class registry, so this is
    // how a test gets hold of the instance; it stays null until showSelection has run.
    static inline PickerProbe* last = nullptr;
    // Points at the caller's own list, not at a copy, and is null before showSelection. picks()
    // and pick() dereference it unchecked, so neither may be called earlier.
    std::vector<json>* chosen = nullptr;
    json offered;
    int limit = 0;

    // Builds the child path selection/txt. The probe never writes that text itself: a test reads
    // there what the listener of CHANGE has put in, so both names must match the path used in the
    // lookup.
    PickerProbe()
    {
        setName("InventorySelection");
        auto strip = std::make_shared<plat::Sprite>();
        strip->setName("selection");
        auto text = std::make_shared<plat::TextField>(200, 30);
        text->setName("txt");
        strip->addChild(text);
        addChild(strip);
    }
    ~PickerProbe() override
    {
        // Cleared only when it still points here, so an older probe that dies late does not wipe
        // out the pointer to a newer one.
        if (last == this) {
            last = nullptr;
        }
    }
    // The real picker refuses show(): it opens through showSelection alone.
    void show() override {}
    void close() override { removeFromParent(true); }
    void showSelection(const json& items, std::vector<json>& selected, int most) override
    {
        last = this;
        // A copy, so a test can look through the offer after the call has returned.
        offered = items;
        chosen = &selected;
        limit = most;
    }
    const std::vector<json>& picks() const override { return *chosen; }
    // The probe has no OK button, so leaving it counts as confirming the picks.
    bool confirmed() const override { return true; }
    void pick(const json& item)
    {
        // The entry goes in before the event, so a listener that reads picks() during CHANGE
        // already sees it.
        chosen->push_back(item);
        dispatchEventWith(plat::Event::CHANGE);
    }
    void leave()
    {
        // The parent may hold the last reference. Without this one the probe could be destroyed
        // while removeFromParent is still running on it.
        const auto keep = shared_from_this();
        removeFromParent();
    }
};

// What a fresh login must read back: the bag as id-u keys, the gold, the jade, the worn guardians.
struct Holdings
{
    // Filled by keys(), hence sorted; the worn guardians below keep the order of the game's list.
    std::vector<std::string> bag;
    int gold;
    int jade;
    std::vector<std::string> guardians;
    // Compares all four fields, so one EXPECT_EQ covers the whole state. Where a test lets the
    // game believe in more gold than the server has, the fields are compared one by one after the
    // fresh login.
    bool operator==(const Holdings&) const = default;
};

// Turns each entry into id-u/level/xp: a cub with u 7 at level 1 without XP becomes
// "2000001-7/1/0". A missing level counts as 1, but "u" must be there, since operator[] on a const
// json may not be asked for an absent key. Sorting makes two bags equal whatever order their
// entries came in, while duplicates stay separate strings.
std::vector<std::string> keys(const json& list)
{
    std::vector<std::string> out;
    for (const json& entry : list) {
        out.push_back(std::to_string(plat::Json::intField(entry, "id")) + "-" +
                      plat::Json::toText(entry["u"]) + "/" +
                      std::to_string(plat::Json::intField(entry, "level", 1)) + "/" +
                      std::to_string(plat::Json::intField(entry, "xp")));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class GuardianPanelTest : public ScreenRunFixture
{
protected:
    testing_support::ClassRegistryScope classes;
    PanelManager& panels = PanelManager::getInstance();

    // The material picker is the probe unless realPicker: then it is the game's own.
    void startWith(json starter, const std::function<void(json&)>& guardians = {}, bool realPicker = false)
    {
        // The starter bag and the edit of guardians.json go in through the options callback, so
        // they are part of the server's setup. The wrapping macro is needed because a fatal
        // assertion inside a called function leaves only that function; with it startWith returns
        // as well.
        ASSERT_NO_FATAL_FAILURE(startPastTutorial([&](server::ServerOptions& options) {
            server_tests::withStarter(starter)(options);
            // An empty std::function means the test keeps guardians.json as it is; calling it
            // would throw.
            if (guardians) {
                server_tests::editData(options.staticDir, "guardians.json", guardians);
            }
        }));
        if (realPicker) {
            return;
        }
        plat::ClassRegistry& registry = plat::ClassRegistry::instance();
        const std::string picker = "korvane.vk.mobile.view.InventorySelection";
        // The probe takes over the picker's registered name. The swap has to be done before a test
        // presses btnAdd, because that press is what brings up the picker.
        if (registry.contains(picker)) {
            registry.remove(picker);
        }
        registry.add<plat::DisplayObject, PickerProbe>(picker);
    }
    void open(const std::string& panel)
    {
        panels.showPanel(panel);
        // Waits for the page's list to exist, then lets another 0.6 seconds pass before the cells
        // are read or tapped.
        ASSERT_TRUE(screen->until([&] { return grid() != nullptr; }));
        screen->stepSeconds(0.6);
    }
    // Null both when no panel is open and when the current one is another kind, such as the
    // guardian page, because the cast fails quietly.
    GuardianPanel* guardianPanel() const { return dynamic_cast<GuardianPanel*>(panels.curPanel().get()); }
    // Looked up anew on each call, so no pointer is kept to a list that a closed panel has taken
    // with it. Null while there is none.
    plat::ui::List* grid() const
    {
        return dynamic_cast<plat::ui::List*>(screen->find("PanelLayer/**/posList/list"));
    }
    // The ids in the order of the rows. A row either wraps its entry under "src" or is the entry
    // itself, and both forms are read here. Without a list the result is empty rather than a
    // crash.
    std::vector<int> cells() const
    {
        std::vector<int> ids;
        plat::ui::List* list = grid();
        for (int i = 0; list && i < list->length(); ++i) {
            const json& row = list->itemAt(i);
            ids.push_back(plat::Json::intField(row.contains("src") ? row["src"] : row, "id"));
        }
        return ids;
    }
    // Finds the nth row of an id, counted from 0. The counter drops only on a match, because &&
    // skips it otherwise: in {CUB, CUB, MONK} with nth 1 the first cub lowers it to 0 and the
    // second is returned. Null when there are too few matches.
    vk::mobile::elements::IconRenderer* cell(int id, int nth = 0) const
    {
        const std::vector<int> ids = cells();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == id && nth-- == 0) {
                return dynamic_cast<vk::mobile::elements::IconRenderer*>(
                    grid()->rendererAt(static_cast<int>(i)));
            }
        }
        return nullptr;
    }
    // Returning an AssertionResult lets ASSERT_TRUE print the reason. The half second is stepped
    // before the result is handed back, so the caller can check at once what the tap opened.
    testing::AssertionResult tapCell(int id)
    {
        auto* shown = cell(id);
        if (!shown) {
            return testing::AssertionFailure() << "no cell of " << id;
        }
        auto result = screen->tap(*shown);
        screen->stepSeconds(0.5);
        return result;
    }
    // The counterpart of tapCell for a button given by its path, with 0.4 seconds for the screen
    // to react.
    testing::AssertionResult press(const std::string& path)
    {
        auto result = screen->tap(path);
        screen->stepSeconds(0.4);
        return result;
    }
    std::string lang(const std::string& key, const std::string& arg = "") const
    {
        return vk::controller::LanguageManager::getInstance().get(key, arg);
    }
    const json* bagEntry(int id) const { return main().getInv(id); }

    // Reads the game's side alone. The server's side is seen by calling it again after a fresh
    // login, which is what afterFreshLogin does, so comparing the two results compares both sides.
    Holdings holdings() const
    {
        std::vector<std::string> worn;
        for (const json& g : main().guardianList()) {
            worn.push_back(plat::Json::toText(g["u"]));
        }
        return {keys(main().inv()), Account::getInstance().gold(), Account::getInstance().jade(), worn};
    }
    // Everything sent, then the game started again on the device and signed in afresh.
    Holdings afterFreshLogin()
    {
        signInAfresh();
        return holdings();
    }
    // The evolve detail of a cub at its top level, the server holding too little gold for the
    // sage while the game believes in enough.
    void openRefusedEvolution()
    {
        // The evolution costs 1000 gold, so 400 on the server is too little. Lowering the cub's
        // levelmax to 1 puts the starter cub at its top level without any feeding.
        ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {CUB, STONE, STONE}}, {"gold", 400}}, [](json& data) {
            // The file's top level has its records under its first member, so they are reached
            // without naming the key.
            for (json& record : data.begin().value()) {
                if (record["id"] == CUB) {
                    record["levelmax"] = 1;
                }
            }
        }));
        // Changes only the game's own count, and has to come after the login that set it to 400.
        // With 1500 the button can be pressed and the refusal is left to the server.
        Account::getInstance().setGold(1500);
        open("GuardianPanel");
        ASSERT_TRUE(press("**/btnActionEvolve"));
        ASSERT_TRUE(tapCell(CUB));
        ASSERT_TRUE(
            screen->until([&] { return screen->find("**/popupLayer/GuardianEvolve/btnEvolve") != nullptr; }));
        screen->stepSeconds(0.5);
    }
    // Waits until the running fusion or evolution takes touches again.
    bool waitForTouches()
    {
        // The panel's touch listener is the signal: it is missing while the sequence runs and
        // comes back when a tap is accepted. The panel is checked first because it could be gone,
        // and the wait gets a raised limit of 900 as the sequence is long.
        return screen->until([&] { return guardianPanel() && guardianPanel()->hasEventListener("touch"); },
                             900);
    }
};

} // namespace

TEST_F(GuardianPanelTest, TheGuardianPageListsGuardiansFirstAndProfilesOne)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {PILL, MONK, TOTEM, CUB, SAGE}}}));
    open("GuardianProfile");
    EXPECT_EQ(screen->text("**/GuardianProfile/**/title"), lang("gp10"));
    const std::vector<int> ids = cells();
    const int entries = static_cast<int>(main().inv().size());
    // Five entries and 26 cells without one: empty slots carry the id 10 and the last cell 11, as
    // the checks below show.
    ASSERT_EQ(ids.size(), 31u);
    EXPECT_EQ((std::vector<int>(ids.begin(), ids.begin() + 3)), (std::vector<int>{CUB, MONK, SAGE}));
    // Three guardians come first, so the check starts at index 3 and stops before the empty slots:
    // here the pill 1800006, then the totem 2300001.
    EXPECT_TRUE(std::is_sorted(ids.begin() + 3, ids.begin() + entries)) << "the rest by asset id";
    EXPECT_EQ(ids.back(), 11);
    EXPECT_TRUE(cell(CUB)->enabled());
    // The cell's own path is put in front so that the search cannot end at the text of another
    // cell.
    EXPECT_EQ(screen->text(screen->pathOf(cell(CUB)) + "/**/txt"), "Lv.1");
    // Dimmed and untouchable are two separate properties: the pill is both, an empty slot is only
    // untouchable.
    EXPECT_FALSE(cell(PILL)->enabled());
    EXPECT_FALSE(cell(PILL)->touchable());
    EXPECT_TRUE(cell(10)->enabled()) << "an empty slot is not dimmed";
    EXPECT_FALSE(cell(10)->touchable());

    // The sage: two stars, two skills (the third text empty), Fox Fire with a next rank.
    ASSERT_TRUE(tapCell(SAGE));
    const std::string detail = "**/popupLayer/GuardianDetail/";
    ASSERT_TRUE(screen->until([&] { return screen->find(detail + "gname") != nullptr; }));
    screen->stepSeconds(0.5);
    EXPECT_EQ(screen->text(detail + "gname"), "Kitsune Sage");
    screen->stepSeconds(1);
    EXPECT_EQ(screen->text(detail + "level"), "Lv.1");
    EXPECT_EQ(screen->text(detail + "maxlevel"), lang("gp8", "40"));
    // The expected number comes from the game's own formula, so a change of the XP curve moves
    // both sides of the comparison together.
    EXPECT_EQ(screen->text(detail + "xp"),
              lang("gp9", std::to_string(vk::data::Formula::guardianXp(60000, 2))));
    EXPECT_EQ(screen->text(detail + "gnumber"), "No.4");
    EXPECT_EQ(screen->findAll(detail + "posStar/*").size(), 2u);
    EXPECT_EQ(screen->iconIds(detail + "posSkill"), (std::vector<int>{2100301, 2100304}));
    EXPECT_EQ(screen->text(detail + "tfSkill3"), "");
    EXPECT_NE(screen->text(detail + "tfSkill1"), "");
    // Both branches of the caption are called directly. A skill with a next rank shows its rank,
    // one without shows gp5, the text that the fusion detail also uses for a guardian at its top
    // level.
    EXPECT_EQ(GuardianProfile::skillCaption(2100301), "Lv.1");
    EXPECT_EQ(GuardianProfile::skillCaption(2110301), lang("gp5")) << "no third rank";

    // Closed and opened again: the one layout, filled for the other guardian.
    auto* layout = screen->find("**/popupLayer/GuardianDetail");
    ASSERT_TRUE(press("**/popupLayer/GuardianDetail/btnClose"));
    EXPECT_EQ(screen->find("**/popupLayer/GuardianDetail"), nullptr);
    ASSERT_TRUE(tapCell(CUB));
    EXPECT_EQ(screen->find("**/popupLayer/GuardianDetail"), layout);
    EXPECT_EQ(screen->text(detail + "gname"), "Kitsune Cub");
    // The sage has filled this same layout with two stars and two skills, so one star and an empty
    // second text prove that the old contents were cleared.
    EXPECT_EQ(screen->findAll(detail + "posStar/*").size(), 1u);
    EXPECT_EQ(screen->text(detail + "tfSkill2"), "");
}

TEST_F(GuardianPanelTest, TheTabsListOwnedGuardiansTheirSuccessorsAndTheGallery)
{
    // The monk is put in before the cubs, so that the order of the list cannot simply be that of
    // the bag.
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {MONK, CUB, CUB}}}));
    open("GuardianPanel");
    GuardianPanel* panel = guardianPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->state(), GuardianPanel::FUSION);
    EXPECT_EQ(cells(), (std::vector<int>{CUB, CUB, MONK})) << "two copies are two rows";
    // The tab in view has its own button switched off.
    EXPECT_FALSE(screen->isEnabled("**/btnActionFusion"));

    ASSERT_TRUE(press("**/btnActionEvolve"));
    EXPECT_EQ(screen->text("PanelLayer/GuardianPanel/**/title"), lang("gp2"));
    // What counts for the list is having a successor: the bag holds no stone and the cub is at
    // level 1 of 20, yet its cell is enabled.
    EXPECT_TRUE(cell(CUB)->enabled()) << "the cub grows into the sage";
    EXPECT_FALSE(cell(MONK)->enabled());
    ASSERT_TRUE(tapCell(MONK));
    EXPECT_EQ(screen->find("**/popupLayer/GuardianEvolve"), nullptr)
        << "a guardian without successor opens nothing";

    ASSERT_TRUE(press("**/btnTabGallery"));
    // The gallery has one row per kind, so the two cubs become one, and it also lists guardians
    // the player does not own.
    EXPECT_EQ(cells(), (std::vector<int>{CUB, MONK, 2000003, SAGE, 2000005}));
    EXPECT_TRUE(cell(CUB)->enabled());
    // Ownership is marked by a child named dimicon and not read from enabled() as on the other
    // tabs.
    EXPECT_NE(cell(SAGE)->getChildByName("dimicon"), nullptr) << "not owned: dimmed";
    EXPECT_EQ(cell(CUB)->getChildByName("dimicon"), nullptr);
    ASSERT_TRUE(tapCell(SAGE));
    ASSERT_TRUE(screen->until([&] { return screen->find("**/popupLayer/GuardianDetail/gname") != nullptr; }));
    screen->stepSeconds(0.5);
    // There is no bag entry behind this detail, so it shows the figures of a guardian at level 1,
    // the same as for the owned sage on the guardian page.
    EXPECT_EQ(screen->text("**/popupLayer/GuardianDetail/level"), "Lv.1");
    EXPECT_EQ(screen->text("**/popupLayer/GuardianDetail/xp"),
              lang("gp9", std::to_string(vk::data::Formula::guardianXp(60000, 2))));

    // The first close takes the detail off, the second closes the panel.
    ASSERT_TRUE(press("**/popupLayer/GuardianDetail/btnClose"));
    EXPECT_EQ(screen->find("**/popupLayer/GuardianDetail"), nullptr);
    EXPECT_NE(guardianPanel(), nullptr);
    // The long path selects the panel's own close button; the detail has one of the same name.
    ASSERT_TRUE(press("PanelLayer/GuardianPanel/**/GuardianPanel/btnClose"));
    EXPECT_TRUE(screen->until([&] { return panels.curPanel() == nullptr; }));
}

TEST_F(GuardianPanelTest, AFusionFeedsTheGuardianAndBothSidesAgreeAfterAFreshLogin)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {CUB, CUB, TOTEM, PILL, STONE}}, {"gold", 300}}));
    // The second cub is worn, on both sides: it is never offered as food.
    const json worn = main().getInvByType({20})[1];
    const int set = main().curEquipSet();
    main().equipSets()[set]["guardian"] = json::array({vk::controller::character::RecordReader::idKey(worn)});
    main().guardianList() = {worn};
    main().checkAndUpdateEquipSet();
    main().useEquipSet(set);
    // Makes sure the set really took the guardian; otherwise the check of the offered food would
    // say nothing about worn ones.
    ASSERT_EQ(main().guardianList().size(), 1u);
    open("GuardianPanel");
    // Copied before the tap because its u is needed to find the same cub after the fusion. cell()
    // and tapCell() both take the first cub row, so this is the one being fed.
    const json fed = cell(CUB)->dataSource();
    ASSERT_TRUE(tapCell(CUB));
    const std::string detail = "**/popupLayer/GuardianFusion/";
    ASSERT_TRUE(screen->until([&] { return screen->find(detail + "btnAdd") != nullptr; }));
    screen->stepSeconds(0.5);
    EXPECT_FALSE(screen->isEnabled(detail + "btnFusion")) << "nothing picked yet";
    // Five empty material slots, each with the icon id 2; the picker's limit of 5 matches them.
    EXPECT_EQ(screen->iconIds(detail + "posMaterial"), (std::vector<int>(5, 2)));

    ASSERT_TRUE(press(detail + "btnAdd"));
    ASSERT_NE(PickerProbe::last, nullptr);
    PickerProbe& picker = *PickerProbe::last;
    EXPECT_EQ(picker.limit, 5);
    std::vector<int> offered;
    for (const json& item : picker.offered) {
        offered.push_back(plat::Json::intField(item, "id"));
    }
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<int>{STONE, TOTEM})) << "neither the fed cub, the worn one nor the pill";
    picker.pick(*bagEntry(TOTEM));
    picker.pick(*bagEntry(STONE));
    // The gains add up: 2683 for the totem and 36 for the stone make 2719. The caption is right
    // while the picker is still open, so it follows each pick and not the closing.
    EXPECT_EQ(screen->text("**/InventorySelection/selection/txt"), lang("gp4", std::to_string(2683 + 36)));
    picker.leave();
    screen->stepSeconds(0.3);
    EXPECT_EQ(screen->text(detail + "xpgain"), std::to_string(2683 + 36));
    // The price for the two materials; 300 less 40 leaves the 260 checked after the fusion.
    EXPECT_EQ(screen->text(detail + "price"), "40");
    EXPECT_TRUE(screen->isEnabled(detail + "btnFusion"));

    ASSERT_TRUE(press(detail + "btnFusion"));
    // The state changes with the press, not with the end of the sequence, so from here on RESULT
    // alone does not mean that a tap is accepted.
    EXPECT_EQ(guardianPanel()->state(), GuardianPanel::RESULT);
    ASSERT_TRUE(waitForTouches()) << log.text();
    EXPECT_EQ(screen->text("**/spiral/banner"), lang("gp15"));
    // The banner, then the result (the cub fed to nothing of its kind raises no skill).
    screen->tapAt(480, 600);
    screen->stepSeconds(0.5);
    ASSERT_TRUE(screen->until([&] { return screen->find(detail + "xp") != nullptr; }));
    const json* grown = main().getInv(CUB, plat::Json::toText(fed["u"]));
    ASSERT_NE(grown, nullptr);
    // The expected gain is read from the entry and not fixed at 2719, which is only the least it
    // can be.
    EXPECT_EQ(screen->text(detail + "xp"), "+" + std::to_string(plat::Json::intField(*grown, "xp")));
    EXPECT_EQ(Account::getInstance().gold(), 260);
    EXPECT_EQ(main().countItem(TOTEM), 0);
    EXPECT_EQ(main().countItem(STONE), 0);
    EXPECT_EQ(plat::Json::intField(*grown, "level"), 20) << "2719 XP and more lift the cub to its top";

    // The next touch ends the result: at the top level neither button offers a fusion.
    screen->tapAt(480, 600);
    screen->stepSeconds(0.5);
    EXPECT_EQ(guardianPanel()->state(), GuardianPanel::FUSION);
    EXPECT_EQ(screen->text(detail + "level"), lang("gp5"));
    EXPECT_FALSE(screen->isEnabled(detail + "btnAdd"));
    EXPECT_FALSE(screen->isEnabled(detail + "btnFusion"));

    // Taken after the result is dismissed. Since bag strings include level and XP, the fresh login
    // must give back the grown cub, the spent materials, the gold and the worn guardian.
    const Holdings here = holdings();
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(GuardianPanelTest, TheRealPickerShowsEachPicksGainAndTheListTheNewLevelUnderTheResult)
{
    // The monk on offer puts a "Lv." caption into the picker's grid.
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {CUB, MONK, TOTEM, STONE}}, {"gold", 300}}, {}, true));
    open("GuardianPanel");
    // Read before the fusion so that the grown cub can be looked up by id and u afterwards.
    const std::string u = plat::Json::toText(cell(CUB)->dataSource()["u"]);
    ASSERT_TRUE(tapCell(CUB));
    const std::string detail = "**/popupLayer/GuardianFusion/";
    ASSERT_TRUE(screen->until([&] { return screen->find(detail + "btnAdd") != nullptr; }));
    screen->stepSeconds(0.5);
    ASSERT_TRUE(press(detail + "btnAdd"));
    const std::string picker = "**/popupLayer/InventorySelection/";
    ASSERT_TRUE(screen->until([&] { return screen->find(picker + "**/selection/btnOK") != nullptr; }));
    screen->stepSeconds(0.6);
    // The picker's own list. It hides the fixture's grid() inside this test, while cell() goes on
    // using the panel's list.
    auto* grid = dynamic_cast<plat::ui::List*>(screen->find(picker + "**/posList/list"));
    ASSERT_NE(grid, nullptr);
    const auto pickerCell = [&](int id) -> plat::DisplayObject* {
        for (int i = 0; i < grid->length(); ++i) {
            if (plat::Json::intField(grid->itemAt(i)["src"], "id") == id) {
                return grid->rendererAt(i);
            }
        }
        return nullptr;
    };
    // Each change shows the gain of the picks as they stand, from the tap on.
    const std::pair<int, int> taps[] = {{TOTEM, 2683}, {TOTEM, 0}, {STONE, 36}};
    for (const auto& [id, gain] : taps) {
        ASSERT_NE(pickerCell(id), nullptr) << id;
        ASSERT_TRUE(screen->tap(*pickerCell(id))) << id;
        EXPECT_EQ(screen->text(picker + "**/selection/txt"), lang("gp4", std::to_string(gain))) << id;
    }
    ASSERT_TRUE(screen->tap(picker + "**/selection/btnOK"));
    ASSERT_TRUE(screen->until([&] { return screen->find("**/popupLayer/InventorySelection") == nullptr; }));
    screen->stepSeconds(0.3);
    EXPECT_EQ(screen->text(detail + "xpgain"), "36");

    ASSERT_TRUE(press(detail + "btnFusion"));
    ASSERT_TRUE(waitForTouches()) << log.text();
    screen->tapAt(480, 600);
    // The field also exists with other text before the result is up, so the leading plus sign is
    // what marks the gain. Indexing an empty std::string at 0 gives a null character, so the test
    // is valid before there is text.
    ASSERT_TRUE(screen->until(
        [&] { return screen->find(detail + "xp") != nullptr && screen->text(detail + "xp")[0] == '+'; }));
    // The list is checked with the result still up; leaving it first would hide a list that is
    // refreshed only on the way out.
    ASSERT_EQ(guardianPanel()->state(), GuardianPanel::RESULT);
    const json* grown = main().getInv(CUB, u);
    ASSERT_NE(grown, nullptr);
    const int level = plat::Json::intField(*grown, "level");
    EXPECT_GT(level, 1) << "36 XP and more lift the cub past its first levels";
    EXPECT_EQ(screen->text(screen->pathOf(cell(CUB)) + "/**/txt"), "Lv." + std::to_string(level))
        << "the list under the result already shows the new level";
}

TEST_F(GuardianPanelTest, ARefusedFusionLeavesBothSidesAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {CUB, TOTEM}}, {"gold", 5}}));
    // The game believes in more gold than the server holds.
    Account::getInstance().setGold(500);
    open("GuardianPanel");
    const Holdings before = holdings();
    ASSERT_TRUE(tapCell(CUB));
    const std::string detail = "**/popupLayer/GuardianFusion/";
    ASSERT_TRUE(screen->until([&] { return screen->find(detail + "btnAdd") != nullptr; }));
    screen->stepSeconds(0.5);
    ASSERT_TRUE(press(detail + "btnAdd"));
    ASSERT_NE(PickerProbe::last, nullptr);
    // Picked from the game's bag and put straight into the panel's material list, as the probe has
    // no step of confirming.
    PickerProbe::last->pick(*bagEntry(TOTEM));
    PickerProbe::last->leave();
    screen->stepSeconds(0.3);
    ASSERT_TRUE(press(detail + "btnFusion"));
    ASSERT_TRUE(screen->until([&] { return run->popupText() == lang("gp30"); }, 900)) << log.text();
    // The materials, the gold and the cub's level and XP are all back by the time the message is
    // up, before it is answered.
    EXPECT_EQ(holdings(), before);
    EXPECT_EQ(guardianPanel()->state(), GuardianPanel::FUSION);
    // A refusal is an ordinary answer: the session goes on and the player can continue.
    EXPECT_FALSE(hub().stopped());
    ASSERT_TRUE(run->answer("OK"));

    Holdings server = afterFreshLogin();
    // Bag and gold are compared separately because before.gold holds the 500 the game believed in,
    // while the login brings the server's 5.
    EXPECT_EQ(server.bag, before.bag);
    EXPECT_EQ(server.gold, 5);
}

TEST_F(GuardianPanelTest, AnEvolutionBecomesTheSuccessorAndBothSidesAgreeAfterAFreshLogin)
{
    // A cub at its top level from the start.
    ASSERT_NO_FATAL_FAILURE(startWith({{"inv", {CUB, STONE, MONK, STONE}}, {"gold", 1500}}, [](json& data) {
        // Same edit as in openRefusedEvolution, but here the server holds the full 1500 gold and
        // accepts.
        for (json& record : data.begin().value()) {
            if (record["id"] == CUB) {
                record["levelmax"] = 1;
            }
        }
    }));
    // Taken before the evolution, which changes the entry's id but not its u.
    const std::string u = plat::Json::toText((*bagEntry(CUB))["u"]);
    open("GuardianPanel");
    ASSERT_TRUE(press("**/btnActionEvolve"));
    ASSERT_TRUE(tapCell(CUB));
    const std::string detail = "**/popupLayer/GuardianEvolve/";
    ASSERT_TRUE(screen->until([&] { return screen->find(detail + "btnEvolve") != nullptr; }));
    screen->stepSeconds(0.5);
    EXPECT_EQ(screen->iconIds(detail + "posIcon2"), std::vector<int>{SAGE});
    EXPECT_EQ(screen->iconIds(detail + "posMaterial"), (std::vector<int>{STONE, STONE}));
    EXPECT_EQ(screen->text(detail + "price"), "1000");
    EXPECT_EQ(screen->text(detail + "level2"), "1");
    // At level 1 the curves give a tenth of the stat per rarity point: 180 x 2 / 10 = 36 HP.
    EXPECT_EQ(screen->text(detail + "hp2"), std::to_string(36 * 20));
    EXPECT_EQ(screen->text(detail + "cp2"), std::to_string(28 * 5));
    EXPECT_EQ(screen->text(detail + "power2"), "44");
    EXPECT_TRUE(screen->isEnabled(detail + "btnEvolve"));

    ASSERT_TRUE(press(detail + "btnEvolve"));
    // The game takes the 1000 gold and both stones and turns the entry into the sage right away,
    // before the sequence has played.
    EXPECT_EQ(Account::getInstance().gold(), 500);
    EXPECT_EQ(main().countItem(STONE), 0);
    const json* evolved = main().getInv(SAGE, u);
    ASSERT_NE(evolved, nullptr) << "the entry keeps its u";
    EXPECT_EQ(plat::Json::intField(*evolved, "level"), 1);
    EXPECT_EQ(plat::Json::intField(*evolved, "xp"), 0);
    ASSERT_TRUE(waitForTouches()) << log.text();
    EXPECT_NE(screen->find("**/popupLayer/guardian"), nullptr) << "the successor's picture";
    screen->tapAt(480, 600);
    ASSERT_TRUE(screen->until([&] { return screen->find("**/popupLayer/GuardianDetail/gname") != nullptr; }));
    screen->stepSeconds(0.5);
    EXPECT_EQ(screen->text("**/popupLayer/GuardianDetail/gname"), "Kitsune Sage");
    EXPECT_EQ(guardianPanel()->state(), GuardianPanel::EVOLVE);

    const Holdings here = holdings();
    // The u is part of the compared strings, so the server must have kept it for the sage too.
    EXPECT_EQ(afterFreshLogin(), here);
}

TEST_F(GuardianPanelTest, ARefusedEvolutionGivesTheGuardianGoldAndMaterialsBack)
{
    ASSERT_NO_FATAL_FAILURE(openRefusedEvolution());
    const Holdings before = holdings();
    const std::string detail = "**/popupLayer/GuardianEvolve/";
    ASSERT_TRUE(press(detail + "btnEvolve"));
    ASSERT_TRUE(screen->until([&] { return run->popupText() == lang("gp31"); }, 900)) << log.text();
    EXPECT_EQ(holdings(), before);
    // The cub had already become the sage in the game's bag, so giving it back also means that no
    // sage may stay behind.
    EXPECT_EQ(main().getInv(SAGE), nullptr);
    EXPECT_EQ(guardianPanel()->state(), GuardianPanel::EVOLVE);
    ASSERT_TRUE(run->answer("OK"));
    screen->stepSeconds(0.5);
    EXPECT_NE(screen->find(detail + "btnEvolve"), nullptr) << "the detail is back for the cub";

    // The server never took anything: its bag equals the one before the press and its gold is
    // still 400, against the 1500 in the snapshot.
    Holdings server = afterFreshLogin();
    EXPECT_EQ(server.bag, before.bag);
    EXPECT_EQ(server.gold, 400);
}

TEST_F(GuardianPanelTest, TheFusionLessonLeadsFromTheGuardianToTheTotemAndBackToTheVillage)
{
    // Started without startWith because the player's progress has to be passed along; with 2 and 3
    // completed the lesson stands at step 5.0. The probe is therefore registered here by hand.
    ASSERT_NO_FATAL_FAILURE(
        startPastTutorial(server_tests::withStarter({{"inv", {CUB, TOTEM}}}), {{"completed", {2, 3}}}));
    plat::ClassRegistry& registry = plat::ClassRegistry::instance();
    const std::string picker = "korvane.vk.mobile.view.InventorySelection";
    if (registry.contains(picker)) {
        registry.remove(picker);
    }
    registry.add<plat::DisplayObject, PickerProbe>(picker);
    auto& tutorial = vk::controller::TutorialManager::getInstance();
    ASSERT_EQ(tutorial.getStep(), std::optional<std::string>("5.0"));
    // The village's words of the lesson, then its guardian sign.
    while (!run->popupText().empty()) {
        ASSERT_TRUE(run->answer("OK"));
        screen->stepSeconds(0.3);
    }
    open("GuardianPanel");
    // During the lesson the ways out of the fusion list are locked, which leaves the cub's cell as
    // the next step.
    for (const char* locked : {"btnActionFusion", "btnActionEvolve", "btnClose"}) {
        EXPECT_FALSE(screen->isEnabled(std::string("PanelLayer/GuardianPanel/**/GuardianPanel/") + locked))
            << locked;
    }
    EXPECT_NE(screen->find("**/posList/arrow"), nullptr);

    ASSERT_TRUE(tapCell(CUB));
    const std::string detail = "**/popupLayer/GuardianFusion/";
    ASSERT_TRUE(screen->until([&] { return screen->find(detail + "btnAdd") != nullptr; }));
    // The messages come one after another, each after the previous has been answered, so the order
    // of the array matters.
    for (const char* words : {"t5_4", "t5_5", "t5_6"}) {
        ASSERT_TRUE(screen->until([&] { return run->popupText() == lang(words); })) << words;
        ASSERT_TRUE(run->answer("OK"));
    }
    screen->stepSeconds(0.3);
    EXPECT_FALSE(screen->isEnabled(detail + "btnClose"));
    ASSERT_TRUE(press(detail + "btnAdd"));
    ASSERT_NE(PickerProbe::last, nullptr);
    ASSERT_EQ(PickerProbe::last->offered.size(), 1u) << "only the totem";
    EXPECT_EQ(PickerProbe::last->offered[0]["id"], TOTEM);
    PickerProbe::last->pick(PickerProbe::last->offered[0]);
    PickerProbe::last->leave();
    screen->stepSeconds(0.3);
    // One material is enough for the lesson: Add is locked as soon as it is in, and Fusion is the
    // button left open.
    EXPECT_FALSE(screen->isEnabled(detail + "btnAdd"));
    EXPECT_TRUE(screen->isEnabled(detail + "btnFusion"));

    ASSERT_TRUE(press(detail + "btnFusion"));
    ASSERT_TRUE(waitForTouches()) << log.text();
    screen->tapAt(480, 600);
    ASSERT_TRUE(screen->until([&] { return run->popupText() == lang("t5_7"); }, 900)) << log.text();
    // The step moves on when the fusion is through, not when the closing message is answered.
    EXPECT_EQ(tutorial.getStep(), std::optional<std::string>("6.0"));
    EXPECT_EQ(main().countItem(TOTEM), 0);
    ASSERT_TRUE(run->answer("OK"));
    // The panel closes by itself after the answer; its close button was locked at the start of the
    // lesson.
    EXPECT_TRUE(screen->until([&] { return panels.curPanel() == nullptr; }));
}

TEST_F(GuardianPanelTest, ARefusalThatComesAfterTheScreenClosedStillGivesEverythingBack)
{
    ASSERT_NO_FATAL_FAILURE(openRefusedEvolution());
    const Holdings before = holdings();
    const std::string detail = "**/popupLayer/GuardianEvolve/";
    // A plain tap instead of press(), whose 0.4 seconds would give the refusal time to arrive
    // while the panel is still open.
    ASSERT_TRUE(screen->tap(detail + "btnEvolve"));
    EXPECT_EQ(Account::getInstance().gold(), 500) << "taken at once";
    panels.closePanel(panels.curPanel());
    // The gold goes from 500 back to 1500 with no panel left to handle it. No message may be
    // showing at that moment, unlike the refusal met with the screen open.
    ASSERT_TRUE(screen->until(
        [&] { return run->popupText().empty() && Account::getInstance().gold() == 1500; }, 900));
    EXPECT_EQ(holdings(), before);
}
