// The road's end on the real server: a new guest's first quest (its flow cut down to the cut scene,
// since the battle screen is not built yet) runs the real cut scene and the real result, which
// shows the server's reward as the character takes it, levels up, tells the first lesson's words
// and returns to the village; a lost quest never reaches the result. Then the result's own cases,
// with replies the server cannot give: rewards the screen does not show, a reply it cannot read,
// no rewards at all, and more icons than one row holds; and a cut scene that has no quest to go
// on with.
#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "data/Formula.h"
#include "mobile/elements/ProgressBar.h"
#include "mobile/elements/RewardRow.h"
#include "mobile/view/CutScene.h"
#include "mobile/view/QuestResult.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::QuestManager;
using vk::mobile::elements::RewardRow;
using vk::mobile::view::CutScene;
using vk::mobile::view::QuestResult;

namespace {

constexpr int FIRST_QUEST = 2;
const std::string RESULT = "SceneLayer/QuestResult/";
const std::string CUT = "SceneLayer/CutScene/";

// Quest 2 told as its cut scene and closing words only.
void cutSceneOnly(json& data)
{
    data["flows"][std::to_string(FIRST_QUEST)]["steps"] =
        json::array({{{"type", 3}, {"cutscene", "cs2"}}, {{"type", 1}, {"npc", 20001}, {"dialog", "qd2_2"}}});
}

class QuestResultTest : public ScreenRunFixture
{
protected:
    QuestManager& quests() const { return QuestManager::getInstance(); }
    std::string lang(const std::string& key) const
    {
        return vk::controller::LanguageManager::getInstance().get(key);
    }
    QuestResult* result() const { return dynamic_cast<QuestResult*>(screen->find("SceneLayer/QuestResult")); }
    CutScene* cut() const { return dynamic_cast<CutScene*>(screen->find("SceneLayer/CutScene")); }

    void startQuest()
    {
        ASSERT_TRUE(quests().selectQuest(FIRST_QUEST)) << log.text();
        quests().selectFriend(json::array());
        quests().startQuest();
    }

    // The result of the current quest with reward as the completion reply, built and still.
    void showResult(json reward)
    {
        quests().reward = std::move(reward);
        hub().changeScene("QuestResult");
        ASSERT_TRUE(pump([&] { return result() && result()->state() == QuestResult::STATE_RESULT; }))
            << log.text();
    }

    // The first lesson's closing words are told once; cases after the first skip them.
    void lessonTold()
    {
        vk::controller::TutorialManager& tutorial = vk::controller::TutorialManager::getInstance();
        tutorial.getStep();
        tutorial.setStepData(QuestResult::TUTORIAL_TOLD);
    }

    // The closing words on the story dialog, tapped through once each line has stood a second.
    bool tapThroughDialog()
    {
        int frames = 0;
        return pump([&] {
            if (screen->find("PanelLayer/DialogPanel") && ++frames % 60 == 0) {
                screen->tapAt(480, 320);
            }
            return result() != nullptr;
        });
    }

