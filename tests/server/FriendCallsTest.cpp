// Friend requests carried by mail, acceptance and removal, other players' whole characters, and
// the login token on every call of the social, arena, event and market groups.
#include "ServerState.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using nlohmann::json;
using server_tests::botId;
using testing_support::LocalServer;

namespace {

// Returns the ids in the order friends/list answers them. Callers compare whole vectors, so a
// change in that order fails a test just as a missing friend does.
std::vector<std::int64_t> friendIds(LocalServer& local, const LocalServer::Player& player)
{
    std::vector<std::int64_t> ids;
    json list = local.call(player, "friends/list");
    for (const auto& record : list["friends"]) {
        ids.push_back(record["id"].get<std::int64_t>());
    }
    return ids;
}

std::string path(const char* prefix, std::int64_t id)
{
    return prefix + std::to_string(id);
}

// Members are initialised in declaration order, so local must stay above the players that are
// created on it. GoogleTest builds a new fixture for each test, so friendships and mail do not
// carry over from one test to the next.
class FriendCallsTest : public ::testing::Test
{
protected:
    LocalServer local;
    LocalServer::Player aiko = local.newPlayer("Aiko");
    LocalServer::Player ben = local.newPlayer("Ben");
};

TEST_F(FriendCallsTest, ARequestArrivesAsMailAndReadingItMakesBothFriends)
{
    // An accepted value of 0 means the request is waiting in Ben's mail; 1 means the two became
    // friends at once, as the crossed and bot requests below show.
    EXPECT_EQ(local.call(aiko, path("friends/request/", ben.id)), json({{"id", ben.id}, {"accepted", 0}}));
    // Asking again while the request is open sends no second mail.
    local.call(aiko, path("friends/request/", ben.id));
    EXPECT_EQ(local.login(ben)["mail"], 1);
    auto mails = local.call(ben, "character/mail/load")["mail"];
    ASSERT_EQ(mails.size(), 1u);
    json mail = mails[0];
    EXPECT_EQ(mail["type"], "request");
    EXPECT_EQ(mail["sender"], aiko.id);
    EXPECT_EQ(mail["message"], "Aiko");
    EXPECT_EQ(mail["read"], false);
    EXPECT_EQ(mail["attachment"], json::array());
    // The date is compared for equality, so the server clock must not move between sending the
    // request and this line.
    EXPECT_EQ(mail["date"], local.now());
    EXPECT_EQ(mail["id"].get<std::string>().size(), 32u);
    EXPECT_TRUE(friendIds(local, aiko).empty());
    EXPECT_TRUE(friendIds(local, ben).empty());

    // Reading the request mail is itself the acceptance; there is no separate call for it. The
    // mail has no attachment, so items is empty even though the read changed both friend lists.
    auto accepted = local.call(ben, "character/mail/read/" + mail["id"].get<std::string>());
    EXPECT_EQ(accepted["items"], json::array());
    EXPECT_EQ(friendIds(local, aiko), std::vector<std::int64_t>{ben.id});
    EXPECT_EQ(friendIds(local, ben), std::vector<std::int64_t>{aiko.id});
    EXPECT_EQ(local.call(aiko, "friends/list")["friends"][0]["name"], "Ben");
    EXPECT_EQ(local.login(ben)["mail"], 0);
    EXPECT_EQ(local.refusal(aiko, path("friends/request/", ben.id)),
              "already friends >> " + std::to_string(ben.id));

    // One side's removal ends the friendship for both, so Ben makes no call of his own before his
    // list is checked.
    EXPECT_EQ(local.call(aiko, path("friends/remove/", ben.id)), json({{"id", ben.id}}));
    EXPECT_TRUE(friendIds(local, aiko).empty());
    EXPECT_TRUE(friendIds(local, ben).empty());
    EXPECT_EQ(local.refusal(aiko, path("friends/remove/", ben.id)),
              "not a friend >> " + std::to_string(ben.id));
}

TEST_F(FriendCallsTest, CrossedRequestsAndBotsNeedNoMailAndADeletedRequestIsDeclined)
{
    local.call(aiko, path("friends/request/", ben.id));
    // Aiko's request to Ben is still open, so Ben's request in the other direction is taken as his
    // acceptance. His login then reports no waiting mail, although he never read hers.
    EXPECT_EQ(local.call(ben, path("friends/request/", aiko.id))["accepted"], 1);
    EXPECT_EQ(friendIds(local, ben), std::vector<std::int64_t>{aiko.id});
    EXPECT_EQ(local.login(ben)["mail"], 0);

    std::int64_t hana = botId(local, aiko, "Hana");
    EXPECT_EQ(local.call(aiko, path("friends/request/", hana))["accepted"], 1);
    // The order is part of the check: Hana comes before Ben although she was befriended after him.
    EXPECT_EQ(friendIds(local, aiko), (std::vector<std::int64_t>{hana, ben.id}));

    auto cara = local.newPlayer("Cara");
    local.call(cara, path("friends/request/", ben.id));
    // Index 0 is Cara's request because the newest mail comes first in the list.
    std::string id = local.call(ben, "character/mail/load")["mail"][0]["id"];
    local.call(ben, "character/mail/delete/" + id);
    json left = local.call(ben, "character/mail/load");
    // Checks by sender rather than for an empty mailbox, so other mail may remain without failing
    // the test.
    for (const auto& mail : left["mail"]) {
        EXPECT_NE(mail["sender"], cara.id);
    }
    EXPECT_EQ(friendIds(local, cara), std::vector<std::int64_t>{});
    // Once deleted, the request cannot be accepted late through an id noted earlier.
    EXPECT_EQ(local.refusal(ben, "character/mail/read/" + id), "no such mail");
    // Declined, Cara may ask again.
    local.call(cara, path("friends/request/", ben.id));
    EXPECT_EQ(local.login(ben)["mail"], 1);

    EXPECT_EQ(local.refusal(aiko, path("friends/request/", aiko.id)), "a player cannot befriend themselves");
    EXPECT_EQ(local.refusal(aiko, "friends/request/999999999"), "no such player >> 999999999");
}

TEST_F(FriendCallsTest, AnotherPlayersCharacterComesWholeWithItsArenaRecord)
{
    auto reply = local.call(aiko, path("character/get/", ben.id));
    auto own = local.record(ben);
    // Only the fields named here must match Ben's own record; a difference in another field goes
    // unnoticed. The field name is printed on failure because the loop shares one assertion.
    for (const char* field : {"id", "name", "level", "weapon", "clothing", "head", "skill", "inv",
                              "equipSets", "guardian", "curEquipSet"}) {
        EXPECT_EQ(reply["character"][field], own[field]) << field;
    }
    // The arena record travels in extra, outside the character, and must equal the one Ben gets at
    // his own login.
    EXPECT_EQ(reply["extra"]["arenaRecord"], local.login(ben)["arenaRecord"]);

    auto bot = local.call(aiko, path("character/get/", botId(local, aiko, "Akane")));
    EXPECT_EQ(bot["character"]["level"], 30);
    EXPECT_EQ(bot["character"]["guardian"].size(), 3u);
    EXPECT_EQ(bot["extra"]["arenaRecord"]["league"], 2);
    EXPECT_EQ(local.refusal(aiko, "character/get/999999999"), "no such player >> 999999999");
}

TEST_F(FriendCallsTest, EveryNewCallNeedsTheCurrentTokenAndChangesNothingWithoutIt)
{
    const std::string paths[] = {path("friends/request/", ben.id),
                                 path("friends/remove/", ben.id),
                                 path("character/get/", ben.id),
                                 "character/request",
                                 "character/mail/load",
                                 "character/mail/read/0123456789abcdef0123456789abcdef",
                                 "character/mail/delete/0123456789abcdef0123456789abcdef",
                                 "character/tasks/claim/1",
                                 "arena/challenge",
                                 "arena/reward",
                                 "arena/helper",
                                 "arena/top",
                                 "arena/claim/list",
                                 "arena/claim/1310013",
                                 "event/get",
                                 "event/put/1",
                                 "items/market",
                                 "character/item/1800006"};
    // The token is copied before the second login, because that login replaces it and makes the
    // copy stale.
    std::string stale = aiko.token;
    local.login(aiko);
    for (const auto& call : paths) {
        // Each path is tried with no token, with one that was valid until the last login, and with
        // a 64-character one that was not issued: 18 paths x 3 tokens = 54 calls. The type and
        // friends fields form a complete pal gift to Ben, so for character/request the token is
        // the only thing wrong.
        for (const json& token : {json(nullptr), json(stale), json(std::string(64, 'a'))}) {
            auto reply = local.post(call, {{"authToken", token}, {"type", 0}, {"friends", {ben.id}}});
            // A reply without an error yields an empty string here, so a call that goes through
            // fails the comparison instead of throwing.
            EXPECT_EQ(reply.envelope.value("error", ""),
                      "not signed in: the login token is missing or no longer valid")
                << call << " " << token;
        }
    }
    // Ben is the target of both the friend request and the gift above, so a call that acted before
    // checking its token would show up as mail or as a friend.
    EXPECT_EQ(local.login(ben)["mail"], 0);
    EXPECT_TRUE(friendIds(local, ben).empty());
}

} // namespace
