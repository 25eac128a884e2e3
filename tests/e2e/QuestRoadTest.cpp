// The quest road of the whole game against the real local server, headless: a new guest picks
// the first quest of the board and an ally the server offers, starts it, reads its dialogs, fights
// its battle in auto mode, watches its cut scene and takes its reward; the next quest draws its
// spawns from its pools and fights two battles beside an allied NPC; a battle lost against
// enemies far too strong fails the quest; a quest left open when the game stopped is offered
// again at the next start, and resumes, or is reported failed when the player declines. The cut
// scene and the result are the real screens, tapped through as a player does, and the battle's
// units stand on the field as the game's own character views; the screens not built yet are
// stood in for by doubles that keep to their contracts: the dialog panel goes on when tapped, the
// battle screen starts the battle after its intro. Run with TESSAROC_TEST_LOG=1 to follow the
// game's log on stdout (scripts/quest-road.sh).
#include "Database.h"
#include "Statement.h"
#include "controller/Account.h"
#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/QuestManager.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "mobile/controller/GameMobile.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/view/CutScene.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/QuestResult.h"
#include "mobile/view/SceneCore.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "server/ServerData.h"
#include "support/BattleHarness.h"
#include "support/GameRun.h"
#include "support/LocalServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ViewBattleScene.h"
#include "utils/NumberUtil.h"
#include "view/IDialogPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;
using testing_support::LocalServer;
using vk::controller::Account;
using vk::controller::BattleManager;
using vk::controller::GameManager;
using vk::controller::LanguageManager;
using vk::controller::NetManager;
using vk::controller::QuestManager;
using vk::controller::character::CharacterMain;

namespace {

constexpr int FIRST_QUEST = 2;
// Needs the first; opens with the spawn pools, fights two battles beside an allied NPC.
constexpr int SECOND_QUEST = 3;
constexpr const char* VIEW_PACKAGE = vk::mobile::view::GameStage::VIEW_PACKAGE;

// What the screen doubles were asked to show, in order: "dialog <npc>", "battle", "cutscene",
// "result".
struct Screens
{
    std::vector<std::string> seen;
    std::vector<std::string> lines;
    int battlesStarted = 0;
    // The battle banner ("passed/total") as each battle screen opened.
    std::vector<std::string> banners;
    // The units and traps each battle put on the field: "<type> L<level> (<x>,<y>)" and "trap".
    std::vector<std::vector<std::string>> fields;

