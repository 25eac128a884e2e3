// The arena result scene and the reward exchange: a won fight's rewards of every type credited
// as their icons come in, the badge count-up, OK back to the village with the challenge list and
// the fight forgotten; the exchange's offers, its dimmed materials (a material listed twice needs
// two in the bag), an empty offer list, the details of gear and guardian rewards, and claims
// against the local server, granted and refused.
#include "ArenaFixture.h"

#include "controller/Account.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "mobile/view/ArenaChallenge.h"
#include "mobile/view/ArenaResult.h"
#include "mobile/view/ArenaReward.h"
#include "platform/display/TouchEvent.h"
#include "server/ServerData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;
using vk::controller::Account;
using vk::mobile::view::ArenaChallenge;
using vk::mobile::view::ArenaResult;
using vk::mobile::view::ArenaReward;

namespace {

const std::string SCENE = "SceneLayer/ArenaResult/";
const std::string EXCHANGE = ArenaReward::VIEW_NAME;

// The result scene is tested from state set by hand, with no fight behind it, while the exchange
// is tested with real claims. After a claim the bag is compared with the server's record, since
// each side takes the materials and adds the item for itself.
class ArenaResultRewardTest : public ArenaFixture
{
protected:
    ArenaResult* result() const { return dynamic_cast<ArenaResult*>(screen->find("SceneLayer/ArenaResult")); }
    void showResult(int won, int badge, json rewards)
    {
        // These fields are what the scene builds itself from, so they are all set before the scene
        // is changed.
        arena().setBattleRank(1);
        arena()._battleResult = won;
        arena().badgeEarned = badge;
        arena().rewards = std::move(rewards);
        hub().changeScene("ArenaResult");
        ASSERT_TRUE(pump([&] { return result() && result()->built(); }, 900)) << log.text();
    }
    // Counts copies, not just presence, because the bag holds one entry for each copy. An entry
    // without an id counts as 0 and matches no real item.
    int owned(int id) const
    {
        const json& inv = main().inv();
        return static_cast<int>(std::count_if(inv.begin(), inv.end(),
                                              [id](const json& item) { return item.value("id", 0) == id; }));
    }
    std::string exchange(const std::string& child) const { return in(EXCHANGE, child); }
    // Follows the panel's pointer without a check, so it may be used only while the exchange is
    // the current panel.
    ArenaReward& offers() const { return *panel<ArenaReward>(); }
    void openExchange()
    {
        panels.showPanel(EXCHANGE);
        // The panel is checked before offers() is called, which would otherwise follow a null
        // pointer. The wait also needs at least one offer, so a test with an empty list has to
        // open the panel itself.
        ASSERT_TRUE(pump([&] { return panel<ArenaReward>() && !offers().rewardIds().empty(); }, 600))
            << log.text();
        frames(60);
    }
};

TEST_F(ArenaResultRewardTest, AWinCreditsEveryRewardAsItsIconComesInAndOkGoesBackToTheList)
{
    ASSERT_NO_FATAL_FAILURE(startArena({{"pal", 10}}));
    // The starting sums are read after the seeding, so that only the rewards account for the
    // difference.
    const int gold = Account::getInstance().gold();
    const int jade = Account::getInstance().jade();
    // An opponent with nothing but an id is enough: it is there so that OK has something to
    // forget.
    arena().setEnemyPlayer(
        vk::controller::character::Player::create(std::make_shared<json>(json{{"id", 5}})));
    // One reward of each type: 1100500 adds 500 gold, 1200003 adds 3 jade, 1900100 goes into the
    // bag, 2200005 adds 5 pal to the seeded 10, and 2100001 is learned as a skill.
    ASSERT_NO_FATAL_FAILURE(showResult(1, 12,
                                       json::array({{{"id", 1100500}},
                                                    {{"id", 1200003}},
                                                    {{"id", 1900100}, {"u", "a1"}},
                                                    {{"id", 2200005}},
                                                    {{"id", 2100001}}})));
    EXPECT_EQ(Account::getInstance().gold(), gold + 500);
    EXPECT_EQ(Account::getInstance().jade(), jade + 3);
    EXPECT_EQ(owned(1900100), 1);
    EXPECT_EQ(main().pal(), 15) << "pal points are credited too";
    const std::vector<int> learned = main().inv_skill();
    EXPECT_NE(std::find(learned.begin(), learned.end(), 2100001), learned.end()) << "and a skill";
    EXPECT_EQ(screen->iconIds(SCENE + "bottomLayer/rewards").size(), 5u);
    EXPECT_FALSE(result()->hasEventListener(plat::TouchEvent::TOUCH)) << "no tap before the caption is in";
    screen->stepSeconds(0.5);
    const int counted = std::stoi(screen->text(SCENE + "badgegain"));
    EXPECT_GT(counted, 0);
    // Half way through the second the figure has to lie strictly between 0 and 12; a figure set at
    // once would already read 12.
    EXPECT_LT(counted, 12) << "the badges count up over a second";
    screen->stepSeconds(1.5);
    EXPECT_EQ(screen->text(SCENE + "badgegain"), "12");
    EXPECT_EQ(screen->text(SCENE + "reward"), lang("word4"));

    ASSERT_TRUE(screen->tap(SCENE + "ok"));
    ASSERT_TRUE(shown(ArenaChallenge::VIEW_NAME, "posList", 1200)) << log.text();
    EXPECT_EQ(run->scene(), "MainScene");
    EXPECT_EQ(arena().enemyPlayer(), nullptr) << "the next league row draws a new opponent";
    EXPECT_EQ(arena().battleRank, vk::controller::ArenaManager::QUEST_BATTLE);
}

TEST_F(ArenaResultRewardTest, AWinWithNoRewardsStillShowsItsCaptionAndOk)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    ASSERT_NO_FATAL_FAILURE(showResult(1, 4, json::array()));
    EXPECT_TRUE(screen->iconIds(SCENE + "bottomLayer/rewards").empty());
    // The touch listener comes on after the rewards are in. With no icon to wait for, the scene
    // must still get to that step or it could never be left.
    ASSERT_TRUE(pump([&] { return result()->hasEventListener(plat::TouchEvent::TOUCH); }, 120));
    EXPECT_NE(screen->find(SCENE + "ok"), nullptr);
    EXPECT_EQ(screen->text(SCENE + "reward"), lang("word4"));
}

