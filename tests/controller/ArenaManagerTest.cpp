// One arena fight from the set-up to the result: who is queued where, when the battle opens,
// what a win, a loss, a quit and a friend challenge report and count, and fights that cannot
// start (a league without a row, an ally still loading, no arena record) refused with a message.
#include "NetFixture.h"

#include "controller/ArenaManager.h"
#include "controller/BattleManager.h"
#include "controller/IArenaBattle.h"
#include "controller/character/CharacterFakes.h"
#include "controller/character/CharacterMain.h"
#include "data/ArenaData.h"
#include "platform/core/ClassRegistry.h"

using namespace net_test;
using character_fakes::FakeCharacterView;
using vk::controller::ArenaManager;
using vk::controller::EventManager;
using vk::controller::IArenaBattle;
using vk::controller::character::CharacterDisplay;
using vk::controller::character::CharacterMain;
using vk::controller::character::Player;

namespace {

// The battle engine's side of a fight: the units queued and when the battle was shown.
class FakeBattle : public IArenaBattle
{
public:
    // One joinBattle call as it was made. Holding the unit pointer lets a test check which object
    // was queued, not just its type and place.
    struct Joined
    {
        UnitPtr unit;
        int team, gridX, gridY;
    };
    std::vector<Joined> joined;
    int shows = 0;
    // Size of the queue at the latest show, or -1 before the first one. It tells a battle opened
    // too early from one opened after the last unit joined, which the final queue alone cannot.
    int joinedAtShow = -1;
    // What winner() returns. The tests set it through endBattle; 0 is neither side's win and
    // stands for a quit.
    int outcome = 0;

    void joinBattle(const UnitPtr& unit, int team, int gridX, int gridY) override
    {
        joined.push_back({unit, team, gridX, gridY});
    }
    void show() override
    {
        ++shows;
        joinedAtShow = static_cast<int>(joined.size());
    }
    int winner() const override { return outcome; }

    // {team, x, y, type} of each queued unit, in order.
    std::vector<std::vector<std::string>> places() const
    {
        std::vector<std::vector<std::string>> out;
        for (const Joined& j : joined) {
            out.push_back(
                {std::to_string(j.team), std::to_string(j.gridX), std::to_string(j.gridY), j.unit->type});
        }
        return out;
    }
};

// The u value is what ties an equipped guardian to its inventory item, so playerRecord writes the
// same one in both lists.
json guardianItem(int id, const std::string& u)
{
    return {{"id", id}, {"u", u}, {"level", 3}};
}

// A character record with gear, guardians and, when helper is set, an arena ally.
json playerRecord(int id, int guardians, int helper)
{
    json inv = json::array();
    json equipped = json::array();
    for (int i = 0; i < guardians; ++i) {
        // Built from the last two digits of the character's id and the index: 100001005 gives
        // "g50" and "g51", 100001007 gives "g70". The player's and the opponent's guardians
        // therefore do not share a u.
        const std::string u = "g" + std::to_string(id % 100) + std::to_string(i);
        inv.push_back(guardianItem(2000001, u));
        equipped.push_back({{"id", 2000001}, {"u", u}});
    }
    return {{"id", id},
            {"name", "P" + std::to_string(id)},
            {"level", 12},
            {"inv", inv},
            {"guardian", equipped},
            {"cur_stamina", 18},
            {"max_stamina", 25},
            {"skill", json::array()},
            {"helper", helper}};
}

// Runs the real ArenaManager against a fake battle, fake character contexts and the network
// fixture's wire. signIn and drawOpponent set up the two sides, startBattle queues them, and
// endBattle plays the engine's closing event. Much of the state is global, so what SetUp installs
// TearDown has to take back.
class ArenaManagerTest : public NetFixture
{
protected:
    static constexpr int PLAYER = 100001005;
    static constexpr int OPPONENT = 100001007;
    static constexpr int OWN_ALLY = 100001002;
    static constexpr int OPPONENT_ALLY = 100001009;

