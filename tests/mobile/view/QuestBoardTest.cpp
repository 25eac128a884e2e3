// A quest's road through real screens on the local server, for a character past the tutorial:
// the quest board's tabs and categories with the server's quests, its coming time-limited window
// and its half-stamina window, the tries left and their jade buy-back, a full bag; the ally pick
// handing one friend to the quest; the preparation's Start starting the quest on the server and
// its guardian picker working on a copy. Then the tutorial's one-row boards and the friend list's
// lesson mask, and the recruit's answers to a price the server changed.
#include "ScreenRunFixture.h"

#include "Database.h"
#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/view/BattlePreparation.h"
#include "mobile/view/FriendListItem.h"
#include "mobile/view/FriendListPanel.h"
#include "mobile/view/QuestItem.h"
#include "mobile/view/QuestPanel.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/TextField.h"
#include "platform/ui/List.h"
#include "server/ServerData.h"
#include "support/ClassRegistryScope.h"
#include "utils/TimeUtil.h"
#include "view/IInventorySelection.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;
using vk::controller::PanelManager;
using vk::controller::QuestManager;
using vk::controller::TutorialManager;
using vk::mobile::view::BattlePreparation;
using vk::mobile::view::FriendListItem;
using vk::mobile::view::FriendListPanel;
using vk::mobile::view::QuestItem;
using vk::mobile::view::QuestPanel;

namespace {

const std::string BOARD = "PanelLayer/QuestPanel";
const std::string FRIENDS = "PanelLayer/FriendListPanel";
const std::string PREPARATION = "PanelLayer/BattlePreparation";
constexpr int GUARDIAN = 2000001;

// The guardian picker's stand-in for these tests: it takes the picks it is given, lets the test
// edit them, and leaves with OK or Close.
class PickerProbe : public plat::Sprite, public vk::view::IPanelCore, public vk::view::IInventorySelection
{
public:
    static inline PickerProbe* last = nullptr;
    std::vector<json>* chosen = nullptr;
    json items;
    bool ok = false;

    PickerProbe() { setName("InventorySelection"); }
    ~PickerProbe() override
    {
        if (last == this) {
            last = nullptr;
        }
    }
    void show() override {}
    void close() override { removeFromParent(true); }
    void showSelection(const json& offered, std::vector<json>& selected, int) override
    {
        last = this;
        items = offered;
        chosen = &selected;
    }
    const std::vector<json>& picks() const override { return *chosen; }
    bool confirmed() const override { return ok; }
    void leave(bool withOk)
    {
        ok = withOk;
        const auto keep = shared_from_this();
        removeFromParent();
    }
};

} // namespace

class QuestBoardTest : public ScreenRunFixture
{
protected:
    testing_support::ClassRegistryScope registry;
    std::unique_ptr<vk::utils::TimeUtil::FixedNow> now;
    std::vector<testing_support::LocalServer::Player> players;

    // The player "Aiko" signs in with the quests of completed done (by default every lesson's, so
    // no tutorial step holds) and seed's balances; others: players who played before this one
    // signed up, whom the server offers as allies.
    void begin(const std::function<void(server::ServerOptions&)>& configure = {},
               json completed = json::array({2, 3, 4, 1, 5}), const std::vector<std::string>& others = {},
               json seed = json::object())
    {
        // The client's clock is the server's: the day's windows are the same for both.
        now =
            std::make_unique<vk::utils::TimeUtil::FixedNow>(testing_support::LocalServer::START_TIME * 1000);
        server = std::make_unique<testing_support::LocalServer>([&](server::ServerOptions& options) {
            options.testSeedCall = true;
            if (configure) {
                configure(options);
            }
        });
        for (const std::string& name : others) {
            players.push_back(server->newPlayer(name));
        }
        const testing_support::LocalServer::Player self = server->newPlayer("Aiko");
        seed["account"] = self.id;
        seed["completed"] = std::move(completed);
        const auto reply = server->post("__test/seed", seed);
        ASSERT_TRUE(reply.envelope.contains("data")) << reply.body;
        run = std::make_unique<testing_support::GameRun>(*server, device);
        ASSERT_TRUE(run->boot()) << log.text();
        ASSERT_TRUE(run->startAs(self)) << log.text();
        // Ready, and the loading overlay faded away.
        ASSERT_TRUE(run->pump([&] { return villageReady(); })) << log.text();
        ASSERT_TRUE(run->settle());
        screen = std::make_unique<testing_support::ScreenHarness>(*run);
    }

