// The quest road of the whole game against the real local server, headless, on the game's own
// screens and by taps: a new guest starts from the login, the village sends it into the first
// lesson, whose dialogs, battle lesson, cut scene and reward it plays through; a player past the
// lessons picks the next quest on the board, its ally on the friend list and starts it from the
// preparation, and the quest draws its spawns from its pools and fights two battles beside an
// allied NPC in auto mode; a battle lost against enemies far too strong fails the quest; a quest
// left open when the game stopped is offered again at the next start, and resumes, or is reported
// failed when the player declines. Run with TESSAROC_TEST_LOG=1 to follow the game's log on
// stdout (scripts/quest-road.sh).
#include "QuestRoadFixture.h"

#include "server/ServerData.h"

#include <gtest/gtest.h>

using namespace quest_road;

namespace {

class QuestRoadTest : public QuestRoadFixture
{
};

// Quest 2's battle with enemies no level-1 team can stand against.
void overpoweredEnemies(json& data)
{
    for (json& step : data["flows"][std::to_string(FIRST_QUEST)]["steps"]) {
        if (step.contains("enemies")) {
            for (json& enemy : step["enemies"]) {
                enemy.update(
                    {{"level", 60}, {"hp", 200000}, {"power", 5000}, {"agility", 500}, {"armor", 500}});
            }
        }
    }
}

} // namespace

TEST_F(QuestRoadTest, ANewGuestPlaysTheFirstLessonByTapsAndBothSidesAgreeOnItsReward)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(run->pump([&] { return !run->headless().gameStage()->loadingOverlay(); }));
    ASSERT_TRUE(screen->tap("SceneLayer/LandingScene/btnStart"));
    // The village sends the new guest straight into its first quest.
    ASSERT_TRUE(run->pump([&] { return !screens.seen.empty(); })) << log.text();
    EXPECT_EQ(quests().curQuest(), FIRST_QUEST);
    EXPECT_TRUE(quests().getFriends().empty()) << "the lesson takes no ally";
    ASSERT_TRUE(run->settle());
    const json started = serverRecord();
    EXPECT_EQ(main().cur_stamina(), started["cur_stamina"]);
    EXPECT_EQ(started["quest"], json({{"id", FIRST_QUEST}, {"friends", json::array()}}));
    EXPECT_EQ(quests().getBattleStatus().totalBattle, 1);
    EXPECT_EQ(quests().rewardArr, json({{{"id", 1100100}}, {{"id", 1900001}}}));

    std::vector<TutorialSubStep> lesson;
    const std::vector<std::string> seen = playOn(&lesson);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"dialog 20001", "battle", "cutscene", "dialog 20001", "result"}))
        << log.text();
    EXPECT_EQ(screens.lines.front(), text("qd2_1"));
    // The lesson's taps, each where its arrow pointed: the cell, the skill, the foe, again.
    EXPECT_EQ(lesson, (std::vector<TutorialSubStep>{1.1, 1.3, 1.4, 1.8, 1.9})) << log.text();
    ASSERT_EQ(run->scene(), "QuestResult");
    EXPECT_EQ(BattleManager::i().winner, 1);
    EXPECT_EQ(quests().reward["xp"], 40);

    ASSERT_NO_FATAL_FAILURE(takeTheReward());
    EXPECT_EQ(quests().curQuest(), 0);
    EXPECT_EQ(main().getQuestAttempt(FIRST_QUEST), 1) << "one try of today used";
    EXPECT_EQ(main().level(), 2) << "40 XP is past level 2";
    EXPECT_EQ(main().countItem(1900001), 1) << "the scroll is in the bag";
    EXPECT_TRUE(serverRecord()["quest"].is_null()) << "the server closed the quest";
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the reward"));
    EXPECT_EQ(main().cur_stamina(), main().max_stamina())
        << "the level-up refilled the stamina, on both sides";
    EXPECT_NE(TutorialManager::getInstance().getStep(), std::optional<std::string>(TutorialManager::STEP_1));
    EXPECT_NO_SECRET_IN_LOG(log, NetManager::getInstance().createObject()["authToken"].get<std::string>());
}

