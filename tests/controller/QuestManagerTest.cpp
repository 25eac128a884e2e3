// The quest runner on the hub, the server client and the battle engine: the selection checks and
// their offers, bonus windows and timer quests on fixed clocks, the step machine driven by server
// replies (dialogs through a fake dialog panel, battles on the headless battle harness, cut
// scenes), spawn pools, the battle count, failure, completion and the clean-up of a quest.
#include "NetFixture.h"

#include "controller/BattleManager.h"
#include "controller/GameBattleHost.h"
#include "controller/ITrackingManager.h"
#include "controller/PanelManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Guardian.h"
#include "data/SceneData.h"
#include "support/BattleHarness.h"
#include "utils/NumberUtil.h"
#include "utils/TimeUtil.h"
#include "view/IDialogPanel.h"
#include "view/IPanelCore.h"
#include "view/ISceneCore.h"

#include "platform/display/Sprite.h"

using namespace net_test;
using battle_harness::BattleHarness;
using vk::controller::BattleManager;
using vk::controller::EventManager;
using vk::controller::PanelManager;
using vk::controller::QuestManager;
using vk::controller::TutorialManager;
using vk::controller::character::CharacterDisplay;
using vk::controller::character::CharacterMain;
using vk::utils::NumberUtil;
using vk::utils::TimeUtil;

namespace {

constexpr int PLAYER = 100001005;
constexpr int ALLY = 100001234;
// 2026-12-27 12:00:00 UTC, a Sunday.
constexpr std::int64_t SUNDAY_NOON = 1798372800;

std::string serverData()
{
    return std::string(TESSAROC_TEST_FIXTURES) + "/../../server/data";
}

// A panel of the root stage; closing takes it off its layer for good.
class FakePanel : public plat::Sprite, public vk::view::IPanelCore
{
public:
    void show() override { ++shows; }
    void close() override
    {
        ++closes;
        removeFromParent(true);
    }
    int shows = 0;
    int closes = 0;
};

// The story dialog: it records each line; a touch on it asks the runner for the next step.
class FakeDialogPanel : public plat::Sprite, public vk::view::IDialogPanel
{
public:
    void show() override { ++shows; }
    void close() override
    {
        ++closes;
        removeFromParent(true);
    }
    void hide() override { removeFromParent(); }
    void showDialog(int npc, const std::string& text) override
    {
        lines.push_back(std::to_string(npc) + " " + text);
    }
    bool onLayer() const { return parent() != nullptr; }
    // The player's touch on the panel.
    bool runQuestOnTouch() { return QuestManager::getInstance().runQuest(); }
    int shows = 0;
    int closes = 0;
    std::vector<std::string> lines;
};

struct FakeScene : vk::view::ISceneCore
{
    bool input = true;
    void show() override {}
    void close() override {}
    void enableInput() override { input = true; }
    void disableInput() override { input = false; }
};

// The root stage with a real panel layer (a scene change disposes what is on it), the scenes
// opened, the touch gate and the debug lines. The battle scene is the harness's screen.
struct QuestStage : vk::view::IGameStage
{
    std::shared_ptr<plat::Sprite> panelLayer = std::make_shared<plat::Sprite>();
    std::vector<std::string> scenes;
    std::vector<std::string> panels;
    std::vector<std::string> debugLines;
    std::vector<std::shared_ptr<FakeDialogPanel>> dialogs;
    std::vector<std::shared_ptr<FakePanel>> plainPanels;
    bool input = true;
    bool dialogIsDialog = true;
    std::string current;
    FakeScene village;
    vk::view::ISceneCore* battleScene = nullptr;

