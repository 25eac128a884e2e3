// The whole tutorial of a new guest against the real local server, headless and by taps through
// hit-testing: the first battle, the skill training from the character pages, the guardian draw
// in the treasure shop, the quest lesson, the fusion, the next quest, the name entry, the sealed
// gate, the closing words and the battle lesson of the fifth quest, in one run; at the end the
// client and the server tell the same story. Run with TESSAROC_TEST_LOG=1 to follow the game's log.
#include "QuestRoadFixture.h"

#include "controller/PanelManager.h"
#include "mobile/elements/PaymentItem.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/PaymentPanel.h"
#include "platform/render/KeyEvent.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputFocus.h"

#include <gtest/gtest.h>

using namespace quest_road;

namespace {

const std::string SIGNS = "SceneLayer/MainScene/backgroundLayer/VillageScene/";
constexpr int TRAINED_SKILL = 2100108;
constexpr int TOTEM = 2300001;
constexpr const char* NAME = "Rin";

class TutorialRoadTest : public QuestRoadFixture
{
protected:
    std::optional<std::string> step() const { return TutorialManager::getInstance().getStep(); }

    testing::AssertionResult tapSign(const char* sign)
    {
        if (!run->pump([&] { return villageReady() && !popupOpen(); }, 600)) {
            return testing::AssertionFailure() << "the village never took taps for " << sign;
        }
        return screen->tap(SIGNS + sign);
    }
    // Taps a control once it is on the stage, and lets its slide or fade play.
    testing::AssertionResult tapOnceShown(const std::string& path, int frames = 600)
    {
        if (!run->pump([&] { return screen->find(path) != nullptr && !popupOpen(); }, frames)) {
            return testing::AssertionFailure()
                   << "never shown: " << path << " (popup: " << run->popupText() << ")";
        }
        screen->stepSeconds(0.6);
        return screen->tap(path);
    }
    // The drawn cell of a panel's grid whose row holds that id (asking lays the cell out).
    plat::DisplayObject* gridCell(int id) const
    {
        auto* list = dynamic_cast<plat::ui::List*>(run->headless().find("PanelLayer/**/list"));
        for (int i = 0; list && i < list->length(); ++i) {
            const json& row = list->itemAt(i);
            if (plat::Json::intField(row.contains("src") ? row["src"] : row, "id") == id) {
                return list->rendererAt(i);
            }
        }
        return nullptr;
    }
    testing::AssertionResult tapGridCell(int id)
    {
        if (!run->pump([&] { return gridCell(id) != nullptr && !popupOpen(); }, 600)) {
            return testing::AssertionFailure() << "no cell of " << id;
        }
        screen->stepSeconds(0.6); // the panel's slide-in
        return screen->tap(*gridCell(id));
    }

    // Auto mode stays on from the battle before; the player switches it off on the battle's menu
    // before the first turn, or the lesson would be played by the units themselves.
    void switchAutoOffAsItBegins()
    {
        const auto shown = [&] { return battleScene() && screen->find(BATTLE + "/**/btnAuto"); };
        // The quest's opening words come first.
        while (run->pump([&] { return shown() || dialogToRead(); }) && !shown()) {
            tappedLine = shownLine;
            screen->stepSeconds(DialogPanel::READ_GUARD + 0.05);
            screen->tapAt(480, 320);
        }
        ASSERT_TRUE(shown()) << log.text();
        ASSERT_TRUE(BattleManager::i().autoMode);
        ASSERT_TRUE(screen->tap(BATTLE + "/**/btnAuto"));
        EXPECT_FALSE(BattleManager::i().autoMode);
    }

    void firstBattle()
    {
        ASSERT_TRUE(run->pump([&] { return !run->headless().gameStage()->loadingOverlay(); }));
        ASSERT_TRUE(screen->tap("SceneLayer/LandingScene/btnStart"));
        ASSERT_TRUE(run->pump([&] { return !screens.seen.empty(); })) << log.text();
        ASSERT_EQ(quests().curQuest(), FIRST_QUEST);
        std::vector<TutorialSubStep> lesson;
        playOn(&lesson);
        EXPECT_EQ(lesson, (std::vector<TutorialSubStep>{1.1, 1.3, 1.4, 1.8, 1.9}));
        ASSERT_NO_FATAL_FAILURE(takeTheReward());
    }