    // Changes the character on both sides: the server's stored record and the client's copy.
    void changeRecord(const std::function<void(json&)>& change)
    {
        server::Database db((server->dir().path() / "state" / "server.db").string());
        auto read = db.prepare("SELECT record FROM characters WHERE account_id = :id");
        read.bind(":id", vk::controller::Account::getInstance().id);
        ASSERT_TRUE(read.step());
        json stored = json::parse(read.columnText(0));
        change(stored);
        db.prepare("UPDATE characters SET record = :record WHERE account_id = :id")
            .bind(":record", stored.dump())
            .bind(":id", vk::controller::Account::getInstance().id)
            .run();
        change(main().record());
    }

    json storedRecord()
    {
        server::Database db((server->dir().path() / "state" / "server.db").string());
        auto read = db.prepare("SELECT record FROM characters WHERE account_id = :id");
        read.bind(":id", vk::controller::Account::getInstance().id);
        EXPECT_TRUE(read.step());
        return json::parse(read.columnText(0));
    }

    QuestPanel* board() const { return dynamic_cast<QuestPanel*>(screen->find(BOARD)); }
    FriendListPanel* friends() const { return dynamic_cast<FriendListPanel*>(screen->find(FRIENDS)); }
    BattlePreparation* preparation() const
    {
        return dynamic_cast<BattlePreparation*>(screen->find(PREPARATION));
    }
    std::string lang(const std::string& key) const
    {
        return vk::controller::LanguageManager::getInstance().get(key);
    }

    std::vector<int> rowIds() const
    {
        std::vector<int> ids;
        for (const json& row : board()->rows()) {
            ids.push_back(row["id"].get<int>());
        }
        return ids;
    }

    // The rendered row of a quest id (its layout built and filled), or null.
    QuestItem* rowOf(int id) const
    {
        plat::ui::List* list = board() ? board()->list() : nullptr;
        for (int i = 0; list && i < list->length(); ++i) {
            auto* row = dynamic_cast<QuestItem*>(list->rendererAt(i));
            if (row && row->ui() && row->ui()->isReady() && row->data()["id"] == id) {
                return row;
            }
        }
        return nullptr;
    }
    std::string rowPath(int id) const { return screen->pathOf(rowOf(id)); }

    void openBoard(const std::string& tab = "")
    {
        PanelManager::getInstance().showPanel("QuestPanel", tab);
        ASSERT_TRUE(pump([&] {
            return board() && !board()->rows().empty() && rowOf(board()->rows()[0]["id"]);
        })) << "board "
            << (board() != nullptr) << " rows=" << (board() ? board()->rows().size() : 0)
            << " list=" << (board() && board()->list() ? board()->list()->length() : -1);
        screen->stepSeconds(0.6);
    }

    // Taps the row of a quest id and waits a frame for the board to answer.
    void tapRow(int id)
    {
        // Rows slide in after every rebuild.
        ASSERT_TRUE(pump([&] { return rowOf(id) && rowOf(id)->ui()->x() == 0; }, 120))
            << "no row of quest " << id;
        ASSERT_TRUE(screen->tap(*rowOf(id)));
        screen->step(2);
    }
};