TEST_F(ArenaResultRewardTest, TheExchangeShowsFourOffersAndDimsTheMaterialsTheBagLacks)
{
    // Two of the first offer's three materials are given, which leaves 1900101 as the one to be
    // dimmed.
    ASSERT_NO_FATAL_FAILURE(startArena({{"items", {1900099, 1900100}}}));
    ASSERT_NO_FATAL_FAILURE(openExchange());
    // The server offers six but the page has four slots, so the length of rewardIds() is not the
    // number of slots.
    EXPECT_EQ(offers().rewardIds().size(), 6u);
    EXPECT_EQ(screen->iconIds(exchange("posHead4")).size(), 1u);
    EXPECT_EQ(offers().selected(), 0);
    EXPECT_DOUBLE_EQ(screen->ownAlpha(exchange("btnTagReward")), 0.3);
    const std::string materials = exchange("posReq");
    EXPECT_EQ(screen->iconIds(materials), (std::vector<int>{1900099, 1900100, 1900101}));
    EXPECT_EQ(screen->findAll(materials + "/*/dimicon").size(), 1u) << "only the missing one is dimmed";
    EXPECT_FALSE(offers().claimable());
    EXPECT_FALSE(screen->isEnabled(exchange("btnClaim")));

    // The sixth offer needs 1900099 and 1900102; a tap on the second slot's icon selects it.
    ASSERT_TRUE(screen->tap(exchange("posHead2")));
    frames(20);
    // The slots count from 1 in their names and from 0 in selected(), so posHead2 is selection 1.
    EXPECT_EQ(offers().selected(), 1);
    EXPECT_DOUBLE_EQ(screen->ownAlpha(exchange("posHead1/*")), 0.3);
}

