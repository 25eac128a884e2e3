// The village hub on the local server: a player past the tutorial sees the status bar, hears the
// village music and reaches each side screen's stand-in and comes back; the server's button and
// feature switches; each tutorial step's gate (only the pointed sign reacts, the status bar is
// refused); the story-event quest and the new UTC day; the free chests drawn into the prize reveal
// with the bag on both sides; and the badges.
#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/account/FreeChest.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/MainScene.h"
#include "server/ServerData.h"
#include "utils/TimeUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::PanelManager;
using vk::controller::QuestManager;
using vk::controller::TutorialManager;
using vk::controller::TutorialSubStep;
using vk::mobile::view::MainScene;

namespace {

// The trailing slash lets a sign's name be appended directly, as in SIGNS + MainScene::BTN_MAIL.
const std::string SIGNS = "SceneLayer/MainScene/backgroundLayer/VillageScene/";
const std::string ARROW = "SceneLayer/MainScene/backgroundLayer/arrow";
const std::string BAR = "MenuLayer/StatusBar/**/";

std::string lang(const std::string& key)
{
    return vk::controller::LanguageManager::getInstance().get(key);
}

// The helpers that hold ASSERT checks return void, and a failed check leaves only the helper, not
// the test. That is why the tests wrap calls to them in ASSERT_NO_FATAL_FAILURE.
class MainSceneTest : public ScreenRunFixture
{
protected:
    // The game's clock on the server's, so that the chests' times agree.
    vk::utils::TimeUtil::FixedNow now{testing_support::LocalServer::START_TIME * 1000};

    // The village is on the stage and takes touches.
    bool villageListens() const
    {
        // The order of the tests matters: village() is checked for null before its listener is
        // asked for. While a panel has replaced the scene the first lookup already fails, so this
        // doubles as the signal that the village is back and ready for the next tap.
        return screen->find("SceneLayer/MainScene") && village() && village()->hasEventListener("touch");
    }
    // The panel open now, or "".
    std::string openPanel() const
    {
        // A current panel that is not a display object fails the cast and also gives "", the same
        // answer as no panel at all.
        auto panel = std::dynamic_pointer_cast<plat::DisplayObject>(PanelManager::getInstance().curPanel());
        return panel ? panel->name() : "";
    }
    // A missing tab reads as "", so the gate table can write "" for a panel without tabs and
    // compare directly.
    std::string tab() const { return PanelManager::getInstance().curTab().value_or(""); }

    // Taps a sign and gives the sounds it played.
    std::vector<std::string> tapSign(const std::string& sign)
    {
        // The sounds are cleared first, so the returned list holds nothing from before this tap
        // and can be compared whole. The tap uses EXPECT because gtest's ASSERT macros cannot be
        // used in a function that returns a value.
        screen->clearSounds();
        EXPECT_TRUE(screen->tap(SIGNS + sign));
        return screen->sounds();
    }
    // Closes the open panel as a player does, by its close button.
    void closePanel()
    {
        // A panel can be left in two ways. With no close button and a message showing, OK is the
        // way out; otherwise the close button is tapped once the slide-in is over. In the second
        // case a message may also have come up, and it is answered before the button is tapped.
        if (!screen->find("PanelLayer/" + openPanel() + "/**/btnClose") && !run->popupText().empty()) {
            // A panel with nothing to show (the news without banners) says so and goes with the OK.
            ASSERT_TRUE(screen->answer("OK")) << openPanel();
        } else {
            screen->stepSeconds(0.6); // the panel's slide-in
            if (!run->popupText().empty()) {
                ASSERT_TRUE(screen->answer("OK")) << "a panel's own message (the empty mailbox's)";
            }
            ASSERT_TRUE(screen->tap("PanelLayer/" + openPanel() + "/**/btnClose")) << openPanel();
        }
        // Waiting here means a caller can tap the next sign straight after this returns.
        ASSERT_TRUE(pump([&] { return villageListens(); }, 120)) << "the village comes back";
    }
    // Answers n message boxes with OK, each after its text came in.
    void answerMessages(int n)
    {
        // Each round waits for a text before answering, so a message that comes up late is not
        // missed. A message already showing counts as the first of the n.
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300)) << "message " << i;
            ASSERT_TRUE(screen->answer("OK")) << "message " << i;
        }
    }
};

