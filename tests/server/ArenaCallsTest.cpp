// The arena on the server: opponents drawn per league, reported fights with badges, rewards and
// both players' counters, the helper price, the leaderboard order, reward exchanges and the bots.
#include "ArenaRules.h"
#include "BagCopies.h"
#include "Database.h"
#include "GameServer.h"
#include "ServerData.h"
#include "ServerState.h"
#include "Statement.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>

using nlohmann::json;
using server_tests::botId;
using server_tests::copyRef;
using server_tests::firstCopy;
using server_tests::setStored;
using server_tests::withStarter;
using testing_support::LocalServer;

namespace {

// Arena play is driven through server calls, with the clock moved by hand to win back stamina or
// to make times distinguishable. A challenge opens a fight and spends stamina, and a report closes
// it and moves badge, rewards and the counters of both sides. Levels, badges and points that would
// take long to earn are written straight into the stored records, after which the ordinary calls
// must work from them. The bots that a new server creates serve as opponents, helpers and the
// fixed part of the leaderboard.
std::vector<std::string> names(const json& top)
{
    std::vector<std::string> result;
    for (const auto& entry : top) {
        result.push_back(entry["name"]);
    }
    return result;
}

// Reads someone's arena record through another player's session, which makes it usable for bots,
// for whom the tests hold no login.
json arenaOf(LocalServer& local, const LocalServer::Player& viewer, std::int64_t id)
{
    return local.call(viewer, "character/get/" + std::to_string(id))["extra"]["arenaRecord"];
}

class ArenaCallsTest : public ::testing::Test
{
protected:
    LocalServer local;
    LocalServer::Player player = local.newPlayer("Aiko");