    std::shared_ptr<FakeBattle> battle = std::make_shared<FakeBattle>();
    std::shared_ptr<character_fakes::FakeUnitContext> units =
        std::make_shared<character_fakes::FakeUnitContext>();
    std::shared_ptr<character_fakes::FakeNet> charNet = std::make_shared<character_fakes::FakeNet>();
    std::shared_ptr<character_fakes::FakeMainContext> mainGame =
        std::make_shared<character_fakes::FakeMainContext>();
    std::vector<std::string> panels;
    std::string package;

    void SetUp() override
    {
        NetFixture::SetUp();
        // The one language line the refusals need; the refusal test compares the shown message
        // with this text.
        vk::controller::LanguageManager::getInstance().parse("arena_not_ready|The fight cannot start yet.");
        // The base record of item 2000001, the id that playerRecord gives to each guardian.
        units->records[2000001] = {{"id", 2000001}, {"name", "Fox"}, {"skill", json::array()},
                                   {"rarity", 1},   {"hp", 10},      {"cp", 10},
                                   {"power", 2},    {"agility", 3}};
        vk::controller::character::CharacterCore::setContext(units);
        Player::setNet(charNet);
        CharacterMain::setMainContext(mainGame);
        package = vk::data::Config::SOURCE_PACKAGE;
        // The fake view is registered under viewName(), which is this prefix followed by
        // "view.CharacterView". The two must agree for characters to find it; the former prefix is
        // kept in package and put back in TearDown.
        vk::data::Config::SOURCE_PACKAGE = "korvane.vk.mobile.";
        plat::ClassRegistry::instance().add<vk::view::ICharacterView, FakeCharacterView>(viewName());
        arena().setBattle(battle);
        arena().showPanel = [this](const std::string& panel) { panels.push_back(panel); };
    }
    void TearDown() override
    {
        vk::controller::BattleManager::resetInstance();
        NetFixture::TearDown(); // the fight's units go before the fakes they point to
        plat::ClassRegistry::instance().remove(viewName());
        vk::data::Config::SOURCE_PACKAGE = package;
        CharacterMain::setMainContext(nullptr);
        Player::setNet(nullptr);
        vk::controller::character::CharacterCore::setContext(nullptr);
    }

    static std::string viewName() { return "korvane.vk.mobile.view.CharacterView"; }
    static ArenaManager& arena() { return ArenaManager::getInstance(); }

    // Makes a new main character with the starting figures later checks count from: badge 100, 4
    // won, 2 lost, stamina 18. The ally's id goes into the arena record only, the player record
    // gets 0. The returned reference belongs to hub->mainChar and dangles after the next signIn or
    // a reset.
    CharacterMain& signIn(int guardians, int helper, bool withArenaRecord = true)
    {
        hub->mainChar = std::make_shared<CharacterMain>(
            PLAYER, std::make_shared<json>(playerRecord(PLAYER, guardians, 0)));
        if (withArenaRecord) {
            hub->mainChar->setArenaRecord(
                {{"badge", 100}, {"attackWon", 4}, {"attackLost", 2}, {"helper", helper}});
        }
        return *hub->mainChar;
    }

    // A league opponent as the preparation screen leaves it.
    void drawOpponent(int guardians, int helper)
    {
        arena().enemyPlayerObj = playerRecord(OPPONENT, guardians, helper);
        // The player gets its own copy of the record, so the raw enemyPlayerObj and the player can
        // change apart from each other. The ally's id is put in the record and in the arena
        // record.
        auto enemy = Player::create(std::make_shared<json>(arena().enemyPlayerObj));
        enemy->setArenaRecord({{"badge", 120}, {"helper", helper}});
        arena().setEnemyPlayer(enemy);
    }