TEST_F(MainSceneTest, AfterLoginTheBarAndTheMusicAreOnAndEachSignOpensItsPanelAndTheVillageComesBack)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial());
    EXPECT_EQ(screen->text(BAR + "charname"), "Aiko");
    EXPECT_EQ(screen->text(BAR + "level"), "1");
    // Guards the back() below, which must not be called on an empty list.
    ASSERT_FALSE(screen->music().empty());
    EXPECT_EQ(screen->music().back(), MainScene::MUSIC);
    EXPECT_TRUE(screen->find("SceneLayer/MainScene/backgroundLayer/village"));
    // These three signs stay hidden when the server sends no switch for them; the next test turns
    // two of them on.
    for (const char* hidden : {MainScene::BTN_EVENT, MainScene::BTN_CODE, MainScene::BTN_CHAT}) {
        EXPECT_FALSE(screen->isVisible(SIGNS + hidden)) << hidden << log.text();
    }
    EXPECT_EQ(screen->find(SIGNS + MainScene::BTN_PAYMENT)->y(), MainScene::PAYMENT_Y);

    struct Case
    {
        const char* sign;
        const char* panel;
        const char* tab;
    };
    const Case cases[] = {
        {MainScene::BTN_MARKET, "MarketPanel", ""},
        {MainScene::BTN_QUEST, "QuestPanel", ""},
        {MainScene::BTN_PROFILE, "ProfilePanel", ""},
        {MainScene::BTN_PAYMENT, "PaymentPanel", "PaymentPanel_TreasureTab"},
        {MainScene::BTN_SOCIAL, "FriendListPanel", "FriendHub"},
        {MainScene::BTN_MAIL, "MailPanel", ""},
        {MainScene::BTN_TASK, "TaskPanel", ""},
        {MainScene::BTN_NEWS, "NewsEventPanel", ""},
        {MainScene::BTN_GUARDIAN, "GuardianPanel", ""},
        {MainScene::BTN_TAMA, "TamaPanel", ""},
        {MainScene::BTN_ARENA, "ArenaPanel", ""},
    };
    // Each round starts from a listening village and ends by closing its panel, so one sign's
    // panel cannot hide the next sign.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign);
        ASSERT_TRUE(villageListens());
        EXPECT_EQ(tapSign(c.sign), std::vector<std::string>{"select"});
        EXPECT_EQ(openPanel(), c.panel);
        // An empty tab name leaves the tab unchecked here, so only the payment and social rows
        // compare one.
        if (*c.tab) {
            EXPECT_EQ(tab(), c.tab);
        }
        EXPECT_FALSE(screen->find("SceneLayer/MainScene")) << "the village steps aside for the panel";
        ASSERT_NO_FATAL_FAILURE(closePanel());
        EXPECT_EQ(openPanel(), "");
    }
    // The status bar's option button opens the options; stamina and help stay quiet on the mobile build.
    screen->clearSounds();
    ASSERT_TRUE(screen->tap(BAR + "btnOption"));
    EXPECT_EQ(openPanel(), "OptionPanel");
    EXPECT_TRUE(screen->sounds().empty());
    ASSERT_NO_FATAL_FAILURE(closePanel());
}

