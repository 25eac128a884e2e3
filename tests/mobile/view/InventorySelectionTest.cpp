// The bag picker on the real game: the limit, the picks made before it opened, Clear, and that
// only OK writes into the caller's list while Close leaves it as it was.
#include "ScreenRunFixture.h"

#include "controller/LanguageManager.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/InventorySelection.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::mobile::view::InventorySelection;

namespace {

// The icon id that the strip shows in a slot without a pick.
constexpr int PLAIN = InventorySelection::PLAIN_BORDER;
const std::string PAGE = "PanelLayer/InventorySelection";
// Built from PAGE, so it has to stay below it: strings in one source file are initialised in the
// order they are defined.
const std::string STRIP = PAGE + "/contentLayer/selection";

class InventorySelectionTest : public ScreenRunFixture
{
protected:
    // Handed to the picker by reference and written on OK, so it is a member that stays alive as
    // long as the test.
    std::vector<json> caller;
    int changes = 0;
    // Held here so that picks() and confirmed() can still be asked after the page has left the
    // screen.
    std::shared_ptr<InventorySelection> picker;

    void begin()
    {
        // The guardians are given out of order, so that the sorting of the grid has something to
        // do.
        ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, json{{"items", {2000003, 2000001, 2000004, 2000002}}}));
    }
    json guardians() const { return main().getInvByType({20}); }
    // Returns a copy of the entry, or a JSON null when the bag has no guardian of that id.
    json guardian(int id) const
    {
        for (const json& entry : guardians()) {
            if (entry["id"] == id) {
                return entry;
            }
        }
        return nullptr;
    }
    void open(int limit)
    {
        // As over the battle preparation: the status bar is put away while a panel is up.
        hub().gameStage->hideScene();
        picker =
            std::dynamic_pointer_cast<InventorySelection>(hub().gameStage->addPanel("InventorySelection"));
        ASSERT_TRUE(picker);
        // The picker is added to the stage first and filled afterwards. The callback counts the
        // changes, and the wait below is for the strip's OK button.
        picker->showSelection(guardians(), caller, limit, [this](plat::Sprite&) { ++changes; });
        ASSERT_TRUE(screen->until([&] { return screen->find(STRIP + "/btnOK") != nullptr; }));
        screen->stepSeconds(0.6);
    }
    plat::ui::List* grid() const { return dynamic_cast<plat::ui::List*>(screen->find(PAGE + "/**/list")); }
    vk::mobile::elements::IconRenderer* cell(int id) const
    {
        plat::ui::List* list = grid();
        for (int i = 0; list && i < list->length(); ++i) {
            if (plat::Json::intField(list->itemAt(i)["src"], "id") == id) {
                return dynamic_cast<vk::mobile::elements::IconRenderer*>(list->rendererAt(i));
            }
        }
        return nullptr;
    }
    testing::AssertionResult tap(int id)
    {
        auto* shown = cell(id);
        return shown ? screen->tap(*shown) : testing::AssertionFailure() << "no cell of " << id;
    }
    // One id per slot from left to right, with PLAIN standing for the free ones.
    std::vector<int> strip() const { return screen->iconIds(STRIP + "/iconLayer"); }
    std::vector<int> ids(const std::vector<json>& entries) const
    {
        std::vector<int> out;
        for (const json& entry : entries) {
            out.push_back(entry["id"].get<int>());
        }
        return out;
    }
    bool closed()
    {
        return screen->until([&] { return screen->find(PAGE) == nullptr; });
    }
};