    void endBattle(int winner)
    {
        // The outcome must be set before the event, because the manager asks for the winner while
        // handling it.
        battle->outcome = winner;
        EventManager::getInstance().dispatchEventWith(EventManager::BATTLE_END);
    }
};

} // namespace

TEST_F(ArenaManagerTest, LeagueFightQueuesBothTeamsAndOpensOnceTheOpponentsAllyIsIn)
{
    CharacterMain& main = signIn(2, OWN_ALLY);
    // Puts the hit points below the maximum, as otherwise the restoring check after startBattle
    // would pass without anything being restored.
    main.changeHP(-5);
    arena().setBattleRank(1);
    // The own ally's record is already loaded here, so that ally is queued at once, unlike the
    // opponent's, which has to be fetched.
    arena()._helper = playerRecord(OWN_ALLY, 0, 0);
    drawOpponent(1, OPPONENT_ALLY);

    ASSERT_TRUE(arena().startBattle());
    EXPECT_EQ(main.hp(), main.hpMax()) << "restored for the fight";
    // Five units: the own ally, two own guardians, the opponent and its one guardian. The main
    // character is not queued by the manager. The opponent's side is passed with -9, -9 in place
    // of grid cells.
    const std::vector<std::vector<std::string>> before = {
        {"1", "3", "3", "character"}, // own ally
        {"1", "1", "0", "guardian"},    {"1", "1", "2", "guardian"},
        {"2", "-9", "-9", "character"}, {"2", "-9", "-9", "guardian"},
    };
    EXPECT_EQ(battle->places(), before);
    const auto& ally = battle->joined[0].unit;
    EXPECT_EQ(ally->id(), OWN_ALLY);
    EXPECT_EQ(ally->side, 1);
    EXPECT_NE(ally->view(), nullptr) << "the own ally is initialised before it is queued";
    EXPECT_EQ(battle->joined[3].unit, arena().enemyPlayer());
    EXPECT_EQ(battle->shows, 0) << "the opponent's ally is still on its way";

    EXPECT_EQ(wire.paths().back(), "character/get/100001009");
    // The arena record comes beside the character, under extra. The badge of 77 read from the ally
    // below shows that this part of the reply reached it too.
    wire.reply("character/get/100001009", {{"character", playerRecord(OPPONENT_ALLY, 0, 0)},
                                           {"extra", {{"arenaRecord", {{"badge", 77}}}}}});
    ASSERT_EQ(battle->joined.size(), 6u);
    EXPECT_EQ(battle->places().back(), (std::vector<std::string>{"2", "-9", "-9", "character"}));
    auto* enemyAlly = dynamic_cast<Player*>(battle->joined.back().unit.get());
    ASSERT_NE(enemyAlly, nullptr);
    EXPECT_EQ(enemyAlly->badge(), 77);
    EXPECT_EQ(battle->shows, 1);
    EXPECT_EQ(battle->joinedAtShow, 6) << "shown only after the ally has joined";
}

TEST_F(ArenaManagerTest, APlayerAloneFacesTheOpponentsTeamAtOnce)
{
    signIn(0, 0);
    arena().setBattleRank(0);
    drawOpponent(2, 0);
    ASSERT_TRUE(arena().startBattle());
    // With no ally on either side there is nothing to fetch, so the battle opens within
    // startBattle and no request goes out. The own team adds no unit at all.
    EXPECT_EQ(battle->places(), (std::vector<std::vector<std::string>>{{"2", "-9", "-9", "character"},
                                                                       {"2", "-9", "-9", "guardian"},
                                                                       {"2", "-9", "-9", "guardian"}}));
    EXPECT_EQ(battle->shows, 1);
    EXPECT_TRUE(wire.posted.empty());
}