    void addToLayer(std::string_view layer, std::shared_ptr<plat::DisplayObject> obj) override
    {
        if (layer == vk::data::SceneData::L_PANEL) {
            panelLayer->addChild(std::move(obj));
        }
    }
    vk::view::ISceneCore* curScene() const override
    {
        if (current.empty()) {
            return nullptr;
        }
        return current == BattleManager::BATTLE_SCENE ? battleScene : const_cast<FakeScene*>(&village);
    }
    void addScene(const std::string& name) override
    {
        scenes.push_back(name);
        current = name;
    }
    bool hasView(const std::string&) const override { return true; }
    std::shared_ptr<vk::view::IPanelCore> addPanel(const std::string& name) override
    {
        panels.push_back(name);
        if (name == QuestManager::DIALOG_PANEL && dialogIsDialog) {
            auto dialog = std::make_shared<FakeDialogPanel>();
            dialogs.push_back(dialog);
            panelLayer->addChild(dialog);
            return dialog;
        }
        auto panel = std::make_shared<FakePanel>();
        plainPanels.push_back(panel);
        panelLayer->addChild(panel);
        return panel;
    }
    void clearPanels() override { panelLayer->removeChildren(0, -1, true); }
    void showLoading(const std::string&) override {}
    void closeLoading(bool) override {}
    void enableInput() override { input = true; }
    void disableInput() override { input = false; }
    void hideScene() override {}
    void unhideScene() override {}
    void debug(const std::string& msg) override { debugLines.push_back(msg); }
    void clearDebug() override {}
};

struct Tracker : vk::controller::ITrackingManager
{
    std::vector<std::string> actions;
    void setUserId(const std::string&) override {}
    void trackScreen(const std::string&) override {}
    void trackAction(const std::string& action, const std::optional<std::string>& label,
                     double value) override
    {
        actions.push_back(action + " " + label.value_or("") + " " + std::to_string(static_cast<int>(value)));
    }
};

// A signed-in player part-way into the tutorial (step 4.0).
struct TutorialSource : TutorialManager::Source
{
    bool signedIn() const override { return true; }
    std::vector<int> completedQuests() const override { return {2}; }
    bool learnedSkill(int) const override { return true; }
    int countItem(int) const override { return 0; }
    int guardiansInBag() const override { return 1; }
    int equippedGuardians() const override { return 1; }
    std::string name() const override { return "Hero"; }
    int gold() const override { return 0; }
    int jade() const override { return 0; }
    int runningQuest() const override { return 0; }
};

json questRecord(int id, json fields = json::object())
{
    json quest = {{"id", id},     {"type", 1},    {"requirement", 0},
                  {"vendor", 1},  {"weekday", 0}, {"attempt", 5},
                  {"stamina", 2}, {"xp", 40},     {"name", "Q" + std::to_string(id)}};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        quest[it.key()] = it.value();
    }
    return quest;
}

json dialogStep(int npc, const std::string& key)
{
    return {{"type", 1}, {"npc", npc}, {"dialog", key}};
}

json battleStep(json enemies, json extra = json::object())
{
    json step = {{"type", 2}, {"enemies", std::move(enemies)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        step[it.key()] = it.value();
    }
    return step;
}

// A weak enemy at a cell.
json weakEnemy(int x, int y)
{
    return {{"id", 10067}, {"x", x}, {"y", y}, {"level", 1}};
}

class QuestManagerTest : public NetFixture
{
protected:
    BattleHarness harness{serverData()};
    QuestStage root;
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();

    void SetUp() override
    {
        NetFixture::SetUp();
        QuestManager::destroyInstance();
        PanelManager::getInstance().reset();
        TutorialManager::getInstance().reset();
        harness.context->load(serverData() + "/guardians.json", "guardians");
        root.battleScene = &harness.scene;
        hub->gameStage = &root;
        hub->connectNet(); // the game's own context: the server client reaches the quest runner
        // The hub installs the game's unit context; battles here read the harness's tables.
        vk::controller::character::CharacterCore::setContext(harness.context);
        GameManager::trackingManager = tracker;
        vk::controller::LanguageManager::getInstance().parse(
            "q1|Bag full.\nq3|Too little stamina.\nq4|Quest failed.\nq26|Tries for {0} jade?\n"
            "s12|Stamina for jade?\nquest_result_missing|No result.\npp1|Needs {0} jade.\n"
            "qd_a|First line.\nqd_b|Second line.");
    }
    void TearDown() override
    {
        QuestManager::destroyInstance(); // its units go before the harness they point to
        BattleManager::resetInstance();
        PanelManager::getInstance().reset();
        TutorialManager::getInstance().reset();
        GameManager::trackingManager.reset();
        NetFixture::TearDown();
    }

    using GameManager = vk::controller::GameManager;

    static QuestManager& quests() { return QuestManager::getInstance(); }

    CharacterMain& signIn(json fields = json::object())
    {
        json record = {{"id", PLAYER},
                       {"name", "Hero"},
                       {"level", 30},
                       {"skill", {2100101, 2100102}},
                       {"inv", json::array()},
                       {"inv_size", 20},
                       {"cur_stamina", 10},
                       {"max_stamina", 10},
                       {"completed", json::array()}};
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            record[it.key()] = it.value();
        }
        hub->mainChar = std::make_shared<CharacterMain>(PLAYER, std::make_shared<json>(record));
        hub->mainChar->init();
        return *hub->mainChar;
    }

    void setQuests(json list) { hub->setQuestData(std::move(list), json::array()); }

    // Sets the quest up and starts it; the start reply carries the flow.
    void startWith(int id, const json& flow, json friends = nullptr)
    {
        quests().initQuest(id);
        if (!friends.is_null()) {
            quests().selectFriend(friends);
        }
        quests().startQuest();
        replyStart(id, flow);
    }
    void replyStart(int id, const json& flow)
    {
        wire.reply("character/quest/" + std::to_string(id),
                   {{"questData", flow}, {"reward", json::array({1900001})}, {"friends", json::array()}});
    }
    // The body of the newest completion request.
    json completion() { return wire.open("character/quest").body; }
    // Answers the completion and the task refresh that follows it, so the serial queue moves on.
    void replyCompletion(const json& reply)
    {
        wire.reply("character/quest", reply);
        wire.reply("character/tasks/update", {{"tasks", json::array()}});
    }

    FakeDialogPanel& dialog()
    {
        if (root.dialogs.empty()) {
            throw std::logic_error("no dialog panel was built");
        }
        return *root.dialogs.back();
    }

    // Plays the open battle to its end in auto mode, as the screen would after its intro.
    void playBattle(int budget = 20000)
    {
        const auto outcome = harness.runAuto(budget);
        ASSERT_TRUE(outcome.ended) << outcome.stall;
    }
    // Ends the open battle at once with a winner, as the engine's end does.
    void endBattle(int winner)
    {
        BattleManager& battle = BattleManager::i();
        battle.start();
        harness.frame();
        battle.winner = winner;
        battle.end();
        harness.frame();
    }
};