TEST_F(MainSceneTest, TheServersSwitchesShowSignsAndStopFeaturesAndOnesThatCannotBeReadEnableNothing)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial(server_tests::withData("login.json", [](json& data) {
        // The nested braces build different JSON kinds. Under BUTTON_ENABLED, MainScene holds an
        // array of button names, while under FEATURE_DISABLED it holds an object from button name
        // to text key, here btnArena to q1.
        data["ui"] = {
            {"BUTTON_ENABLED", {{"MainScene", {"btnEvent", "btnChat"}}}},
            {"FEATURE_DISABLED", {{"MainScene", {{"btnArena", "q1"}, {"btnMarket", "no_such_key"}}}}}};
    })));
    EXPECT_TRUE(screen->isVisible(SIGNS + MainScene::BTN_EVENT));
    EXPECT_TRUE(screen->isVisible(SIGNS + MainScene::BTN_CHAT));
    EXPECT_FALSE(screen->isVisible(SIGNS + MainScene::BTN_CODE));

    EXPECT_EQ(tapSign(MainScene::BTN_EVENT), std::vector<std::string>{"select"});
    EXPECT_EQ(openPanel(), "EventWorldcup2014");
    ASSERT_NO_FATAL_FAILURE(closePanel());
    // The chat sign plays its sound like the others but opens no panel, so there is nothing to
    // close afterwards.
    EXPECT_EQ(tapSign(MainScene::BTN_CHAT), std::vector<std::string>{"select"});
    EXPECT_EQ(openPanel(), "");

    // A stopped feature shows its text; one whose text is missing reads plainly, not as a key.
    EXPECT_EQ(tapSign(MainScene::BTN_ARENA), std::vector<std::string>{"select"});
    // The message's text comes in after the tap, so the test waits for it before comparing.
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300));
    EXPECT_EQ(run->popupText(), lang("q1"));
    EXPECT_EQ(openPanel(), "");
    ASSERT_TRUE(screen->answer("OK"));
    tapSign(MainScene::BTN_MARKET);
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300));
    EXPECT_EQ(run->popupText(), MainScene::FEATURE_FALLBACK);
    EXPECT_EQ(openPanel(), "");
    ASSERT_TRUE(screen->answer("OK"));

    // Lists that cannot be read: the event sign stays off and the arena opens as if none applied.
    hub().uiControl() = {{"BUTTON_ENABLED", {{"MainScene", "btnEvent"}}}, {"FEATURE_DISABLED", 5}};
    // The scene is entered again so that it meets the replaced controls: a single string where a
    // list of buttons was, and the number 5 where the stopped features were. The wait asks for
    // both a ready village and its touch listener, as the checks below tap its signs.
    hub().changeScene("MainScene");
    ASSERT_TRUE(pump([&] { return villageReady() && villageListens(); })) << log.text();
    EXPECT_FALSE(screen->isVisible(SIGNS + MainScene::BTN_EVENT));
    EXPECT_FALSE(screen->isTouchable(SIGNS + MainScene::BTN_EVENT));
    // The chat sign was on before. It goes off too, because the new value replaces the whole list
    // and not just the event sign's entry.
    EXPECT_FALSE(screen->isVisible(SIGNS + MainScene::BTN_CHAT));
    tapSign(MainScene::BTN_ARENA);
    EXPECT_EQ(openPanel(), "ArenaPanel");
    // The unreadable feature list is not passed over silently: it leaves a line in the log while
    // the arena still opens.
    EXPECT_TRUE(log.contains("feature status error"));
}

// One tutorial step of the village: the seeded player, the messages of its entry, the sign it
// points at, the panel and tab that sign opens, and the sub-steps before and after the tap.
struct GateCase
{
    // The step expected after login. The seed has to lead the player to it, which the test asserts
    // before anything else.
    const char* step;
    json seed;
    std::vector<const char*> messages;
    const char* sign;
    const char* panel;
    const char* tab;
    TutorialSubStep before;
    TutorialSubStep after;
    // What the status bar's option button does: plays "forbid", nothing at all, or opens its panel.
    enum class Bar
    {
        Forbids,
        Deaf,
        Acts
    } bar;
};

// Deriving from MainSceneTest gives the parameterized test the same clock and helpers as the plain
// ones.
class MainSceneGateTest : public MainSceneTest, public testing::WithParamInterface<GateCase>
{
};