    // Frames until the result's input has opened (the last entrance has ended).
    bool waitForInput()
    {
        return pump([&] { return screen->find(RESULT + "ok") && result()->hasEventListener("touch"); }, 600);
    }
};

TEST_F(QuestResultTest, TheFirstQuestRunsItsCutSceneThenShowsTheServersRewardAndGoesBackToTheVillage)
{
    ASSERT_NO_FATAL_FAILURE(start(server_tests::withData("flows.json", cutSceneOnly)));
    const int gold = Account::getInstance().gold();
    ASSERT_EQ(main().level(), 1);
    ASSERT_NO_FATAL_FAILURE(startQuest());

    // The cut scene: whatever it is called, cs1's five pictures, each waiting for its tap.
    ASSERT_TRUE(pump([&] { return cut() && cut()->curScene() == 1; })) << log.text();
    EXPECT_EQ(screen->music(), std::vector<std::string>{CutScene::MUSIC});
    for (int shot = 1; shot <= CutScene::SHOTS; ++shot) {
        SCOPED_TRACE("picture " + std::to_string(shot));
        ASSERT_TRUE(screen->find(CUT + "shot" + std::to_string(shot)));
        EXPECT_EQ(screen->text(CUT + "caption"), lang(CutScene::CAPTION_KEYS[shot - 1]));
        // Fading in: no tap hint yet, and a tap changes nothing.
        EXPECT_FALSE(screen->find(CUT + "tapHint"));
        screen->tapAt(480, 320);
        ASSERT_TRUE(pump([&] { return screen->find(CUT + "tapHint") != nullptr; }, 120));
        EXPECT_EQ(cut()->curScene(), shot);
        EXPECT_DOUBLE_EQ(screen->alpha("SceneLayer/CutScene"), 1.0);
        ASSERT_TRUE(screen->tap(CUT + "shot" + std::to_string(shot)));
        // Fading out: a second tap is not a second step.
        screen->tapAt(480, 320);
        ASSERT_TRUE(pump([&] { return !cut() || cut()->curScene() != shot; }, 120));
    }
    EXPECT_EQ(hub().musicChannel(), nullptr) << "the music stopped after the fifth picture";

    // The runner went on: the closing words, the completion, the result with the server's reply.
    ASSERT_TRUE(tapThroughDialog()) << log.text();
    ASSERT_TRUE(pump([&] { return result() && result()->state() == QuestResult::STATE_RESULT; }))
        << log.text();
    const json reward = quests().reward;
    ASSERT_EQ(reward["xp"], 40);
    EXPECT_EQ(screen->text(RESULT + "questName"), "First Steps");
    EXPECT_TRUE(screen->find(RESULT + "victory"));

    // 40 XP is past level 2: the bar fills, then the level-up with its stamina refill.
    ASSERT_TRUE(pump([&] { return result()->stateResult() == QuestResult::STATE_LEVELUP; }, 120));
    EXPECT_EQ(screen->text(RESULT + "xp"), "40");
    EXPECT_EQ(main().level(), 2);
    EXPECT_EQ(main().cur_stamina(), main().max_stamina());
    EXPECT_TRUE(screen->find(RESULT + "bottomLayer/levelUp"));
    EXPECT_EQ(screen->text(RESULT + "bottomLayer/levelUpText"), lang("qr1") + "\r" + lang("qr3"))
        << "level 2 is even";
    const auto& heard = screen->sounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "levelup"), heard.end());
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "victory"), heard.end()) << "a level-up plays no victory";
    ASSERT_TRUE(pump([&] { return result()->hasEventListener("touch"); }, 120));
    screen->tapAt(480, 200);

    // The rewards: each one the server credited, shown and in the character's hands.
    EXPECT_EQ(result()->stateResult(), QuestResult::STATE_REWARD);
    std::vector<int> ids;
    for (const json& item : reward["reward"]) {
        ids.push_back(item["id"]);
    }
    EXPECT_EQ(ids, (std::vector<int>{1100100, 1900001}));
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(screen->iconIds(RESULT + "rewards"), ids);
    EXPECT_EQ(Account::getInstance().gold(), gold + 100);
    EXPECT_EQ(main().countItem(1900001), 1);
    screen->stepSeconds(1.0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "drop"), 2) << "one drop as each icon arrives";
    const double fraction = QuestResult::xpFraction(2, 40);
    EXPECT_NEAR(dynamic_cast<vk::mobile::elements::ProgressBar*>(screen->find(RESULT + "xpBar"))->fillWidth(),
                std::round(80 * fraction), 1.0);

    // The first lesson's words, once, before the village.
    ASSERT_EQ(run->popupText(), lang("t1_16"));
    ASSERT_TRUE(screen->answer("OK"));
    ASSERT_EQ(run->popupText(), lang("t1_17"));
    ASSERT_TRUE(screen->answer("OK"));
    ASSERT_EQ(run->popupText(), lang("t1_18"));
    ASSERT_TRUE(screen->answer("OK"));
    EXPECT_EQ(vk::controller::TutorialManager::getInstance().stepData(), QuestResult::TUTORIAL_TOLD);

    ASSERT_TRUE(screen->tap(RESULT + "ok"));
    EXPECT_EQ(run->scene(), "MainScene");
    EXPECT_TRUE(log.contains("refreshAds halted :: character level is below 3."))
        << "the advert countdown is asked for as the result is left, and holds back below level 3";
    EXPECT_EQ(quests().curQuest(), 0);
    EXPECT_EQ(main().quests(), json::array({FIRST_QUEST}));
    ASSERT_TRUE(run->settle());
    // The server's record agrees with what the screen gave.
    const auto ben = server->newPlayer("Ben");
    const json record =
        server->call(ben, "character/get/" + std::to_string(Account::getInstance().id))["character"];
    EXPECT_EQ(record["xp"], main().xp());
    EXPECT_EQ(record["gold"], Account::getInstance().gold());
}

TEST_F(QuestResultTest, ALostQuestNeverReachesTheResult)
{
    ASSERT_NO_FATAL_FAILURE(start(server_tests::withData("flows.json", cutSceneOnly)));
    std::vector<std::string> scenes;
    run->eachFrame = [&] {
        if (scenes.empty() || scenes.back() != run->scene()) {
            scenes.push_back(run->scene());
        }
    };
    ASSERT_NO_FATAL_FAILURE(startQuest());
    ASSERT_TRUE(pump([&] { return cut() && cut()->curScene() == 1; })) << log.text();
    // The quest is lost on its way (a battle lost or quit ends it the same way).
    quests().failQuest();
    ASSERT_TRUE(pump([&] { return run->popupText() == lang("q4"); }));
    ASSERT_TRUE(screen->answer("OK"));
    ASSERT_TRUE(pump([&] { return run->scene() == "MainScene"; }));
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "QuestResult"), 0) << log.text();
    EXPECT_TRUE(main().quests().empty());
    EXPECT_EQ(main().xp(), 0);
}

