// The quest road's run for the end-to-end tests: the local server with an ally to pick, the game
// booted on a fresh device, the screens watched frame by frame, and the player's taps through
// dialogs, cut scenes, battle lessons and results; plus the check that client and server agree.
#pragma once

#include "Database.h"
#include "Statement.h"
#include "controller/Account.h"
#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/battle/BattleField.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Trap.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/BattleFieldGrid.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/view/BattleScene.h"
#include "mobile/view/BattleSkillBar.h"
#include "mobile/view/CutScene.h"
#include "mobile/view/DialogPanel.h"
#include "mobile/view/FriendListPanel.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/MainScene.h"
#include "mobile/view/QuestItem.h"
#include "mobile/view/QuestPanel.h"
#include "mobile/view/QuestResult.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "server/ServerData.h"
#include "support/GameRun.h"
#include "support/LocalServer.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"
#include "utils/NumberUtil.h"
#include "view/ICharacterView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quest_road {

using nlohmann::json;
using testing_support::LocalServer;
using vk::controller::Account;
using vk::controller::BattleManager;
using vk::controller::GameManager;
using vk::controller::LanguageManager;
using vk::controller::NetManager;
using vk::controller::QuestManager;
using vk::controller::TutorialManager;
using vk::controller::TutorialSubStep;
using vk::controller::character::CharacterMain;
using vk::mobile::view::BattleScene;
using vk::mobile::view::DialogPanel;
using vk::mobile::view::QuestResult;

constexpr int FIRST_QUEST = 2;
// Needs the first; opens with the spawn pools, fights two battles beside an allied NPC.
constexpr int SECOND_QUEST = 3;
inline const std::string BOARD = "PanelLayer/QuestPanel";
inline const std::string FRIENDS = "PanelLayer/FriendListPanel";
inline const std::string PREPARATION = "PanelLayer/BattlePreparation";
inline const std::string DIALOG = "PanelLayer/" + std::string(DialogPanel::NAME);
inline const std::string BATTLE = "SceneLayer/" + std::string(BattleScene::SCENE);

// What the screens showed, in order: "dialog <npc>", "battle", "cutscene", "result".
struct Screens
{
    std::vector<std::string> seen;
    std::vector<std::string> lines;
    // The battle banner ("passed/total") as each battle began.
    std::vector<std::string> banners;
    // The units and traps each battle put on the field: "<type> L<level> (<x>,<y>)" and "trap".
    std::vector<std::vector<std::string>> fields;
};

// A counting source for every chance of the game, so each run draws the same numbers.
inline vk::utils::NumberUtil::Source sequence()
{
    return [n = 0u]() mutable {
        n = n * 1103515245u + 12345u;
        return static_cast<double>((n >> 8) & 0xFFFFFF) / static_cast<double>(0x1000000);
    };
}

inline std::multimap<int, std::string> bagOf(const json& inv)
{
    std::multimap<int, std::string> bag;
    for (const json& item : inv) {
        bag.emplace(plat::Json::intField(item, "id"), plat::Json::textField(item, "u"));
    }
    return bag;
}