TEST_P(MainSceneGateTest, OnlyThePointedSignReactsAndTheOthersAndTheBarAreRefused)
{
    const GateCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, c.seed));
    TutorialManager& tutorial = TutorialManager::getInstance();
    // Stops at once if the seed leads to another step, since the messages and the sign below would
    // then belong to the wrong one.
    ASSERT_EQ(tutorial.getStep().value_or("none"), c.step);
    // The messages are checked in table order, each text being compared before its OK. For step
    // 4.0 that means four boxes, t4_1 to t4_4, before the village listens.
    for (const char* key : c.messages) {
        ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300)) << key;
        EXPECT_EQ(run->popupText(), lang(key));
        ASSERT_TRUE(screen->answer("OK")) << key;
    }
    ASSERT_TRUE(pump([&] { return villageListens(); }, 120));
    // The sub-step is read after the last message and before any tap. For step 2.0 it is 2.1 here
    // and becomes 2.2 when the profile sign is tapped.
    EXPECT_EQ(tutorial.stepData(), c.before);
    const auto* sign = screen->find(SIGNS + c.sign);
    const auto* arrow = screen->find(ARROW);
    ASSERT_TRUE(arrow && sign);
    // The arrow stands a third of the sign's width in from its left edge: a sign at x 300 and 90
    // wide would put it at 330.
    EXPECT_DOUBLE_EQ(arrow->x(), sign->x() + sign->width() / 3);
    EXPECT_FALSE(screen->find("SceneLayer/MainScene/" + std::string(MainScene::QUEST_NOTICE))) << "no badges";

    // Picks a sign the step does not point at. The comparison goes through std::string because
    // comparing two const char* would compare addresses, not names. With the table below it is the
    // mail sign each time, and the task sign steps in for a row that points at mail.
    const char* other =
        std::string(c.sign) == MainScene::BTN_MAIL ? MainScene::BTN_TASK : MainScene::BTN_MAIL;
    EXPECT_EQ(tapSign(other), std::vector<std::string>{"forbid"});
    EXPECT_EQ(openPanel(), "");
    screen->clearSounds();
    ASSERT_TRUE(screen->tap(BAR + "btnOption"));
    // Only Forbids makes a sound. Deaf and Acts are both silent, so the open panel checked next is
    // what tells those two apart.
    EXPECT_EQ(screen->sounds(), c.bar == GateCase::Bar::Forbids ? std::vector<std::string>{"forbid"}
                                                                : std::vector<std::string>{});
    EXPECT_EQ(openPanel(), c.bar == GateCase::Bar::Acts ? "OptionPanel" : "");
    // The options have to be closed again, because the village and its pointed sign are off the
    // stage while a panel is open.
    if (c.bar == GateCase::Bar::Acts) {
        ASSERT_NO_FATAL_FAILURE(closePanel());
    }

    EXPECT_EQ(tapSign(c.sign), std::vector<std::string>{"select"});
    EXPECT_EQ(openPanel(), c.panel);
    // Unlike the sign test above, the tab is compared even when the table says "", so a leftover
    // tab would fail here.
    EXPECT_EQ(tab(), c.tab);
    EXPECT_EQ(tutorial.stepData(), c.after);
    EXPECT_FALSE(screen->find(ARROW));
}