TEST_F(ArenaManagerTest, AWinReportsCountsAndOpensTheResult)
{
    CharacterMain& main = signIn(0, 0);
    arena().setBattleRank(2);
    drawOpponent(0, 0);
    ASSERT_TRUE(arena().startBattle());
    int leftOver = 0; // a listener of an earlier battle
    // A second listener next to the manager's own, so the check after the end shows that the event
    // is cleared of all listeners and not just of the one the fight added.
    EventManager::getInstance().addEventListener(EventManager::BATTLE_END, [&](plat::Event&) { ++leftOver; });
    endBattle(IArenaBattle::WINNER_PLAYER);
    EXPECT_FALSE(EventManager::getInstance().hasEventListener(EventManager::BATTLE_END));
    ASSERT_EQ(wire.paths(), std::vector<std::string>{"arena/reward"});
    EXPECT_EQ(wire.posted[0].body["win"], 1);
    EXPECT_TRUE(stage.scenes.empty()) << "no scene change before the reply";

    const json rewards = json::array({{{"id", 1100300}}, {{"id", 1900103}, {"u", "r1"}}});
    // The counts change only with this reply: badge 100 + 25 = 125, won 4 + 1 = 5, and lost stays
    // at 2.
    wire.reply("arena/reward", {{"rewards", rewards}, {"badge", 25}});
    EXPECT_EQ(arena().rewards, rewards);
    EXPECT_EQ(arena().badgeEarned, 25);
    EXPECT_EQ(arena()._battleResult, 1);
    EXPECT_EQ(main.attackWon(), 5);
    EXPECT_EQ(main.attackLost(), 2);
    EXPECT_EQ(main.badge(), 125);
    EXPECT_EQ(stage.scenes, std::vector<std::string>{"ArenaResult"});
    EXPECT_EQ(arena().battleRank, 2) << "the result scene still reads the league";

    // The result scene closes.
    auto enemy = arena().enemyPlayer();
    // The local enemy pointer keeps the opponent alive after the manager lets go of it, so its
    // view can still be checked below.
    arena().clear();
    EXPECT_EQ(arena().battleRank, ArenaManager::QUEST_BATTLE) << "a later quest battle is no arena fight";
    EXPECT_TRUE(arena().rewards.is_null());
    EXPECT_EQ(arena().badgeEarned, 0);
    EXPECT_EQ(arena().enemyPlayer(), nullptr);
    EXPECT_TRUE(arena().enemyPlayerObj.is_null());
    EXPECT_EQ(enemy->view(), nullptr) << "disposed";
}

TEST_F(ArenaManagerTest, ALossOrAQuitReportsALostFightWithItsBadgeChange)
{
    // The second value is a quit, which must be reported just like a defeat. signIn at the top of
    // each pass brings the counts back to their start.
    for (const int winner : {IArenaBattle::WINNER_OPPONENT, 0}) {
        SCOPED_TRACE(winner);
        CharacterMain& main = signIn(0, 0);
        arena().setBattleRank(1);
        drawOpponent(0, 0);
        ASSERT_TRUE(arena().startBattle());
        endBattle(winner);
        EXPECT_EQ(wire.posted.back().body["win"], 0);
        // The change is negative: badge 100 - 8 = 92 and lost 2 + 1 = 3. The rewards in the reply
        // are there to show that a loss does not keep them.
        wire.reply("arena/reward", {{"rewards", json::array({{{"id", 1100100}}})}, {"badge", -8}});
        EXPECT_EQ(arena()._battleResult, 0);
        EXPECT_EQ(main.attackLost(), 3);
        EXPECT_EQ(main.attackWon(), 4);
        EXPECT_EQ(main.badge(), 92);
        EXPECT_EQ(arena().badgeEarned, 0) << "the result counts up to 0 after a loss";
        EXPECT_TRUE(arena().rewards.is_null());
        EXPECT_EQ(stage.scenes.back(), "ArenaResult");
        arena().clear();
    }
}

