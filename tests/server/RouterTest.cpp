// The rules every call shares: the envelope, refused bodies, the login token and the requestId.
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::LocalServer;

namespace {

// A server for each test keeps accounts, balances and used requestIds apart.
class RouterTest : public ::testing::Test
{
protected:
    LocalServer local;
};

TEST_F(RouterTest, EveryAnswerIsStatus200WithAnEnvelopeWhoseDataIsJsonText)
{
    auto reply = local.post("account/create", {{"authToken", nullptr}});
    ASSERT_EQ(reply.status, 200);
    // The data is JSON inside a JSON string, so it has to be parsed a second time after the
    // envelope.
    ASSERT_TRUE(reply.envelope["data"].is_string());
    EXPECT_TRUE(json::parse(reply.envelope["data"].get<std::string>()).is_object());

    auto refused = local.postText("no/such/call", R"({"requestId":"a"})");
    // A refused call still has HTTP status 200; the error field, with no data beside it, is what
    // marks it.
    EXPECT_EQ(refused.status, 200);
    EXPECT_EQ(refused.envelope["error"], "unknown call >> no/such/call");
    EXPECT_FALSE(refused.envelope.contains("data"));
}

TEST_F(RouterTest, MalformedBodiesAreRefusedWithAnError)
{
    auto player = local.newPlayer();
    struct Case
    {
        const char* body;
        const char* error;
    };
    // None of these bodies has a token, yet the error is about the body: its shape is checked
    // first, then the requestId, and the login after both.
    const Case cases[] = {
        {"", "request body is not a JSON object"},
        {"{\"requestId\":", "request body is not a JSON object"},
        {"[1,2]", "request body is not a JSON object"},
        {"null", "request body is not a JSON object"},
        {"{}", "request body needs a requestId of 1 to 64 characters [A-Za-z0-9_-]"},
        {"{\"requestId\":7}", "request body needs a requestId of 1 to 64 characters [A-Za-z0-9_-]"},
        {"{\"requestId\":\"a b\"}", "request body needs a requestId of 1 to 64 characters [A-Za-z0-9_-]"},
    };
    for (const auto& c : cases) {
        auto reply = local.postText("character/refresh", c.body);
        EXPECT_EQ(reply.status, 200) << c.body;
        EXPECT_EQ(reply.envelope.value("error", ""), c.error) << c.body;
    }
    // Fields of the wrong type name the field.
    EXPECT_EQ(local.refusal(player, "character/rename", {{"name", 5}}), "field is not a text >> name");
    EXPECT_EQ(local.refusal(player, "character/embed", {{"item", "x"}}), "field is not an object >> item");
    EXPECT_EQ(local.refusal(player, "character/quest", {{"complete", "yes"}}),
              "field is not an integer >> complete");
    EXPECT_EQ(local.refusal(player, "character/items", {{"items", json::array({{{"id", 1310001}}})}}),
              "not an owned item >> item");
    // One byte over 1 MiB. This refusal shows in the HTTP status itself, not in an envelope under
    // status 200.
    EXPECT_EQ(local.postText("character/refresh", std::string((1 << 20) + 1, ' ')).status, 413);
}

TEST_F(RouterTest, PlayerCallsNeedTheCurrentToken)
{
    auto player = local.newPlayer();
    const char* paths[] = {"character/refresh",   "skills",
                           "friends/list",        "quests/expiry",
                           "character/inventory", "character/quest/2",
                           "guardian/fusion",     "account/facebook/check"};
    for (const char* path : paths) {
        // A missing token, a malformed one, one of 64 characters that was not issued and one of
        // the wrong type get the same message, so the answer does not tell which was wrong.
        for (const json& token : {json(nullptr), json("not-a-token"), json(std::string(64, 'a')), json(42)}) {
            auto reply = local.post(path, {{"authToken", token}});
            EXPECT_EQ(reply.envelope.value("error", ""),
                      "not signed in: the login token is missing or no longer valid")
                << path << " " << token;
        }
    }
    // A new login ends the earlier token.
    std::string oldToken = player.token;
    // Reading the record signs the player in again and replaces player.token, which is why the old
    // one is copied first. A copy of a Player made before such a call holds a token that no longer
    // works.
    local.record(player);
    EXPECT_NE(player.token, oldToken);
    LocalServer::Player stale = player;
    stale.token = oldToken;
    EXPECT_TRUE(local.post(stale, "character/refresh").envelope.contains("error"));
    EXPECT_NO_THROW(local.call(player, "character/refresh"));
}

// Each purchase adds 5 slots to a bag of 30. The repeat returns the same body and leaves 35 in the
// record, where a second purchase would have made it 40.
TEST_F(RouterTest, AStateChangingCallIsAppliedOncePerRequestId)
{
    auto player = local.newPlayer();
    json body = {{"requestId", "bag-1"}};
    auto first = local.post(player, "character/inventory", body);
    auto again = local.post(player, "character/inventory", body);
    EXPECT_EQ(first.body, again.body);
    EXPECT_EQ(LocalServer::dataOf(first)["inv_size"], 35);

    auto record = local.record(player);
    EXPECT_EQ(record["inv_size"], 35);
    // A fresh requestId is a new purchase.
    EXPECT_EQ(local.call(player, "character/inventory")["inv_size"], 40);
    // The same requestId on another call is refused rather than answered with the bag's reply.
    EXPECT_EQ(local.refusal(player, "character/continue", body), "requestId already used by another call");
    // A spend beyond the balance is refused and changes nothing.
    auto broke = local.newPlayer("Broke");
    // Six purchases take the bag from 30 to 60 slots and use up the jade, so the seventh is the
    // one refused.
    for (int i = 0; i < 6; ++i) {
        local.call(broke, "character/inventory");
    }
    json last = {{"requestId", "bag-last"}};
    // The bag's refusal is an answer the game acts on: it gives its jade and slots back.
    const auto refused = local.call(broke, "character/inventory", last);
    // This refusal comes as data with status -1 and not as an envelope error, so call() is used
    // here and not refusal().
    EXPECT_EQ(refused["status"], -1);
    EXPECT_EQ(refused["message"], "not enough jade");
    EXPECT_EQ(refused["inv_size"], 60);
    EXPECT_EQ(local.record(broke)["inv_size"], 60);
}

TEST(RouterLogTest, TheCallLineNamesTheRequestAndARepeatButNoCredential)
{
    // The mutex and the lines are declared before the server because its log sink refers to them:
    // they are destroyed after it. The sink may run on another thread than the test, so both sides
    // lock.
    std::mutex mutex;
    std::vector<std::string> lines;
    LocalServer logged([&](server::ServerOptions& options) {
        options.log = true;
        options.logSink = [&](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    });
    auto player = logged.newPlayer();
    json body = {{"requestId", "bag-7"}};
    logged.post(player, "character/inventory", body);
    logged.post(player, "character/inventory", body);

    // Declared after the server, so the lock is released before the server is destroyed and a line
    // logged during the shutdown could not block.
    std::lock_guard lock(mutex);
    // Stops here if lines are missing, since size() - 2 on an unsigned value would wrap round to a
    // huge index.
    ASSERT_GE(lines.size(), 2u);
    const std::string prefix =
        "character/inventory :: account " + std::to_string(player.id) + " :: request bag-7";
    // Creating the player may log lines of its own, so the two purchases are looked up from the
    // end.
    EXPECT_EQ(lines[lines.size() - 2], prefix + " :: ok");
    EXPECT_EQ(lines.back(), prefix + " :: repeat: answered with the first answer");
    // Goes through the whole log, so lines from creating the account and signing in are searched
    // for the secret and the token too.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(player.secret), std::string::npos) << line;
        EXPECT_EQ(line.find(player.token), std::string::npos) << line;
    }
}

} // namespace