    // A player of the arena's level with full stamina.
    void makeFighter(LocalServer::Player& who)
    {
        // Raising the stored level does not refill stamina, so an item from the bag is used next.
        // It is looked up in a freshly read record because the call needs a reference to that
        // exact copy.
        setStored(local, who.id, "$.level", 10);
        local.call(who, "character/stamina", {{"item", copyRef(firstCopy(local.record(who), 1800006))}});
    }
    json challenge(const LocalServer::Player& who, int league)
    {
        return local.call(who, "arena/challenge", {{"challenge", league}});
    }
};

TEST_F(ArenaCallsTest, AChallengeDrawsAnOpponentOfTheLeagueAndSpendsItsStamina)
{
    EXPECT_EQ(local.refusal(player, "arena/challenge", {{"challenge", 0}}), "the arena opens at level 10");
    makeFighter(player);
    EXPECT_EQ(local.record(player)["cur_stamina"], 24);
    for (int league : {0, 1}) {
        auto drawn = challenge(player, league);
        EXPECT_EQ(drawn["extra"]["arenaRecord"]["league"], league);
        EXPECT_NE(drawn["character"]["id"], player.id);
        EXPECT_TRUE(drawn["character"]["inv"].is_array());
    }
    // League 0 costs 5 and league 1 costs 10, which leaves 9 of the 24. That is too little for
    // league 2, and the refusal below depends on it.
    EXPECT_EQ(local.record(player)["cur_stamina"], 24 - 5 - 10);
    EXPECT_EQ(local.refusal(player, "arena/challenge", {{"challenge", 2}}), "not enough stamina");
    local.advance(11 * 300);
    EXPECT_EQ(challenge(player, 2)["extra"]["arenaRecord"]["league"], 2);

    // Every draw of a league stays in it, and more than one opponent comes up.
    std::set<std::int64_t> seen;
    // A single draw may repeat an opponent, so eight are made. Each round first moves the clock by
    // five steps of 300 seconds to regain the 5 stamina that a league 0 challenge costs.
    for (int i = 0; i < 8; ++i) {
        local.advance(5 * 300);
        auto drawn = challenge(player, 0);
        EXPECT_EQ(drawn["extra"]["arenaRecord"]["league"], 0);
        seen.insert(drawn["character"]["id"].get<std::int64_t>());
    }
    EXPECT_GT(seen.size(), 1u);

    for (auto [league, error] :
         {std::pair{99, "a friend fight needs no opponent from the server"},
          std::pair{3, "no such league >> 3"}, std::pair{-1, "no such league >> -1"}}) {
        EXPECT_EQ(local.refusal(player, "arena/challenge", {{"challenge", league}}), error);
    }
}

TEST_F(ArenaCallsTest, AReportedWinMovesTheBadgeAndCreditsTheRewardsOnce)
{
    makeFighter(player);
    EXPECT_EQ(local.refusal(player, "arena/reward", {{"win", 1}}), "no arena fight to report");
    // Moves the clock off START_TIME. Otherwise the later check that the opponent's last activity
    // still equals START_TIME could not tell an untouched value from an updated one.
    local.advance(60);
    auto drawn = challenge(player, 0);
    std::int64_t opponent = drawn["character"]["id"];
    // The opponent is drawn and brings counters of its own, so the checks compare against this
    // snapshot plus one instead of fixed numbers.
    json before = drawn["extra"]["arenaRecord"];
    std::int64_t gold = local.record(player)["gold"];

    json body = {{"requestId", "won-1"}, {"win", 1}};
    auto won = local.call(player, "arena/reward", body);
    EXPECT_EQ(won["badge"], 10);
    ASSERT_EQ(won["rewards"].size(), 2u);
    EXPECT_EQ(won["rewards"][0], json({{"id", 1100100}}));
    std::int64_t prize = won["rewards"][1]["id"];
    EXPECT_TRUE(prize >= 1900099 && prize <= 1900101) << prize;
    EXPECT_EQ(won["arenaRecord"]["attackWon"], 1);
    EXPECT_EQ(won["arenaRecord"]["badge"], 10);
    // The same requestId is answered with the stored reply, although the fight is already closed.
    // A report without that id, on the next line, is refused.
    EXPECT_EQ(local.call(player, "arena/reward", body), won);
    EXPECT_EQ(local.refusal(player, "arena/reward", {{"win", 1}}), "no arena fight to report");

    auto record = local.record(player);
    // The first reward is paid out as 100 gold. The report was sent twice, so a second credit
    // would show here as 200.
    EXPECT_EQ(record["gold"], gold + 100);
    // Compares the complete entry, not just its id, so it finds the very copy named in the reply
    // and shows that it was added once.
    EXPECT_EQ(std::count(record["inv"].begin(), record["inv"].end(), won["rewards"][1]), 1);
    EXPECT_EQ(local.login(player)["arenaRecord"], won["arenaRecord"]);
    EXPECT_EQ(arenaOf(local, player, opponent)["defendLost"], before["defendLost"].get<int>() + 1);
    // The defender did not play: its last activity stays when the bots were made.
    EXPECT_EQ(local.call(player, "friends/search/" + std::to_string(opponent))["friend"]["last"],
              LocalServer::START_TIME);

    // A loss takes the league's badge points, never below zero; a loss with no fight open (a
    // forfeited friend fight) counts as a lost attack without badge points.
    local.advance(10 * 300);
    opponent = challenge(player, 1)["character"]["id"];
    before = arenaOf(local, player, opponent);
    auto lost = local.call(player, "arena/reward", {{"win", 0}});
    // The badge beside the rewards is the change, while the one inside arenaRecord is the total.
    // Here 10 - 10 leaves 0, so the forfeit that follows has nothing to take.
    EXPECT_EQ(lost["badge"], -10);
    EXPECT_EQ(lost["rewards"], json::array());
    EXPECT_EQ(arenaOf(local, player, opponent)["defendWon"], before["defendWon"].get<int>() + 1);
    auto forfeit = local.call(player, "arena/reward", {{"win", 0}});
    EXPECT_EQ(forfeit["badge"], 0);
    // Two losses: the league 1 fight and the forfeit. Unlike a win, a loss is accepted with no
    // fight open.
    EXPECT_EQ(forfeit["arenaRecord"]["attackLost"], 2);
    EXPECT_EQ(forfeit["arenaRecord"]["badge"], 0);
    EXPECT_EQ(local.refusal(player, "arena/reward", {{"win", 2}}), "win is 1 (won) or 0 (lost)");

    // Crossing a league's badge moves the player into it.
    setStored(local, player.id, "$.badge", 195, true);
    local.advance(5 * 300);
    challenge(player, 0);
    // A league 0 win adds 10, so 195 becomes 205 and passes the 200 at which league 1 begins. The
    // reply already carries the new league.
    EXPECT_EQ(local.call(player, "arena/reward", {{"win", 1}})["arenaRecord"]["league"], 1);
}

TEST(ArenaRulesTest, TheHelperPriceIsFiveTimesOnePointThreeFiveToTheRecruitsPlusOneHalfUp)
{
    // The exponent is the number of recruits plus one: with none, 5 * 1.35 = 6.75 rounds to 7, and
    // with nine, 5 * 1.35^10 is about 100.5 and rounds to 101. A negative count is treated as
    // zero, and a price too large for 32 bits stops at the largest signed value.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 7},  {1, 9},  {2, 12}, {3, 17},  {4, 22}, {5, 30},
        {6, 41}, {7, 55}, {8, 74}, {9, 101}, {-3, 7}, {1000, std::numeric_limits<std::int32_t>::max()}};
    for (auto [times, price] : cases) {
        EXPECT_EQ(server::ArenaRules::helperPrice(5, 1.35, times), price) << times;
    }
    std::ifstream in(std::string(TESSAROC_SERVER_DATA_DIR) + "/arena.json");
    json table = json::parse(in);
    server::ArenaRules rules(table);
    // The rules loaded from the server's own table must give the same price as the formula above,
    // which ties that file to the constants used there.
    EXPECT_EQ(rules.helperPrice(9), 101);
    for (auto [badge, league] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{200, 1}, std::pair{599, 1},
                                 std::pair{600, 2}, std::pair{99999, 2}}) {
        // A league begins exactly at its badge: 199 is still league 0 and 200 is league 1, 599 is
        // league 1 and 600 is league 2. The last league has no upper end.
        EXPECT_EQ(rules.leagueFor(badge), league) << badge;
    }
}