// ---------------------------------------------------------------------------------------------
// Selection

TEST_F(QuestManagerTest, SelectionChecksTheBagThenTheTriesThenTheStamina)
{
    setQuests(json::array({questRecord(2, {{"stamina", 11}}), questRecord(3, {{"stamina", 4}}),
                           questRecord(4, {{"stamina", 10}})}));
    json fullBag = json::array();
    for (int i = 0; i < 20; ++i) {
        fullBag.push_back({{"id", 1900001}, {"u", std::to_string(i)}});
    }
    signIn({{"inv", fullBag}});
    EXPECT_FALSE(quests().selectQuest(4));
    EXPECT_EQ(view->texts(), std::vector<std::string>{"Bag full."});
    EXPECT_EQ(quests().curQuest(), 0) << "a refused selection leaves nothing behind";
    view->pressOk();
    EXPECT_EQ(root.panels, std::vector<std::string>{"GearPanel"});

    // A cost above the maximum cannot be met; one within it offers the stamina restore first.
    signIn({{"cur_stamina", 3}});
    view->messages.clear();
    vk::controller::Account::getInstance().setJade(30);
    EXPECT_FALSE(quests().selectQuest(2));
    EXPECT_EQ(view->texts(), std::vector<std::string>{"Too little stamina."});
    EXPECT_FALSE(quests().selectQuest(3));
    ASSERT_EQ(view->confirms.size(), 1u);
    EXPECT_EQ(view->confirms[0].text, "Stamina for jade?");
    EXPECT_EQ(quests().curQuest(), 0);
    root.panels.clear();
    view->confirms[0].cb(true);
    EXPECT_EQ(quests().curQuest(), 3) << "the refill runs the selection again";
    EXPECT_EQ(root.panels, std::vector<std::string>{"FriendListPanel"});

    // Exactly the stamina left is enough.
    signIn({{"cur_stamina", 10}});
    EXPECT_TRUE(quests().selectQuest(4));
    EXPECT_EQ(quests().curQuest(), 4);
}

TEST_F(QuestManagerTest, UsedUpTriesAreBoughtBackForJadeAndTheSelectionRunsAgain)
{
    struct Case
    {
        const char* name;
        json attempt; // the quest record's tries a day; null leaves the field out
        int doneToday;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"tries left", 2, 1, false},
        {"tries used up", 2, 2, true},
        {"no tries field: one a day", nullptr, 1, true},
        {"zero tries: one a day", 0, 1, true},
        {"zero tries, none taken today", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestManager::destroyInstance();
        view->confirms.clear();
        wire.posted.clear();
        json record = questRecord(7);
        if (c.attempt.is_null()) {
            record.erase("attempt");
        } else {
            record["attempt"] = c.attempt;
        }
        setQuests(json::array({record}));
        CharacterMain& main = signIn();
        for (int i = 0; i < c.doneToday; ++i) {
            main.completedQuest(7);
        }
        vk::controller::Account::getInstance().setJade(15);

        const bool selected = quests().selectQuest(7);
        EXPECT_EQ(selected, !c.offered);
        ASSERT_EQ(view->confirms.size(), c.offered ? 1u : 0u);
        if (!c.offered) {
            continue;
        }
        EXPECT_EQ(view->confirms[0].text, "Tries for 10 jade?");
        EXPECT_EQ(view->jadePrices.back(), 10u);
        view->confirms[0].cb(true);
        EXPECT_EQ(main.getQuestAttempt(7), 0);
        EXPECT_EQ(vk::controller::Account::getInstance().jade(), 5);
        const json jade = wire.open("character/jade").body;
        EXPECT_EQ(jade["action"], 1);
        EXPECT_EQ(jade["params"], json({{"quest", 7}}));
        wire.reply("character/jade", json::object());
        EXPECT_EQ(quests().curQuest(), 7) << "after the purchase the selection goes through";
        EXPECT_EQ(view->confirms.size(), 1u) << "no second offer";
    }

    // Too little jade: no offer, and the selection ends there. A "no" changes nothing.
    QuestManager::destroyInstance();
    view->confirms.clear();
    signIn().completedQuest(7);
    vk::controller::Account::getInstance().setJade(9);
    EXPECT_FALSE(quests().selectQuest(7));
    EXPECT_TRUE(view->confirms.empty());
    vk::controller::Account::getInstance().setJade(10);
    bool declined = false;
    quests().restoreAttempt(
        7, [] { FAIL() << "no purchase"; }, [&] { declined = true; });
    view->confirms.back().cb(false);
    EXPECT_TRUE(declined);
    EXPECT_EQ(hub->mainChar->getQuestAttempt(7), 1);
    EXPECT_EQ(vk::controller::Account::getInstance().jade(), 10);
}

