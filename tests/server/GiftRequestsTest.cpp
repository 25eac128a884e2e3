// Gifts between players arrive as mail whose attachments are credited once; the rules of the
// social requests (daily lists, per-level and one-time limits, invitations, the referral); task claims.
#include "ServerState.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <algorithm>

using nlohmann::json;
using server_tests::setStored;
using testing_support::LocalServer;

namespace {

// Counts bag entries with this id, which lets the tests tell one credited copy from two.
int countOf(const json& record, std::int64_t id)
{
    return static_cast<int>(std::count_if(record["inv"].begin(), record["inv"].end(),
                                          [&](const json& item) { return item["id"] == id; }));
}

// Sends a request that is expected to succeed; refused ones go through local.refusal instead. The
// type is either a small number (0 a pal gift, 1 an invitation, 2 the referral) or the id of the
// item to send. A braced list such as {ben.id} becomes a JSON array, even with one element.
json request(LocalServer& local, const LocalServer::Player& from, json friends, std::int64_t type)
{
    return local.call(from, "character/request", {{"friends", std::move(friends)}, {"type", type}});
}

class GiftRequestsTest : public ::testing::Test
{
protected:
    LocalServer local;
    LocalServer::Player aiko = local.newPlayer("Aiko");
    LocalServer::Player ben = local.newPlayer("Ben");