TEST_F(QuestBoardTest, TabsAndCategoriesShowTheServersQuestsWithTheirWindows)
{
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_NO_FATAL_FAILURE(openBoard("FriendHub"));
    EXPECT_EQ(screen->text(BOARD + "/**/btnNormal"), lang("btn33"));
    EXPECT_EQ(board()->selectedType(), 1) << "a word that is no quest type opens the normal tab";
    // One row per category, highest quest id first, then the raid window that opens tonight.
    EXPECT_EQ(rowIds(), (std::vector<int>{6, 4, 2, 501}));
    const std::string coming = rowPath(501);
    ASSERT_FALSE(coming.empty());
    EXPECT_EQ(screen->text(coming + "/**/status"), lang("q23"));
    EXPECT_DOUBLE_EQ(screen->ownAlpha(coming), 0.5);
    EXPECT_FALSE(screen->isTouchable(coming));
    EXPECT_EQ(screen->text(coming + "/**/time"),
              vk::controller::LanguageManager::getInstance().get(
                  "q17", vk::controller::LanguageManager::getInstance().get("q7", 20)));
    EXPECT_EQ(screen->text(rowPath(6) + "/**/status"), lang("q22"));
    EXPECT_EQ(screen->text(rowPath(6) + "/**/title"), "Wolf Ridge");

    // The special tab: the trial and the one-time relic share one category row.
    // The special tab: the trial needs quest 6; the one-time relic is open.
    ASSERT_TRUE(screen->tap(BOARD + "/**/btnSpecial"));
    ASSERT_TRUE(pump([&] { return rowOf(201) != nullptr; }, 120));
    EXPECT_EQ(rowIds(), std::vector<int>{201});
    EXPECT_EQ(screen->sounds().back(), "select");

    // Back to normal; the forest's category lists both its quests.
    ASSERT_TRUE(screen->tap(BOARD + "/**/btnNormal"));
    ASSERT_TRUE(pump([&] { return rowOf(4) != nullptr; }, 120));
    ASSERT_NO_FATAL_FAILURE(tapRow(4));
    EXPECT_EQ(board()->state(), QuestPanel::STATE_LIST);
    ASSERT_TRUE(pump([&] { return rowOf(5) != nullptr && rowOf(4) != nullptr; }, 120));
    EXPECT_EQ(rowIds(), (std::vector<int>{5, 4}));
    // Quest 4 is on a half-stamina window all day: 3 becomes 2, in red.
    const std::string forest = rowPath(4);
    EXPECT_EQ(screen->text(forest + "/**/stamina"), lang("q14") + " 2");
    EXPECT_EQ(dynamic_cast<plat::TextField*>(screen->find(forest + "/**/stamina"))->color(), QuestItem::RED);
    EXPECT_EQ(screen->text(rowPath(5) + "/**/stamina"), lang("q14") + " 3");
    EXPECT_EQ(screen->text(forest + "/**/attempt"),
              vk::controller::LanguageManager::getInstance().get("q18", 5, 5));
    // Completed: no first-clear jade among the rewards, and the CLEAR tag.
    EXPECT_NE(screen->iconIds(forest + "/**/posTreasure").front(), QuestItem::FIRST_CLEAR_JADE);
    EXPECT_TRUE(screen->isVisible(forest + "/**/iconClear"));
    EXPECT_EQ(screen->iconIds(forest + "/**/posDifficulty").size(), 0u) << "stars are images, not icons";
    EXPECT_EQ(dynamic_cast<plat::Sprite*>(screen->find(forest + "/**/posDifficulty"))->numChildren(), 2);

    ASSERT_TRUE(screen->tap(BOARD + "/**/btnClose"));
    ASSERT_TRUE(pump([&] { return board() == nullptr; }, 120));
    EXPECT_EQ(QuestPanel::completedCategories(), json::object());
}

TEST_F(QuestBoardTest, NoTriesLeftOffersTheJadeBuyBackAndAFullBagRefuses)
{
    ASSERT_NO_FATAL_FAILURE(begin());
    changeRecord([](json& record) { record["attempt"]["quest"] = json::array({2, 2, 2, 2, 2}); });
    ASSERT_NO_FATAL_FAILURE(openBoard());
    ASSERT_NO_FATAL_FAILURE(tapRow(2));
    ASSERT_TRUE(pump([&] { return rowOf(3) != nullptr && rowOf(2) != nullptr; }, 120));
    const std::string first = rowPath(2);
    EXPECT_EQ(screen->text(first + "/**/attempt"),
              vk::controller::LanguageManager::getInstance().get("q18", 0, 5));
    EXPECT_EQ(dynamic_cast<plat::TextField*>(screen->find(first + "/**/attempt"))->color(), QuestItem::RED);

    // The jade price of the tries; paying opens the ally pick.
    ASSERT_NO_FATAL_FAILURE(tapRow(2));
    ASSERT_TRUE(screen->answer("Jade")) << log.text();
    ASSERT_TRUE(pump([&] { return friends() != nullptr; })) << log.text();
    EXPECT_EQ(QuestManager::getInstance().curQuest(), 2);

    // A full bag: "q1", and the gear page instead of the ally pick.
    PanelManager::getInstance().showPanel("QuestPanel");
    ASSERT_TRUE(pump([&] { return board() && !board()->rows().empty(); }));
    main().record()["inv_size"] = static_cast<int>(main().inv().size());
    ASSERT_NO_FATAL_FAILURE(tapRow(2));
    ASSERT_NO_FATAL_FAILURE(tapRow(3));
    EXPECT_EQ(run->popupText(), lang("q1"));
    EXPECT_TRUE(board()) << "the board stays under the message";
}