    static Screens*& current()
    {
        static Screens* screens = nullptr;
        return screens;
    }
    static void note(const std::string& what)
    {
        if (current()) {
            current()->seen.push_back(what);
        }
    }
};

// A full-stage backdrop that calls onTap when a touch ends on it.
void tappable(plat::Sprite& into, std::function<void()> onTap)
{
    into.addChild(std::make_shared<plat::Quad>(960, 640, 0x10202C));
    into.addEventListener(plat::TouchEvent::TOUCH, [&into, onTap = std::move(onTap)](plat::Event& event) {
        const plat::TouchEvent* touch = plat::TouchEvent::from(event);
        if (touch && touch->getTouch(&into, plat::TouchPhase::Ended)) {
            onTap();
        }
    });
}

// The story dialog: shows each line; a tap goes on to the next step.
class DialogDouble : public plat::Sprite, public vk::view::IDialogPanel
{
public:
    DialogDouble() { setName(QuestManager::DIALOG_PANEL); }
    void show() override
    {
        tappable(*this, [] { QuestManager::getInstance().runQuest(); });
    }
    void close() override { removeFromParent(true); }
    void hide() override { removeFromParent(false); }
    void showDialog(int npc, const std::string& text) override
    {
        Screens::note("dialog " + std::to_string(npc));
        if (Screens::current()) {
            Screens::current()->lines.push_back(text);
        }
    }
};

// The battle screen: a field for the units' real views, and the battle started once its intro has
// played.
class BattleSceneDouble : public plat::Sprite, public unit_fakes::ViewBattleScene
{
public:
    BattleSceneDouble()
    {
        setName("BattleScene");
        addChild(charLayer);
    }
    void show() override
    {
        Screens::note("battle");
        playStart();
    }
    void close() override { removeFromParent(true); }
    void playStart() override
    {
        if (Screens* screens = Screens::current()) {
            const QuestManager::BattleStatus status = QuestManager::getInstance().getBattleStatus();
            screens->banners.push_back(std::to_string(status.passedBattle) + "/" +
                                       std::to_string(status.totalBattle));
        }
        battle_harness::Stage::current()->later(
            [] {
                if (Screens* screens = Screens::current()) {
                    ++screens->battlesStarted;
                    screens->fields.emplace_back();
                }
                BattleManager::i().start();
            },
            2);
    }
    void placeChar(vk::controller::character::CharacterDisplay& unit) override
    {
        ViewBattleScene::placeChar(unit);
        field(unit.type + " L" + std::to_string(unit.level()) + " (" + std::to_string(unit.gridX) + "," +
              std::to_string(unit.gridY) + ")");
    }
    void placeTrap(vk::controller::character::Trap& trap, bool animate) override
    {
        FakeBattleScene::placeTrap(trap, animate);
        field(animate ? "orb" : "trap");
    }

private:
    static void field(const std::string& entry)
    {
        if (Screens* screens = Screens::current(); screens && !screens->fields.empty()) {
            screens->fields.back().push_back(entry);
        }
    }
    void playTransition() override
    {
        FakeBattleScene::playTransition();
        Screens::note("battle");
        playStart();
    }
};

// The village: once built it takes the loading overlay of the login away.
class VillageDouble : public vk::mobile::view::SceneCore
{
public:
    VillageDouble() { setName("MainScene"); }
    void show() override
    {
        addChild(std::make_shared<plat::Quad>(960, 640, 0x2C4A1E));
        GameManager::i()->gameStage->closeLoading(true);
    }
};

// A counting source for every chance of the game, so each run draws the same numbers.
vk::utils::NumberUtil::Source sequence()
{
    return [n = 0u]() mutable {
        n = n * 1103515245u + 12345u;
        return static_cast<double>((n >> 8) & 0xFFFFFF) / static_cast<double>(0x1000000);
    };
}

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

std::multimap<int, std::string> bagOf(const json& inv)
{
    std::multimap<int, std::string> bag;
    for (const json& item : inv) {
        bag.emplace(plat::Json::intField(item, "id"), plat::Json::textField(item, "u"));
    }
    return bag;
}

std::vector<int> idsOf(const json& list)
{
    std::vector<int> ids;
    for (const json& id : list) {
        ids.push_back(plat::Json::toInt(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

class QuestRoadTest : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    testing_support::TempDir device{"tessaroc-device"};
    std::unique_ptr<LocalServer> server;
    std::unique_ptr<testing_support::GameRun> run;
    LocalServer::Player ally;
    battle_harness::Stage stage;
    Screens screens;
    // How many of the screens seen the player has acted on.
    std::size_t acted = 0;
    std::string lastScene;
    vk::utils::NumberUtil::LockGuard chance{sequence()};

    void TearDown() override
    {
        run.reset();
        auto& registry = plat::ClassRegistry::instance();
        for (const char* name :
             {"TrapView", "MainScene", "DialogPanel", "CutScene", "BattleScene", "QuestResult"}) {
            registry.remove(std::string(VIEW_PACKAGE) + name);
        }
        battle_harness::Stage::current() = nullptr;
        Screens::current() = nullptr;
        server.reset();
    }

    // The server (with its data changed by configure), another player it offers as an ally, the
    // screen doubles, and the game booted to its login scene.
    void open(const std::function<void(server::ServerOptions&)>& configure = {})
    {
        server = std::make_unique<LocalServer>(configure);
        ally = server->newPlayer("Ben");
        Screens::current() = &screens;
        battle_harness::Stage::current() = &stage;
        auto& registry = plat::ClassRegistry::instance();
        const auto replace = [&registry](const char* name, auto factory) {
            const std::string qualified = std::string(VIEW_PACKAGE) + name;
            registry.remove(qualified);
            registry.add<plat::DisplayObject>(qualified, factory);
        };
        replace("MainScene", [] { return std::make_shared<VillageDouble>(); });
        replace("DialogPanel", [] { return std::make_shared<DialogDouble>(); });
        replace("BattleScene", [] { return std::make_shared<BattleSceneDouble>(); });
        registry.remove(std::string(VIEW_PACKAGE) + "TrapView");
        registry.add<vk::view::ITrapView, battle_harness::FakeTrapView>(std::string(VIEW_PACKAGE) +
                                                                        "TrapView");

        run = std::make_unique<testing_support::GameRun>(*server, device);
        run->eachFrame = [this] {
            stage.queue.deliverFrame();
            // The real cut scene and result are seen as the scenes they are.
            if (const std::string now = run->scene(); now != lastScene) {
                lastScene = now;
                if (now == "CutScene") {
                    Screens::note("cutscene");
                } else if (now == "QuestResult") {
                    Screens::note("result");
                }
            }
        };
        ASSERT_TRUE(run->boot()) << log.text();
        ASSERT_EQ(run->scene(), "LandingScene");
    }

    GameManager& hub() const { return run->hub(); }
    CharacterMain& main() const { return *run->hub().mainChar; }
    QuestManager& quests() const { return QuestManager::getInstance(); }
    int me() const { return Account::getInstance().id; }
    // The signed-in player's record as the server keeps it, read by the ally (a login of the
    // player itself would renew its token under the client).
    json serverRecord() const
    {
        return server->call(ally, "character/get/" + std::to_string(me()))["character"];
    }
    std::string text(const std::string& key) const { return LanguageManager::getInstance().get(key); }
    bool popupShows(const std::string& key) { return run->popupText() == text(key); }

    // The quest board's choice of the first quest, the ally picked from the server's offer on the
    // friend list, and the preparation's Start.
    void chooseAndStart(int expected = FIRST_QUEST)
    {
        const json& offered = hub().friendData();
        ASSERT_FALSE(offered.empty()) << "the server offers allies";
        ASSERT_EQ(offered[0]["id"], ally.id);
        // The board lists the quests on offer; the player takes the first normal one.
        int first = 0;
        for (const int id : quests().getImcompleteQuests()) {
            if (plat::Json::intField(*hub().getQuestData(id), "type") == QuestManager::TYPE_NORMAL) {
                first = id;
                break;
            }
        }
        ASSERT_EQ(first, expected);
        ASSERT_TRUE(quests().selectQuest(first)) << log.text();
        EXPECT_EQ(quests().curQuest(), expected);
        quests().selectFriend(json::array({offered[0]}));
        quests().prepareQuest();
        BattleManager::i().autoMode = true; // the player's auto switch, kept across battles
        quests().startQuest();
    }

    // The first quest started and its first dialog shown; then the game stops, starts again on
    // the stored account and offers the open quest.
    void leaveTheQuestOpenAndStartAgain()
    {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(run->startAsGuest("Aiko")) << log.text();
        ASSERT_NO_FATAL_FAILURE(chooseAndStart());
        ASSERT_TRUE(run->pump([&] { return !screens.seen.empty(); })) << log.text();
        ASSERT_TRUE(run->settle());
        // A player past the first lesson: at the first lesson the login goes straight to the
        // village and offers no unfinished quest.
        ASSERT_NO_FATAL_FAILURE(completeOnServer(FIRST_QUEST));
        screens = Screens{};
        acted = 0;
        ASSERT_TRUE(run->boot()) << log.text();
        hub().loginAccount();
        ASSERT_TRUE(run->pump([&] { return popupShows("s10") || hub().stopped(); })) << log.text();
        EXPECT_EQ(main().quest()["id"], FIRST_QUEST);
    }

    // Records quest id as completed once before in the player's stored character.
    void completeOnServer(int id)
    {
        server::Database db((server->dir().path() / "state" / "server.db").string());
        auto read = db.prepare("SELECT record FROM characters WHERE account_id = :id");
        read.bind(":id", me());
        ASSERT_TRUE(read.step()) << "no stored character";
        json record = json::parse(read.columnText(0));
        record["completed"].push_back(id);
        db.prepare("UPDATE characters SET record = :record WHERE account_id = :id")
            .bind(":record", record.dump())
            .bind(":id", me())
            .run();
    }

    // A popup waits for an answer.
    bool popupOpen() const
    {
        return run->headless().find("PopupLayer/**/OK") || run->headless().find("PopupLayer/**/Yes");
    }

    // Plays the running quest on: taps each dialog line and cut scene away, lets each battle run
    // in auto mode, and stops at the result screen or at a popup. Gives what the screens showed.
    std::vector<std::string> playOn()
    {
        for (int steps = 0; steps < 20; ++steps) {
            if (acted == screens.seen.size()) {
                run->pump([&] { return screens.seen.size() > acted || popupOpen() || hub().stopped(); },
                          20000);
                if (screens.seen.size() == acted) {
                    break; // a popup waits, the game stopped, or nothing came
                }
            }
            const std::string now = screens.seen[acted++];
            if (now == "result") {
                break;
            }
            if (now.rfind("dialog", 0) == 0) {
                EXPECT_TRUE(run->headless().tap("PanelLayer/" + std::string(QuestManager::DIALOG_PANEL)))
                    << now;
            } else if (now == "cutscene") {
                EXPECT_TRUE(watchCutScene()) << log.text();
            }
        }
        return screens.seen;
    }

    // Taps each of the cut scene's pictures away once it has faded in.
    bool watchCutScene()
    {
        for (int shot = 1; shot <= vk::mobile::view::CutScene::SHOTS; ++shot) {
            const std::string picture = "SceneLayer/CutScene/shot" + std::to_string(shot);
            const bool shown = run->pump(
                [&] {
                    return run->headless().find("SceneLayer/CutScene/tapHint") &&
                           run->headless().find(picture);
                },
                600);
            if (!shown || !run->headless().tap(picture)) {
                return false;
            }
        }
        return true;
    }

    // The result shown: through its level-up when there is one, past the first lesson's words,
    // then OK.
    void takeTheReward()
    {
        using vk::mobile::view::QuestResult;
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
            run->headless().tapAt(480, 200);
        }
        ASSERT_TRUE(run->pump([&] { return waiting(QuestResult::STATE_REWARD); }));
        while (popupOpen()) {
            ASSERT_TRUE(run->answer("OK"));
        }
        ASSERT_TRUE(run->headless().tap("SceneLayer/QuestResult/ok"));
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

} // namespace

TEST_F(QuestRoadTest, ANewGuestPlaysTheFirstQuestWithAnAllyAndBothSidesAgreeOnItsReward)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(run->startAsGuest("Aiko")) << log.text();
    const json before = serverRecord();
    const int stamina = main().cur_stamina();
    ASSERT_EQ(stamina, before["cur_stamina"]);
    ASSERT_EQ(main().getQuestAttempt(FIRST_QUEST), 0);

    ASSERT_NO_FATAL_FAILURE(chooseAndStart());
    ASSERT_TRUE(run->pump([&] { return !screens.seen.empty(); })) << log.text();
    ASSERT_TRUE(run->settle());
    // The start took the quest's stamina on both sides and left the quest open on the server.
    EXPECT_EQ(main().cur_stamina(), stamina - 1);
    const json started = serverRecord();
    EXPECT_EQ(started["cur_stamina"], stamina - 1);
    EXPECT_EQ(started["quest"], json({{"id", FIRST_QUEST}, {"friends", {{{"id", ally.id}}}}}));
    EXPECT_EQ(quests().getBattleStatus().totalBattle, 1);
    EXPECT_EQ(quests().rewardArr, json({{{"id", 1100100}}, {{"id", 1900001}}}));

    const std::vector<std::string> seen = playOn();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"dialog 20001", "battle", "cutscene", "dialog 20001", "result"}))
        << log.text();
    EXPECT_EQ(screens.lines.front(), text("qd2_1"));
    EXPECT_EQ(screens.battlesStarted, 1);
    ASSERT_EQ(run->scene(), "QuestResult");
    EXPECT_EQ(BattleManager::i().winner, 1);
    EXPECT_TRUE(log.contains("char >> ")) << "the ally joined the battle";
    EXPECT_EQ(quests().reward["xp"], 40);