inline std::vector<int> idsOf(const json& list)
{
    std::vector<int> ids;
    for (const json& id : list) {
        ids.push_back(plat::Json::toInt(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

class QuestRoadFixture : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    testing_support::TempDir device{"tessaroc-device"};
    std::unique_ptr<LocalServer> server;
    std::unique_ptr<testing_support::GameRun> run;
    std::unique_ptr<testing_support::ScreenHarness> screen;
    LocalServer::Player ally;
    Screens screens;
    vk::utils::NumberUtil::LockGuard chance{sequence()};
    // What the watcher saw last: the dialog line on show, the scene, a battle running.
    std::string shownLine;
    std::string lastScene;
    bool battleRunning = false;
    // The dialog line the player tapped away last ("" once the dialog left the stage).
    std::string tappedLine;

    void TearDown() override
    {
        screen.reset();
        run.reset();
        server.reset();
    }

    // The server (with its data changed by configure) that offers another player, Ben, as an ally,
    // and the game booted on this device to its login scene, with the screens watched.
    void open(const std::function<void(server::ServerOptions&)>& configure = {})
    {
        server = std::make_unique<LocalServer>([&](server::ServerOptions& options) {
            options.testSeedCall = true;
            if (configure) {
                configure(options);
            }
        });
        ally = server->newPlayer("Ben");
        run = std::make_unique<testing_support::GameRun>(*server, device);
        run->eachFrame = [this] { watch(); };
        ASSERT_NO_FATAL_FAILURE(boot());
    }
    void boot()
    {
        screen.reset();
        ASSERT_TRUE(run->boot()) << log.text();
        ASSERT_EQ(run->scene(), "LandingScene");
        screen = std::make_unique<testing_support::ScreenHarness>(*run);
    }

    // A player past the lessons, Aiko, signed in and in the village (seed: the seeding call's
    // quests and balances in place of the lessons' quests).
    void openPastTheLessons(const std::function<void(server::ServerOptions&)>& configure = {},
                            json seed = {{"completed", {1, 2, 3, 4}}})
    {
        ASSERT_NO_FATAL_FAILURE(open(configure));
        LocalServer::Player self = server->newPlayer("Aiko");
        seed["account"] = self.id;
        const auto reply = server->post("__test/seed", seed);
        ASSERT_TRUE(reply.envelope.contains("data")) << reply.body;
        ASSERT_TRUE(run->startAs(self)) << log.text();
        ASSERT_TRUE(run->pump([&] { return villageReady() || popupOpen(); })) << log.text();
        ASSERT_TRUE(run->settle());
    }

    // Notes what the screens show, once a frame.
    void watch()
    {
        if (auto* dialog = dynamic_cast<DialogPanel*>(run->headless().find(DIALOG))) {
            const std::string box = DIALOG + "/box" + std::to_string(dialog->currentBox()) + "/dialog";
            const std::string line = run->headless().find(box) ? run->headless().text(box) : "";
            if (!line.empty() && line != shownLine) {
                shownLine = line;
                screens.seen.push_back("dialog " + std::to_string(dialog->currentSpeaker()));
                screens.lines.push_back(line);
            }
        } else {
            shownLine.clear();
            tappedLine.clear();
        }
        const bool running = BattleManager::i().running();
        if (running && !battleRunning) {
            battleBegan();
        }
        battleRunning = running;
        if (const std::string now = run->scene(); now != lastScene) {
            lastScene = now;
            if (now == "CutScene") {
                screens.seen.push_back("cutscene");
            } else if (now == "QuestResult") {
                screens.seen.push_back("result");
            }
        }
    }
    void battleBegan()
    {
        screens.seen.push_back("battle");
        const QuestManager::BattleStatus status = quests().getBattleStatus();
        screens.banners.push_back(std::to_string(status.passedBattle) + "/" +
                                  std::to_string(status.totalBattle));
        std::vector<std::string>& field = screens.fields.emplace_back();
        for (const auto& unit : BattleManager::i().charArr()) {
            field.push_back(unit->type + " L" + std::to_string(unit->level()) + " (" +
                            std::to_string(unit->gridX) + "," + std::to_string(unit->gridY) + ")");
        }
        for (const auto& trap : BattleManager::i().getTrap()) {
            field.emplace_back(trap->isOrb ? "orb" : "trap");
        }
    }

    GameManager& hub() const { return run->hub(); }
    CharacterMain& main() const { return *run->hub().mainChar; }
    QuestManager& quests() const { return QuestManager::getInstance(); }
    int me() const { return Account::getInstance().id; }
    std::string text(const std::string& key) const { return LanguageManager::getInstance().get(key); }
    bool popupShows(const std::string& key) { return run->popupText() == text(key); }
    // A popup waits for an answer.
    bool popupOpen() const
    {
        return run->headless().find("PopupLayer/**/OK") || run->headless().find("PopupLayer/**/Yes");
    }
    vk::mobile::view::MainScene* village() const
    {
        return dynamic_cast<vk::mobile::view::MainScene*>(run->headless().gameStage()->curScene());
    }
    bool villageReady() const
    {
        return village() && village()->isReady() && run->headless().gameStage()->touchable();
    }
    BattleScene* battleScene() const { return dynamic_cast<BattleScene*>(run->headless().find(BATTLE)); }

    // The signed-in player's record as the server keeps it, read by the ally (a login of the
    // player itself would renew its token under the client).
    json serverRecord() const
    {
        return server->call(ally, "character/get/" + std::to_string(me()))["character"];
    }

    // The rendered board row of a quest or category id, laid out and filled, or null.
    vk::mobile::view::QuestItem* boardRow(int id) const
    {
        auto* board = dynamic_cast<vk::mobile::view::QuestPanel*>(run->headless().find(BOARD));
        plat::ui::List* list = board ? board->list() : nullptr;
        for (int i = 0; list && i < list->length(); ++i) {
            auto* row = dynamic_cast<vk::mobile::view::QuestItem*>(list->rendererAt(i));
            if (row && row->ui() && row->ui()->isReady() && row->data()["id"] == id && row->ui()->x() == 0) {
                return row;
            }
        }
        return nullptr;
    }
    testing::AssertionResult tapQuestSign()
    {
        return screen->tap("SceneLayer/MainScene/backgroundLayer/VillageScene/" +
                           std::string(vk::mobile::view::MainScene::BTN_QUEST));
    }
    // Answers the lesson's words with OK, each once its text came in.
    void answerWords(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys) {
            // The first may come while the login's loading overlay still fades.
            ASSERT_TRUE(
                run->pump([&] { return popupShows(key) && run->headless().gameStage()->touchable(); }, 600))
                << key << ": " << run->popupText();
            ASSERT_TRUE(run->answer("OK")) << key;
        }
    }
    testing::AssertionResult tapBoardRow(int id)
    {
        if (!run->pump([&] { return boardRow(id) != nullptr; }, 300)) {
            return testing::AssertionFailure() << "no board row " << id;
        }
        return screen->tap(*boardRow(id));
    }

    // From the village as a player goes: the quest board's sign, the quest's category (the
    // outskirts hold the first two quests, the forest the next two), the quest's row; the ally
    // Ben on the friend list; the preparation's Start.
    void chooseAndStart(int quest, int category = FIRST_QUEST)
    {
        ASSERT_TRUE(villageReady());
        ASSERT_TRUE(tapQuestSign());
        ASSERT_TRUE(tapBoardRow(category)) << "the quest's category";
        ASSERT_TRUE(tapBoardRow(quest));
        ASSERT_NO_FATAL_FAILURE(pickAllyAndStart(quest));
    }
    // The ally Ben on the friend list, then the preparation's Start.
    void pickAllyAndStart(int quest)
    {
        const auto friends = [&] {
            return dynamic_cast<vk::mobile::view::FriendListPanel*>(run->headless().find(FRIENDS));
        };
        const std::string allyRow = FRIENDS + "/**/Friend" + std::to_string(ally.id);
        // The headless stage draws nothing: asking the list for its rows lays them out, as drawing does.
        ASSERT_TRUE(run->pump([&] {
            plat::ui::List* list = friends() ? friends()->list() : nullptr;
            for (int i = 0; list && i < list->length(); ++i) {
                list->rendererAt(i);
            }
            return screen->find(allyRow + "/FriendListItem/tfTitle") != nullptr;
        })) << "the server offers Ben as an ally";
        screen->stepSeconds(0.6); // the slide-in
        ASSERT_TRUE(screen->tap(allyRow));
        ASSERT_TRUE(run->pump([&] { return screen->find(PREPARATION + "/btnStart") != nullptr; }, 300));
        screen->stepSeconds(0.6);
        ASSERT_TRUE(screen->tap(PREPARATION + "/btnStart"));
        ASSERT_TRUE(run->pump([&] { return !screens.seen.empty(); })) << log.text();
        EXPECT_EQ(quests().curQuest(), quest);
    }

    // Whether the battle waits for the player's tap: input open, nothing playing.
    bool battleAwaitsThePlayer() const
    {
        const BattleScene* scene = battleScene();
        return scene && BattleManager::i().running() && scene->inputOpen() && !scene->isPlaying() &&
               BattleManager::i().field().pendingRequests() == 0;
    }
    bool onFirstLesson() const
    {
        return TutorialManager::getInstance().getStep() ==
               std::optional<std::string>(TutorialManager::STEP_1);
    }

    // Plays the running quest on as a player does: taps each dialog line and cut scene away, in a
    // battle follows a lesson's arrows (answering its words) while it points at something and
    // then switches auto on from the battle menu, and stops at the result screen or at a popup
    // outside the lessons. Gives what the screens showed; lesson notes the lesson's sub-steps it
    // acted on, and before each of those taps the battle menu's quit is tried and must be refused.
    std::vector<std::string> playOn(std::vector<TutorialSubStep>* lesson = nullptr)
    {
        for (int actions = 0; actions < 200; ++actions) {
            const bool something = run->pump(
                [&] {
                    return resultShown() || hub().stopped() || popupOpen() || dialogToRead() ||
                           cutSceneShotToTap() || battleAwaitsThePlayer();
                },
                20000);
            if (!something || resultShown() || hub().stopped()) {
                break;
            }
            if (popupOpen()) {
                if (!TutorialManager::getInstance().getStep() || !run->headless().find("PopupLayer/**/OK")) {
                    break; // the caller answers
                }
                EXPECT_TRUE(run->answer("OK")) << run->popupText();
            } else if (dialogToRead()) {
                tappedLine = shownLine;
                screen->stepSeconds(DialogPanel::READ_GUARD + 0.05);
                screen->tapAt(480, 320);
            } else if (cutSceneShotToTap()) {
                EXPECT_TRUE(screen->tap(*cutSceneShotToTap()));
            } else if (lessonPoints()) {
                const TutorialSubStep at = TutorialManager::getInstance().stepData();
                if (lesson) {
                    lesson->push_back(at);
                }
                screen->clearSounds();
                EXPECT_TRUE(screen->tap(BATTLE + "/**/btnQuit"));
                EXPECT_EQ(screen->sounds(), std::vector<std::string>{"forbid"}) << "quit at " << at;
                EXPECT_FALSE(popupOpen()) << "quit at " << at;
                EXPECT_TRUE(followTheLesson()) << at;
            } else {
                EXPECT_TRUE(switchAutoOn()) << "at " << TutorialManager::getInstance().stepData() << " step "
                                            << TutorialManager::getInstance().getStep().value_or("none");
                if (!BattleManager::i().autoMode) {
                    break;
                }
            }
        }
        return screens.seen;
    }

    // A battle lesson waits for the tap its arrow points at.
    static bool lessonPoints()
    {
        TutorialManager& tutorial = TutorialManager::getInstance();
        const std::optional<std::string> step = tutorial.getStep();
        const TutorialSubStep at = tutorial.stepData();
        if (step == TutorialManager::STEP_1) {
            return at != TutorialSubStep(1.13);
        }
        if (step == TutorialManager::STEP_4) {
            return at == TutorialSubStep(4.52) || at == TutorialSubStep(4.53);
        }
        if (step == TutorialManager::STEP_8) {
            return at == TutorialSubStep(8.12) || at == TutorialSubStep(8.15);
        }
        return false;
    }

    bool resultShown() const { return !screens.seen.empty() && screens.seen.back() == "result"; }
    // A dialog line stands on the stage that the player has not tapped away.
    bool dialogToRead() const { return !shownLine.empty() && shownLine != tappedLine && popupText().empty(); }
    std::string popupText() const { return run->popupText(); }
    // The cut scene's picture that has faded in and waits for its tap, or null.
    plat::DisplayObject* cutSceneShotToTap() const
    {
        auto* cut = dynamic_cast<vk::mobile::view::CutScene*>(run->headless().find("SceneLayer/CutScene"));
        if (!cut || !run->headless().find("SceneLayer/CutScene/tapHint")) {
            return nullptr;
        }
        for (int shot = vk::mobile::view::CutScene::SHOTS; shot >= 1; --shot) {
            if (plat::DisplayObject* picture =
                    run->headless().find("SceneLayer/CutScene/shot" + std::to_string(shot))) {
                return picture;
            }
        }
        return nullptr;
    }

    // One tap of a lesson: where its arrow points at this sub-step (the first move's cell, the
    // trap's cell, the orb's cell, the skill to use, the marked foe).
    testing::AssertionResult followTheLesson()
    {
        BattleScene& scene = *battleScene();
        const TutorialSubStep at = TutorialManager::getInstance().stepData();
        if (at == TutorialSubStep(1.1)) {
            return screen->tap(*scene.cell(4, 3));
        }
        if (at == TutorialSubStep(8.12) || at == TutorialSubStep(8.15)) {
            // The middle of the cell, where a player's finger goes (a unit's figure standing
            // there would take the tap).
            const bool trapStep = at == TutorialSubStep(8.12);
            const plat::Tile cell =
                trapStep ? BattleManager::LESSON_TRAP_CELL : BattleManager::LESSON_ORB_CELL;
            const plat::Rectangle bounds = scene.cell(cell.x, cell.y)->getBounds(nullptr);
            screen->tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
            const TutorialSubStep next = trapStep ? TutorialSubStep(8.13) : TutorialSubStep(8.16);
            return TutorialManager::getInstance().stepData() >= next
                       ? testing::AssertionSuccess()
                       : testing::AssertionFailure() << "the lesson took no tap on its cell at " << at;
        }
        if (at == TutorialSubStep(1.3) || at == TutorialSubStep(1.8) || at == TutorialSubStep(4.52)) {
            const auto icon = scene.skillBar().firstEnabled();
            return icon ? screen->tap(*icon) : testing::AssertionFailure() << "no skill to pick";
        }
        if (at == TutorialSubStep(1.4) || at == TutorialSubStep(1.9) || at == TutorialSubStep(4.53)) {
            for (const auto& unit : BattleManager::i().charArr()) {
                if (!unit->isDead && unit->view() && unit->view()->hasTargetIcon()) {
                    return screen->tap(*scene.cell(unit->gridX, unit->gridY));
                }
            }
            return testing::AssertionFailure() << "no marked target";
        }
        return testing::AssertionFailure() << "the lesson waits at a sub-step it points nowhere";
    }

    // The battle menu's auto button, and Yes to its question.
    testing::AssertionResult switchAutoOn()
    {
        if (testing::AssertionResult tapped = screen->tap(BATTLE + "/**/btnAuto"); !tapped) {
            return tapped;
        }
        if (!run->pump([&] { return popupShows("b10"); }, 60)) {
            return testing::AssertionFailure() << "no question before auto: " << run->popupText();
        }
        if (testing::AssertionResult yes = run->answer("Yes"); !yes) {
            return yes;
        }
        return BattleManager::i().autoMode ? testing::AssertionSuccess()
                                           : testing::AssertionFailure() << "auto is still off";
    }

    // The result shown: through its level-up when there is one, past the lesson's words, then OK.
    void takeTheReward()
    {
        const auto result = [this] {
            return dynamic_cast<QuestResult*>(run->headless().find("SceneLayer/QuestResult"));
        };
        const auto waiting = [&](const char* view) {
            QuestResult* shown = result();
            return shown && shown->stateResult() == view && shown->hasEventListener(plat::TouchEvent::TOUCH);
        };
        ASSERT_TRUE(run->pump([&] {
            return waiting(QuestResult::STATE_LEVELUP) || waiting(QuestResult::STATE_REWARD);
        })) << log.text();
        if (result()->stateResult() == QuestResult::STATE_LEVELUP) {
            screen->tapAt(480, 200);
        }
        ASSERT_TRUE(run->pump([&] { return waiting(QuestResult::STATE_REWARD); }));
        while (popupOpen()) {
            ASSERT_TRUE(run->answer("OK"));
        }
        ASSERT_TRUE(screen->tap("SceneLayer/QuestResult/ok"));
        ASSERT_TRUE(run->pump([&] { return run->scene() == "MainScene"; })) << log.text();
    }

    // The second quest started from the board with Ben and its first dialog shown; then the game
    // stops, starts again on the stored account and offers the open quest.
    void leaveTheQuestOpenAndStartAgain()
    {
        ASSERT_NO_FATAL_FAILURE(openPastTheLessons());
        ASSERT_NO_FATAL_FAILURE(chooseAndStart(SECOND_QUEST));
        ASSERT_TRUE(run->settle());
        EXPECT_EQ(serverRecord()["quest"]["id"], SECOND_QUEST);
        screens = Screens{};
        ASSERT_NO_FATAL_FAILURE(boot());
        hub().loginAccount();
        ASSERT_TRUE(run->pump([&] { return popupShows("s10") || hub().stopped(); })) << log.text();
        EXPECT_EQ(main().quest()["id"], SECOND_QUEST);
    }

    // The client's character and the server's record tell the same story.
    void expectBothSidesAgree(const std::string& when)
    {
        ASSERT_TRUE(run->settle()) << when;
        const json record = serverRecord();
        CharacterMain& c = main();
        EXPECT_EQ(c.xp(), record["xp"]) << when;
        EXPECT_EQ(c.level(), record["level"]) << when;
        EXPECT_EQ(Account::getInstance().gold(), record["gold"]) << when;
        EXPECT_EQ(bagOf(c.inv()), bagOf(record["inv"])) << when;
        EXPECT_EQ(c.cur_stamina(), record["cur_stamina"]) << when;
        EXPECT_EQ(c.max_stamina(), record["max_stamina"]) << when;
        // The client appends a replayed quest to its list again; the server keeps each quest
        // once (the next login hands its list over), so the two agree on the quests completed.
        std::vector<int> completed = idsOf(c.quests());
        completed.erase(std::unique(completed.begin(), completed.end()), completed.end());
        EXPECT_EQ(completed, idsOf(record["completed"])) << when;
        const std::vector<int> tries = idsOf(plat::Json::arrayField(record["attempt"], "quest"));
        for (const int quest : {FIRST_QUEST, SECOND_QUEST}) {
            EXPECT_EQ(c.getQuestAttempt(quest), std::count(tries.begin(), tries.end(), quest))
                << when << ", tries of " << quest;
        }
    }
};

} // namespace quest_road