    // From the village's profile sign through the skill tab to the trained skill.
    void skillTraining()
    {
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_2));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t2_1", "t2_2"}));
        ASSERT_TRUE(tapSign(vk::mobile::view::MainScene::BTN_PROFILE));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t2_3"}));
        ASSERT_TRUE(tapOnceShown("PanelLayer/**/btnSkill"));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t2_4", "t2_5"}));
        ASSERT_TRUE(tapGridCell(TRAINED_SKILL));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t2_6", "t2_7", "t2_7_1"}));
        ASSERT_TRUE(tapOnceShown("**/popupLayer/SkillDetail/btnTrain"));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t2_8"}));
        const std::vector<int> learned = main().inv_skill();
        EXPECT_NE(std::find(learned.begin(), learned.end(), TRAINED_SKILL), learned.end());
    }

    // From the village's treasure sign to the guardian box and its prize.
    void guardianDraw()
    {
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_3));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t3_19"}));
        ASSERT_TRUE(tapSign(vk::mobile::view::MainScene::BTN_PAYMENT));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t3_20", "t3_21"}));
        const auto shop = [&] {
            return dynamic_cast<vk::mobile::view::PaymentPanel*>(
                run->headless().find("PanelLayer/PaymentPanel"));
        };
        vk::mobile::elements::PaymentItem* box = nullptr;
        ASSERT_TRUE(run->pump([&] {
            // The headless stage draws nothing: asking the list for its rows lays them out.
            auto* list = dynamic_cast<plat::ui::List*>(run->headless().find("PanelLayer/**/list"));
            for (int i = 0; list && i < list->length(); ++i) {
                list->rendererAt(i);
            }
            for (std::size_t i = 0; shop() && i < shop()->items().size(); ++i) {
                if (shop()->items()[i]->pObj().id == "guardianBox" && shop()->items()[i]->stage()) {
                    box = shop()->items()[i].get();
                }
            }
            return box != nullptr;
        })) << "the guardian box row";
        screen->stepSeconds(0.6);
        ASSERT_TRUE(screen->tap(*box));
        vk::mobile::view::DrawPanel* reveal = nullptr;
        ASSERT_TRUE(run->pump([&] {
            reveal = dynamic_cast<vk::mobile::view::DrawPanel*>(run->headless().find("PanelLayer/DrawPanel"));
            return reveal && reveal->listening();
        })) << log.text();
        screen->tapAt(100, 560);
        ASSERT_NO_FATAL_FAILURE(answerWords({"t3_22"}));
        EXPECT_EQ(main().getInvByType({20}).size(), 1u) << "the drawn guardian is in the bag";
    }

    // The quest board's one row, the preparation that has the drawn guardian equipped, the battle lesson.
    void questLesson()
    {
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_4));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t4_1", "t4_2", "t4_3", "t4_4"}));
        ASSERT_TRUE(tapSign(vk::mobile::view::MainScene::BTN_QUEST));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t4_5"}));
        ASSERT_TRUE(tapOnceShown(BOARD + "/**/quest3"));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t4_6", "t4_7", "t4_8", "t4_9", "tg_1"}));
        ASSERT_TRUE(tapOnceShown(PREPARATION + "/**/guardian/**/btnChange"));
        ASSERT_NO_FATAL_FAILURE(answerWords({"tg_2"}));
        const json guardians = main().getInvByType({20});
        ASSERT_EQ(guardians.size(), 1u);
        ASSERT_TRUE(tapGridCell(plat::Json::intField(guardians[0], "id")));
        ASSERT_TRUE(tapOnceShown("PanelLayer/**/selection/btnOK"));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t4_10"}));
        EXPECT_EQ(main().guardianList().size(), 1u) << "the guardian is equipped";
        screens = Screens{};
        ASSERT_TRUE(tapOnceShown(PREPARATION + "/btnStart"));
        ASSERT_NO_FATAL_FAILURE(switchAutoOffAsItBegins());
        std::vector<TutorialSubStep> lesson;
        playOn(&lesson);
        EXPECT_EQ(lesson, (std::vector<TutorialSubStep>{4.52, 4.53}));
        ASSERT_NO_FATAL_FAILURE(takeTheReward());
    }

    // The guardian sign, the drawn guardian, the totem as its one fusion material, the fusion.
    void fusion()
    {
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_5));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t5_1", "t5_2", "t5_3"}));
        ASSERT_TRUE(tapSign(vk::mobile::view::MainScene::BTN_GUARDIAN));
        const json guardians = main().getInvByType({20});
        ASSERT_EQ(guardians.size(), 1u);
        ASSERT_TRUE(tapGridCell(plat::Json::intField(guardians[0], "id")));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t5_4", "t5_5", "t5_6"}));
        ASSERT_TRUE(tapOnceShown("**/popupLayer/GuardianFusion/btnAdd"));
        ASSERT_TRUE(tapGridCell(TOTEM));
        ASSERT_TRUE(tapOnceShown("PanelLayer/**/selection/btnOK"));
        ASSERT_TRUE(tapOnceShown("**/popupLayer/GuardianFusion/btnFusion"));
        // The fusion's show, tapped away once it takes taps.
        ASSERT_TRUE(run->pump([&] { return popupShows("t5_7") || screen->find("**/GuardianPanel"); }));
        for (int taps = 0; taps < 20 && !popupShows("t5_7"); ++taps) {
            screen->stepSeconds(0.5);
            screen->tapAt(480, 600);
        }
        ASSERT_NO_FATAL_FAILURE(answerWords({"t5_7"}));
        EXPECT_EQ(main().countItem(TOTEM), 0);
    }

    // The quest board's one row, the friend list's words, the quest played in auto mode.
    void nextQuest()
    {
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_6));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t6_1"}));
        ASSERT_TRUE(tapSign(vk::mobile::view::MainScene::BTN_QUEST));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t4_5"}));
        ASSERT_TRUE(tapOnceShown(BOARD + "/**/quest4"));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t6_2", "t6_3"}));
        screens = Screens{};
        ASSERT_NO_FATAL_FAILURE(pickAllyAndStart(4));
        playOn();
        ASSERT_NO_FATAL_FAILURE(takeTheReward());
    }

    // The village's words, the name entry with its own, a name typed key by key.
    void naming()
    {
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_7));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t7_1", "t7_2"}));
        ASSERT_TRUE(run->pump([&] { return run->scene() == "LandingScene"; })) << log.text();
        ASSERT_NO_FATAL_FAILURE(answerWords({"t7_3"}));
        const std::string input = "SceneLayer/LandingScene/input";
        ASSERT_TRUE(tapOnceShown(input));
        auto& keyboard = plat::ui::TextInputFocus::main();
        auto* field = dynamic_cast<plat::ui::TextInput*>(screen->find(input));
        ASSERT_TRUE(field && keyboard.focused() == field);
        while (!field->text().empty()) {
            keyboard.receiveKey(plat::KeyEvent{plat::KeyEvent::KEY_BACKSPACE});
        }
        for (const char c : std::string(NAME)) {
            keyboard.receiveText(std::string(1, c));
        }
        ASSERT_TRUE(tapOnceShown("SceneLayer/LandingScene/btnPlay"));
        ASSERT_TRUE(run->pump([&] { return run->scene() == "MainScene"; })) << log.text();
        EXPECT_EQ(main().name(), NAME);
    }

    // The story banner, the sealed gate's quest, then the closing words.
    void sealedGateAndClosingWords()
    {
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_9));
        screens = Screens{};
        ASSERT_TRUE(run->pump([&] { return quests().curQuest() == 1; })) << log.text();
        playOn();
        ASSERT_NO_FATAL_FAILURE(takeTheReward());
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_10));
        ASSERT_NO_FATAL_FAILURE(answerWords({"t9_1", "t9_2"}));
        // The words are said; the village is the player's, every sign open.
        ASSERT_TRUE(run->pump([&] { return villageReady() && !popupOpen(); }));
    }

    // The fifth quest from the board with its trap lesson.
    void trapLesson()
    {
        screens = Screens{};
        ASSERT_NO_FATAL_FAILURE(chooseAndStart(5, 4));
        ASSERT_EQ(step(), std::optional<std::string>(TutorialManager::STEP_8));
        ASSERT_NO_FATAL_FAILURE(switchAutoOffAsItBegins());
        std::vector<TutorialSubStep> lesson;
        playOn(&lesson);
        EXPECT_EQ(lesson, (std::vector<TutorialSubStep>{8.12, 8.15}));
        ASSERT_NO_FATAL_FAILURE(takeTheReward());
    }
};

} // namespace

TEST_F(TutorialRoadTest, ANewGuestPlaysTheWholeTutorialByTapsAndBothSidesAgreeAtItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(firstBattle());
    ASSERT_NO_FATAL_FAILURE(skillTraining());
    ASSERT_NO_FATAL_FAILURE(guardianDraw());
    ASSERT_NO_FATAL_FAILURE(questLesson());
    ASSERT_NO_FATAL_FAILURE(fusion());
    ASSERT_NO_FATAL_FAILURE(nextQuest());
    ASSERT_NO_FATAL_FAILURE(naming());
    ASSERT_NO_FATAL_FAILURE(sealedGateAndClosingWords());
    ASSERT_NO_FATAL_FAILURE(trapLesson());
    EXPECT_EQ(idsOf(main().quests()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("at the end"));
}