    ASSERT_NO_FATAL_FAILURE(takeTheReward());
    EXPECT_EQ(run->scene(), "MainScene");
    EXPECT_EQ(quests().curQuest(), 0);
    EXPECT_EQ(main().getQuestAttempt(FIRST_QUEST), 1) << "one try of today used";
    EXPECT_EQ(main().level(), 2) << "40 XP is past level 2";
    EXPECT_EQ(main().countItem(1900001), 1) << "the scroll is in the bag";
    EXPECT_TRUE(serverRecord()["quest"].is_null()) << "the server closed the quest";
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the reward"));
    EXPECT_EQ(main().cur_stamina(), main().max_stamina())
        << "the level-up refilled the stamina, on both sides";
    EXPECT_NO_SECRET_IN_LOG(log, NetManager::getInstance().createObject()["authToken"].get<std::string>());
}

TEST_F(QuestRoadTest, TheNextQuestDrawsItsSpawnsFromThePoolsAndFightsTwoBattlesBesideAnNpc)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(run->startAsGuest("Aiko")) << log.text();
    ASSERT_NO_FATAL_FAILURE(chooseAndStart());
    ASSERT_EQ(playOn().back(), "result") << log.text();
    ASSERT_NO_FATAL_FAILURE(takeTheReward());
    ASSERT_TRUE(run->settle());

    screens = Screens{};
    acted = 0;
    ASSERT_NO_FATAL_FAILURE(chooseAndStart(SECOND_QUEST));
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
                             "character L2 (3,1)"});
    // The second: the ally comes along again, the NPC of the first battle and its trap do not.
    once(screens.fields[1], {"enemy L3 (7,2)", "enemy L2 (6,0)", "character L1 (3,3)", "character L2 (3,1)"});
    EXPECT_EQ(std::count_if(screens.fields[1].begin(), screens.fields[1].end(),
                            [](const std::string& e) { return e == "trap" || e.rfind("npc", 0) == 0; }),
              0);

    ASSERT_NO_FATAL_FAILURE(takeTheReward());
    EXPECT_EQ(idsOf(main().quests()), (std::vector<int>{FIRST_QUEST, SECOND_QUEST}));
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the second quest"));
}