TEST(ArenaHelperTest, RecruitingPaysThePriceRuleAndAMovedPriceIsNamedBack)
{
    LocalServer local(withStarter({{"pal", 100}}));
    auto aiko = local.newPlayer("Aiko");
    auto ben = local.newPlayer("Ben");
    std::int64_t hana = botId(local, aiko, "Hana");
    // With the clock past START_TIME, the check of Hana's last activity below shows that being
    // recruited does not count as playing.
    local.advance(60);

    // The caller sends the price it believes in. If that is not the current one, nothing is
    // charged and the reply names the right price with result 0, so the offer can be repeated.
    EXPECT_EQ(local.call(aiko, "arena/helper", {{"fid", hana}, {"pal", 6}}),
              json({{"result", 0}, {"palRequired", 7}, {"helper", 0}}));
    EXPECT_EQ(local.record(aiko)["pal"], 100);
    EXPECT_EQ(local.call(aiko, "arena/helper", {{"fid", hana}, {"pal", 7}}),
              json({{"result", 1}, {"palRequired", 7}, {"helper", hana}}));
    EXPECT_EQ(local.record(aiko)["pal"], 93);
    EXPECT_EQ(local.login(aiko)["arenaRecord"]["helper"], hana);
    EXPECT_EQ(arenaOf(local, aiko, hana)["totalRecruit"], 1);
    EXPECT_EQ(local.call(aiko, "friends/search/" + std::to_string(hana))["friend"]["last"],
              LocalServer::START_TIME);

    // Once recruited, the price has risen for the next player.
    EXPECT_EQ(local.call(ben, "arena/helper", {{"fid", hana}, {"pal", 7}})["palRequired"], 9);
    // One recruit so far gives 5 * 1.35^2, about 9.1, hence 9. The count belongs to the helper and
    // is shared by all who recruit her.
    EXPECT_EQ(local.call(ben, "arena/helper", {{"fid", hana}, {"pal", 9}})["result"], 1);
    EXPECT_EQ(arenaOf(local, aiko, hana)["totalRecruit"], 2);

    // Kenji has not been recruited and costs 7. The offer below is therefore right, and the 5
    // points left are the sole reason for the refusal.
    setStored(local, ben.id, "$.pal", 5);
    std::int64_t kenji = botId(local, aiko, "Kenji");
    EXPECT_EQ(local.refusal(ben, "arena/helper", {{"fid", kenji}, {"pal", 7}}), "not enough pal points");
    // After two recruits Hana's price is 12, so the offer matches and the refusal comes from her
    // already being Aiko's helper.
    EXPECT_EQ(local.refusal(aiko, "arena/helper", {{"fid", hana}, {"pal", 12}}),
              "this player is the helper already");
    EXPECT_EQ(local.refusal(aiko, "arena/helper", {{"fid", aiko.id}, {"pal", 7}}),
              "a player cannot be their own helper");
    EXPECT_EQ(local.refusal(aiko, "arena/helper", {{"fid", 999999999}, {"pal", 7}}),
              "no such player >> 999999999");
    // The refused attempt must not raise the counter, since that would make Kenji dearer for
    // everyone.
    EXPECT_EQ(arenaOf(local, aiko, kenji)["totalRecruit"], 0);
}