TEST_F(QuestManagerTest, TheTutorialGoesStraightToThePreparation)
{
    setQuests(json::array({questRecord(3)}));
    signIn();
    TutorialManager::getInstance().setSource(std::make_shared<TutorialSource>());
    ASSERT_TRUE(quests().selectQuest(3));
    EXPECT_EQ(root.panels, std::vector<std::string>{"BattlePreparation"});
    EXPECT_EQ(PanelManager::getInstance().curTab(), std::optional<std::string>("QuestPanel"));
}

// ---------------------------------------------------------------------------------------------
// Bonus windows and timer quests

TEST_F(QuestManagerTest, BonusWindowsHoldByDateHourAndWeekday)
{
    TimeUtil::FixedNow now(SUNDAY_NOON * 1000);
    setQuests(json::array({questRecord(1, {{"stamina", 5}}), questRecord(2, {{"stamina", 1}})}));
    const json always = {{"bonusType", 1},
                         {"startDate", SUNDAY_NOON - 60},
                         {"expiryDate", SUNDAY_NOON + 60},
                         {"startTime", 0},
                         {"endTime", 24},
                         {"weekday", 0}};
    struct Case
    {
        const char* name;
        json change;
        bool open;
    };
    const std::vector<Case> cases = {
        {"all day", json::object(), true},
        {"starts now", {{"startDate", SUNDAY_NOON}}, true},
        {"ends now", {{"expiryDate", SUNDAY_NOON}}, false},
        {"hours 12 to 12", {{"startTime", 12}, {"endTime", 13}}, true},
        {"hours up to 11", {{"startTime", 0}, {"endTime", 12}}, false},
        {"across midnight never holds", {{"startTime", 22}, {"endTime", 2}}, false},
        {"Sundays", {{"weekday", 1}}, true},
        {"Mondays", {{"weekday", 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json window = always;
        window.update(c.change);
        window["questId"] = "1"; // ids may come as text
        quests().setBonusQuests(json::array({window}));
        EXPECT_EQ(quests().getBonusQuest(1) != nullptr, c.open);
        EXPECT_EQ(quests().staminaCost(1), c.open ? 3 : 5);
    }
    // A cost of 1 stays 1; other bonus types leave the cost alone; null forgets the windows.
    json half = always;
    half["questId"] = 2;
    json other = always;
    other["questId"] = 1;
    other["bonusType"] = 2;
    quests().setBonusQuests(json::array({half, other}));
    EXPECT_EQ(quests().staminaCost(2), 1);
    EXPECT_NE(quests().getBonusQuest(1), nullptr);
    EXPECT_EQ(quests().staminaCost(1), 5);
    quests().setBonusQuests(nullptr);
    EXPECT_EQ(quests().getBonusQuest(2), nullptr);
}

TEST_F(QuestManagerTest, QuestsOnOfferComeFromTheBoardWeekdaysAndTimerWindows)
{
    TimeUtil::FixedNow now(SUNDAY_NOON * 1000);
    setQuests(json::array({
        questRecord(1),                                  // done
        questRecord(2, {{"requirement", 1}}),            // its requirement is done
        questRecord(3, {{"requirement", 9}}),            // its requirement is not
        questRecord(4, {{"vendor", 0}, {"weekday", 1}}), // Sundays only
        questRecord(5, {{"vendor", 0}, {"weekday", 3}}), // Tuesdays only
        questRecord(6, {{"vendor", 0}}),                 // a timer quest, window open
        questRecord(7, {{"vendor", 0}}),                 // a timer quest, window over
    }));
    signIn({{"completed", {1}}});
    quests().setTimerQuests(json::array({
        {{"questId", 6}, {"startDate", SUNDAY_NOON}, {"expiryDate", SUNDAY_NOON + 1}},
        {{"questId", 7}, {"startDate", SUNDAY_NOON - 10}, {"expiryDate", SUNDAY_NOON}},
    }));
    EXPECT_EQ(quests().getImcompleteQuests(), (std::vector<int>{2, 4, 6}));

    // The list stays as it was until a quest ends.
    quests().setTimerQuests(nullptr);
    EXPECT_TRUE(quests().timerQuests().empty());
    EXPECT_EQ(quests().getImcompleteQuests(), (std::vector<int>{2, 4, 6}));
    quests().initQuest(2);
    quests().endQuest();
    EXPECT_EQ(quests().getImcompleteQuests(), (std::vector<int>{2, 4}));
}

TEST_F(QuestManagerTest, TimerQuestsAreAskedForAgainEverySixHoursOfRunTime)
{
    const auto requests = [this] {
        const auto paths = wire.paths();
        return std::count(paths.begin(), paths.end(), "quests/expiry");
    };
    hub->init(); // the login puts the runner on the central timer
    constexpr double SIX_HOURS = 21600.0;
    // The first periodic request comes once 6 hours of run time have passed.
    const double elapsed = clock.clock().elapsed();
    if (elapsed + EventManager::CENTRAL_PERIOD < SIX_HOURS) {
        clock.advance(SIX_HOURS - elapsed - EventManager::CENTRAL_PERIOD);
        EXPECT_EQ(requests(), 0);
    }
    clock.advance(std::max(EventManager::CENTRAL_PERIOD,
                           SIX_HOURS - clock.clock().elapsed() + EventManager::CENTRAL_PERIOD));
    EXPECT_EQ(requests(), 1);
    // The next one 6 hours after it, not at every tick in between.
    clock.advance(SIX_HOURS - 2 * EventManager::CENTRAL_PERIOD);
    clock.advance(EventManager::CENTRAL_PERIOD);
    EXPECT_EQ(requests(), 1);
    clock.advance(EventManager::CENTRAL_PERIOD + 0.01);
    EXPECT_EQ(requests(), 2);

    // The reply reaches the runner through the game's server context.
    wire.reply("quests/expiry", {{"quests", json::array({{{"questId", 40}}})},
                                 {"bonus", json::array({{{"questId", 41}, {"bonusType", 1}}})}});
    EXPECT_EQ(quests().timerQuests(), json::array({{{"questId", 40}}}));
}

// ---------------------------------------------------------------------------------------------
// The step machine

TEST_F(QuestManagerTest, AFlowOfDialogsCutSceneAndUnknownStepRunsToTheResult)
{
    setQuests(json::array({questRecord(2, {{"stamina", 5}})}));
    quests().setBonusQuests(json::array({{{"questId", 2},
                                          {"bonusType", 1},
                                          {"startDate", 0},
                                          {"expiryDate", 4102444800},
                                          {"startTime", 0},
                                          {"endTime", 24},
                                          {"weekday", 0}}}));
    CharacterMain& main = signIn({{"cur_stamina", 8}});
    main.changeHP(-20);
    const json flow = json::array({json{{"type", 0}}, dialogStep(20001, "qd_a"), json{{"type", 3}},
                                   json{{"type", 7}}, dialogStep(20012, "qd_b")});
    quests().initQuest(2);
    EXPECT_EQ(main.hp(), main.hpMax()) << "the set-up restores the main character";
    quests().selectFriend(json::array({{{"id", ALLY}, {"uid", "fb-9"}, {"name", "Ren"}}, nullptr}));
    quests().startQuest();

    EXPECT_FALSE(root.input) << "no touches while the start request is out";
    const auto& start = wire.open("character/quest/2");
    EXPECT_EQ(start.body["friends"], json::array({{{"id", ALLY}, {"uid", "fb-9"}}}));
    EXPECT_EQ(tracker->actions, std::vector<std::string>{"Quest QuestStart 2"});
    replyStart(2, flow);

    EXPECT_TRUE(root.input);
    EXPECT_EQ(main.cur_stamina(), 5) << "the halved cost is paid at the start reply";
    EXPECT_EQ(quests().rewardArr, json::array({1900001}));
    ASSERT_EQ(root.dialogs.size(), 1u);
    EXPECT_EQ(dialog().shows, 1);
    EXPECT_EQ(dialog().lines, std::vector<std::string>{"20001 First line."});
    EXPECT_EQ(quests().getBattleStatus().totalBattle, 0);

    // The touch on the dialog: the cut scene opens, and the scene change leaves the panel whole.
    EXPECT_TRUE(dialog().runQuestOnTouch());
    EXPECT_EQ(root.current, "CutScene");
    EXPECT_FALSE(dialog().onLayer());
    EXPECT_FALSE(dialog().isDisposed());

    // The cut scene's end: the unknown step is reported and skipped, the next line shows on the
    // same panel, put back on its layer.
    EXPECT_TRUE(quests().runQuest());
    EXPECT_TRUE(log.contains("runQuest :: 2 :: type is not found >> 7"));
    EXPECT_EQ(root.debugLines, std::vector<std::string>{"runQuest :: 2 :: type is not found >> 7"});
    EXPECT_EQ(root.dialogs.size(), 1u);
    EXPECT_TRUE(dialog().onLayer());
    EXPECT_EQ(dialog().lines.back(), "20012 Second line.");

    // The last touch: the completion goes out once, however often the panel is touched.
    EXPECT_FALSE(dialog().runQuestOnTouch());
    EXPECT_FALSE(dialog().runQuestOnTouch());
    EXPECT_FALSE(dialog().onLayer());
    EXPECT_EQ(completion()["complete"], 1);
    const auto paths = wire.paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "character/quest"), 1);
    const json reward = {{"xp", 40}, {"reward", json::array({{{"id", 1100100}}})}};
    replyCompletion({{"quest", reward}, {"level", 30}});
    EXPECT_EQ(quests().reward, reward);
    EXPECT_EQ(root.current, "QuestResult");

    // The result screen's OK records the quest and ends it.
    quests().completeQuest();
    EXPECT_EQ(main.quests(), json::array({2}));
    EXPECT_EQ(main.getQuestAttempt(2), 1);
    EXPECT_EQ(quests().curQuest(), 0);
    EXPECT_TRUE(quests().questFlow.is_null());
    EXPECT_TRUE(quests().reward.is_null());
    EXPECT_TRUE(quests().getFriends().is_null());
    EXPECT_EQ(dialog().closes, 1);
    EXPECT_EQ(tracker->actions.back(), "Quest QuestEnd 2");
    EXPECT_EQ(quests().getBattleStatus().totalBattle, 1) << "no flow: battle 1 of 1";
}

TEST_F(QuestManagerTest, ADialogPanelThatCannotShowDialogsIsAnErrorAndTheStepIsSkipped)
{
    setQuests(json::array({questRecord(2)}));
    signIn();
    root.dialogIsDialog = false;
    startWith(2, json::array({dialogStep(20001, "qd_a"), json{{"type", 3}}}));
    EXPECT_TRUE(log.contains("runQuest :: 2 :: the panel built is no dialog panel, the step is skipped"));
    ASSERT_EQ(root.plainPanels.size(), 1u);
    EXPECT_EQ(root.plainPanels[0]->closes, 1) << "the wrong panel does not stay on the screen";
    EXPECT_EQ(root.current, "CutScene") << "the flow goes on";
}

TEST_F(QuestManagerTest, BattlesQueueTheirUnitsAndAlliesKeepTheirStateAcrossBattles)
{
    vk::utils::NumberUtil::LockGuard rolls(NumberUtil::sourceFor(0.0));
    setQuests(json::array({questRecord(3)}));
    json inv = json::array({{{"id", 2000001}, {"u", "g1"}, {"level", 3}}, {{"id", 2000002}, {"u", "g2"}}});
    CharacterMain& main =
        signIn({{"inv", inv},
                {"guardian", json::array({{{"id", 2000001}, {"u", "g1"}}, {{"id", 2000002}, {"u", "g2"}}})}});
    const json flow = json::array({
        json{{"type", 0},
             {"enemies", json::array({{{"id", 10067}, {"y", 4}, {"level", 1}, {"hp", 5}}})},
             {"map", json::array({{{"id", 30002}, {"level", 1}}})}},
        battleStep(json::array({weakEnemy(6, 1), {{"x", 7}}}),
                   {{"bg", 3},
                    {"npc", json::array({{{"id", 20001}, {"level", 2}},
                                         {{"id", 20001}, {"x", 0}},
                                         {{"id", 20001}, {"x", 2}, {"y", 3}}})},
                    {"map", json::array({{{"x", 5}, {"y", 0}}})}}),
        battleStep(json::array({weakEnemy(7, 2)})),
    });
    startWith(3, flow, json::array({{{"id", ALLY}, {"name", "Ren"}, {"level", 12}, {"skill", {2100101}}}}));

    BattleManager& battle = BattleManager::i();
    EXPECT_EQ(quests().battleBg, 3);
    EXPECT_EQ(root.current, "BattleScene");
    const auto status = quests().getBattleStatus();
    EXPECT_EQ(std::make_pair(status.passedBattle, status.totalBattle), std::make_pair(1, 2));
    // Queued: the two enemies, the allied units, then the trap drawn from the pool.
    std::vector<std::string> queued;
    for (const auto& unit : battle.joinQueue()) {
        queued.push_back(std::to_string(unit->id() / 10000) + "@" + std::to_string(unit->gridX) + "," +
                         std::to_string(unit->gridY) + " L" + std::to_string(unit->level()));
    }
    EXPECT_EQ(queued, (std::vector<std::string>{
                          "1@6,1 L1", // enemy as given
                          "1@7,4 L1", // x its own; id, y and level from the pool
                          "2@2,3 L1", // allied unit with its cell
                          "3@5,0 L1", // trap from the pool at its own cell
                          "2@0,0 L2", // allied units without a cell: (0, 0), then distinct free cells
                          "2@0,1 L1",
                      }));
    ASSERT_TRUE(quests().friendArr.has_value());
    ASSERT_EQ(quests().friendArr->size(), 3u);
    EXPECT_EQ((*quests().friendArr)[0]->id(), ALLY);
    EXPECT_EQ((*quests().friendArr)[1]->type, vk::controller::character::Guardian::TYPE);

    // At the battle's start the allies join on their cells: friend (3, 3), guardians (1, 0), (1, 2).
    battle.start();
    harness.frame();
    std::vector<std::string> allies;
    for (const auto& unit : battle.charArr()) {
        if (unit->side == 1 && (unit->type == "guardian" || unit->id() == ALLY)) {
            allies.push_back(unit->type + "@" + std::to_string(unit->gridX) + "," +
                             std::to_string(unit->gridY));
        }
    }
    EXPECT_EQ(allies, (std::vector<std::string>{"character@3,3", "guardian@1,0", "guardian@1,2"}));
    EXPECT_TRUE(log.contains("char >> [CharacterCore] :: id >> " + std::to_string(ALLY)));

    // The first battle is won; the next one follows on the open scene, with the same allies and
    // the hit points they and the main character had left.
    const auto ally = (*quests().friendArr)[0];
    const auto allyView = harness.viewOf(*ally).shared_from_this();
    endBattle(1);
    ally->changeHP(-ally->hpMax() / 2);
    main.changeHP(-main.hpMax() / 2);
    const int allyHp = ally->hp();
    const int mainHp = main.hp();
    EXPECT_EQ(harness.scene.transitions, 1);
    EXPECT_EQ(root.current, "BattleScene");
    const auto second = quests().getBattleStatus();
    EXPECT_EQ(std::make_pair(second.passedBattle, second.totalBattle), std::make_pair(2, 2));
    ASSERT_EQ(quests().friendArr->size(), 3u);
    EXPECT_EQ((*quests().friendArr)[0], ally) << "the allies are built once a quest";
    EXPECT_EQ(quests().battleBg, 3) << "a step without bg keeps the background";

    // The second battle is fought to its end on the engine, in auto mode.
    battle.autoMode = true;
    battle.start();
    harness.frame();
    EXPECT_EQ(ally->hp(), allyHp);
    EXPECT_EQ(main.hp(), mainHp);
    const auto outcome = harness.finish(20000);
    ASSERT_TRUE(outcome.ended) << outcome.stall;
    ASSERT_EQ(outcome.winner, 1);
    EXPECT_EQ(completion()["complete"], 1);

    // The end disposes the allies, and only them: the engine lets go of the rest.
    replyCompletion({{"quest", {{"xp", 60}, {"reward", json::array()}}}});
    quests().completeQuest();
    EXPECT_FALSE(quests().friendArr.has_value());
    EXPECT_TRUE(allyView->disposed);
    EXPECT_FALSE(harness.viewOf(main).disposed);
}

TEST_F(QuestManagerTest, SpawnsWithoutIdAndWithoutAPoolAreSkipped)
{
    setQuests(json::array({questRecord(3)}));
    signIn();
    struct Case
    {
        const char* name;
        json first; // the flow's first step, before the battle
        std::size_t queued;
    };
    const std::vector<Case> cases = {
        {"first step without pools", dialogStep(20001, "qd_a"), 1},
        {"empty pools", {{"type", 0}, {"enemies", json::array()}, {"map", json::array()}}, 1},
        {"pool of one", {{"type", 0}, {"enemies", json::array({weakEnemy(0, 0)})}}, 2},
    };
    const std::string skipped = "no enemies pool to draw the spawn from, it is skipped";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t errorsBefore = log.count(skipped);
        startWith(3,
                  json::array({c.first, battleStep(json::array({{{"x", 6}, {"y", 1}}, weakEnemy(7, 3)}))}));
        if (root.current != "BattleScene") {
            quests().runQuest(); // past the dialog
        }
        const auto& queue = BattleManager::i().joinQueue();
        ASSERT_EQ(queue.size(), c.queued);
        EXPECT_EQ(log.count(skipped) - errorsBefore, c.queued == 1 ? 1u : 0u);
        EXPECT_EQ(queue[0]->gridX, c.queued == 2 ? 6 : 7) << "a drawn record keeps its own cell";
        endBattle(1);
        replyCompletion({{"quest", {{"xp", 0}, {"reward", json::array()}}}});
        quests().endQuest();
        root.current.clear();
    }
}

