// The arena preparation against the local server: a league opponent drawn once, its stamina
// charged when it arrives and not again after Details or Edit, a stored opponent fought only in
// the league it was drawn for; the friend fight with no call and no charge; the forfeit, which
// posts a loss for a league fight and nothing for a friend fight; and the set paged to, worn and
// saved as the panel goes.
#include "ArenaFixture.h"

#include "controller/BattleManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "mobile/view/ArenaChallenge.h"
#include "mobile/view/ArenaPreparation.h"
#include "mobile/view/ArenaResult.h"
#include "platform/ui/List.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::mobile::view::ArenaChallenge;
using vk::mobile::view::ArenaPreparation;
using vk::mobile::view::ArenaResult;

namespace {

const std::string PREP = ArenaPreparation::VIEW_NAME;

// The tests read the same facts on both sides, in the game's player and in the server's record,
// since a charge or a loss that reached only one of them would go unseen on the other.
class ArenaPreparationTest : public ArenaFixture
{
protected:
    std::string prep(const std::string& child) const { return in(PREP, child); }
    // A child of the opponent's card (the set pages have children of the same names).
    static std::string card(const std::string& child)
    {
        // The path is spelled out step by step, without the search at any depth that prep() uses,
        // so it can't match a child of a set page.
        return "PanelLayer/" + PREP + "/backgroundLayer/Panel." + PREP + "/" + child;
    }
    // The preparation for a league, as the challenge list opens it.
    void prepare(int rank)
    {
        // The rank goes in before the panel is shown, since it decides whether an opponent is
        // drawn, for which league and at what cost.
        arena().setBattleRank(rank);
        panels.showPanel(PREP, "ArenaChallenge");
        // The set list is the sign that the panel is built; the panel itself can be current
        // earlier than that, while it waits for its opponent.
        ASSERT_TRUE(pump([&] { return panel<ArenaPreparation>() && panel<ArenaPreparation>()->list(); }, 600))
            << log.text();
        frames(60);
    }
    // Gives 0 while there is no opponent, so a test that keeps the id for later first checks that
    // it isn't 0.
    int opponent() const { return arena().enemyPlayer() ? arena().enemyPlayer()->id() : 0; }
    json arenaRecordOnServer() { return serverReply()["extra"]["arenaRecord"]; }
};

TEST_F(ArenaPreparationTest, ALeagueOpponentIsChargedOnceWhenItArrivesAndKeptForItsLeagueOnly)
{
    // 17 pays for silver once and then bronze once: 17 - 10 = 7, then 7 - 5 = 2. A second charge
    // for silver would show in either figure.
    ASSERT_NO_FATAL_FAILURE(startArena({{"stamina", 17}}));
    ASSERT_NO_FATAL_FAILURE(prepare(1));
    EXPECT_EQ(main().cur_stamina(), 7) << "silver costs 10, taken when the opponent came";
    const int first = opponent();
    ASSERT_NE(first, 0);
    EXPECT_EQ(screen->text(card("lblNameEnemy")), arena().enemyPlayer()->name());
    EXPECT_EQ(screen->text(card("rating1")), std::to_string(arena().enemyPlayer()->badge()));
    EXPECT_EQ(screen->findAll(card("posGuardian1/*")).size(), 3u);
    EXPECT_EQ(screen->findAll(card("posSkill1/*")).size(), 7u);
    EXPECT_EQ(screen->findAll(card("posAttribute1/*")).size(), 3u);
    EXPECT_EQ(serverRecord()["cur_stamina"], 7);

    // Details and back, Edit and back: the same opponent, nothing charged again.
    ASSERT_TRUE(screen->tap(prep("btnDetails")));
    ASSERT_TRUE(pump([&] { return panelName() == "ProfilePanel"; }, 300));
    EXPECT_EQ(panels.profileCharacter()->id(), first);
    frames(60);
    ASSERT_TRUE(screen->tap("PanelLayer/ProfilePanel/**/btnClose"));
    ASSERT_TRUE(shown(PREP, "posScroll"));
    const std::string edit = prep("posScroll/**/btnEdit");
    // The set pages are built again after the return, so Edit is looked for only once the first
    // page has its renderer.
    ASSERT_TRUE(
        pump([&] { return panel<ArenaPreparation>()->list()->rendererAt(0) && screen->find(edit); }, 300));
    ASSERT_TRUE(screen->tap(edit));
    ASSERT_TRUE(pump([&] { return panelName() == "BattlePreparation"; }, 300));
    frames(60);
    // Opened through Edit, the start button of this panel leads back to the arena preparation and
    // starts no fight.
    ASSERT_TRUE(screen->tap("PanelLayer/BattlePreparation/btnStart"));
    ASSERT_TRUE(shown(PREP, "posScroll"));
    EXPECT_EQ(opponent(), first);
    EXPECT_EQ(main().cur_stamina(), 7);

    // Back for bronze: the silver opponent is not bronze's; a new one is drawn and charged.
    ASSERT_NO_FATAL_FAILURE(prepare(0));
    EXPECT_EQ(arena().enemyPlayerRank, 0);
    EXPECT_EQ(main().cur_stamina(), 2);
    EXPECT_EQ(serverRecord()["cur_stamina"], 2);
}

TEST_F(ArenaPreparationTest, AFriendFightDrawsNothingChargesNothingAndItsForfeitPostsNothing)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    auto ben = server->newPlayer("Ben");
    const json frd = server->call(ben, "character/get/" + std::to_string(ben.id))["character"];
    // The friend's record has to be in place before the preparation opens, because rank 99 draws
    // no opponent from the server.
    arena().setBattleFriend(frd);
    const int stamina = main().cur_stamina();
    ASSERT_NO_FATAL_FAILURE(prepare(99));
    EXPECT_EQ(main().cur_stamina(), stamina);
    EXPECT_EQ(screen->text(card("lblNameEnemy")), "Ben");
    EXPECT_EQ(screen->text(card("rating1")), "0");
    EXPECT_EQ(screen->findAll(card("posGroup1/*")).size(), 1u) << "the bronze medal";
    EXPECT_EQ(screen->iconIds(card("posHead2")), std::vector<int>{2}) << "no ally: the empty slot";