// The seeds differ in small but deciding ways. Steps 2.0, 3.0 and 4.0 all have quest 2 completed
// and are told apart by the item 1900001, 50 jade or no jade. Steps 5.0 and 6.0 both have quests 2
// and 3 completed, and the items 2000001 and 2300001 make the difference.
INSTANTIATE_TEST_SUITE_P(Steps, MainSceneGateTest,
                         testing::Values(GateCase{"2.0",
                                                  {{"completed", {2}}, {"items", {1900001}}},
                                                  {"t2_1", "t2_2"},
                                                  MainScene::BTN_PROFILE,
                                                  "ProfilePanel",
                                                  "",
                                                  2.1,
                                                  2.2,
                                                  GateCase::Bar::Forbids},
                                         GateCase{"3.0",
                                                  {{"completed", {2}}, {"jade", 50}},
                                                  {"t3_19"},
                                                  MainScene::BTN_PAYMENT,
                                                  "PaymentPanel",
                                                  "PaymentPanel_TreasureTab",
                                                  3.1,
                                                  3.2,
                                                  GateCase::Bar::Forbids},
                                         GateCase{"4.0",
                                                  {{"completed", {2}}, {"jade", 0}},
                                                  {"t4_1", "t4_2", "t4_3", "t4_4"},
                                                  MainScene::BTN_QUEST,
                                                  "QuestPanel",
                                                  "",
                                                  4.1,
                                                  4.2,
                                                  GateCase::Bar::Acts},
                                         GateCase{"5.0",
                                                  {{"completed", {2, 3}}, {"items", {2000001, 2300001}}},
                                                  {"t5_1", "t5_2", "t5_3"},
                                                  MainScene::BTN_GUARDIAN,
                                                  "GuardianPanel",
                                                  "",
                                                  5.1,
                                                  5.2,
                                                  GateCase::Bar::Acts},
                                         GateCase{"6.0",
                                                  {{"completed", {2, 3}}},
                                                  {"t6_1"},
                                                  MainScene::BTN_QUEST,
                                                  "QuestPanel",
                                                  "",
                                                  6.1,
                                                  6.2,
                                                  GateCase::Bar::Deaf}),
                         [](const testing::TestParamInfo<GateCase>& info) {
                             // The test name takes the first character of the step, so "2.0"
                             // becomes Step2. Names must be unique within the suite: a second row
                             // starting with the same digit would clash, and "10.0" would be named
                             // Step1.
                             return "Step" + std::string(1, info.param.step[0]);
                         });

TEST_F(MainSceneTest, StepOneStartsTheFirstQuestAtOnce)
{
    // Uses start() and passes no seed, so no completed quests are handed in to move the player on.
    ASSERT_NO_FATAL_FAILURE(start());
    // The quest's opening words come up over the village.
    ASSERT_TRUE(pump([&] { return screen->find("PanelLayer/DialogPanel") != nullptr; })) << log.text();
    // No sign was tapped, so the quest was started by the village itself.
    EXPECT_EQ(QuestManager::getInstance().curQuest(), 2);
    EXPECT_EQ(TutorialManager::getInstance().stepData(), TutorialSubStep(1));
}

TEST_F(MainSceneTest, StepSevenGoesToTheNameEntryAfterItsWords)
{
    // The player is made before the game reads its language file: the default name as it stands there.
    ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, {{"completed", {2, 3, 4}}}, "Ninja"));
    // The step depends on the name. The same completed quests under the fixture's usual name lead
    // to step 9.0 in the next test, while the unchanged default name leads to 7.0. If the language
    // file's default changes, this stops the test with a clear cause.
    ASSERT_EQ(lang("default_name"), "Ninja");
    ASSERT_EQ(TutorialManager::getInstance().getStep().value_or("none"), "7.0");
    ASSERT_NO_FATAL_FAILURE(answerMessages(2));
    ASSERT_TRUE(pump([&] { return run->scene() == "LandingScene"; })) << log.text();
    // The scene alone does not tell which part of it opens; the action "input" does.
    EXPECT_EQ(hub().sceneAction().value_or(""), "input");
}

TEST_F(MainSceneTest, StepNineShowsTheStoryBannerThenStartsTheSealedGate)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, {{"completed", {2, 3, 4}}}));
    ASSERT_EQ(TutorialManager::getInstance().getStep().value_or("none"), "9.0");
    // The banner is looked for before the wait on the quest, which follows it and has the longer
    // limit.
    EXPECT_TRUE(pump([&] { return screen->find("InfoLayer/**/storyBanner") != nullptr; }, 120));
    ASSERT_TRUE(pump([&] { return QuestManager::getInstance().curQuest() == 1; }, 600)) << log.text();
}

