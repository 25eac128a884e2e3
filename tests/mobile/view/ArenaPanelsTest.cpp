// The arena's home, challenge list and leaderboard over the village of a seeded player: the two
// cards (the ally's fetched before any tap is taken, its recruit price), the tab row, a league
// without a table row; the challenge checks in their order (level, bag room, stamina) and the
// input held off while the ally loads; the leaderboard's rows, the own row past place 50 and the
// profile a row opens.
#include "ArenaFixture.h"

#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "data/ArenaData.h"
#include "mobile/view/ArenaChallenge.h"
#include "mobile/view/ArenaPanel.h"
#include "mobile/view/LeaderboardPanel.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/List.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::controller::character::Player;
using vk::mobile::view::ArenaChallenge;
using vk::mobile::view::ArenaPanel;
using vk::mobile::view::LeaderboardPanel;

namespace {

// Each test opens a panel, taps its children by path and reads back both the screen and the
// player's record. A page can show before it is ready for input, so the tests check the tap
// listener as well as the panel's name.
class ArenaPanelsTest : public ArenaFixture
{
protected:
    // The TRIGGERED listener on the current panel is the sign that it takes taps. With no panel up
    // the cast gives null and the answer is false, so a false alone does not prove that a panel is
    // shown.
    bool takesTaps() const
    {
        auto* core = dynamic_cast<plat::DisplayObject*>(panels.curPanel().get());
        return core && core->hasEventListener(plat::Event::TRIGGERED);
    }
    std::string home(const std::string& child) const { return in(ArenaPanel::VIEW_NAME, child); }
    std::string challenge(const std::string& child) const { return in(ArenaChallenge::VIEW_NAME, child); }
    // Taps a league row of the challenge list.
    void tapRow(int rank)
    {
        // The row's name ends in its rank, not in its place in the list: silver is "rank1" and the
        // friend row is "rank99".
        const std::string row = challenge("rank" + std::to_string(rank));
        plat::ui::List* list = panel<ArenaChallenge>() ? panel<ArenaChallenge>()->list() : nullptr;
        ASSERT_NE(list, nullptr);
        // The leagues stand from the highest down, so the index is 2 minus the rank: gold 2 is at
        // 0, silver 1 at 1, bronze 0 at 2. The friend row's 99 does not fit that sum and is set to
        // 3 by hand.
        const int index = rank == 99 ? 3 : 2 - rank;
        // The friend row lies under the list's bottom edge until the list is scrolled.
        list->scrollToPosition(index == 3 ? list->maxScrollPosition() : 0, 0);
        // The list lays its rows out before a draw or a hit test: asked for the row, it does.
        ASSERT_TRUE(pump([&] { return list->rendererAt(index) && screen->find(row + "/**/stamina"); }, 300))
            << row;
        ASSERT_TRUE(screen->tap(row));
        // Two frames let the tap take effect, as callers read the popup or the battle rank right
        // after this returns.
        frames(2);
    }
};

TEST_F(ArenaPanelsTest, TheHomeWithoutAnAllyShowsTheOwnCardAndTakesTapsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startArena({{"pal", 120}}));
    ASSERT_NO_FATAL_FAILURE(open(ArenaPanel::VIEW_NAME, "cname2"));
    EXPECT_TRUE(takesTaps());
    EXPECT_EQ(screen->text(home("cname1")), "Aiko");
    EXPECT_EQ(screen->text(home("pal1")), "120");
    EXPECT_EQ(screen->text(home("won1")), "0");
    EXPECT_EQ(screen->text(home("cname2")), lang("arena5"));
    // With no ally these fields hold a dash and not a zero, so an empty card can't be taken for an
    // ally who has won nothing.
    for (const char* field : {"rating2", "won2", "lost2", "pal2"}) {
        EXPECT_EQ(screen->text(home(field)), "-") << field;
    }
    EXPECT_EQ(screen->iconIds(home("posHead1")), std::vector<int>{main().head()["id"].get<int>()});
    EXPECT_FALSE(screen->findAll(home("posGroup1/*")).empty()) << "the bronze medal";
    // The tab of the page already open is dimmed to 0.3, while the tabs that lead elsewhere stay
    // at full strength.
    EXPECT_DOUBLE_EQ(screen->ownAlpha(home("btnTagArena")), 0.3);
    EXPECT_DOUBLE_EQ(screen->ownAlpha(home("btnTagChallenge")), 1.0);