TEST_F(QuestRoadTest, ALostBattleFailsTheQuestWithoutRecordingIt)
{
    ASSERT_NO_FATAL_FAILURE(open(server_tests::withData("flows.json", overpoweredEnemies)));
    ASSERT_TRUE(run->startAsGuest("Aiko")) << log.text();
    ASSERT_NO_FATAL_FAILURE(chooseAndStart());
    const std::vector<std::string> seen = playOn();
    ASSERT_EQ(seen, (std::vector<std::string>{"dialog 20001", "battle"})) << log.text();

    // The team falls; the revive for jade is declined.
    ASSERT_TRUE(popupShows("b5")) << run->popupText();
    ASSERT_TRUE(run->answer("No"));
    ASSERT_TRUE(run->pump([&] { return popupShows("q4"); })) << log.text();
    EXPECT_EQ(BattleManager::i().winner, 2);
    ASSERT_TRUE(run->settle());
    EXPECT_TRUE(log.contains("completeQuest :: response")) << "the failure went out before the OK";
    const json record = serverRecord();
    EXPECT_TRUE(record["quest"].is_null());
    EXPECT_EQ(record["completed"], json::array());
    EXPECT_EQ(record["xp"], 0);

    ASSERT_TRUE(run->answer("OK"));
    EXPECT_EQ(run->scene(), "MainScene");
    EXPECT_EQ(quests().curQuest(), 0);
    EXPECT_TRUE(main().quests().empty()) << "a failed quest is not recorded";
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
    EXPECT_EQ(quests().curQuest(), FIRST_QUEST);
    ASSERT_EQ(quests().getFriends().size(), 1u);
    EXPECT_EQ(quests().getFriends()[0]["id"], ally.id) << "the ally was found again";
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(main().cur_stamina(), stamina) << "a resumed quest costs no stamina";
    EXPECT_EQ(serverRecord()["cur_stamina"], stamina);

    BattleManager::i().autoMode = true;
    EXPECT_EQ(playOn(),
              (std::vector<std::string>{"dialog 20001", "battle", "cutscene", "dialog 20001", "result"}))
        << "the flow plays again from its start";
    ASSERT_NO_FATAL_FAILURE(takeTheReward());
    EXPECT_EQ(idsOf(main().quests()), (std::vector<int>{FIRST_QUEST, FIRST_QUEST}));
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the resumed quest"));
}

TEST_F(QuestRoadTest, DecliningTheOfferReportsTheOpenQuestFailedSoItIsNotOfferedAgain)
{
    ASSERT_NO_FATAL_FAILURE(leaveTheQuestOpenAndStartAgain());
    ASSERT_TRUE(run->answer("No"));
    ASSERT_TRUE(run->pump([&] { return run->scene() == "MainScene"; })) << log.text();
    ASSERT_TRUE(run->settle());
    EXPECT_TRUE(screens.seen.empty()) << "nothing of the quest plays";
    EXPECT_TRUE(serverRecord()["quest"].is_null()) << "the server closed the quest";
    EXPECT_EQ(idsOf(main().quests()), std::vector<int>{FIRST_QUEST}) << "only the quest finished before";

    ASSERT_TRUE(run->boot()) << log.text();
    hub().loginAccount();
    ASSERT_TRUE(run->pump([&] { return run->scene() == "MainScene" || popupOpen(); })) << log.text();
    EXPECT_EQ(run->scene(), "MainScene") << "no offer at the start after";
    EXPECT_TRUE(main().quest().is_null());
    EXPECT_NO_FATAL_FAILURE(expectBothSidesAgree("after the declined offer"));
}