TEST_F(ArenaResultRewardTest, AMaterialListedTwiceNeedsTwoAndAnEmptyListShowsAnEmptyPage)
{
    struct Case
    {
        const char* what;
        json claims;
        json items;
        int selected;
        bool claimable;
        std::size_t dimmed;
    };
    // The selection is -1 when there is nothing to select. The case without offers has to stay
    // last, because the checks after the loop read the page it leaves open.
    for (const Case& c :
         {Case{"one copy for two listings",
               json::array({{{"itemId", 1900105}, {"material", "1900099,1900099"}}}), json::array({1900099}),
               0, false, 1},
          Case{"two copies", json::array({{{"itemId", 1900105}, {"material", "1900099,1900099"}}}),
               json::array({1900099, 1900099}), 0, true, 0},
          Case{"no offers", json::array(), json::array(), -1, false, 0}}) {
        SCOPED_TRACE(c.what);
        // Each case needs a server with its own offers, so the running game is taken down before
        // startArena brings up the next one. The last one is left to the test's normal end.
        TearDown();
        ASSERT_NO_FATAL_FAILURE(
            startArena({{"items", c.items}},
                       server_tests::withData("arena.json", [&](json& data) { data["claims"] = c.claims; })));
        panels.showPanel(EXCHANGE);
        ASSERT_TRUE(shown(EXCHANGE, "posReq"));
        EXPECT_EQ(offers().selected(), c.selected);
        EXPECT_EQ(offers().claimable(), c.claimable);
        EXPECT_EQ(static_cast<bool>(screen->isEnabled(exchange("btnClaim"))), c.claimable);
        // One copy covers only the first of the two listings: the second finds none left and is
        // dimmed, which gives 1 and keeps Claim off.
        EXPECT_EQ(screen->findAll(exchange("posReq/*/dimicon")).size(), c.dimmed);
    }
    EXPECT_TRUE(screen->iconIds(exchange("posHead1")).empty());
    EXPECT_FALSE(screen->isVisible(exchange("imgbg2")));
}

TEST_F(ArenaResultRewardTest, AClaimTakesTheMaterialsAndTheServersItemAndAgreesWithTheServer)
{
    // Three materials, each held twice, make exactly two claims and leave none over.
    ASSERT_NO_FATAL_FAILURE(startArena({{"items", {1900099, 1900100, 1900101, 1900099, 1900100, 1900101}}}));
    ASSERT_NO_FATAL_FAILURE(openExchange());
    const int reward = offers().rewardIds()[0];
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(offers().claimable());
        ASSERT_TRUE(screen->tap(exchange("btnClaim")));
        // Checked right after the tap, with no frame in between: the button must go off before the
        // reply comes, or a second tap could claim again.
        EXPECT_FALSE(screen->isEnabled(exchange("btnClaim"))) << "one claim at a time";
        ASSERT_TRUE(pump([&] { return owned(reward) == round; }, 600)) << log.text();
        ASSERT_NO_FATAL_FAILURE(answerAll());
        // After the first claim one of each material is left, so the offer can still be claimed;
        // after the second there is none.
        EXPECT_EQ(offers().claimable(), round == 1) << "a second full set leaves Claim on";
    }
    EXPECT_EQ(owned(1900099), 0);
    const json record = serverRecord();
    int onServer = 0;
    for (const json& item : record["inv"]) {
        onServer += item["id"] == reward ? 1 : 0;
        EXPECT_NE(item["id"], 1900099);
    }
    EXPECT_EQ(onServer, 2);
    // Equal sizes catch an item that only one side added or took, whatever its id.
    EXPECT_EQ(record["inv"].size(), main().inv().size());
}