    // Reopened: the cards are built again, never holding an earlier opening's icons.
    ASSERT_NO_FATAL_FAILURE(open(ArenaPanel::VIEW_NAME, "cname2"));
    // Exactly one child is the point here: an opening that added to the old card instead of
    // rebuilding it would leave two heads in the slot.
    EXPECT_EQ(screen->findAll(home("posHead1/*")).size(), 1u);

    // From here the tab row is walked from home to challenge list to leaderboard. Each step waits
    // in shown() for the next panel's listener and slide-in before the following tap.
    ASSERT_TRUE(screen->tap(home("btnTagChallenge")));
    ASSERT_TRUE(shown(ArenaChallenge::VIEW_NAME, "posList"));
    ASSERT_TRUE(screen->tap(challenge("btnTagLeaderboard")));
    ASSERT_TRUE(shown(LeaderboardPanel::VIEW_NAME, "posList"));
    // The leaderboard's Close leads back to the arena home, not the village.
    ASSERT_TRUE(screen->tap(in(LeaderboardPanel::VIEW_NAME, "btnClose")));
    ASSERT_TRUE(shown(ArenaPanel::VIEW_NAME, "cname2"));
    ASSERT_TRUE(screen->tap(home("btnClose")));
    ASSERT_TRUE(pump([&] { return villageReady(); }));
}

TEST_F(ArenaPanelsTest, TheAllysCardIsFetchedBeforeAnyTapAndShowsItsRecruitPrice)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    auto ben = server->newPlayer("Ben");
    auto carl = server->newPlayer("Carl");
    ASSERT_TRUE(server->post("__test/seed", {{"account", carl.id}, {"pal", 50}}).envelope.contains("data"));
    // Recruited once by someone else: the price moves from 7 to 9.
    server->call(carl, "arena/helper", {{"fid", ben.id}, {"pal", 7}});
    // The helper is set before the panel opens, so the home finds an ally's id whose card still
    // has to be fetched.
    main().setHelper(static_cast<int>(ben.id));

    // The panel is shown directly and not through open(), which waits until taps are taken and
    // would run past the very state checked next.
    panels.showPanel(ArenaPanel::VIEW_NAME);
    // The card first carries the same text as a home with no ally. Seeing it proves the panel is
    // up, so the missing listener below means input held off and not a panel that never came.
    ASSERT_TRUE(pump([&] { return textOf(home("cname2")) == lang("arena5"); }, 300));
    EXPECT_FALSE(takesTaps()) << "no tap before the ally's card is filled";
    ASSERT_TRUE(pump([&] { return textOf(home("cname2")) == "Ben"; }, 300)) << log.text();
    EXPECT_TRUE(takesTaps());
    EXPECT_EQ(screen->text(home("pal2")), std::to_string(vk::data::ArenaData::allyPrice(1)));
    // The literal is checked beside allyPrice(1) so that a changed price formula is noticed, even
    // though the panel and the formula would still agree with each other.
    EXPECT_EQ(screen->text(home("pal2")), "9");
    EXPECT_EQ(screen->text(home("won2")), "0");
    EXPECT_EQ(screen->findAll(home("posHead2/*")).size(), 1u);
}

