// The switches that make the server fail on purpose, and the admin call that sets them.
#include "TestSwitches.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using nlohmann::json;
using server::Switch;
using server::SwitchMode;
using server::TestSwitches;
using testing_support::LocalServer;

namespace {

// Makes a running server give faulty answers and checks what the client sees and what the server
// has stored afterwards. A switch is added directly on the server object or through the
// __test/switches call, and a call whose path matches then takes it. The refusing modes leave the
// character as it was, while a dropped reply is lost only after the call has been applied. The
// make helper defaults to one use and no delay, so a switch is gone after the first call it
// matches.
Switch make(SwitchMode mode, const char* path, int count = 1, int delayMs = 0)
{
    Switch entry;
    entry.mode = mode;
    entry.path = path;
    entry.count = count;
    entry.delayMs = delayMs;
    return entry;
}

TEST(TestSwitchesTest, EachModeAnswersInItsOwnWayAndOnlyTheMatchingCall)
{
    LocalServer local;
    auto player = local.newPlayer();
    struct Case
    {
        SwitchMode mode;
        int status;
        const char* body;
    };
    // The first three modes fail inside a normal 200 reply, so a client must look at the body and
    // not just the status. NullData sends the text "null" in quotes, not a JSON null.
    const Case cases[] = {
        {SwitchMode::Error, 200, R"({"error":"the server refused this call"})"},
        {SwitchMode::Maintenance, 200, R"({"maintenance":"The server is under maintenance."})"},
        {SwitchMode::NullData, 200, R"({"data":"null"})"},
        {SwitchMode::Status500, 500, "Internal Server Error"},
    };
    for (const auto& c : cases) {
        // The switch has one use. The unrelated refresh comes first and must not spend it, so that
        // it is still there for the inventory call.
        local.server().switches().add(make(c.mode, "character/inventory"));
        // Another call passes untouched.
        EXPECT_NO_THROW(local.call(player, "character/refresh"));
        auto reply = local.post(player, "character/inventory");
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
    }
    local.server().switches().add(make(SwitchMode::Html, "character/*"));
    auto page = local.post(player, "character/refresh");
    EXPECT_EQ(page.status, 200);
    // The page is not JSON, so the parsed envelope is the library's discarded value.
    EXPECT_TRUE(page.envelope.is_discarded());
    EXPECT_NE(page.body.find("<html>"), std::string::npos);
    // None of the refused calls was applied, and each switch was used up.
    EXPECT_EQ(local.record(player)["inv_size"], 30);
    // With the switches spent, one purchase adds 5 slots to the 30.
    EXPECT_EQ(local.call(player, "character/inventory")["inv_size"], 35);
}

TEST(TestSwitchesTest, ADroppedReplyIsAppliedAndTheResendGetsTheFirstAnswer)
{
    LocalServer local;
    auto player = local.newPlayer();
    local.server().switches().add(make(SwitchMode::Drop, "character/inventory"));
    // Both sends use this same text, so they share the request id "lost-1", and the second counts
    // as a resend rather than a new purchase.
    json body = {{"requestId", "lost-1"}, {"authToken", player.token}};
    auto lost = local.postText("character/inventory", body.dump());
    // Status 0 means that no reply reached the client.
    EXPECT_EQ(lost.status, 0) << lost.body;
    auto resent = local.postText("character/inventory", body.dump());
    EXPECT_EQ(LocalServer::dataOf(resent)["inv_size"], 35);
    // The size is 35 and not 40, so the resend repeated the first answer without applying the call
    // again.
    EXPECT_EQ(local.record(player)["inv_size"], 35);
    EXPECT_EQ(local.jade(player), 50);
}

TEST(TestSwitchesTest, ADelayedReplyOutlastsAShortClientTimeoutAndEndsOnClear)
{
    LocalServer local;
    auto player = local.newPlayer();
    // The answer is held for 60000 ms while the client below waits 100 ms, so the client gives up
    // long before the server would reply.
    local.server().switches().add(make(SwitchMode::Delay, "character/refresh", 1, 60000));
    json body = {{"requestId", local.nextRequestId()}, {"authToken", player.token}};
    auto timedOut = local.postText("character/refresh", body.dump(), 100);
    EXPECT_EQ(timedOut.status, 0);
    local.server().switches().clear(); // frees the held answer at once
    EXPECT_NO_THROW(local.call(player, "character/refresh"));
}

TEST(TestSwitchesTest, TheAdminCallIsOffUnlessAskedFor)
{
    LocalServer plain;
    EXPECT_EQ(plain.postText("__test/switches", R"({"mode":"error"})").envelope["error"],
              "unknown call >> __test/switches");

    LocalServer local([](server::ServerOptions& options) { options.testSwitchCall = true; });
    auto player = local.newPlayer();
    // No count is given, and the switch stays in force: both calls below get the error, with the
    // given text in place of the standard one.
    EXPECT_EQ(local.postText("__test/switches", R"({"mode":"error","path":"skills","text":"down"})").status,
              200);
    EXPECT_EQ(local.post(player, "skills").envelope["error"], "down");
    EXPECT_EQ(local.post(player, "skills").envelope["error"], "down");
    // A bad mode is answered with HTTP status 400, not with an error inside a 200 reply.
    EXPECT_EQ(local.postText("__test/switches", R"({"mode":"explode"})").status, 400);
    EXPECT_EQ(local.postText("__test/switches/clear", "{}").status, 200);
    EXPECT_NO_THROW(local.call(player, "skills"));
}

TEST(TestSwitchesTest, CommandLineSpecsParseOrAreRefused)
{
    // The parts of a spec are mode, path, count and delay in milliseconds, separated by colons.
    auto full = TestSwitches::parse("delay:character/quest*:2:1500");
    EXPECT_EQ(full.mode, SwitchMode::Delay);
    EXPECT_EQ(full.path, "character/quest*");
    EXPECT_EQ(full.count, 2);
    EXPECT_EQ(full.delayMs, 1500);
    auto bare = TestSwitches::parse("500");
    EXPECT_EQ(bare.mode, SwitchMode::Status500);
    EXPECT_EQ(bare.path, "*");
    EXPECT_EQ(bare.count, 0);
    // These are an empty spec, an unknown mode, a count that is no number, a negative count, a
    // fifth part and a delay beyond the accepted range.
    for (const char* bad : {"", "boom", "error:a:x", "error:a:-1", "delay:a:1:2:3", "delay:a:1:9999999"}) {
        EXPECT_THROW(TestSwitches::parse(bad), std::invalid_argument) << bad;
    }

    TestSwitches switches;
    switches.add(TestSwitches::parse("error:character/quest*:2"));
    // A call that does not match uses up nothing, so both uses remain for the next two.
    EXPECT_FALSE(switches.take("character/refresh"));
    EXPECT_TRUE(switches.take("character/quest/3"));
    // The star also matches an empty rest, so the bare path takes the second use and the same path
    // finds nothing left after it.
    EXPECT_TRUE(switches.take("character/quest"));
    EXPECT_FALSE(switches.take("character/quest"));
}

} // namespace
