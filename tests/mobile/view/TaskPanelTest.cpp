// The task panel played by taps against the local server: the rows' goals, progress and Claim
// buttons, a claim that a fresh login reads back, a finished kind, and a claim the server
// refuses, whose reward is taken back.
#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "mobile/elements/ProgressBar.h"
#include "mobile/elements/TaskItem.h"
#include "mobile/view/TaskPanel.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/ui/ScrollContainer.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::PanelManager;
using vk::mobile::elements::ProgressBar;
using vk::mobile::elements::TaskItem;
using vk::mobile::view::TaskPanel;

namespace {

// Starts a player past the tutorial with the given task records, opens the panel and reads its
// rows from the screen. In a record "t" is the kind, "s" the step and "v" the progress, and a
// row's type and step correspond to the first two. The tests compare the row, the local character
// and the server's own record, since a claim changes the game before the server has confirmed it.
class TaskPanelTest : public ScreenRunFixture
{
protected:
    void startWith(const json& tasks)
    {
        ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, json{{"tasks", tasks}}));
        PanelManager::getInstance().showPanel(TaskPanel::VIEW_NAME);
        ASSERT_TRUE(screen->until([&] { return !rows().empty(); })) << log.text();
        screen->stepSeconds(1.2);
        // Drops the sounds of the opening, so that the first sound a test reads comes from its own
        // tap.
        screen->clearSounds();
    }
    std::vector<TaskItem*> rows() const
    {
        // The list lays its rows out lazily, before a draw or a hit test: ask it now, so that
        // the rows' places are current before a tap aims at one.
        if (auto* list =
                dynamic_cast<plat::ui::ScrollContainer*>(screen->find("**/TaskPanel/**/scrolllist"))) {
            list->maxScrollPosition();
        }
        std::vector<TaskItem*> found;
        for (plat::DisplayObject* shown : screen->findAll("**/TaskPanel/**/scrolllist/**/TaskItem")) {
            // May be null when the cast fails, which is why row() checks each pointer.
            found.push_back(dynamic_cast<TaskItem*>(shown));
        }
        return found;
    }
    TaskItem* row(int type) const
    {
        for (TaskItem* shown : rows()) {
            if (shown && shown->type == type) {
                return shown;
            }
        }
        return nullptr;
    }
    // A child of the row of that kind (the rows all bear the symbol's name).
    plat::DisplayObject* part(int type, const char* child) const
    {
        TaskItem* shown = row(type);
        // The pointer belongs to the row. Ask for it again after a claim or a refresh instead of
        // keeping it, as the rows may have changed by then.
        return shown ? shown->getChildByName(child).get() : nullptr;
    }
    std::string text(int type, const char* child) const
    {
        auto* field = dynamic_cast<plat::TextField*>(part(type, child));
        // A missing field gives a text that no expectation matches, so the failure message names
        // the child instead of the test crashing.
        return field ? field->text() : "no text " + std::string(child);
    }
    bool claimEnabled(int type) const
    {
        auto* button = dynamic_cast<plat::Button*>(part(type, TaskItem::BTN_CLAIM));
        // A row without the button counts as not claimable, the same as one whose button is
        // disabled.
        return button && button->enabled();
    }
    testing::AssertionResult tapClaim(int type)
    {
        plat::DisplayObject* button = part(type, TaskItem::BTN_CLAIM);
        return button ? screen->tap(*button) : testing::AssertionFailure() << "no Claim on kind " << type;
    }
    json serverTask(int type)
    {
        testing_support::LocalServer::Player who = serverPlayer();
        // A login of its own, so the answer comes from the server and not from the state the game
        // holds.
        server->login(who);
        const json all = server->call(who, "character/tasks/update");
        for (const json& task : all["tasks"]) {
            if (task.value("t", 0) == type) {
                return task;
            }
        }
        // Becomes a JSON null when the server has no task of that kind, which then fails the
        // comparison in the test.
        return nullptr;
    }
};