TEST_F(QuestManagerTest, ALostOrQuitBattleFailsTheQuestWithoutRecordingIt)
{
    setQuests(json::array({questRecord(3)}));
    for (const int winner : {0, 2}) {
        SCOPED_TRACE(winner);
        view->messages.clear();
        CharacterMain& main = signIn();
        startWith(3, json::array({battleStep(json::array({weakEnemy(7, 2)})), dialogStep(20001, "qd_a")}));
        endBattle(winner);

        EXPECT_EQ(view->texts(), std::vector<std::string>{"Quest failed."});
        EXPECT_EQ(completion()["complete"], 0) << "sent at once, before the OK";
        replyCompletion({{"quest", {{"xp", 0}, {"reward", json::array()}}}});
        EXPECT_TRUE(root.dialogs.empty()) << "the flow stops at the failed battle";
        EXPECT_NE(root.current, "QuestResult");
        view->pressOk();
        EXPECT_EQ(root.current, "MainScene");
        EXPECT_EQ(quests().curQuest(), 0);
        EXPECT_TRUE(main.quests().empty());
        EXPECT_EQ(main.getQuestAttempt(3), 0);
    }
}

TEST_F(QuestManagerTest, ACompletionReplyWithoutQuestEndsTheQuestInTheVillage)
{
    setQuests(json::array({questRecord(2)}));
    CharacterMain& main = signIn();
    startWith(2, json::array());
    EXPECT_EQ(completion()["complete"], 1) << "an empty flow completes at once";
    replyCompletion({{"level", 30}});
    EXPECT_TRUE(log.contains("completeQuest :: 2 :: the completion reply has no quest"));
    EXPECT_TRUE(quests().reward.is_null());
    EXPECT_NE(root.current, "QuestResult");
    EXPECT_EQ(view->texts(), std::vector<std::string>{"No result."});
    view->pressOk();
    EXPECT_EQ(root.current, "MainScene");
    EXPECT_EQ(quests().curQuest(), 0);
    EXPECT_TRUE(main.quests().empty());

    // A start reply without a flow cannot be played: it fails rather than completes.
    startWith(2, nullptr);
    EXPECT_TRUE(log.contains("startQuest :: 2 :: the start reply has no quest flow"));
    EXPECT_EQ(completion()["complete"], 0);
    EXPECT_TRUE(root.input);
}