TEST_F(ArenaManagerTest, AFriendChallengeReportsNothingAndGoesBackToTheArenaPanel)
{
    for (const int winner : {IArenaBattle::WINNER_PLAYER, IArenaBattle::WINNER_OPPONENT, 0}) {
        SCOPED_TRACE(winner);
        CharacterMain& main = signIn(1, 0);
        arena().setBattleRank(vk::data::ArenaData::RANK_FRIEND);
        const json friendRecord = playerRecord(100001003, 1, 0);
        arena().setBattleFriend(friendRecord);
        // This opponent is made from the friend's record without an arena record, which a friend
        // challenge does not need.
        arena().setEnemyPlayer(Player::create(std::make_shared<json>(friendRecord)));
        ASSERT_TRUE(arena().startBattle());
        EXPECT_EQ(battle->shows, 1);
        endBattle(winner);
        EXPECT_TRUE(wire.posted.empty());
        EXPECT_EQ(main.attackWon(), 4);
        EXPECT_EQ(main.attackLost(), 2);
        EXPECT_EQ(main.badge(), 100);
        EXPECT_EQ(main.cur_stamina(), 18);
        EXPECT_EQ(stage.scenes.back(), "MainScene");
        EXPECT_EQ(panels.back(), "ArenaChallenge");
        // The test does not call clear() here: ending the challenge has itself dropped the
        // friend's record and set the rank back.
        EXPECT_TRUE(arena().frdObj().is_null());
        EXPECT_EQ(arena().battleRank, ArenaManager::QUEST_BATTLE);
        // One fake battle serves all three passes, so the count must restart for the check on a
        // single show.
        battle->shows = 0;
    }
}

TEST_F(ArenaManagerTest, AFightThatCannotStartIsRefusedWithAMessageAndChangesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        const char* logged;
    };
    // Each case spoils one thing in a fight that could otherwise start, and names the log line
    // that tells its refusal from the others, as the player sees the same message for all of them.
    const Case cases[] = {
        {"a league without a table row", [] { arena().setBattleRank(3); }, "no league row >> 3"},
        {"no league at all", [] { arena().setBattleRank(ArenaManager::QUEST_BATTLE); },
         "no league row >> -1"},
        {"the own ally has not loaded yet", [this] { hub->mainChar->setHelper(OWN_ALLY); },
         "the ally has not loaded yet >> 100001002"},
        {"no arena record", [this] { signIn(1, 0, false); }, "no arena record"},
        {"no opponent", [] { arena().setEnemyPlayer(nullptr); }, "no opponent"},
        {"no signed-in character", [this] { hub->mainChar.reset(); }, "no main character"},
        {"no battle engine", [] { arena().setBattle(nullptr); }, "no battle engine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(1, 0);
        hub->mainChar->changeHP(-5);
        arena().setBattle(battle);
        arena().setBattleRank(0);
        drawOpponent(1, 0);
        // Runs after the full set-up, so that it overrides just its own part and the next pass
        // repairs it.
        c.arrange();
        const std::size_t messages = view->messages.size();
        EXPECT_FALSE(arena().startBattle());
        EXPECT_EQ(view->messages.size(), messages + 1);
        EXPECT_EQ(view->texts().back(), "The fight cannot start yet.");
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_TRUE(battle->joined.empty());
        EXPECT_EQ(battle->shows, 0);
        EXPECT_FALSE(EventManager::getInstance().hasEventListener(EventManager::BATTLE_END));
        // The case without a signed-in character has reset this pointer.
        if (hub->mainChar) {
            EXPECT_LT(hub->mainChar->hp(), hub->mainChar->hpMax()) << "not restored";
        }
        view->pressOk();
    }
    EXPECT_TRUE(wire.posted.empty());
    EXPECT_FALSE(hub->stopped());
}