TEST_F(QuestResultTest, OkAlwaysComesAndWhatTheScreenCannotShowIsCreditedAndSkipped)
{
    ASSERT_NO_FATAL_FAILURE(start());
    lessonTold();
    struct Case
    {
        const char* what;
        json reply;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {"no rewards and no XP", {{"xp", 0}, {"reward", json::array()}}, {}},
        {"a reply that cannot be read", "no quest here", {}},
        {"a reward list of the wrong kind", {{"xp", "lots"}, {"reward", {{"id", 1200010}}}}, {}},
        {"pal points, a skill, an unknown type and junk beside jade",
         {{"xp", 5},
          {"reward",
           {{{"id", 2200007}}, {{"id", 2100101}}, {{"id", 9900001}}, nullptr, "x", {{"id", 1200010}}}}},
         {1200010}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quests().initQuest(FIRST_QUEST);
        const int jade = Account::getInstance().jade();
        const int pal = main().pal();
        screen->clearSounds();
        ASSERT_NO_FATAL_FAILURE(showResult(c.reply));
        // No level-up: the victory sound and the rewards at once.
        ASSERT_TRUE(waitForInput()) << log.text();
        EXPECT_EQ(screen->sounds().front(), "victory");
        EXPECT_EQ(screen->iconIds(RESULT + "rewards"), c.shown);
        EXPECT_EQ(screen->text(RESULT + "reward"), lang("word4"));
        if (!c.shown.empty()) {
            EXPECT_EQ(Account::getInstance().jade(), jade + 10);
            EXPECT_EQ(main().pal(), pal + 7) << "pal points are credited though not shown";
            EXPECT_TRUE(log.contains("reward type not found >> 2200007"));
            EXPECT_TRUE(log.contains("reward type not found >> 9900001"));
        }
        ASSERT_TRUE(screen->tap(RESULT + "ok"));
        EXPECT_EQ(run->scene(), "MainScene");
        EXPECT_EQ(quests().curQuest(), 0);
    }
}

TEST_F(QuestResultTest, TapsBeforeTheCaptionIsInDoNothingAndManyIconsWrapInsideTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(start());
    lessonTold();
    quests().initQuest(FIRST_QUEST);
    json items = json::array();
    for (int i = 0; i < 14; ++i) {
        items.push_back({{"id", 1100000 + 10 + i}});
    }
    ASSERT_NO_FATAL_FAILURE(showResult({{"xp", 1}, {"reward", items}}));
    ASSERT_TRUE(pump(
        [&] { return screen->find(RESULT + "ok") && screen->ownAlpha("SceneLayer/QuestResult") >= 1; }, 60));
    // The caption is still sliding in: OK is there but does not answer yet.
    EXPECT_TRUE(screen->tap(RESULT + "ok"));
    EXPECT_EQ(run->scene(), "QuestResult");
    ASSERT_TRUE(waitForInput());

    const auto* row = dynamic_cast<RewardRow*>(screen->find(RESULT + "rewards"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->layout().rows, 2);
    EXPECT_EQ(row->layout().perRow, 7);
    screen->stepSeconds(3.5);
    const plat::Rectangle bounds = row->getBounds(nullptr);
    EXPECT_GE(bounds.x, 0);
    EXPECT_LE(bounds.x + bounds.width, 960);
    EXPECT_LE(bounds.y + bounds.height, screen->find(RESULT + "ok")->getBounds(nullptr).y)
        << "the rows stay above OK";
    EXPECT_EQ(screen->iconIds(RESULT + "rewards").size(), 14u);

    // One row of nine still fits at full size; ten wrap.
    EXPECT_EQ(RewardRow::fit(9, 83, 83).rows, 1);
    EXPECT_DOUBLE_EQ(RewardRow::fit(9, 83, 83).scale, 1.0);
    EXPECT_EQ(RewardRow::fit(10, 83, 83).rows, 2);
}

TEST_F(QuestResultTest, ACutSceneWithNoQuestToGoOnWithEndsInTheVillage)
{
    ASSERT_NO_FATAL_FAILURE(start());
    hub().changeScene("CutScene");
    for (int shot = 1; shot <= CutScene::SHOTS; ++shot) {
        const std::string picture = CUT + "shot" + std::to_string(shot);
        ASSERT_TRUE(pump([&] { return screen->find(CUT + "tapHint") && screen->find(picture); }, 600))
            << shot;
        ASSERT_TRUE(screen->tap(picture));
    }
    ASSERT_TRUE(pump([&] { return run->scene() == "MainScene"; }, 120)) << "not left on an empty screen";
    EXPECT_EQ(hub().musicChannel(), nullptr);
}

} // namespace