TEST_F(QuestManagerTest, CallbacksThatComeAfterTheQuestEndedAreIgnored)
{
    setQuests(json::array({questRecord(2, {{"stamina", 3}})}));
    CharacterMain& main = signIn();

    // The start reply after the end: no step runs and no stamina is taken.
    quests().initQuest(2);
    quests().startQuest();
    quests().endQuest();
    replyStart(2, json::array({dialogStep(20001, "qd_a")}));
    EXPECT_TRUE(root.dialogs.empty());
    EXPECT_EQ(main.cur_stamina(), 10);
    EXPECT_TRUE(quests().questFlow.is_null());

    // A battle's end and a cut scene's end after the quest ended: no failure, no completion.
    startWith(2, json::array({battleStep(json::array({weakEnemy(7, 2)}))}));
    quests().endQuest();
    wire.posted.clear();
    view->messages.clear();
    endBattle(2);
    EXPECT_FALSE(quests().runQuest());
    EXPECT_TRUE(view->messages.empty());
    EXPECT_TRUE(wire.paths().empty());

    // The completion reply after the end: no result scene.
    startWith(2, json::array());
    quests().endQuest();
    replyCompletion({{"quest", {{"xp", 1}, {"reward", json::array()}}}});
    EXPECT_NE(root.current, "QuestResult");
    EXPECT_TRUE(quests().reward.is_null());
}

TEST_F(QuestManagerTest, TheLoginResumesAnUnfinishedQuestWithoutChecksOrStamina)
{
    setQuests(json::array({questRecord(2, {{"stamina", 3}})}));
    CharacterMain& main = signIn({{"cur_stamina", 0}});
    hub->hooks.restartQuest(2, json::array({{{"id", ALLY}, {"name", "Ren"}}}));
    EXPECT_FALSE(root.input);
    EXPECT_EQ(quests().curQuest(), 2);
    EXPECT_EQ(wire.open("character/quest/2").body["friends"], json::array({{{"id", ALLY}}}));
    replyStart(2, json::array({dialogStep(20001, "qd_a")}));
    EXPECT_TRUE(root.input);
    EXPECT_EQ(main.cur_stamina(), 0);
    EXPECT_TRUE(tracker->actions.empty()) << "a resume sends no analytics";
    EXPECT_EQ(dialog().lines, std::vector<std::string>{"20001 First line."});

    // A friend search that finds nobody resumes the quest without an ally.
    quests().endQuest();
    hub->hooks.restartQuest(2, json::array({nullptr}));
    EXPECT_EQ(wire.open("character/quest/2").body["friends"], json::array());
}

} // namespace