    ASSERT_TRUE(screen->tap(prep("btnClose")));
    EXPECT_EQ(run->popupText(), lang("arena10"));
    ASSERT_TRUE(screen->answer("Yes"));
    ASSERT_TRUE(shown(ArenaChallenge::VIEW_NAME, "posList"));
    EXPECT_EQ(arena().battleRank, vk::controller::ArenaManager::QUEST_BATTLE);
    // The count may be absent from a record with no fights, so a missing key is read as 0.
    EXPECT_EQ(arenaRecordOnServer().value("attackLost", 0), 0) << "a friend fight reports nothing";
    EXPECT_EQ(main().attackLost(), 0);
}

TEST_F(ArenaPreparationTest, AFriendFightFoughtToItsEndPostsNothingAndGoesBackToTheList)
{
    ASSERT_NO_FATAL_FAILURE(startArena({{"level", 30}}));
    auto ben = server->newPlayer("Ben");
    arena().setBattleFriend(server->call(ben, "character/get/" + std::to_string(ben.id))["character"]);
    ASSERT_NO_FATAL_FAILURE(prepare(99));
    // Auto mode lets the fight play itself out, so the test doesn't have to choose any moves.
    vk::controller::BattleManager::i().autoMode = true;
    ASSERT_TRUE(screen->tap(card("btnStart")));
    ASSERT_TRUE(pump([&] { return run->scene() == "BattleScene"; }, 900)) << log.text();
    // Each round waits for the challenge list or a popup, whichever is first, and declines a popup
    // that offers No. The five rounds keep an unexpected popup from holding the test for ever; the
    // check after the loop then reports it.
    for (int round = 0; round < 5 && !panel<ArenaChallenge>(); ++round) {
        pump([&] { return panel<ArenaChallenge>() != nullptr || !run->popupText().empty(); }, 120000);
        if (!panel<ArenaChallenge>() && screen->find("PopupLayer/**/No")) {
            ASSERT_TRUE(screen->answer("No"));
        }
    }
    ASSERT_NE(panel<ArenaChallenge>(), nullptr) << run->scene() << " " << run->popupText();
    EXPECT_EQ(run->scene(), "MainScene") << "no result scene";
    EXPECT_EQ(arena().battleRank, vk::controller::ArenaManager::QUEST_BATTLE);
    const json record = arenaRecordOnServer();
    // The two counts are added because the fight may end either way, and neither a win nor a loss
    // may be recorded.
    EXPECT_EQ(record.value("attackWon", 0) + record.value("attackLost", 0), 0) << "nothing was posted";
}