TEST_F(TaskPanelTest, AReachedGoalIsClaimedAndTheRowMovesToTheNextStepOnBothSides)
{
    ASSERT_NO_FATAL_FAILURE(
        startWith(json::array({{{"t", 1}, {"s", 1}, {"v", 7}}, {{"t", 2}, {"s", 3}, {"v", 12}}})));
    ASSERT_NE(row(1), nullptr);
    // The text shows the progress as it is, 7 of 5, while the bar below stops at its full width.
    EXPECT_EQ(text(1, TaskItem::COUNT), "7 / 5");
    EXPECT_TRUE(claimEnabled(1));
    auto* bar = dynamic_cast<ProgressBar*>(part(1, TaskItem::BAR));
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->fillWidth(), ProgressBar::FULL_WIDTH);

    const int jade = Account::getInstance().jade();
    ASSERT_TRUE(tapClaim(1));
    EXPECT_EQ(screen->sounds().front(), "select");
    // The reward is booked with the tap itself, before any answer of the server is awaited.
    EXPECT_EQ(Account::getInstance().jade(), jade + 10);
    ASSERT_NE(row(1), nullptr);
    EXPECT_EQ(row(1)->step, 2);
    const std::string level = std::to_string(main().level());
    // The seeded 7 is gone: for the next step the progress is the character's level, measured
    // against 10.
    EXPECT_EQ(text(1, TaskItem::COUNT), level + " / 10");
    EXPECT_FALSE(claimEnabled(1));

    // After a fresh login the game reads back what it showed, and so does the server.
    signInAfresh();
    EXPECT_EQ(Account::getInstance().jade(), jade + 10);
    json kind1;
    for (const json& task : main().tasks()) {
        if (task.value("t", 0) == 1) {
            kind1 = task;
        }
    }
    EXPECT_EQ(kind1.value("s", 0), 2) << main().tasks().dump();
    // The server too has moved to step 2 and works with the level, not with the seeded 7.
    EXPECT_EQ(serverTask(1), json({{"t", 1}, {"s", 2}, {"v", main().level()}})) << log.text();
    testing_support::LocalServer::Player who = serverPlayer();
    EXPECT_EQ(server->jade(who), jade + 10);
}

TEST_F(TaskPanelTest, AGoalNotReachedRefusesItsClaimAndAFinishedKindShowsItsLastGoal)
{
    ASSERT_NO_FATAL_FAILURE(
        startWith(json::array({{{"t", 2}, {"s", 3}, {"v", 12}}, {{"t", 3}, {"s", 6}, {"v", 0}}})));
    auto* bar = dynamic_cast<ProgressBar*>(part(2, TaskItem::BAR));
    ASSERT_NE(bar, nullptr);
    // 12 of 40 is 0.3 of the track, rounded to a whole width.
    EXPECT_DOUBLE_EQ(bar->fillWidth(), std::round(ProgressBar::FULL_WIDTH * 0.3));
    EXPECT_EQ(text(2, TaskItem::COUNT), "12 / 40");
    const int jade = Account::getInstance().jade();
    // A disabled button takes the tap all the same, to refuse it.
    plat::DisplayObject* claim = part(2, TaskItem::BTN_CLAIM);
    ASSERT_NE(claim, nullptr);
    // Aims at the centre of the button by its position on the screen.
    const plat::Rectangle bounds = claim->getBounds(nullptr);
    screen->tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"forbid"});
    EXPECT_EQ(Account::getInstance().jade(), jade);

    ASSERT_NE(row(3), nullptr);
    EXPECT_TRUE(row(3)->finished());
    // The record says step 6, one past the last; the row falls back to step 5 to have a goal to
    // show.
    EXPECT_EQ(row(3)->step, 5);
    EXPECT_EQ(text(3, TaskItem::DONE), vk::controller::LanguageManager::getInstance().get("task1"));
    EXPECT_EQ(part(3, TaskItem::BTN_CLAIM), nullptr);
    EXPECT_EQ(part(3, TaskItem::BAR), nullptr);
}

TEST_F(TaskPanelTest, AClaimTheServerRefusesTakesItsRewardBackAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startWith(json::array({{{"t", 4}, {"s", 1}, {"v", 0}}})));
    // The game believes the goal reached; the server knows better.
    json tasks = main().tasks();
    for (json& task : tasks) {
        if (task.value("t", 0) == 4) {
            task["v"] = 1;
        }
    }
    // Changes the character in the game alone; the server still has 0 for this kind, which is what
    // makes it refuse.
    main().setTask(tasks);
    TaskPanel* panel = nullptr;
    for (plat::DisplayObject* shown : screen->findAll("**/TaskPanel")) {
        // Keeps the first match that is a TaskPanel and passes over the others.
        panel = panel ? panel : dynamic_cast<TaskPanel*>(shown);
    }
    ASSERT_NE(panel, nullptr);
    // The rows still show the old progress; without this the Claim button would not follow the
    // changed record.
    panel->refresh();
    screen->stepSeconds(1.2);
    const int jade = Account::getInstance().jade();
    ASSERT_TRUE(tapClaim(4));
    EXPECT_EQ(Account::getInstance().jade(), jade + 10);

    // The jade falls back only when the refusal has arrived, so the test waits for the amount
    // rather than for a number of frames.
    ASSERT_TRUE(screen->until([&] { return Account::getInstance().jade() == jade; })) << log.text();
    EXPECT_EQ(run->popupText(),
              vk::controller::LanguageManager::getInstance().get(TaskPanel::CLAIM_REFUSED_KEY));
    ASSERT_NE(row(4), nullptr);
    EXPECT_EQ(row(4)->step, 1);
    // Neither the step nor the progress of 1 that the game made up has reached the server.
    EXPECT_EQ(serverTask(4), json({{"t", 4}, {"s", 1}, {"v", 0}}));
    testing_support::LocalServer::Player who = serverPlayer();
    EXPECT_EQ(server->jade(who), jade);
}

} // namespace