TEST_F(QuestRoadTest, TheNextQuestWithAnAllyDrawsItsSpawnsFromThePoolsAndFightsTwoBattlesBesideAnNpc)
{
    ASSERT_NO_FATAL_FAILURE(openPastTheLessons());
    const int stamina = main().cur_stamina();
    ASSERT_NO_FATAL_FAILURE(chooseAndStart(SECOND_QUEST));
    ASSERT_TRUE(run->settle());
    // The start took the quest's stamina on both sides and left the quest open on the server.
    EXPECT_LT(main().cur_stamina(), stamina);
    const json started = serverRecord();
    EXPECT_EQ(started["cur_stamina"], main().cur_stamina());
    EXPECT_EQ(started["quest"], json({{"id", SECOND_QUEST}, {"friends", {{{"id", ally.id}}}}}));

    EXPECT_EQ(playOn(), (std::vector<std::string>{"dialog 20005", "battle", "cutscene", "battle",
                                                  "dialog 20005", "result"}))
        << log.text();
    EXPECT_EQ(screens.banners, (std::vector<std::string>{"1/2", "2/2"}));
    ASSERT_EQ(screens.fields.size(), 2u);

    // The first battle: an enemy drawn from the pool keeps its own cell and takes the pool's
    // level 2, the other has its own level 3; the allied NPC stands on its cell, the trap is drawn
    // from the pool; the ally and the main character on their cells (orbs may drop later).
    const auto once = [](const std::vector<std::string>& field, const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) {
            EXPECT_EQ(std::count(field.begin(), field.end(), entry), 1) << entry;
        }
    };
    once(screens.fields[0], {"trap", "enemy L2 (6,1)", "enemy L3 (7,3)", "npc L2 (2,3)", "character L1 (3,3)",
                             "character L1 (3,1)"});
    // The second: the ally comes along again, the NPC of the first battle and its trap do not.
    once(screens.fields[1], {"enemy L3 (7,2)", "enemy L2 (6,0)", "character L1 (3,3)", "character L1 (3,1)"});
    EXPECT_EQ(std::count_if(screens.fields[1].begin(), screens.fields[1].end(),
                            [](const std::string& e) { return e == "trap" || e.rfind("npc", 0) == 0; }),
              0);
    EXPECT_TRUE(log.contains("char >> ")) << "the ally joined the battle";

    ASSERT_NO_FATAL_FAILURE(takeTheReward());
    EXPECT_EQ(main().getQuestAttempt(SECOND_QUEST), 1);
    EXPECT_TRUE(serverRecord()["quest"].is_null());
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the second quest"));
}

TEST_F(QuestRoadTest, ALostBattleFailsTheQuestWithoutRecordingIt)
{
    ASSERT_NO_FATAL_FAILURE(openPastTheLessons(server_tests::withData("flows.json", overpoweredEnemies)));
    const json before = serverRecord();
    ASSERT_NO_FATAL_FAILURE(chooseAndStart(FIRST_QUEST));
    ASSERT_EQ(playOn(), (std::vector<std::string>{"dialog 20001", "battle"})) << log.text();

    // The team falls; the revive for jade is declined.
    ASSERT_TRUE(popupShows("b5")) << run->popupText();
    ASSERT_TRUE(run->answer("No"));
    ASSERT_TRUE(run->pump([&] { return popupShows("q4"); })) << log.text();
    EXPECT_EQ(BattleManager::i().winner, 2);
    ASSERT_TRUE(run->settle());
    EXPECT_TRUE(log.contains("completeQuest :: response")) << "the failure went out before the OK";
    const json record = serverRecord();
    EXPECT_TRUE(record["quest"].is_null());
    EXPECT_EQ(record["completed"], before["completed"]);
    EXPECT_EQ(record["xp"], before["xp"]);

    ASSERT_TRUE(run->answer("OK"));
    ASSERT_TRUE(run->pump([&] { return villageReady(); })) << log.text();
    EXPECT_EQ(quests().curQuest(), 0);
    EXPECT_EQ(idsOf(main().quests()), (std::vector<int>{1, 2, 3, 4})) << "a failed quest is not recorded";
    EXPECT_EQ(main().getQuestAttempt(FIRST_QUEST), 0);
    EXPECT_EQ(std::count(screens.seen.begin(), screens.seen.end(), "result"), 0);
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the failure"));
}

TEST_F(QuestRoadTest, AQuestLeftOpenIsOfferedAgainAtTheNextStartAndResumesWithItsAlly)
{
    ASSERT_NO_FATAL_FAILURE(leaveTheQuestOpenAndStartAgain());
    const int stamina = main().cur_stamina();
    ASSERT_TRUE(run->answer("Yes"));
    ASSERT_TRUE(run->pump([&] { return !screens.seen.empty(); })) << log.text();
    EXPECT_EQ(quests().curQuest(), SECOND_QUEST);
    ASSERT_EQ(quests().getFriends().size(), 1u);
    EXPECT_EQ(quests().getFriends()[0]["id"], ally.id) << "the ally was found again";
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(main().cur_stamina(), stamina) << "a resumed quest costs no stamina";
    EXPECT_EQ(serverRecord()["cur_stamina"], stamina);

    EXPECT_EQ(playOn(), (std::vector<std::string>{"dialog 20005", "battle", "cutscene", "battle",
                                                  "dialog 20005", "result"}))
        << "the flow plays again from its start";
    ASSERT_NO_FATAL_FAILURE(takeTheReward());
    EXPECT_EQ(idsOf(main().quests()), (std::vector<int>{1, 2, 3, 3, 4}));
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the resumed quest"));
}