TEST_F(QuestBoardTest, TheAllyPickHandsOneFriendOnAndStartBeginsTheQuestOnTheServer)
{
    // A player who played lately: the server offers them as an ally.
    ASSERT_NO_FATAL_FAILURE(begin({}, json::array({2, 3, 4, 1, 5}), {"Hana"}));
    ASSERT_EQ(hub().allFriendData().size(), 1u);
    ASSERT_TRUE(QuestManager::getInstance().selectQuest(3)) << log.text();
    ASSERT_TRUE(pump([&] { return friends() && friends()->list() && friends()->list()->length() > 1; }))
        << hub().allFriendData().dump()
        << (friends() && friends()->list() ? friends()->list()->dataProvider().dump() : "none");
    screen->stepSeconds(0.6);
    EXPECT_EQ(friends()->mode(), "");
    EXPECT_EQ(screen->text(FRIENDS + "/backgroundLayer/FriendListPanel/txt"), "Pick an ally (0/1)");
    plat::ui::List& list = *friends()->list();
    EXPECT_EQ(list.itemAt(0)["type"], "ConnectFacebook");
    int row = -1;
    for (int i = 0; i < list.length() && row < 0; ++i) {
        if (list.itemAt(i)["type"] == "Friend") {
            row = i;
        }
    }
    ASSERT_GE(row, 0) << "the server offers allies";
    const json ally = list.itemAt(row)["frd"];
    EXPECT_EQ(list.itemAt(row)["pal"], FriendListPanel::ALLY_PAL);
    const std::string allyRow = FRIENDS + "/**/Friend" + std::to_string(ally["id"].get<int>());
    // The headless stage draws nothing: asking the list for the row lays it out, as drawing does.
    const auto allyShown = [&] {
        return friends() && friends()->list() && friends()->list()->rendererAt(row) &&
               screen->find(allyRow + "/FriendListItem/tfTitle");
    };
    ASSERT_TRUE(pump(allyShown, 120));
    EXPECT_EQ(screen->text(allyRow + "/**/tfTitle"), ally["name"]);
    // The action row's caption is longer than its box: all of it shows, smaller.
    ASSERT_TRUE(friends()->list()->rendererAt(0));
    auto* caption =
        dynamic_cast<plat::TextField*>(screen->find(FRIENDS + "/**/ConnectFacebook/**/tfCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), vk::controller::LanguageManager::getInstance().get("fh4"));
    // A line that does not fit the box is left out, so every character must have been placed.
    const auto letters =
        std::count_if(caption->text().begin(), caption->text().end(), [](char c) { return c != ' '; });
    EXPECT_GE(static_cast<std::ptrdiff_t>(caption->layout().glyphs.size()), letters);
    EXPECT_EQ(screen->text(allyRow + "/**/tfPal"), "5 " + lang("fh5"));
    // The pal tag stands only behind a figure: none on the action row.
    EXPECT_TRUE(screen->isVisible(allyRow + "/**/" + FriendListItem::PAL_TAG));
    ASSERT_NE(screen->find(FRIENDS + "/**/ConnectFacebook/**/" + FriendListItem::PAL_TAG), nullptr);
    EXPECT_FALSE(screen->isVisible(FRIENDS + "/**/ConnectFacebook/**/" + FriendListItem::PAL_TAG));
    ASSERT_TRUE(screen->tap(allyRow));
    ASSERT_TRUE(pump([&] { return preparation() != nullptr; }, 120)) << log.text();
    ASSERT_EQ(QuestManager::getInstance().getFriends().size(), 1u);
    EXPECT_EQ(QuestManager::getInstance().getFriends()[0]["id"], ally["id"]);
    EXPECT_EQ(preparation()->mode(), BattlePreparation::BATTLE_QUEST);
    screen->stepSeconds(0.5);
    EXPECT_EQ(screen->iconIds(PREPARATION + "/team").size(), 1u);
    EXPECT_EQ(screen->text(PREPARATION + "/btnStart"), lang("btn14"));

    // Close goes back to the ally pick; pick again, then Start. This pick comes as the desktop
    // window sends a click: the pointer hovers there first, then the mouse's touch (id 0) goes
    // down and up a few frames later. The preparation says in the log that it takes input: the
    // real-window scripts wait on that line before their next tap.
    ASSERT_TRUE(screen->tap(PREPARATION + "/btnClose"));
    ASSERT_TRUE(pump(allyShown, 300));
    screen->stepSeconds(0.6);
    log.clear();
    const plat::Rectangle box = screen->find(allyRow)->getBounds(nullptr);
    const double x = box.x + box.width / 2, y = box.y + box.height / 2;
    screen->stage().touches().hover(x, y);
    screen->step();
    screen->stage().touches().began(0, x, y);
    screen->step(3);
    screen->stage().touches().ended(0, x, y);
    ASSERT_TRUE(pump([&] { return preparation() != nullptr; }, 120)) << log.text();
    ASSERT_TRUE(pump([&] { return log.contains("enableInput >> BattlePreparation"); }, 120)) << log.text();
    screen->stepSeconds(0.5);
    ASSERT_TRUE(screen->tap(PREPARATION + "/btnStart"));
    ASSERT_TRUE(pump([&] { return !QuestManager::getInstance().questFlow.is_null(); })) << log.text();
    EXPECT_EQ(storedRecord()["quest"]["id"], 3);
    EXPECT_FALSE(preparation());
}

TEST_F(QuestBoardTest, TheGuardianPickerEditsACopyThatOnlyOkWritesBack)
{
    plat::ClassRegistry& classes = plat::ClassRegistry::instance();
    const std::string picker = "korvane.vk.mobile.view.InventorySelection";
    if (classes.contains(picker)) {
        classes.remove(picker);
    }
    classes.add<plat::DisplayObject, PickerProbe>(picker);
    ASSERT_NO_FATAL_FAILURE(begin(server_tests::withStarter({{"inv", {1800006, GUARDIAN}}})));
    QuestManager::getInstance().initQuest(3);
    PanelManager::getInstance().showPanel("BattlePreparation", "QuestPanel");
    ASSERT_TRUE(pump([&] { return preparation() != nullptr; }, 60));
    screen->stepSeconds(0.5);
    EXPECT_EQ(screen->iconIds(PREPARATION + "/guardian"),
              (std::vector<int>{BattlePreparation::EMPTY_SLOT, BattlePreparation::EMPTY_SLOT,
                                BattlePreparation::EMPTY_SLOT}));
    EXPECT_EQ(screen->iconIds(PREPARATION + "/skill").size(), 7u);

    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Close");
        ASSERT_TRUE(screen->tap(PREPARATION + "/guardian/0/btnChange"));
        ASSERT_TRUE(PickerProbe::last && PickerProbe::last->chosen);
        ASSERT_EQ(PickerProbe::last->items.size(), 1u);
        PickerProbe::last->chosen->push_back(PickerProbe::last->items[0]);
        EXPECT_TRUE(main().guardian().empty()) << "the equipped list is untouched while picking";
        PickerProbe::last->leave(ok);
        screen->step(2);
        EXPECT_EQ(main().guardian().size(), ok ? 1u : 0u);
        EXPECT_EQ(screen->iconIds(PREPARATION + "/guardian").front(),
                  ok ? GUARDIAN : BattlePreparation::EMPTY_SLOT);
    }
    const json set = main().equipSets()[main().curEquipSet()];
    ASSERT_EQ(set["guardian"].size(), 1u);
    EXPECT_EQ(set["guardian"][0].get<std::string>().rfind(std::to_string(GUARDIAN) + "-", 0), 0u);
}

TEST_F(QuestBoardTest, TheLessonsBoardShowsItsOneQuestAndLeadsToThePreparation)
{
    // Quest 2 done, the training skill learned, a guardian in the bag: the quest lesson "4.0".
    // Gold below the training's price at the login, so the village is on the quest lesson too.
    ASSERT_NO_FATAL_FAILURE(
        begin(server_tests::withStarter({{"inv", {GUARDIAN}}}), json::array({2}), {}, json{{"gold", 50}}));
    changeRecord([](json& record) { record["inv_skill"].push_back(2100108); });
    TutorialManager& tutorial = TutorialManager::getInstance();
    ASSERT_EQ(tutorial.getStep(), std::optional<std::string>(TutorialManager::STEP_4));
    PanelManager::getInstance().showPanel("QuestPanel");
    ASSERT_TRUE(pump([&] { return screen->find(BOARD + "/**/quest3/QuestItemList/title"); }, 120));
    screen->stepSeconds(0.6);
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(4.2));
    EXPECT_EQ(board()->list(), nullptr) << "no scrolling list, one row";
    EXPECT_EQ(screen->findAll(BOARD + "/**/QuestItemList").size(), 1u);
    EXPECT_TRUE(screen->find(BOARD + "/**/arrow"));
    EXPECT_EQ(run->popupText(), lang("t4_5"));
    ASSERT_TRUE(screen->answer("OK"));

    // Close and the tabs do nothing; the row goes on, straight to the preparation.
    ASSERT_TRUE(screen->tap(BOARD + "/**/btnClose"));
    ASSERT_TRUE(screen->tap(BOARD + "/**/btnSpecial"));
    screen->step(2);
    EXPECT_TRUE(board());
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(4.2));
    ASSERT_TRUE(screen->tap(BOARD + "/**/quest3"));
    ASSERT_TRUE(pump([&] { return preparation() != nullptr; }, 120)) << log.text();
    EXPECT_EQ(QuestManager::getInstance().curQuest(), 3);
    EXPECT_FALSE(friends()) << "no ally is picked in this lesson";

    // The preparation explains its rows; then every button but Start opens the guardian picker
    // (the bag holds a guardian and none is equipped).
    ASSERT_TRUE(pump([&] { return run->popupText() == lang("t4_6"); }, 120));
    for (const char* text : {"t4_6", "t4_7", "t4_8", "t4_9"}) {
        ASSERT_EQ(run->popupText(), lang(text));
        ASSERT_TRUE(screen->answer("OK"));
        screen->step(2);
    }
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(4.41));
    EXPECT_EQ(run->popupText(), lang("tg_1"));

    // The picker allows the one guardian: its buttons wait until it is picked, then OK equips it.
    ASSERT_TRUE(screen->answer("OK"));
    screen->step(2);
    ASSERT_TRUE(screen->tap(PREPARATION + "/guardian/0/btnChange"));
    const std::string picker = "PanelLayer/InventorySelection";
    ASSERT_TRUE(pump([&] { return screen->find(picker + "/**/btnOK") != nullptr; }, 120)) << log.text();
    screen->stepSeconds(0.6);
    EXPECT_EQ(run->popupText(), lang("tg_2"));
    ASSERT_TRUE(screen->answer("OK"));
    screen->step(2);
    for (const char* button : {"InventoryPanel/btnClose", "selection/btnClear", "selection/btnOK"}) {
        EXPECT_FALSE(screen->isEnabled(picker + "/**/" + button)) << button;
    }
    EXPECT_TRUE(screen->find(picker + "/**/posList/arrow"));
    auto* list = dynamic_cast<plat::ui::List*>(screen->find(picker + "/**/list"));
    ASSERT_TRUE(list && list->length() == 1);
    ASSERT_TRUE(pump([&] { return list->rendererAt(0) != nullptr; }, 60));
    // The arrow points down at the first cell all through its bob, clear of the bag count.
    plat::DisplayObject* arrow = screen->find(picker + "/**/posList/arrow");
    plat::DisplayObject* count = screen->find(picker + "/**/txtTotal");
    ASSERT_TRUE(arrow && count);
    const plat::Rectangle first = list->rendererAt(0)->getBounds();
    for (int frame = 0; frame < 40; ++frame) {
        const plat::Rectangle at = arrow->getBounds();
        ASSERT_TRUE(at.intersection(count->getBounds()).isEmpty()) << "frame " << frame;
        const double middle = at.x + at.width / 2;
        ASSERT_TRUE(middle > first.left() && middle < first.right()) << "frame " << frame;
        screen->step(1);
    }
    ASSERT_TRUE(screen->tap(*list->rendererAt(0)));
    EXPECT_TRUE(screen->isEnabled(picker + "/**/selection/btnOK"));
    EXPECT_TRUE(screen->find(picker + "/**/selection/arrow")) << "the arrow moves beside OK";
    ASSERT_TRUE(screen->tap(picker + "/**/selection/btnOK"));
    ASSERT_TRUE(pump([&] { return screen->find(picker) == nullptr; }, 120));
    EXPECT_EQ(main().guardian().size(), 1u);
    EXPECT_EQ(screen->iconIds(PREPARATION + "/guardian").front(), GUARDIAN);
    EXPECT_EQ(run->popupText(), lang("t4_10"));
}

