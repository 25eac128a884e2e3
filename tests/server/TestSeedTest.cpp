// The seeding call that tests and road scripts use to put a player past the tutorial: what it sets
// (quests, things, balances, level and stamina), what it refuses (changing nothing), and that a
// server without it answers it as an unknown call.
#include "TestSeed.h"
#include "LevelCurves.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using nlohmann::json;
using testing_support::LocalServer;

namespace {

// Seeds players through __test/seed and reads the effect back through ordinary calls such as
// login, the stored record and the mail box. Each test starts a server of its own, with
// testSeedCall switched on except in the last one. An accepted call answers with "data" in its
// envelope and a refused one with "error", and the refusal tests then look for traces of the valid
// parts of the refused bodies. The ids helper reduces a bag to its item ids in order, so bags can
// be compared without the unique key that each copy carries.
json ids(const json& inventory)
{
    json out = json::array();
    for (const auto& item : inventory) {
        out.push_back(item["id"]);
    }
    return out;
}

TEST(TestSeedTest, SetsTheQuestsTheBalancesAndAddsTheThingsAsNewCopies)
{
    LocalServer local([](server::ServerOptions& options) { options.testSeedCall = true; });
    auto player = local.newPlayer();
    const json before = local.record(player)["inv"];

    // Two inputs are untidy on purpose: quest 2 is listed twice and the name has a space at either
    // end. The checks below expect one 2 and the bare name.
    auto reply = local.post("__test/seed", {{"account", player.id},
                                            {"completed", {2, 3, 4, 1, 2}},
                                            {"name", " Hayate "},
                                            {"items", {1900001, 2000001}},
                                            {"gold", 1234},
                                            {"jade", 7},
                                            {"pal", 400},
                                            {"level", 12},
                                            {"stamina", 3}});
    // An assertion rather than an expectation, since nothing after it means anything if the seed
    // was refused.
    ASSERT_TRUE(reply.envelope.contains("data")) << reply.body;

    const json login = local.login(player);
    const json& character = login["character"];
    // The repeated 2 is dropped while the order asked for is kept: 2, 3, 4, 1, 2 becomes 2, 3, 4,
    // 1 and is not sorted.
    EXPECT_EQ(character["completed"], json({2, 3, 4, 1}));
    EXPECT_EQ(character["name"], "Hayate");
    EXPECT_EQ(character["gold"], 1234);
    EXPECT_EQ(character["pal"], 400);
    // Jade belongs to the account, so it is read from the login's account part and not from the
    // character.
    EXPECT_EQ(login["account"]["jade"], 7);
    EXPECT_EQ(character["level"], 12);
    EXPECT_EQ(character["cur_stamina"], 3);
    // The starter bag stays in front and the two new items follow in the order asked for. A seed
    // that replaced the bag or put the copies elsewhere would fail this comparison.
    json expected = ids(before);
    expected.push_back(1900001);
    expected.push_back(2000001);
    EXPECT_EQ(ids(character["inv"]), expected);
    // A guardian asked for at its top level comes with the XP of that level.
    ASSERT_TRUE(local.post("__test/seed", {{"account", player.id}, {"topGuardians", {2000001}}})
                    .envelope.contains("data"));
    // Taking the last entry relies on seeded copies being appended to the bag.
    const json grown = local.record(player)["inv"].back();
    EXPECT_EQ(grown["id"], 2000001);
    EXPECT_EQ(grown["level"], 20);
    // The expected XP is taken from the server's own curve, so level and XP are held together
    // without a fixed number here.
    EXPECT_EQ(grown["xp"], server::LevelCurves::guardianXp(20000, 20));
    // Item 1900001 was accepted under "items" above, so it is the topGuardians list that refuses
    // it.
    EXPECT_TRUE(local.post("__test/seed", {{"account", player.id}, {"topGuardians", {1900001}}})
                    .envelope.contains("error"))
        << "only guardians";

    // The new copies carry keys of their own, like every copy the server hands out.
    std::set<std::string> keys;
    // A set keeps one of each key, so equal sizes mean that no two copies share one. The starter's
    // own copies are counted too, which also rules out a clash between old and new.
    for (const auto& item : character["inv"]) {
        keys.insert(item["u"].get<std::string>());
    }
    EXPECT_EQ(keys.size(), character["inv"].size());
}

TEST(TestSeedTest, AQuestSeededAsDoneIsNoLongerOpen)
{
    LocalServer local([](server::ServerOptions& options) { options.testSeedCall = true; });
    auto player = local.newPlayer();
    // Opens quest 2, which the two seeds below first leave alone and then complete.
    local.call(player, "character/quest/2");
    ASSERT_TRUE(
        local.post("__test/seed", {{"account", player.id}, {"completed", {3}}}).envelope.contains("data"));
    EXPECT_EQ(local.record(player)["quest"]["id"], 2) << "another quest done leaves it open";
    // This time the list holds the open quest. Quest 3 is already done from the call before, and
    // naming it again is accepted.
    ASSERT_TRUE(
        local.post("__test/seed", {{"account", player.id}, {"completed", {2, 3}}}).envelope.contains("data"));
    EXPECT_TRUE(local.record(player)["quest"].is_null());
    EXPECT_NE(local.refusal(player, "character/quest", {{"complete", 1}}), "") << "nothing left to complete";
}

TEST(TestSeedTest, RefusesWhatTheDataDoesNotKnowAndChangesNothing)
{
    LocalServer local([](server::ServerOptions& options) { options.testSeedCall = true; });
    auto player = local.newPlayer();
    const json before = local.record(player);
    // Several bodies pair a valid value with a bad one, such as gold 5 beside the unknown quest
    // 99999. If the server applied values as it read them, the valid half would stay behind.
    const json refused[] = {
        {{"account", player.id}, {"completed", {2, 99999}}, {"gold", 5}},
        {{"account", player.id}, {"items", {1900001, 1100500}}}, // gold is no bag item
        {{"account", player.id}, {"items", {1999999}}},          // no such record
        {{"account", player.id}, {"gold", -1}},
        {{"account", player.id}, {"name", ""}, {"gold", 5}},
        {{"account", player.id}, {"name", "a name far past the longest allowed"}},
        {{"account", player.id}, {"jade", server::TestSeed::MAX_BALANCE + 1}},
        {{"account", player.id}, {"level", 0}},
        {{"account", player.id}, {"level", 101}},
        {{"account", player.id}, {"stamina", -1}},
        {{"account", player.id}, {"level", 10}, {"stamina", 999}}, // past the maximum
        {{"account", 100001001}, {"gold", 5}},                     // a bot player
        {{"account", 424242}, {"gold", 5}},                        // nobody
        {{"completed", {2}}},                                      // no account
    };
    for (const json& body : refused) {
        auto reply = local.post("__test/seed", body);
        EXPECT_TRUE(reply.envelope.contains("error")) << body.dump() << " >> " << reply.body;
    }
    // One read after the loop covers all the bodies, since they name the same player or none that
    // may be seeded. A kept quest 2, gold 5 or level 10 would show up here.
    json after = local.record(player);
    EXPECT_EQ(after["completed"], before["completed"]);
    EXPECT_EQ(after["inv"], before["inv"]);
    EXPECT_EQ(after["gold"], before["gold"]);
    EXPECT_EQ(after["level"], before["level"]);
    EXPECT_EQ(after["name"], before["name"]);
}

TEST(TestSeedTest, PutsMailFromOtherPlayersIntoTheBoxAndRefusesWhatNobodyCouldSend)
{
    LocalServer local([](server::ServerOptions& options) { options.testSeedCall = true; });
    auto player = local.newPlayer();
    // A bot's account cannot be seeded itself, as the test above shows, but it is a valid sender
    // of mail.
    const std::int64_t bot = 100001001;
    // The first mail is also the good one placed before each bad one in the loop below, so it has
    // to stay valid by itself.
    const json mail = json::array({
        {{"type", "system"}, {"title", "Welcome"}, {"message", "Hello"}, {"attachment", {1900001}}},
        {{"type", "private"}, {"title", "Pal"}, {"sender", bot}, {"attachment", {2200015}}},
    });
    const json refused[] = {
        {{"type", "spam"}},
        {{"type", "private"}, {"sender", player.id}},           // from the player
        {{"type", "request"}, {"sender", 424242}},              // from nobody
        {{"type", "system"}, {"attachment", {1999999}}},        // no such thing
        {{"type", "system"}, {"title", std::string(201, 'x')}}, // too long
    };
    for (const json& bad : refused) {
        // After a good one: a refused call sends none of them.
        auto reply =
            local.post("__test/seed", {{"account", player.id}, {"mail", json::array({mail[0], bad})}});
        EXPECT_TRUE(reply.envelope.contains("error")) << bad.dump() << " >> " << reply.body;
    }
    // Each of the five refused calls carried the valid mail first, so a server that stored mail
    // while checking would show five copies of it here.
    EXPECT_TRUE(local.call(player, "character/mail/load")["mail"].empty()) << "a refused call sends nothing";

    ASSERT_TRUE(
        local.post("__test/seed", {{"account", player.id}, {"mail", mail}}).envelope.contains("data"));
    const json box = local.call(player, "character/mail/load")["mail"];
    ASSERT_EQ(box.size(), 2u);
    // The box was loaded just before this login and the count is still 2, so loading mail does not
    // mark it as read.
    EXPECT_EQ(local.login(player)["mail"], 2) << "both unread";
}

TEST(TestSeedTest, ReplacesTheNewsAndSwitchesEveryLoginCarriesAndNullTakesThemAway)
{
    LocalServer local([](server::ServerOptions& options) { options.testSeedCall = true; });
    auto player = local.newPlayer();
    EXPECT_FALSE(local.login(player).contains("event")) << "no news file, no news";
    // The "extra" key is there to be removed: the server passes on the fields it knows and leaves
    // the rest out.
    const json banner = {{"id", 3},           {"url", "news/treasure.png"}, {"target", "200"},
                         {"startDate", 1000}, {"expiryDate", 2000},         {"extra", "dropped"}};
    // The valid banner goes first in each call, so storing entries one at a time would leave it
    // visible in the login checked after the loop.
    for (const json& bad :
         {json{{"id", "three"}},
          json{{"id", 1}, {"startDate", 1}, {"expiryDate", 2}, {"url", std::string(201, 'x')}}}) {
        EXPECT_TRUE(local.post("__test/seed", {{"account", player.id}, {"news", {banner, bad}}})
                        .envelope.contains("error"))
            << bad.dump();
    }
    EXPECT_FALSE(local.login(player).contains("event")) << "a refused call changes nothing";

    ASSERT_TRUE(
        local.post("__test/seed", {{"account", player.id}, {"news", {banner}}}).envelope.contains("data"));
    json shown = banner;
    shown.erase("extra");
    EXPECT_EQ(local.login(player)["event"], json::array({shown}));
    // The call names one account, yet the news belongs to the whole server. A player created
    // afterwards gets it as well.
    auto other = local.newPlayer();
    EXPECT_EQ(local.login(other)["event"], json::array({shown})) << "every login's";
    ASSERT_TRUE(
        local.post("__test/seed", {{"account", player.id}, {"news", nullptr}}).envelope.contains("data"));
    // Clearing takes the "event" key out of the login altogether; it does not leave an empty list.
    EXPECT_FALSE(local.login(player).contains("event"));

    // The interface switches the same way: replaced whole, null gives the data's back.
    const json plain = local.login(player)["ui"];
    const json sign = {{"BUTTON_ENABLED", {{"MainScene", {"btnEvent"}}}}};
    // Refused because the scene stands at the top level, where a switch group such as
    // BUTTON_ENABLED is expected.
    EXPECT_TRUE(
        local.post("__test/seed", {{"account", player.id}, {"switches", {{"MainScene", {"btnEvent"}}}}})
            .envelope.contains("error"));
    ASSERT_TRUE(
        local.post("__test/seed", {{"account", player.id}, {"switches", sign}}).envelope.contains("data"));
    // FEATURE_DISABLED was not sent and comes back as an empty object, so the new switches are not
    // merged with those of the data.
    EXPECT_EQ(local.login(player)["ui"], json({{"BUTTON_ENABLED", {{"MainScene", {"btnEvent"}}}},
                                               {"FEATURE_DISABLED", json::object()}}));
    ASSERT_TRUE(
        local.post("__test/seed", {{"account", player.id}, {"switches", nullptr}}).envelope.contains("data"));
    EXPECT_EQ(local.login(player)["ui"], plain);
}

TEST(TestSeedTest, AServerWithoutItAnswersAnUnknownCall)
{
    LocalServer plain;
    auto player = plain.newPlayer();
    EXPECT_EQ(plain.post("__test/seed", {{"account", player.id}, {"gold", 5}}).envelope["error"],
              "unknown call >> __test/seed");
    // Gold is still the starting 200, so the unknown call had no effect.
    EXPECT_EQ(plain.record(player)["gold"], 200);
}

} // namespace