TEST_F(ArenaCallsTest, TheLeaderboardRanksByBadgeThenWinsThenFewerLossesThenAge)
{
    auto ben = local.newPlayer("Ben");
    auto board = local.call(player, "arena/top");
    EXPECT_EQ(names(board["top"]),
              (std::vector<std::string>{"Akane", "Goro", "Nami", "Hiro", "Rin", "Takeshi", "Mika", "Daichi",
                                        "Yuki", "Sora", "Kenji", "Hana", "Aiko", "Ben"}));
    // Ranks count from 1, so index 12 in the list is rank 13. Aiko and Ben are level with no badge
    // points, and the older account comes first.
    EXPECT_EQ(board["rank"], 13);
    json first = board["top"][0];
    EXPECT_EQ(first["badge"], 1000);
    EXPECT_EQ(first["attackWon"], 96);
    EXPECT_EQ(first["attackLost"], 18);
    EXPECT_EQ(first["guardian"], json({{{"id", 2000004}}, {{"id", 2000005}}, {{"id", 2000003}}}));
    EXPECT_EQ(first["head"], json({{"id", 1530050}}));
    EXPECT_EQ(board["top"][12]["guardian"], json::array());
    EXPECT_EQ(board["top"][12]["accountId"], player.id);

    // Kenji has 20 badge points, 2 wins and 1 loss.
    for (auto [who, lost] : {std::pair{player.id, 0}, std::pair{ben.id, 1}}) {
        // These paths are counters of the arena record and are written with a final true, unlike
        // level and pal, which are set without it.
        setStored(local, who, "$.badge", 20, true);
        setStored(local, who, "$.attackWon", 2, true);
        setStored(local, who, "$.attackLost", lost, true);
    }
    board = local.call(player, "arena/top");
    auto order = names(board["top"]);
    // All three have 20 points and 2 wins. Aiko leads with no loss; Kenji and Ben have one each,
    // and Kenji's account is older. The first nine places are skipped because nothing changed
    // there.
    EXPECT_EQ(std::vector<std::string>(order.begin() + 9, order.end()),
              (std::vector<std::string>{"Sora", "Aiko", "Kenji", "Ben", "Hana"}));
    EXPECT_EQ(board["rank"], 11);
    EXPECT_EQ(local.call(ben, "arena/top")["rank"], 13);
    EXPECT_EQ(local.login(player)["arenaRecord"]["rank"], 11);
}

TEST(ArenaClaimTest, AnExchangeTakesOneCopyOfEachMaterialForTheRewardAndAnswersARefusalInTheBody)
{
    // Three of these are the materials of the reward claimed below. 1900102 is not, and it must
    // still be in the bag at the end.
    LocalServer local(withStarter({{"inv", {1900099, 1900100, 1900101, 1900102}}}));
    auto player = local.newPlayer();
    std::ifstream in(std::string(TESSAROC_SERVER_DATA_DIR) + "/arena.json");
    EXPECT_EQ(local.call(player, "arena/claim/list")["list"], json::parse(in)["claims"]);

    auto record = local.record(player);
    json remove = {copyRef(firstCopy(record, 1900099)), copyRef(firstCopy(record, 1900100)),
                   copyRef(firstCopy(record, 1900101))};
    // A refusal is an answer the game acts on, {status: -1, message}, and takes nothing.
    auto refused = [&](const std::string& path, const json& body) {
        // The ordinary call is used here, not refusal(), because the request itself succeeds and
        // the refusal is part of its data.
        json reply = local.call(player, path, body);
        EXPECT_EQ(reply["status"], -1) << path;
        EXPECT_FALSE(reply.contains("item")) << path;
        return reply.value("message", "");
    };
    EXPECT_EQ(refused("arena/claim/1410017", {{"remove", remove}}),
              "the materials given are not the ones this needs");
    // Two of the three materials are not enough, even though both are owned and belong to this
    // reward.
    EXPECT_EQ(refused("arena/claim/1310013", {{"remove", json::array({remove[0], remove[1]})}}),
              "the materials given are not the ones this needs");
    // Compares the whole bag, so a refused exchange that had already taken some of the copies
    // would be noticed.
    EXPECT_EQ(local.record(player)["inv"], record["inv"]);
    auto item = local.call(player, "arena/claim/1310013", {{"remove", remove}})["item"];
    EXPECT_EQ(item["id"], 1310013);
    EXPECT_EQ(item["tama"], json::array());
    auto after = local.record(player);
    EXPECT_EQ(firstCopy(after, 1310013), item);
    for (std::int64_t spent : {1900099, 1900100, 1900101}) {
        EXPECT_TRUE(firstCopy(after, spent).is_null()) << spent;
    }
    EXPECT_FALSE(firstCopy(after, 1900102).is_null());
    // Repeats the successful request. The materials now fit the reward, but the copies are gone,
    // and the message names the first one by its id and its own key.
    EXPECT_EQ(refused("arena/claim/1310013", {{"remove", remove}}),
              "item not owned >> 1900099-" + remove[0]["u"].get<std::string>());
    EXPECT_EQ(refused("arena/claim/1310001", {{"remove", remove}}), "no such arena reward >> 1310001");
    // A body that is no claim at all stays a failed call.
    EXPECT_EQ(local.refusal(player, "arena/claim/1310013", {{"remove", "1900099"}}),
              "field is not a list >> remove");
}