TEST_F(ArenaManagerTest, AnOpponentsAllyThatDoesNotLoadOrComesTooLate)
{
    signIn(0, 0);
    arena().setBattleRank(0);
    drawOpponent(0, OPPONENT_ALLY);
    ASSERT_TRUE(arena().startBattle());
    // A reply without a character counts as a failed load. The opponent alone is in the queue, and
    // the battle still opens.
    wire.reply("character/get/100001009", json::object());
    EXPECT_EQ(battle->joined.size(), 1u) << "the fight goes on without it";
    EXPECT_EQ(battle->shows, 1);
    EXPECT_TRUE(log.contains("the opponent's ally did not load")) << log.text();

    // The first fight was not ended, so its listener and the fake's records are removed by hand
    // before the second one starts.
    EventManager::getInstance().removeEventListeners(EventManager::BATTLE_END);
    battle->joined.clear();
    battle->shows = 0;
    arena().setBattleRank(0);
    drawOpponent(0, OPPONENT_ALLY);
    ASSERT_TRUE(arena().startBattle());
    arena().clear(); // the player left before the ally came
    wire.reply("character/get/100001009", {{"character", playerRecord(OPPONENT_ALLY, 0, 0)}});
    // The one unit is the opponent, queued by startBattle before clear(). The late reply adds
    // nothing to it.
    EXPECT_EQ(battle->joined.size(), 1u);
    EXPECT_EQ(battle->shows, 0) << "a fight that is over is not opened";
}

TEST_F(ArenaManagerTest, TheLeagueStaminaIsTakenOnlyForALeagueWithARow)
{
    struct Case
    {
        int rank;
        bool taken;
        int stamina;
    };
    // Starting from 18, rank 0 takes 5 and leaves 13, rank 1 takes 10 and leaves 8, rank 2 leaves
    // 0. Rank 99 returns true with the stamina unchanged, so the result does not say that any was
    // spent. Ranks 3 and -1 are refused.
    for (const Case c : {Case{0, true, 13}, Case{1, true, 8}, Case{2, true, 0}, Case{99, true, 18},
                         Case{3, false, 18}, Case{-1, false, 18}}) {
        SCOPED_TRACE(c.rank);
        CharacterMain& main = signIn(0, 0);
        arena().setBattleRank(c.rank);
        EXPECT_EQ(arena().updateStamia(), c.taken);
        EXPECT_EQ(main.cur_stamina(), c.stamina);
    }
    hub->mainChar.reset();
    arena().setBattleRank(0);
    EXPECT_FALSE(arena().updateStamia());
}

TEST_F(ArenaManagerTest, ANewOpponentDisposesTheOneBefore)
{
    drawOpponent(0, 0);
    auto first = arena().enemyPlayer();
    // Gives the first opponent a view, without which the null check after the second draw would
    // prove nothing.
    first->init();
    ASSERT_NE(first->view(), nullptr);
    drawOpponent(0, 0);
    EXPECT_EQ(first->view(), nullptr);
    EXPECT_NE(arena().enemyPlayer(), first);
}

TEST_F(ArenaManagerTest, ByDefaultTheFightGoesToTheGamesBattleEngine)
{
    // Drops the manager on which SetUp installed the fake battle. The next arena() call makes a
    // new one without it, which then uses BattleManager.
    ArenaManager::destroyInstance();
    signIn(1, 0);
    arena().setBattleRank(0);
    drawOpponent(0, 0);
    ASSERT_TRUE(arena().startBattle());
    auto& engine = vk::controller::BattleManager::i();
    // Stops the test before the two index reads below: the queue must hold the own guardian and
    // then the opponent.
    ASSERT_EQ(engine.joinQueue().size(), 2u);
    EXPECT_EQ(engine.joinQueue()[0]->side, 1) << "the own guardian";
    EXPECT_EQ(engine.joinQueue()[1].get(), arena().enemyPlayer().get());
    EXPECT_EQ(stage.scenes, std::vector<std::string>{"BattleScene"}) << "shown";
    engine.winner = IArenaBattle::WINNER_OPPONENT;
    EventManager::getInstance().dispatchEventWith(EventManager::BATTLE_END);
    EXPECT_EQ(wire.posted.back().body["win"], 0) << "the engine's winner is read";
}