TEST_F(ArenaPanelsTest, ALeagueWithoutATableRowIsToldAndCloseStillWorks)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    // The league is changed only in the player's record on this side, before the home is built
    // from it.
    main().setArenaRecord({{"league", vk::data::ArenaData::RANK_MASTER}, {"badge", 0}});
    panels.showPanel(ArenaPanel::VIEW_NAME);
    ASSERT_TRUE(pump([&] { return run->popupText() == lang("arena_no_league"); }, 600)) << run->popupText();
    EXPECT_EQ(screen->text(home("cname1")), "Aiko") << "the card is built all the same";
    EXPECT_TRUE(screen->findAll(home("posGroup1/*")).empty());
    ASSERT_TRUE(screen->answer("OK"));
    // The answered popup needs these frames to fade out before the panel's own Close is tapped.
    frames(40);
    ASSERT_TRUE(screen->tap(home("btnClose")));
    ASSERT_TRUE(pump([&] { return villageReady(); }));
}

// Where a case breaks more than one condition, the message that comes up tells which check ran
// first. The cases share one running game, so each begins by putting the player's state back.
TEST_F(ArenaPanelsTest, TheChallengeChecksRunInOrderLevelBagRoomThenStamina)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    ASSERT_EQ(main().level(), 10);
    ASSERT_NO_FATAL_FAILURE(open(ArenaChallenge::VIEW_NAME, "posList"));
    plat::ui::List& list = *panel<ArenaChallenge>()->list();
    std::vector<int> ranks;
    for (int i = 0; i < list.length(); ++i) {
        ranks.push_back(list.itemAt(i)["rank"].get<int>());
    }
    // This is the order tapRow turns ranks into indexes by, so a change to the list's order has to
    // be made there too.
    EXPECT_EQ(ranks, (std::vector<int>{2, 1, 0, 99}));
    ASSERT_NE(list.rendererAt(0), nullptr);
    frames(10);
    EXPECT_EQ(screen->text(challenge("rank2/**/stamina")), lang("q14") + " 20");

    const int level = main().level();
    // The bag is held as a copy, because the cases overwrite the record it was read from.
    const json inv = main().inv();
    const auto restore = [&] {
        main().record()["level"] = level;
        main().record()["inv"] = inv;
        // The refill goes up to the maximum in force at the time of the call, as some cases below
        // change the maximum along with the current value.
        main().setStaminaData(main().max_stamina(), 0, main().max_stamina());
    };
    struct Case
    {
        const char* what;
        std::function<void()> set;
        int rank;
        std::string message;
    };
    // Fills the bag to exactly inv_size(), starting from the saved bag and not the current one.
    // Each added item takes its u from the bag's size at that moment, so a bag of 3 gets x3, x4
    // and so on, with no two alike.
    const auto fullBag = [&] {
        json bag = inv;
        while (static_cast<int>(bag.size()) < main().inv_size()) {
            bag.push_back({{"id", 1900099}, {"u", "x" + std::to_string(bag.size())}});
        }
        main().record()["inv"] = bag;
    };
    // The friend row is refused at level 9 as well, though it costs no stamina. Bronze costs 5, so
    // 4 is one short and a refill would help. Gold costs 20, which a maximum of 15 can never hold,
    // so that case has a message of its own.
    const std::vector<Case> cases = {
        {"level 9, the friend row too, even with a full bag",
         [&] {
             main().record()["level"] = 9;
             fullBag();
         },
         99, lang("arena8")},
        {"level 9, a league", [&] { main().record()["level"] = 9; }, 2, lang("arena8")},
        {"a full bag before the stamina",
         [&] {
             fullBag();
             // Zero stamina alone would also refuse bronze, so getting the bag's message here
             // shows that the bag is looked at first.
             main().setStaminaData(0, 0, main().max_stamina());
         },
         0, lang("q1")},
        {"4 stamina for bronze: the refill offer", [&] { main().setStaminaData(4, 0, 24); }, 0, lang("s13")},
        {"a maximum below gold's cost", [&] { main().setStaminaData(15, 0, 15); }, 2, lang("q3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        c.set();
        ASSERT_NO_FATAL_FAILURE(tapRow(c.rank));
        EXPECT_EQ(run->popupText(), c.message);
        EXPECT_EQ(panelName(), ArenaChallenge::VIEW_NAME) << "a refusal leaves the list open";
        // A refused tap must not leave a league chosen, so the rank still has to be the quest
        // value.
        EXPECT_EQ(arena().battleRank, vk::controller::ArenaManager::QUEST_BATTLE);
        // Only this refusal leads to another panel when answered. The bag is restored and the list
        // opened again before the next case, and the common clean-up at the end of the loop is
        // skipped.
        if (c.message == lang("q1")) {
            ASSERT_TRUE(screen->answer("OK"));
            ASSERT_TRUE(pump([&] { return panelName() == "GearPanel"; }, 120))
                << "room is made on the gear page";
            restore();
            ASSERT_NO_FATAL_FAILURE(open(ArenaChallenge::VIEW_NAME, "posList"));
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(answerAll());
        frames(10);
    }

    // Exactly bronze's stamina passes, and no stamina is taken here.
    restore();
    // One more than the 4 refused above, which pins the limit at "at least 5". The charge itself
    // comes later, when the opponent is drawn for the preparation.
    main().setStaminaData(5, 0, 24);
    ASSERT_NO_FATAL_FAILURE(tapRow(0));
    EXPECT_EQ(arena().battleRank, 0);
    EXPECT_EQ(main().cur_stamina(), 5);
}

TEST_F(ArenaPanelsTest, TheFriendRowPassesAtNoStaminaAndALeagueHoldsInputUntilThePreparationShows)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    auto ben = server->newPlayer("Ben");
    ASSERT_NO_FATAL_FAILURE(open(ArenaChallenge::VIEW_NAME, "posList"));
    // Gold, silver and bronze would each be refused at zero, so getting through shows that the
    // friend row has no stamina check to fail.
    main().setStaminaData(0, 0, main().max_stamina());
    ASSERT_NO_FATAL_FAILURE(tapRow(99));
    EXPECT_EQ(arena().battleRank, 99);
    ASSERT_TRUE(pump([&] { return panelName() == "FriendListPanel"; }, 120));
    // The friend list is given the challenge list's name as its tab. value_or turns a missing tab
    // into an empty string, which fails the comparison plainly.
    EXPECT_EQ(panels.curTab().value_or(""), "ArenaChallenge");

    // Silver needs stamina again after the friend row's zero, and the helper makes the tap wait
    // for a fetch from the server.
    main().setStaminaData(main().max_stamina(), 0, main().max_stamina());
    main().setHelper(static_cast<int>(ben.id));
    ASSERT_NO_FATAL_FAILURE(open(ArenaChallenge::VIEW_NAME, "posList"));
    ASSERT_NO_FATAL_FAILURE(tapRow(1));
    // The list stays up, deaf, while the ally loads: the village gets no input in between.
    EXPECT_EQ(panelName(), ArenaChallenge::VIEW_NAME);
    EXPECT_FALSE(takesTaps());
    EXPECT_FALSE(village()->hasEventListener(plat::TouchEvent::TOUCH));
    ASSERT_TRUE(pump([&] { return panelName() == "ArenaPreparation"; }, 300)) << log.text();
    // The ally's record has to be in the arena's state by the time the preparation shows, not
    // filled in afterwards.
    EXPECT_EQ(arena()._helper["name"], "Ben");
    EXPECT_EQ(arena().battleRank, 1);
}

TEST_F(ArenaPanelsTest, LeaderboardRowsAddTheOwnPlacePastFiftyAndKeepEachEntrysId)
{
    // This test starts no game or server: setupData is static and works from the rank, the top
    // entries and the player handed to it.
    auto self = std::make_shared<Player>(
        7,
        std::make_shared<json>(json{{"id", 7}, {"name", "Aiko"}, {"head", {{"id", 1510001}, {"u", "1"}}}}));
    self->setArenaRecord({{"badge", 40}, {"attackWon", 3}, {"attackLost", 2}});
    // The second entry leaves out its fights, guardians and head on purpose, to bring out the
    // defaults the rows fall back on.
    const json top = json::array({{{"accountId", 100001234},
                                   {"name", "Hana"},
                                   {"badge", 90},
                                   {"attackWon", 9},
                                   {"attackLost", 1},
                                   {"guardian", json::array({{{"id", 2000003}}})},
                                   {"head", {{"id", 1510002}}}},
                                  {{"accountId", 100001235}, {"name", "Ren"}, {"badge", 80}}});
    // Place 50 still counts as on the board and 51 is the first to add a row. The own row follows
    // whatever entries there are, so with two of them it lands at index 2.
    for (const auto& [rank, rows] : {std::pair{12, 2u}, std::pair{50, 2u}, std::pair{51, 3u}}) {
        SCOPED_TRACE(rank);
        const json built = LeaderboardPanel::setupData(rank, top, self.get());
        ASSERT_EQ(built.size(), rows);
        EXPECT_EQ(built[0]["aid"], 100001234) << "an entry's account id is what the profile is fetched by";
        // One guardian is given for three slots: the first slot takes its id and the next is
        // filled with 0.
        EXPECT_EQ(built[0]["gid0"], 2000003);
        EXPECT_EQ(built[0]["gid1"], 0);
        EXPECT_EQ(built[0]["head"], 1510002);
        EXPECT_EQ(built[1]["gid0"], 0) << "a missing guardian list is three empty slots";
        EXPECT_EQ(built[1]["head"], 0);
        if (rows == 3u) {
            // The whole object is compared, so a key added to the rows or dropped from them fails
            // here too.
            EXPECT_EQ(built[2], (json{{"rank", 51},
                                      {"aid", 7},
                                      {"name", "Aiko"},
                                      {"badge", 40},
                                      {"won", 3},
                                      {"lost", 2},
                                      {"head", 1510001},
                                      {"gid0", 0},
                                      {"gid1", 0},
                                      {"gid2", 0}}));
        }
    }
}

TEST_F(ArenaPanelsTest, ALeaderboardRowOpensThatPlayersProfileAndItsCloseComesBack)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    ASSERT_NO_FATAL_FAILURE(open(LeaderboardPanel::VIEW_NAME, "posList"));
    plat::ui::List* list = panel<LeaderboardPanel>()->list();
    // The panel can be up before its entries have come and been laid out, so the wait is for the
    // first row's own label.
    ASSERT_TRUE(pump(
        [&] {
            return list->length() > 0 && list->rendererAt(0) &&
                   screen->find(in(LeaderboardPanel::VIEW_NAME, "place1/**/lblname"));
        },
        300));
    frames(10);
    // The entry is kept as a copy because it is compared with the profile after the leaderboard
    // has given way to it.
    const json first = list->itemAt(0);
    EXPECT_EQ(screen->text(in(LeaderboardPanel::VIEW_NAME, "place1/**/lblname")),
              first["name"].get<std::string>());
    EXPECT_EQ(screen->text(in(LeaderboardPanel::VIEW_NAME, "place1/**/scoreNum")),
              "Badge: " + std::to_string(first["badge"].get<int>()));
    EXPECT_EQ(screen->iconIds(in(LeaderboardPanel::VIEW_NAME, "place1/**/posGuardian")).size(), 3u);
    ASSERT_TRUE(screen->tap(in(LeaderboardPanel::VIEW_NAME, "place1")));
    ASSERT_TRUE(pump([&] { return panelName() == "ProfilePanel"; }, 300)) << log.text();
    ASSERT_NE(panels.profileCharacter(), nullptr);
    EXPECT_EQ(panels.profileCharacter()->name(), first["name"].get<std::string>());
    EXPECT_EQ(panels.profileCharacter()->id(), first["aid"].get<int>());
    // The profile gets time to slide in before its Close is tapped, the same wait that shown()
    // makes for other panels.
    frames(60);
    ASSERT_TRUE(screen->tap("PanelLayer/ProfilePanel/**/btnClose"));
    ASSERT_TRUE(shown(LeaderboardPanel::VIEW_NAME, "posList"));
}

} // namespace