TEST_F(QuestRoadTest, DecliningTheOfferReportsTheOpenQuestFailedSoItIsNotOfferedAgain)
{
    ASSERT_NO_FATAL_FAILURE(leaveTheQuestOpenAndStartAgain());
    ASSERT_TRUE(run->answer("No"));
    ASSERT_TRUE(run->pump([&] { return villageReady(); })) << log.text();
    ASSERT_TRUE(run->settle());
    EXPECT_TRUE(screens.seen.empty()) << "nothing of the quest plays";
    EXPECT_TRUE(serverRecord()["quest"].is_null()) << "the server closed the quest";
    EXPECT_EQ(idsOf(main().quests()), (std::vector<int>{1, 2, 3, 4})) << "only the quests finished before";

    ASSERT_NO_FATAL_FAILURE(boot());
    hub().loginAccount();
    ASSERT_TRUE(run->pump([&] { return run->scene() == "MainScene" || popupOpen(); })) << log.text();
    EXPECT_EQ(run->scene(), "MainScene") << "no offer at the start after";
    EXPECT_TRUE(main().quest().is_null());
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the declined offer"));
}

TEST_F(QuestRoadTest, TheQuestLessonLeadsFromTheVillageThroughTheBoardAndThePreparationIntoItsBattleLesson)
{
    // Quest 2 done, no scroll to train with and no jade to draw with: the quest lesson.
    ASSERT_NO_FATAL_FAILURE(openPastTheLessons({}, {{"completed", {2}}, {"gold", 50}, {"jade", 0}}));
    ASSERT_EQ(TutorialManager::getInstance().getStep(), std::optional<std::string>(TutorialManager::STEP_4));
    ASSERT_NO_FATAL_FAILURE(answerWords({"t4_1", "t4_2", "t4_3", "t4_4"}));
    ASSERT_TRUE(run->pump([&] { return villageReady(); }, 120));
    ASSERT_TRUE(tapQuestSign());
    ASSERT_NO_FATAL_FAILURE(answerWords({"t4_5"}));
    ASSERT_TRUE(screen->tap(BOARD + "/**/quest3"));
    // No ally in this lesson: straight to the preparation, which explains itself first.
    ASSERT_NO_FATAL_FAILURE(answerWords({"t4_6", "t4_7", "t4_8", "t4_9", "t4_10"}));
    EXPECT_FALSE(screen->find(FRIENDS));
    ASSERT_TRUE(screen->tap(PREPARATION + "/btnStart"));

    std::vector<TutorialSubStep> lesson;
    EXPECT_EQ(playOn(&lesson), (std::vector<std::string>{"dialog 20005", "battle", "cutscene", "battle",
                                                         "dialog 20005", "result"}))
        << log.text();
    // The battle lesson: a skill from the bar, then the marked foe; auto plays the rest.
    EXPECT_EQ(lesson, (std::vector<TutorialSubStep>{4.52, 4.53})) << log.text();
    EXPECT_EQ(TutorialManager::getInstance().stepData(), TutorialSubStep(4.55));
    ASSERT_NO_FATAL_FAILURE(takeTheReward());
    EXPECT_EQ(idsOf(main().quests()), (std::vector<int>{2, 3}));
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the quest lesson"));
}

TEST_F(QuestRoadTest, TheTrapLessonOfTheFifthQuestSendsTheHeroOverTheTrapAndOntoTheOrb)
{
    ASSERT_NO_FATAL_FAILURE(openPastTheLessons());
    ASSERT_EQ(TutorialManager::getInstance().getStep(), std::nullopt);
    ASSERT_NO_FATAL_FAILURE(chooseAndStart(5, 4));
    EXPECT_EQ(TutorialManager::getInstance().getStep(), std::optional<std::string>(TutorialManager::STEP_8));

    // Each tap goes to the middle of the lesson's cell, as a finger does. The battle's end is
    // the whole tutorial's (TutorialRoadTest): this level-1 hero, walked between both foes, may
    // lose it.
    std::vector<TutorialSubStep> lesson;
    const std::vector<std::string> seen = playOn(&lesson);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1], "battle");
    EXPECT_EQ(lesson, (std::vector<TutorialSubStep>{8.12, 8.15})) << log.text();
    EXPECT_EQ(TutorialManager::getInstance().stepData(), TutorialSubStep(8.16));
}
