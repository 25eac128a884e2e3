/*
 * Exercises the network queue against a fake wire and a fake popup view. A test makes calls,
 * answers or fails the posted requests by path, then compares what was posted, what the popups
 * show and what the callbacks recorded. Calls made through requestService leave one at a time,
 * while calls such as syncStamina and getFriendList are posted beside them and have their own
 * in-flight count. A failed request waits for OK on a popup, so a test has to press that button
 * before anything is sent again.
 */
#include "NetFixture.h"

#include <set>
#include <stdexcept>

using namespace net_test;
using vk::controller::NetManager;

namespace {

class NetManagerTest : public NetFixture
{
protected:
    // Paths in the order their callbacks ran, which can differ from what was posted: a path is
    // missing here until its reply has been handled.
    std::vector<std::string> replies;

    // The path also goes into the body as "n", so a posted body can be matched to its call. The
    // callback copies the path because it runs after this function has returned.
    void call(const std::string& path)
    {
        net().requestService(path, {{"n", path}}, [this, path](const json&) { replies.push_back(path); });
    }
};

} // namespace

TEST_F(NetManagerTest, SerialCallsLeaveOneAfterAnotherAfterEachCallback)
{
    net().requestService("a", {}, [this](const json& reply) {
        // Appending the reply's "v" shows that the data reaches the callback: "a" plus "1" gives
        // the "a1" expected below.
        replies.push_back("a" + reply.value("v", std::string()));
        EXPECT_EQ(wire.posted.size(), 1u) << "the next call waits until this callback has run";
    });
    call("b");
    call("c");
    ASSERT_EQ(wire.paths(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(view->connectingShown);

    wire.reply("a", {{"v", "1"}});
    wire.reply("b", json::object());
    wire.reply("c", json::object());
    EXPECT_EQ(wire.paths(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(replies, (std::vector<std::string>{"a1", "b", "c"}));
    EXPECT_FALSE(view->connectingShown) << "an empty queue hides the indicator";
    EXPECT_FALSE(net().serialInFlight());
}

TEST_F(NetManagerTest, EveryBodyCarriesTheTokenFieldAndItsOwnRequestId)
{
    call("a");
    wire.reply("a", json::object());
    // These two calls do not pass through the serial queue, so the loop below sees bodies from
    // both ways of sending.
    net().syncStamina();
    net().getTimerQuests();
    std::set<std::string> ids;
    for (const auto& p : wire.posted) {
        // This check must end the test on failure: reading a missing key from a const json object
        // is undefined.
        ASSERT_TRUE(p.body.contains("authToken")) << p.path;
        EXPECT_TRUE(p.body["authToken"].is_null()) << "no token before the first login";
        ASSERT_TRUE(p.body["requestId"].is_string()) << p.path;
        const std::string id = p.body["requestId"];
        EXPECT_LE(id.size(), 64u);
        EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"),
                  std::string::npos);
        ids.insert(id);
    }
    EXPECT_EQ(wire.posted[0].body["n"], "a");
    // Three posts and three different ids; a repeated id would collapse in the set and give a
    // smaller size.
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(NetManagerTest, QueueWaitsForTheNetworkBehindTheLockMessage)
{
    // The flag goes down before the first call, so neither request has been posted when the
    // network returns.
    net().netStatus(false);
    call("a");
    call("b");
    EXPECT_TRUE(wire.posted.empty());
    EXPECT_EQ(view->lock, "Connecting...");

    // The listener has to look at the flag itself; reacting to the bare event would post "a" while
    // still offline.
    net().netStatus(false); // raises "change" too, and sends nothing
    EXPECT_TRUE(wire.posted.empty());

    net().netStatus(true);
    // Both entries were waiting, yet only the first leaves: coming back online does not suspend
    // the one-at-a-time rule.
    EXPECT_EQ(wire.paths(), (std::vector<std::string>{"a"}));
    wire.reply("a", json::object());
    EXPECT_EQ(view->lock, "Connecting...") << "the lock stays while entries remain";
    wire.reply("b", json::object());
    EXPECT_FALSE(view->lock) << "an empty queue closes the lock";
    EXPECT_EQ(replies, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(net().hasEventListener(NetManager::CHANGE)) << "the wait for the network removed itself";
}

TEST_F(NetManagerTest, FailedSerialRequestIsResentOnOkWithItsRequestIdWithoutLimit)
{
    call("a");
    call("b");
    // Kept as a copy so that each later resend can be compared with the first post, even as more
    // entries are added to the list.
    const json firstBody = wire.posted[0].body;
    wire.fail("a");
    EXPECT_EQ(view->texts(), (std::vector<std::string>{"Network trouble, retry?"}));
    EXPECT_EQ(wire.posted.size(), 1u) << "nothing is resent before OK";
    EXPECT_TRUE(stage.inputEnabled);

    net().netStatus(false); // a resend goes out even while the flag is down
    view->pressOk();
    ASSERT_EQ(wire.paths(), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(wire.posted[1].body, firstBody) << "the same body, requestId included";
    EXPECT_EQ(view->lock, "Connecting...");

    wire.fail("a");
    EXPECT_EQ(view->messages.size(), 2u);
    view->pressOk();
    EXPECT_EQ(wire.posted[2].body, firstBody);

    // A resend ignores the flag but a first post does not, so the network must be up again before
    // "b" can follow the reply to "a".
    net().netStatus(true);
    wire.reply("a", json::object());
    EXPECT_EQ(wire.paths(), (std::vector<std::string>{"a", "a", "a", "b"})) << "b waited behind a";
    EXPECT_NE(wire.posted[3].body["requestId"], firstBody["requestId"]);
}

TEST_F(NetManagerTest, OnePromptResendsEveryRequestThatFailedMeanwhile)
{
    call("serial");
    net().syncStamina();
    net().getFriendList();
    // Three requests are open, but the serial one is not part of this count.
    EXPECT_EQ(net().parallelInFlight(), 2);
    const json serialBody = wire.posted[0].body;
    const json refreshBody = wire.posted[1].body;

    // The failures arrive in a different order from the posts. The first opens the popup and the
    // other two join it, and each failed parallel request leaves the in-flight count, taking it
    // from 2 to 0.
    wire.fail("character/refresh");
    wire.fail("serial");
    wire.fail("friends/list");
    EXPECT_EQ(view->messages.size(), 1u) << "one question for all three";
    EXPECT_EQ(net().awaitingRetry(), 3u);
    EXPECT_EQ(net().parallelInFlight(), 0);

    view->pressOk();
    EXPECT_EQ(wire.openCount(), 3u);
    EXPECT_EQ(net().parallelInFlight(), 2);
    // Requests are looked up by path here, so the test does not depend on the order in which the
    // three are resent.
    EXPECT_EQ(wire.open("serial").body, serialBody);
    EXPECT_EQ(wire.open("character/refresh").body, refreshBody);

    // Replies come in yet another order, and each must still reach its own handler: the friend
    // list gains one entry and the stamina values arrive as current, next, maximum.
    wire.reply("friends/list", {{"friends", json::array({{{"id", 5}}})}});
    wire.reply("character/refresh", {{"cur_stamina", 3}, {"next_stamina", 40}, {"max_stamina", 20}});
    wire.reply("serial", json::object());
    EXPECT_EQ(net().parallelInFlight(), 0) << "back where it was before";
    EXPECT_EQ(context->stamina, (std::vector<int>{3, 40, 20}));
    EXPECT_EQ(hub->friendList().size(), 1u);
    EXPECT_FALSE(view->lock);
    EXPECT_FALSE(view->connectingShown);
}

TEST_F(NetManagerTest, RetryQuestionClearedByAnotherAnswerComesBack)
{
    bool answered = false;
    // This question is opened before the failure so that two modal popups are open together when
    // it is answered.
    vk::controller::Popup::getInstance().confirm("Sell it?", [&] { answered = true; }, {});
    call("a");
    wire.fail("a");
    ASSERT_EQ(view->messages.size(), 1u);

    view->confirms.back().cb(true); // one answer clears every modal popup, the retry question too
    EXPECT_TRUE(answered);
    ASSERT_EQ(view->messages.size(), 2u) << "the retry question is asked again";
    EXPECT_EQ(view->messages.back().texts.front(), "Network trouble, retry?");
    view->messages.front().onOk(); // the cleared one never calls back
    // Still one post: pressing OK on the cleared popup must not trigger a resend, which only the
    // newly asked question may do.
    EXPECT_EQ(wire.posted.size(), 1u);
    view->pressOk();
    EXPECT_EQ(wire.posted.size(), 2u);
}

TEST_F(NetManagerTest, ThrowingCallbackIsLoggedAndTheQueueGoesOn)
{
    // The exception is caught around the callback. If it escaped, "b" would stay in the queue
    // behind a request that has already been answered.
    net().requestService("a", {}, [](const json&) { throw std::runtime_error("bad record"); });
    call("b");
    wire.reply("a", json::object());
    EXPECT_TRUE(log.contains("e >> reply handler of a failed >> bad record")) << log.text();
    ASSERT_EQ(wire.paths(), (std::vector<std::string>{"a", "b"}));
    wire.reply("b", json::object());
    EXPECT_EQ(replies, (std::vector<std::string>{"b"}));
}

TEST_F(NetManagerTest, FatalRepliesStopTheGameAndHoldTheQueue)
{
    struct Case
    {
        const char* name;
        json envelope;
        const char* message; // empty: no question, the stop message at once
        const char* stopText;
    };
    // The "data" field is itself a string of JSON text. "null" parses to null and "{" does not
    // parse, yet both end in the same message. The maintenance text is found either beside "data"
    // or inside it.
    const Case cases[] = {
        {"null data", {{"data", "null"}}, "The server sent nothing.", "The game stopped."},
        {"undecodable data", {{"data", "{"}}, "The server sent nothing.", "The game stopped."},
        {"error", {{"error", "bad token"}, {"data", "{}"}}, "Server error: bad token", "The game stopped."},
        {"maintenance alone", {{"maintenance", "Back at noon"}}, "", "Back at noon"},
        {"maintenance in data", {{"data", R"({"maintenance":"Back soon"})"}}, "", "Back soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test body, so the fixture is rebuilt by hand each time. Otherwise
        // the stopped game, the held queue and the old popups of one case would leak into the
        // next.
        TearDown();
        view = std::make_shared<FakePopupView>();
        wire.posted.clear();
        replies.clear();
        exited = false;
        SetUp();

        call("a");
        wire.envelope("a", c.envelope);
        // Called after the fatal reply, to show that the queue stays held even for new entries.
        call("b");
        EXPECT_TRUE(replies.empty()) << "the callback never runs";
        // Cases with a message take two steps: the game is stopped only after OK is pressed, and
        // then the stop text appears. The maintenance cases skip the question and are stopped
        // already.
        if (*c.message) {
            ASSERT_EQ(view->texts(), (std::vector<std::string>{c.message}));
            EXPECT_FALSE(hub->stopped());
            view->pressOk();
        }
        EXPECT_TRUE(hub->stopped());
        EXPECT_EQ(view->texts().back(), c.stopText);
        view->pressOk();
        EXPECT_TRUE(exited);
        EXPECT_EQ(wire.paths(), (std::vector<std::string>{"a"})) << "later calls are queued, never posted";
    }
}

TEST_F(NetManagerTest, ParallelNullReplyShowsItsOwnText)
{
    net().getFriendList();
    wire.envelope("friends/list", {{"data", "null"}});
    EXPECT_EQ(view->texts(), (std::vector<std::string>{NetManager::NULL_REPLY_TEXT}));
    view->pressOk();
    EXPECT_TRUE(hub->stopped());
}

TEST_F(NetManagerTest, IdsAndNamesInPathsAreChecked)
{
    // One bad value for each of the four calls: dots and slashes, a space, and two negative ids.
    // Each is logged once and dropped before posting, hence the count of 4.
    net().draw("../../account/create", {});
    net().draw("box 1", {});
    net().equipSet(-1);
    net().startQuest(-7, {});
    EXPECT_TRUE(wire.posted.empty());
    EXPECT_EQ(log.count("not allowed in a request path"), 4u);

    // Letters, digits, underscore and hyphen are all accepted in a name.
    net().draw("box_1-A", {});
    net().equipSet(3);
    wire.reply("character/draw/box_1-A", json::object());
    EXPECT_EQ(wire.paths(), (std::vector<std::string>{"character/draw/box_1-A", "character/equip/3"}));
}

TEST_F(NetManagerTest, LoggedBodiesHoldNoSecret)
{
    // One secret sits at the top level and one inside a nested object, so masking has to descend
    // into the body. The reply to "y" checks the same for incoming data.
    net().requestService("x", {{"secret", "s3cr3t-value"}, {"nested", {{"password", "hunter2-pw"}}}}, {});
    net().debugPath("y");
    wire.reply("x", json::object());
    wire.reply("y", {{"accessToken", "tok-abcdef"}, {"ok", 1}});
    EXPECT_TRUE(log.contains("requestService :: x :: "));
    EXPECT_TRUE(log.contains("debugPath :: path >> y"));
    EXPECT_NO_SECRET_IN_LOG(log, "s3cr3t-value", "hunter2-pw", "tok-abcdef");
}