TEST_F(ArenaResultRewardTest, InfoOpensTheDetailOfAGearOrGuardianRewardAndCloseTakesItOffFirst)
{
    ASSERT_NO_FATAL_FAILURE(startArena());
    ASSERT_NO_FATAL_FAILURE(openExchange());
    const std::string layer = exchange("popupLayer");
    struct Case
    {
        const char* info;
        int selected;
        const char* detail;
    };
    // Slot 1 offers a weapon, slot 4 a guardian; each opens twice (the gear detail is reused).
    for (const Case& c : {Case{"btninfo1", 0, "GearDetail"}, Case{"btninfo4", 3, "GuardianDetail"},
                          Case{"btninfo1", 0, "GearDetail"}, Case{"btninfo4", 3, "GuardianDetail"}}) {
        SCOPED_TRACE(c.info);
        ASSERT_TRUE(screen->tap(exchange(c.info)));
        ASSERT_TRUE(pump([&] { return screen->find(layer + "/" + c.detail) != nullptr; }, 600)) << log.text();
        frames(40);
        // Tapping a slot's info button selects that slot too, so btninfo4 leaves selection 3.
        EXPECT_EQ(offers().selected(), c.selected);
        const int reward = offers().rewardIds()[static_cast<std::size_t>(c.selected)];
        EXPECT_EQ(screen->iconIds(layer + "/" + c.detail + "/posIcon"), std::vector<int>{reward});
        if (std::string(c.detail) == "GearDetail") {
            // The same detail is used for gear the player owns, so its buttons have to be off for
            // an item that is only on offer.
            EXPECT_FALSE(screen->isEnabled(layer + "/GearDetail/btnEquip")) << "a reward is not worn";
            EXPECT_FALSE(screen->isEnabled(layer + "/GearDetail/btnUpgrade"));
        }
        // The detail's own close button, over the mask that hides the panel's.
        ASSERT_TRUE(screen->tap(layer + "/" + c.detail + "/btnClose"));
        frames(20);
        // The mask would go on covering the panel's own buttons if it stayed behind, so the layer
        // must hold nothing at all.
        EXPECT_EQ(screen->find(layer + "/*"), nullptr) << "the detail and its mask are off";
        EXPECT_EQ(panelName(), EXCHANGE) << "the panel stays";
    }
    ASSERT_TRUE(screen->tap(exchange("btnClose")));
    ASSERT_TRUE(pump([&] { return panels.curPanel() == nullptr; }, 300));
}

TEST_F(ArenaResultRewardTest, AClaimTheServerRefusesPutsTheMaterialsBackAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startArena({{"items", {1900099, 1900100}}}));
    // The bag shows a copy the server never had (a bag the server no longer agrees with).
    main().insertInv({{"id", 1900101}, {"u", "not-on-the-server"}});
    const json before = main().inv();
    ASSERT_NO_FATAL_FAILURE(openExchange());
    const int reward = offers().rewardIds()[0];
    ASSERT_TRUE(offers().claimable());
    ASSERT_TRUE(screen->tap(exchange("btnClaim")));
    // Checked before any frame passes, so the materials are taken ahead of the server's answer and
    // a refusal has to give them back.
    EXPECT_EQ(owned(1900101), 0) << "the materials leave the bag at the claim";
    ASSERT_TRUE(pump([&] { return run->popupText() == lang("arena_claim_refused"); }, 600)) << log.text();
    EXPECT_EQ(main().inv().size(), before.size());
    for (const int id : {1900099, 1900100, 1900101}) {
        EXPECT_EQ(owned(id), 1) << id;
    }
    EXPECT_EQ(owned(reward), 0);
    EXPECT_FALSE(run->hub().stopped()) << "a refusal is no failure of the game";
    ASSERT_NO_FATAL_FAILURE(answerAll());
    // With the materials back the offer can be claimed again, so the button must not stay off from
    // the refused claim.
    EXPECT_TRUE(screen->isEnabled(exchange("btnClaim")));

    // Signing in again takes the bag from the server's record. The two seeded materials are still
    // there, so the refused claim cost nothing, and the copy known only to this side is gone.
    signInAfresh();
    EXPECT_EQ(owned(reward), 0);
    EXPECT_EQ(owned(1900099), 1);
    EXPECT_EQ(owned(1900100), 1);
    EXPECT_EQ(owned(1900101), 0);
    EXPECT_EQ(serverRecord()["inv"].size(), main().inv().size());
}

} // namespace