    // What a refused task claim says; a refusal is an answer of status -1, not an error.
    std::string claimRefusal(LocalServer::Player& who, int kind)
    {
        json reply = local.call(who, "character/tasks/claim/" + std::to_string(kind));
        EXPECT_EQ(reply["status"], -1);
        return reply.value("message", std::string());
    }
};

TEST_F(GiftRequestsTest, AGiftArrivesAsMailWhoseAttachmentIsCreditedOnce)
{
    auto pal = request(local, aiko, {ben.id}, 0);
    EXPECT_EQ(pal["item"], 2200020);
    EXPECT_EQ(pal["sent"], json({ben.id}));
    auto sender = local.record(aiko);
    // The sender earns 20 pal points at once, while Ben's 20 wait until he reads the mail.
    EXPECT_EQ(sender["pal"], 20);
    EXPECT_EQ(sender["request"], json({{"sent", {ben.id}}, {"date", local.now()}}));
    // Sending a stone earns the sender nothing, so item is null although the gift goes out.
    EXPECT_TRUE(request(local, aiko, {ben.id}, 1900054)["item"].is_null());

    EXPECT_EQ(local.login(ben)["mail"], 2);
    auto mails = local.call(ben, "character/mail/load")["mail"];
    ASSERT_EQ(mails.size(), 2u);
    // The newest mail comes first: the stone was sent second and is at index 0, the pal points at
    // index 1.
    EXPECT_EQ(mails[0]["attachment"], json({1900054}));
    EXPECT_EQ(mails[1]["attachment"], json({2200020}));
    for (const auto& mail : mails) {
        EXPECT_EQ(mail["type"], "private");
        EXPECT_EQ(mail["sender"], aiko.id);
        EXPECT_EQ(mail["title"], "A gift from Aiko");
    }
    std::string stone = "character/mail/read/" + mails[0]["id"].get<std::string>();
    std::string points = "character/mail/read/" + mails[1]["id"].get<std::string>();

    // Pal points are credited but not listed: the game adds them itself when it opens the mail.
    json body = {{"requestId", "read-pal"}};
    auto first = local.post(ben, points, body);
    EXPECT_EQ(LocalServer::dataOf(first)["items"], json::array());
    // Two kinds of repeat are covered. With the same requestId the whole answer comes back byte
    // for byte; without one, the mail is read anew and has nothing left to credit. The pal total
    // stays at 20 after all three reads.
    EXPECT_EQ(local.post(ben, points, body).body, first.body);
    EXPECT_EQ(local.call(ben, points)["items"], json::array());
    EXPECT_EQ(local.record(ben)["pal"], 20);

    auto items = local.call(ben, stone)["items"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["id"], 1900054);
    EXPECT_TRUE(items[0]["u"].is_string());
    EXPECT_EQ(local.call(ben, stone)["items"], json::array());
    EXPECT_EQ(countOf(local.record(ben), 1900054), 1);
    EXPECT_EQ(local.login(ben)["mail"], 0);

    // A mail is only its owner's to read.
    EXPECT_EQ(local.refusal(aiko, stone), "no such mail");
    EXPECT_EQ(local.refusal(ben, "character/mail/read/not-a-mail-id"), "no such mail");
}

TEST_F(GiftRequestsTest, RequestsFollowTheirDailyPerLevelAndOneTimeLimits)
{
    auto cara = local.newPlayer("Cara");
    auto dan = local.newPlayer("Dan");
    auto eve = local.newPlayer("Eve");

    // Pal gifts: each friend once a UTC day.
    EXPECT_EQ(request(local, aiko, {ben.id, ben.id}, 0)["sent"], json({ben.id}));
    // Ben has had his gift today and is left out without an error. Cara is new, so the request
    // still earns its item; with Ben alone, as in the call after the next checks, item is null.
    auto again = request(local, aiko, {ben.id, cara.id}, 0);
    EXPECT_EQ(again["sent"], json({cara.id}));
    EXPECT_EQ(again["item"], 2200020);
    EXPECT_TRUE(request(local, aiko, {ben.id}, 0)["item"].is_null());
    // 86400 seconds is one day. The sent list then starts over: it holds Ben alone under the new
    // date, and Cara is gone from it.
    local.advance(86400);
    EXPECT_EQ(request(local, aiko, {ben.id}, 0)["request"],
              json({{"sent", {ben.id}}, {"date", local.now()}}));

    // Resurrection stones: three friends per level.
    EXPECT_EQ(request(local, aiko, {ben.id, cara.id, dan.id}, 1900054)["sent"],
              json({ben.id, cara.id, dan.id}));
    // Ben is already among the three, so repeating him is no error and sends nothing. Eve would be
    // a fourth friend, and that is refused.
    EXPECT_EQ(request(local, aiko, {ben.id}, 1900054)["sent"], json::array());
    EXPECT_EQ(local.refusal(aiko, "character/request", {{"friends", {eve.id}}, {"type", 1900054}}),
              "resurrection stones go to three friends per level");
    EXPECT_EQ(local.record(aiko)["lv_up_request"], json({ben.id, cara.id, dan.id}));

    // The friendship scroll: once, to one friend, from level 15.
    json scroll = {{"friends", {ben.id}}, {"type", 1900059}};
    EXPECT_EQ(local.refusal(aiko, "character/request", scroll),
              "the friendship scroll can be sent from level 15");
    // Writes the level straight into the stored character, which spares the test from playing up
    // to 15.
    setStored(local, aiko.id, "$.level", 15);
    // A refused attempt does not use up the single scroll: the valid request right after it still
    // succeeds.
    EXPECT_EQ(local.refusal(aiko, "character/request", {{"friends", {ben.id, cara.id}}, {"type", 1900059}}),
              "the friendship scroll goes to one friend");
    local.call(aiko, "character/request", scroll);
    EXPECT_EQ(local.record(aiko)["gift"], 1);
    EXPECT_EQ(local.refusal(aiko, "character/request", scroll),
              "the friendship scroll has been sent already");

    // The referral: once; both players get a friendship scroll.
    auto referral = request(local, eve, {aiko.id}, 2);
    EXPECT_EQ(referral["item"]["id"], 1900059);
    EXPECT_EQ(countOf(local.record(eve), 1900059), 1);
    EXPECT_EQ(local.record(eve)["referral"], 1);
    EXPECT_EQ(local.call(aiko, "character/mail/load")["mail"][0]["attachment"], json({1900059}));
    // The limit belongs to Eve and not to the pair, so naming another friend does not help.
    EXPECT_EQ(local.refusal(eve, "character/request", {{"friends", {ben.id}}, {"type", 2}}),
              "the referral has been sent already");

    // Invitations name social network users; each once a day earns pal points.
    EXPECT_EQ(request(local, ben, {"fb1001", "fb1002"}, 1)["item"], 2200040);
    // A repeated invitation earns nothing, and the stored list keeps each name once.
    EXPECT_TRUE(request(local, ben, {"fb1001"}, 1)["item"].is_null());
    EXPECT_EQ(local.record(ben)["invite"]["sent"], json({"fb1001", "fb1002"}));

    struct Case
    {
        json friends;
        std::int64_t type;
        std::string error;
    };
    // The first two rows have well-formed lists with an unknown player or type. The next two are
    // invitations whose entry is a number or contains a space, and the last gives a bare string
    // where a list is due.
    const Case refused[] = {
        {{999999999}, 0, "unknown player >> 999999999"}, {{ben.id}, 7, "unknown request type >> 7"},
        {{12}, 1, "friends must be social network ids"}, {{"a b"}, 1, "friends must be social network ids"},
        {"fb1001", 0, "field is not a list >> friends"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(local.refusal(ben, "character/request", {{"friends", c.friends}, {"type", c.type}}),
                  c.error)
            << c.friends;
    }
    // A player's own id is answered like an unknown one, so nobody can send a gift to themselves.
    EXPECT_EQ(local.refusal(ben, "character/request", {{"friends", {ben.id}}, {"type", 0}}),
              "unknown player >> " + std::to_string(ben.id));
}

TEST_F(GiftRequestsTest, TheGiftTaskCountsFriendsAndItsClaimPaysOnce)
{
    EXPECT_EQ(claimRefusal(aiko, 5), "this task is not done yet");
    request(local, aiko, {ben.id}, 0);
    auto tasks = local.call(aiko, "character/tasks/update")["tasks"];
    // Tasks are listed from 1, so task 5 is at index 4. Here s is 1 once the task can be claimed
    // and v counts the one friend served; after the claim below s is 2 and v is back to 0.
    EXPECT_EQ(tasks[4], json({{"t", 5}, {"s", 1}, {"v", 1}}));

    std::int64_t jade = local.jade(aiko);
    json body = {{"requestId", "claim-5"}};
    auto claimed = local.call(aiko, "character/tasks/claim/5", body);
    EXPECT_EQ(claimed["task"], json({{"t", 5}, {"s", 2}, {"v", 0}}));
    EXPECT_EQ(claimed["reward"], json({{"id", 1200010}}));
    // The repeated requestId returns the first claim's answer, and the jade check after it shows
    // that 10 was paid once and not 20.
    EXPECT_EQ(local.call(aiko, "character/tasks/claim/5", body), claimed);
    EXPECT_EQ(local.jade(aiko), jade + 10);
    // Without the requestId this is a new claim. The task's count was reset by the first one, so
    // it is refused as not done.
    EXPECT_EQ(claimRefusal(aiko, 5), "this task is not done yet");
    EXPECT_EQ(claimRefusal(aiko, 1), "this task is not done yet");
    EXPECT_EQ(claimRefusal(aiko, 6), "no such task >> 6");
}

} // namespace