TEST(BotPlayersTest, BotsAreMadeOnceAndAlikeInEveryFreshStateAndAreNoQuestAllies)
{
    testing_support::TempDir dir("tessaroc-bots");
    auto start = [&](const std::string& folder) {
        server::ServerOptions options;
        options.dataDir = dir.path() / folder;
        options.clock = [] { return LocalServer::START_TIME; };
        options.log = false;
        // The server lives until the end of this block, so its database is released before the
        // test opens the file itself. The fixed clock keeps times from differing between runs.
        server::GameServer server(options);
    };
    start("a");
    // A second start on the same folder must find the bots and add none; if it made them again,
    // the count below would be 24 instead of 12.
    start("a");
    start("b");
    auto bots = [&](const std::string& folder) {
        server::Database db((dir.path() / folder / "server.db").string());
        // The order by account id makes the rows of two separate databases comparable one by one,
        // and the checks of the first and last bot rely on it too.
        auto stmt = db.prepare(
            "SELECT c.record, c.arena FROM bots b JOIN characters c ON c.account_id = b.account_id "
            "ORDER BY b.account_id");
        std::vector<json> rows;
        while (stmt.step()) {
            // Each row becomes a JSON array of two, so bot[0] is the character record and bot[1]
            // the arena record.
            rows.push_back({json::parse(stmt.columnText(0)), json::parse(stmt.columnText(1))});
        }
        return rows;
    };
    auto a = bots("a");
    EXPECT_EQ(a, bots("b"));
    ASSERT_EQ(a.size(), 12u);
    std::set<int> leagues;
    for (const auto& bot : a) {
        int level = bot[0]["level"];
        EXPECT_TRUE(level >= 1 && level <= 30) << bot[0]["name"];
        EXPECT_EQ(bot[0]["equipSets"].size(), 5u);
        // An equipment set refers to its weapon as text, the id and the copy's key joined by a
        // hyphen, and it has to name the weapon the bot is wearing.
        EXPECT_EQ(bot[0]["equipSets"][0]["weapon"], std::to_string(bot[0]["weapon"]["id"].get<int>()) + "-" +
                                                        bot[0]["weapon"]["u"].get<std::string>());
        for (const auto& guardian : bot[0]["guardian"]) {
            // A guardian in use must also be in the bot's bag.
            EXPECT_FALSE(firstCopy(bot[0], guardian["id"]).is_null());
        }
        leagues.insert(bot[1]["league"].get<int>());
    }
    EXPECT_EQ(a.front()[0]["level"], 1);
    EXPECT_EQ(a.back()[0]["level"], 30);
    // Every league needs at least one bot, or a challenge there would have nobody to draw from.
    EXPECT_EQ(leagues, (std::set<int>{0, 1, 2}));

    LocalServer local;
    auto player = local.newPlayer();
    // This server has bots as well, yet a new player's login lists none of them as friends.
    EXPECT_EQ(local.login(player)["friends"], json::array());
}

} // namespace