TEST_F(MainSceneTest, StepTenSaysTheClosingWords)
{
    // Quest 1 is the only addition to the seed of step nine, and it moves the player on from 9.0
    // to 10.0.
    ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, {{"completed", {2, 3, 4, 1}}}));
    ASSERT_EQ(TutorialManager::getInstance().getStep().value_or("none"), "10.0");
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300));
    // The closing words of step 10.0 are kept under t9 keys. The text is only read here, so this
    // message is still open and is the first of the two answered below.
    EXPECT_EQ(run->popupText(), lang("t9_1"));
    ASSERT_NO_FATAL_FAILURE(answerMessages(2));
    EXPECT_TRUE(villageListens());
}

TEST_F(MainSceneTest, AStoryQuestWhoseRequirementIsDoneStartsAfterItsMessage)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, {{"completed", {1, 2, 3, 4, 6}}}));
    // The message comes before the quest: its text is read first, and the quest is waited for only
    // after the OK.
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300)) << log.text();
    EXPECT_EQ(run->popupText(), lang("q2"));
    // The village is still on the stage behind the message but has stopped listening, so no sign
    // can be tapped in between.
    EXPECT_FALSE(village()->hasEventListener("touch")) << "the quest takes over";
    ASSERT_TRUE(screen->answer("OK"));
    ASSERT_TRUE(pump([&] { return QuestManager::getInstance().curQuest() == 301; })) << log.text();
}

TEST_F(MainSceneTest, ANewUtcDayIsNoticedWhenTheVillageComesBack)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial());
    // Made after the login, so the player logs in on the old day and the date changes while the
    // game runs. Adding 24 * 3600 * 1000 = 86400000 ms lands on the next UTC date whatever the
    // starting hour.
    vk::utils::TimeUtil::FixedNow tomorrow(vk::utils::TimeUtil::nowMs() + 24LL * 3600 * 1000);
    PanelManager::getInstance().showPanel("OptionPanel");
    const std::string close = "PanelLayer/OptionPanel/**/btnClose";
    ASSERT_TRUE(pump([&] { return screen->find(close) != nullptr; })) << log.text();
    // Lets the panel finish sliding in, so that the tap meets the button at its resting place.
    screen->stepSeconds(0.5);
    ASSERT_TRUE(screen->tap(close));
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300));
    EXPECT_EQ(run->popupText(), lang("s11"));
}