TEST_F(QuestBoardTest, TheAllyLessonLeavesOnlyTheListAfterItsTwoMessages)
{
    ASSERT_NO_FATAL_FAILURE(begin({}, json::array({2, 3}), {"Hana"}));
    TutorialManager& tutorial = TutorialManager::getInstance();
    ASSERT_EQ(tutorial.getStep(), std::optional<std::string>(TutorialManager::STEP_6));
    PanelManager::getInstance().showPanel("QuestPanel");
    ASSERT_TRUE(pump([&] { return screen->find(BOARD + "/**/quest4/QuestItemList/title"); }, 120));
    screen->stepSeconds(0.6);
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(6.2));
    ASSERT_TRUE(screen->answer("OK"));
    ASSERT_TRUE(screen->tap(BOARD + "/**/quest4"));
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(6.3));
    ASSERT_TRUE(pump([&] { return friends() && friends()->list(); }, 120)) << log.text();

    // The close button lies under the mask; nothing is taken before the second message goes.
    screen->stepSeconds(0.4);
    EXPECT_EQ(run->popupText(), lang("t6_2"));
    const std::string close = FRIENDS + "/**/btnClose";
    EXPECT_FALSE(screen->tap(close)) << "the mask is on top of the close button";
    ASSERT_TRUE(screen->answer("OK"));
    screen->step(2);
    EXPECT_EQ(run->popupText(), lang("t6_3"));
    ASSERT_TRUE(screen->answer("OK"));
    screen->step(2);
    plat::ui::List& list = *friends()->list();
    ASSERT_TRUE(pump([&] { return list.rendererAt(list.length() - 1) != nullptr; }, 60));
    const std::string ally =
        FRIENDS + "/**/Friend" + std::to_string(list.itemAt(list.length() - 1)["frd"]["id"].get<int>());
    ASSERT_TRUE(pump([&] { return screen->find(ally + "/FriendListItem/tfTitle") != nullptr; }, 60));
    ASSERT_TRUE(screen->tap(ally));
    ASSERT_TRUE(pump([&] { return preparation() != nullptr; }, 120));
    EXPECT_EQ(QuestManager::getInstance().getFriends().size(), 1u);
}