TEST_F(InventorySelectionTest, ThePicksStopAtTheLimitAndOnlyOkWritesThemIntoTheCallersList)
{
    ASSERT_NO_FATAL_FAILURE(begin());
    EXPECT_THROW(InventorySelection().show(), std::logic_error);
    ASSERT_NO_FATAL_FAILURE(open(3));
    EXPECT_EQ(screen->text(PAGE + "/**/title"), vk::controller::LanguageManager::getInstance().get("inv1"));
    EXPECT_EQ(grid()->length(), 4) << "the entries alone, no empty slot nor add-slot";
    EXPECT_EQ(plat::Json::intField(grid()->itemAt(0)["src"], "id"), 2000001) << "sorted by id";
    EXPECT_EQ(strip(), (std::vector<int>{PLAIN, PLAIN, PLAIN})) << "one slot per allowed pick";
    EXPECT_FALSE(screen->isVisible(PAGE + "/**/btnGear")) << "no tabs";

    // Tapped out of id order, so the strip can show that it follows the order of the picks.
    for (int id : {2000004, 2000001, 2000002}) {
        ASSERT_TRUE(tap(id));
    }
    EXPECT_EQ(strip(), (std::vector<int>{2000004, 2000001, 2000002}));
    EXPECT_FALSE(cell(2000004)->enabled()) << "a picked entry is dimmed";
    EXPECT_TRUE(cell(2000003)->enabled());
    // With three picks made this is one over the limit. It brings up a message that names the
    // limit and must be answered before going on.
    ASSERT_TRUE(tap(2000003));
    EXPECT_EQ(run->popupText(), vk::controller::LanguageManager::getInstance().get("inv4", "3"));
    ASSERT_TRUE(run->answer("OK"));
    EXPECT_EQ(picker->picks().size(), 3u) << "the fourth changes nothing";
    // Dimmed entries still take taps, and a second tap removes the pick: {4, 1, 2} by last digit
    // becomes {4, 2} with the free slot at the end.
    ASSERT_TRUE(tap(2000001));
    EXPECT_EQ(strip(), (std::vector<int>{2000004, 2000002, PLAIN})) << "un-picking frees a slot";
    EXPECT_TRUE(caller.empty()) << "nothing is written while picking";

    ASSERT_TRUE(screen->tap(PAGE + "/**/InventoryPanel/btnClose"));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(caller.empty()) << "Close leaves the caller's list as it was";
    EXPECT_FALSE(picker->confirmed());

    // A new picker on the same, still empty list: the picks dropped by Close do not come back.
    ASSERT_NO_FATAL_FAILURE(open(3));
    ASSERT_TRUE(tap(2000003));
    ASSERT_TRUE(tap(2000001));
    ASSERT_TRUE(screen->tap(STRIP + "/btnOK"));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(picker->confirmed());
    EXPECT_EQ(ids(caller), (std::vector<int>{2000003, 2000001})) << "in pick order";
}

TEST_F(InventorySelectionTest, EarlierPicksShowDimmedInTheFirstSlotsAndClearEmptiesEverything)
{
    ASSERT_NO_FATAL_FAILURE(begin());
    // Copies of bag entries, which the picker has to match with its own rows to dim them. Their
    // order decides the slots, not their ids.
    caller = {guardian(2000002), guardian(2000004)};
    ASSERT_NO_FATAL_FAILURE(open(5));
    EXPECT_EQ(strip(), (std::vector<int>{2000002, 2000004, PLAIN, PLAIN, PLAIN}));
    EXPECT_FALSE(cell(2000002)->enabled());
    EXPECT_FALSE(cell(2000004)->enabled());
    EXPECT_EQ(screen->text(screen->pathOf(cell(2000001)) + "/txt"),
              "Lv." + std::to_string(plat::Json::intField(guardian(2000001), "level")));

    ASSERT_TRUE(tap(2000002));
    EXPECT_EQ(strip(), (std::vector<int>{2000004, PLAIN, PLAIN, PLAIN, PLAIN})) << "the second moves up";
    EXPECT_TRUE(cell(2000002)->enabled());
    ASSERT_TRUE(tap(2000003));
    // Noted after the taps, which count as changes too. Clear then removes two picks but reports a
    // single change.
    const int before = changes;
    ASSERT_TRUE(screen->tap(STRIP + "/btnClear"));
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(strip(), std::vector<int>(5, PLAIN));
    for (int id : {2000001, 2000002, 2000003, 2000004}) {
        EXPECT_TRUE(cell(id)->enabled()) << id;
    }
    // The caller's list still holds its two early picks here, so ending up empty shows that OK
    // replaces the contents and does not append.
    ASSERT_TRUE(screen->tap(STRIP + "/btnOK"));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(caller.empty()) << "OK after Clear writes the empty picks";
}

} // namespace