TEST_F(MainSceneTest, AFreeChestDrawsIntoThePrizeRevealAndTheNextDrawTellsTheWait)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial());
    const std::string scene = "SceneLayer/MainScene/backgroundLayer/VillageScene/";
    // A chest with a draw waiting shows no countdown.
    EXPECT_FALSE(screen->isVisible(scene + MainScene::TIMER_TITLE_1));
    EXPECT_FALSE(screen->isVisible(scene + MainScene::DRAW_TIMER_1));
    // Taken before the draw so that the later checks can ask for exactly one more entry, whatever
    // the starter's bag holds.
    const std::size_t bagBefore = main().inv().size();

    EXPECT_EQ(tapSign(MainScene::BTN_DRAW_1), std::vector<std::string>{"select"});
    EXPECT_FALSE(village()->hasEventListener("touch")) << "deaf while the draw runs";
    ASSERT_TRUE(pump([&] { return screen->find("PanelLayer/DrawPanel") != nullptr; })) << log.text();
    // The cast gives access to assetId() and listening(). The pointer belongs to the screen and is
    // not used after the tap that ends the reveal.
    auto* reveal = dynamic_cast<vk::mobile::view::DrawPanel*>(screen->find("PanelLayer/DrawPanel"));
    ASSERT_TRUE(reveal);
    // The prize is already in the bag when the reveal opens; the reveal only shows it.
    ASSERT_EQ(main().inv().size(), bagBefore + 1);
    // A copy of the newest entry, which is the last one. It stays usable for the comparison with
    // the server's bag at the end.
    const json prize = main().inv().back();
    EXPECT_EQ(reveal->assetId(), prize["id"].get<int>());

    // The reveal takes no tap until it listens, so tapping earlier would leave it open and the
    // wait below would run out.
    ASSERT_TRUE(pump([&] { return reveal->listening(); }, 600));
    screen->tapAt(100, 560);
    ASSERT_TRUE(pump([&] { return villageListens(); }, 60)) << "back after the reveal";
    // The countdown, hidden before the draw, now shows because the free draw has been used.
    EXPECT_TRUE(screen->isVisible(scene + MainScene::TIMER_TITLE_1)) << log.text();
    EXPECT_FALSE(screen->text(scene + MainScene::DRAW_TIMER_1).empty());

    // Not ready: the wait from the server's new data, nothing added, the village at once back.
    tapSign(MainScene::BTN_DRAW_1);
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300));
    // rfind with start position 0 gives 0 only when the text begins with NOT_READY. The rest,
    // which tells the wait, is left open because it depends on the server's times.
    EXPECT_EQ(run->popupText().rfind(MainScene::NOT_READY, 0), 0u) << run->popupText();
    EXPECT_EQ(main().inv().size(), bagBefore + 1);
    EXPECT_TRUE(villageListens());
    // The server's bag holds the same copy (a fresh login, so last).
    const json serverBag = server->record(player)["inv"];
    // The entries are matched by "u" and not by id, since several copies of one item can share an
    // id. any_of accepts it at any position.
    EXPECT_TRUE(
        std::any_of(serverBag.begin(), serverBag.end(), [&](const json& i) { return i["u"] == prize["u"]; }));
}

TEST_F(MainSceneTest, APrizeWithoutAKnownItemAndItsKeyIsNoPrize)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial());
    EXPECT_TRUE(MainScene::isPrize({{"id", 1900001}, {"u", "abc"}}));
    // The refused values are null, a plain number, an entry without its key, one without its id,
    // an unknown id, and an id given as text together with an empty key.
    for (const json& bad : {json(), json(5), json{{"id", 1900001}}, json{{"u", "abc"}},
                            json{{"id", 1999999}, {"u", "abc"}}, json{{"id", "1900001"}, {"u", ""}}}) {
        EXPECT_FALSE(MainScene::isPrize(bad)) << bad.dump();
    }
}

TEST_F(MainSceneTest, BadgesFollowTheFriendPointsAndTheOpenQuests)
{
    // A null notice stands for no badge. 199 points give none and 400 give "2", which fits one for
    // each 200 points.
    struct Case
    {
        int pal;
        const char* notice;
    };
    for (const Case& c : {Case{199, nullptr}, Case{400, "2"}}) {
        SCOPED_TRACE(c.pal);
        // Ends what SetUp or the previous round left, so that each round logs in with its own
        // points. gtest calls TearDown once more after the test, so it has to work repeatedly and
        // also when no game was started.
        TearDown();
        ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, {{"pal", c.pal}}));
        const std::string notice = "SceneLayer/MainScene/" + std::string(MainScene::NOTICE);
        if (c.notice) {
            EXPECT_EQ(screen->text(notice + "/tf"), c.notice);
        } else {
            EXPECT_FALSE(screen->find(notice));
        }
        EXPECT_FALSE(screen->find("SceneLayer/MainScene/" + std::string(MainScene::MAIL_NOTICE)));
        // The expected number comes from the quest manager and not from the table, so the check
        // holds when quests are added. With none open the badge must be absent, not show "0".
        const auto open = QuestManager::getInstance().getImcompleteQuests().size();
        const std::string quests = "SceneLayer/MainScene/" + std::string(MainScene::QUEST_NOTICE);
        if (open > 0) {
            EXPECT_EQ(screen->text(quests + "/tf"), std::to_string(open));
        } else {
            EXPECT_FALSE(screen->find(quests));
        }
    }
}

} // namespace