TEST_F(ArenaPreparationTest, ALeagueForfeitPostsALossAndShowsTheDefeatWithItsBadgeChange)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    ASSERT_NO_FATAL_FAILURE(prepare(0));
    ASSERT_TRUE(screen->tap(prep("btnClose")));
    EXPECT_EQ(run->popupText(), lang("arena10"));
    // No is tried first: the opponent must survive it, or the second Close below would have no
    // fight left to forfeit.
    ASSERT_TRUE(screen->answer("No"));
    frames(30);
    EXPECT_EQ(panelName(), PREP) << "No leaves everything as it was";
    EXPECT_NE(opponent(), 0);

    ASSERT_TRUE(screen->tap(prep("btnClose")));
    ASSERT_TRUE(screen->answer("Yes"));
    // The result scene is waited for until it is built, as the loss has to reach the server and
    // the scene has to load first.
    ASSERT_TRUE(pump(
        [&] {
            auto* result = dynamic_cast<ArenaResult*>(screen->find("SceneLayer/ArenaResult"));
            return result && result->built();
        },
        900))
        << log.text();
    EXPECT_EQ(main().attackLost(), 1);
    EXPECT_EQ(arenaRecordOnServer()["attackLost"], 1);
    EXPECT_NE(screen->find("SceneLayer/ArenaResult/ok"), nullptr) << "a defeat shows OK at once";
    EXPECT_EQ(screen->find("SceneLayer/ArenaResult/reward"), nullptr);
    // The badge figure counts up over a second, so 1.2 seconds is enough to read its final value.
    screen->stepSeconds(1.2);
    EXPECT_EQ(screen->text("SceneLayer/ArenaResult/badgegain"), std::to_string(arena().badgeEarned));
}

TEST_F(ArenaPreparationTest, TheSetPagedToIsWornAndSavedWhenThePanelGoes)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    ASSERT_NO_FATAL_FAILURE(prepare(0));
    EXPECT_EQ(panel<ArenaPreparation>()->defaultIndex(), 0);
    const std::string pager = prep("posScroll/list");
    for (int page = 1; page <= 2; ++page) {
        // A drag of 500 to the left turns one page, and the frames after it let the page come to
        // rest before the next drag. Two drags lead from set 0 to set 2.
        ASSERT_TRUE(screen->drag(pager, -500, 0));
        frames(60);
    }
    EXPECT_EQ(panel<ArenaPreparation>()->curIndex(), 2);
    ASSERT_TRUE(screen->tap(prep("btnDetails")));
    ASSERT_TRUE(pump([&] { return panelName() == "ProfilePanel"; }, 300));
    EXPECT_EQ(main().curEquipSet(), 2);
    // The set is worn at once on this side but saved by a call, so the calls under way have to
    // finish before the server's record is read.
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(serverRecord()["curEquipSet"], 2);
}

} // namespace