TEST_F(QuestBoardTest, ARecruitWhosePriceRoseBeyondThePalPointsIsNotOfferedAgain)
{
    ASSERT_NO_FATAL_FAILURE(
        begin(server_tests::withStarter({{"pal", 8}}), json::array({2, 3, 4, 1, 5}), {"Hana", "Ren"}));
    json hana;
    for (const json& frd : hub().allFriendData()) {
        if (frd["name"] == "Hana") {
            hana = frd;
        }
    }
    ASSERT_TRUE(hana.is_object());
    hub().friendList() = json::array({hana});
    // Someone else recruits Hana first: the server's price moves from 7 to 9.
    server->call(players[1], "arena/helper", {{"fid", hana["id"]}, {"pal", 7}});

    PanelManager::getInstance().showPanel("FriendListPanel", FriendListPanel::MODE_RECRUIT);
    ASSERT_TRUE(pump([&] { return friends() && friends()->list(); }, 120));
    const std::string row = FRIENDS + "/**/Friend" + std::to_string(hana["id"].get<int>());
    ASSERT_TRUE(
        pump([&] { return friends()->list()->rendererAt(1) && screen->find(row + "/FriendListItem/tfPal"); },
             120));
    screen->stepSeconds(0.6);
    EXPECT_EQ(screen->text(row + "/**/tfPal"), "7 " + lang("fh5"));
    ASSERT_TRUE(screen->tap(row));
    ASSERT_TRUE(friends()->menuOpen());
    screen->stepSeconds(0.3);
    ASSERT_TRUE(screen->tap(FRIENDS + "/**/btnRecruit"));
    vk::controller::LanguageManager& text = vk::controller::LanguageManager::getInstance();
    EXPECT_EQ(run->popupText(), text.get("fh27", "Hana", 7));
    ASSERT_TRUE(screen->answer("Yes"));
    ASSERT_TRUE(pump([&] { return run->popupText() == text.get("pp3", 8, 9); }, 300)) << run->popupText();
    EXPECT_EQ(main().helper(), 0);
    EXPECT_EQ(main().pal(), 8);
    EXPECT_EQ(storedRecord()["pal"], 8) << "nothing was paid";
}
