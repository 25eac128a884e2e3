// The social network service on the local provider: sign-in and token, the friends query, the
// request and invite dialogs, the inactive desktop, and picture addresses.
#include "mobile/controller/SNSManager.h"

#include "controller/ISNSContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;
using plat::SocialFriend;
using plat::SocialNetwork;
using plat::SocialRequestDialog;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestClock;
using vk::mobile::controller::SNSManager;
using Ids = std::vector<std::string>;

namespace {

// Written into the account file and then searched for in the log, so it has to be a text that
// nothing else would print.
const std::string TOKEN = "EAAB-sns-secret-7d41aa";

// Five friends, three of them marked as installed. That splits them into 100002, 100004 and
// 100005, who play, and 100003 and 100006, who can be invited. The declined email shows up in the
// log line about permissions.
const std::string ACCOUNT = R"({
  "user": {"id": "100001", "name": "Aiko"},
  "accessToken": ")" + TOKEN +
                            R"(",
  "declinedPermissions": ["email"],
  "friends": [
    {"id": "100002", "name": "Ben", "installed": true},
    {"id": "100003", "name": "Chie"},
    {"id": "100004", "name": "Dai", "installed": true},
    {"id": "100005", "name": "Emi", "installed": true},
    {"id": "100006", "name": "Fumi"}
  ]
})";

// Stands for the game behind the service. It does no work of its own but counts the calls and
// keeps the reported ids, so a test can tell whether the server would have been asked.
class FakeContext : public vk::controller::ISNSContext
{
public:
    json record = json::object();
    // What the service takes as "the game login holds a token". With false, friends may be listed
    // but must not be sent on.
    bool connected = true;
    int friendsCalls = 0;
    int gifts = 0;
    std::vector<std::pair<json, int>> reports;

    // Points into this object, so the record stays owned by the context and lives as long as it
    // does.
    json* characterRecord() override { return &record; }
    void addGift() override { ++gifts; }
    bool isConnected() const override { return connected; }
    void getFriends() override { ++friendsCalls; }
    void sendRequestGift(const json& ids, int type) override { reports.emplace_back(ids, type); }
};

class SNSManagerTest : public ::testing::Test
{
protected:
    TestClock clock;
    TempDir storage;
    LogCapture log;
    // Shared with the service, so the counters can still be read whatever happens to the service.
    std::shared_ptr<FakeContext> context = std::make_shared<FakeContext>();
    std::shared_ptr<SocialNetwork> network;
    // Dialogs the player saw, and the answer the player gives (nothing: cancel).
    std::vector<SocialRequestDialog> dialogs;
    // Read when a dialog opens, so it has to be set before the call that opens one.
    std::optional<Ids> pick;

    // Builds the service on a new network. An empty account text leaves the data file unset, and
    // the manufacturer decides whether the service is active at all.
    std::unique_ptr<SNSManager> make(const std::string& account = ACCOUNT,
                                     const std::string& manufacturer = "Linux")
    {
        SocialNetwork::Settings settings;
        if (!account.empty()) {
            settings.dataFile = storage.write("social.json", account);
        }
        network = std::make_shared<SocialNetwork>(settings);
        // The dialog is noted first and answered in the same call, so no test has to close a
        // dialog itself.
        network->setDialogPresenter([this](const SocialRequestDialog& dialog,
                                           const std::vector<SocialFriend>&,
                                           SocialNetwork::DialogAnswer answer) {
            dialogs.push_back(dialog);
            answer(pick);
        });
        return std::make_unique<SNSManager>(manufacturer, network, context);
    }

    // Signs in through getAccessToken and lets the friends reply come.
    std::unique_ptr<SNSManager> signedIn()
    {
        auto sns = make();
        // The callback may be null: the call is then made just for the sign-in it starts.
        sns->getAccessToken(nullptr);
        EXPECT_TRUE(clock.until([&] { return sns->hasFriendsReply(); }, 10));
        return sns;
    }
};

} // namespace

TEST_F(SNSManagerTest, TokenRequestSignsInThenListsFriendsWithoutLoggingTheToken)
{
    auto sns = make();
    EXPECT_FALSE(sns->isEnabled());
    EXPECT_TRUE(sns->friends().empty()) << "no friends before the reply";

    // Collected in a list, so that a callback answered twice would show as well as one never
    // answered.
    std::vector<std::optional<std::string>> tokens;
    sns->getAccessToken([&](const std::optional<std::string>& token) { tokens.push_back(token); });
    EXPECT_TRUE(log.contains("FB Login (Start authentication)"));
    EXPECT_TRUE(tokens.empty()) << "the token comes with the login outcome";

    ASSERT_TRUE(clock.until([&] { return sns->hasFriendsReply(); }, 10));
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0], TOKEN);
    EXPECT_TRUE(sns->isEnabled());
    // The friends marked as installed, in the order of the account file.
    EXPECT_EQ(sns->friends(), (Ids{"100002", "100004", "100005"}));
    EXPECT_EQ(sns->inviteFriends(),
              json({{{"id", "100003"}, {"name", "Chie"}}, {{"id", "100006"}, {"name", "Fumi"}}}));
    EXPECT_EQ(context->friendsCalls, 1) << "a held login token sends the friends who play to the server";
    EXPECT_TRUE(log.contains("declined >> email :: email >> false :: user_friends >> true")) << log.text();

    // Signed in: the token comes at once and the friends are not asked for again.
    sns->getAccessToken([&](const std::optional<std::string>& token) { tokens.push_back(token); });
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1], TOKEN);
    // Time for a second friends query to finish, if one had been started; the unchanged counts
    // below show there was none.
    clock.frames(3);
    EXPECT_EQ(sns->inviteFriends().size(), 2u);
    EXPECT_EQ(context->friendsCalls, 1);

    EXPECT_NO_SECRET_IN_LOG(log, TOKEN);
}

TEST_F(SNSManagerTest, FriendsAreQueriedOnceAndReportedOnlyWithALoginToken)
{
    context->connected = false;
    auto sns = make();
    // Signs in on the network itself, past the service, so the service has to notice a login it
    // did not start.
    network->login({"email"});
    // One frame brings the login outcome, which starts the friends query; its reply is still to
    // come when the tokens are asked for.
    clock.frames(1);
    // Two token requests while the first friends query still runs.
    sns->getAccessToken(nullptr);
    sns->getAccessToken(nullptr);
    ASSERT_TRUE(clock.until([&] { return sns->hasFriendsReply(); }, 10));
    clock.frames(3);
    EXPECT_EQ(sns->inviteFriends().size(), 2u) << "one reply, no friend listed twice";
    EXPECT_EQ(context->friendsCalls, 0) << "no login token: nothing sent to the server";
    EXPECT_TRUE(log.contains("no login token yet")) << log.text();

    // The game's start, once its login holds a token, has the server map them.
    sns->fetchAppFriends();
    EXPECT_EQ(context->friendsCalls, 0) << "still no token";
    // The same call again, now with a token. The list is already held, so this time the server is
    // asked at once.
    context->connected = true;
    sns->fetchAppFriends();
    EXPECT_EQ(context->friendsCalls, 1);
    clock.frames(3);
    EXPECT_EQ(sns->inviteFriends().size(), 2u) << "the friend list was not asked for again";
}

TEST_F(SNSManagerTest, AFailedFriendsQueryIsAskedAgainAndThenMapped)
{
    auto sns = make();
    network->login({"email"});
    clock.frames(1); // signed in; the friends query of the sign-in runs
    sns->logout();   // and fails: nobody is signed in when it is answered
    clock.frames(3);
    // An ASSERT, because the rest has meaning only if the failed query left the list unanswered
    // and not answered with nobody in it.
    ASSERT_FALSE(sns->hasFriendsReply());
    EXPECT_TRUE(log.contains("friends request failed")) << log.text();

    // The game's start asks for the friends who play: the list is asked for again first.
    network->login({"email"});
    // Asked for while no list is held, so the call has to be remembered until the new reply comes.
    // The single server call below also shows that the failed query led to none.
    sns->fetchAppFriends();
    ASSERT_TRUE(clock.until([&] { return sns->hasFriendsReply(); }, 10));
    EXPECT_EQ(context->friendsCalls, 1) << "mapped by the server once the list came";
}

TEST_F(SNSManagerTest, FailedLoginAnswersWithNothing)
{
    auto sns = make(R"({"user": {"id": "100001"}})"); // an account file without a token
    std::vector<std::optional<std::string>> tokens;
    sns->getAccessToken([&](const std::optional<std::string>& token) { tokens.push_back(token); });
    clock.frames(3);
    // A failed login must still answer, once and with an empty value; otherwise the caller would
    // wait forever.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_FALSE(tokens[0]);
    EXPECT_FALSE(sns->isEnabled());
    EXPECT_TRUE(log.contains("login failed")) << log.text();
}

TEST_F(SNSManagerTest, InactiveOnMacintoshDesktops)
{
    // The manufacturer text alone switches the service off; the account is the same as in the
    // other tests.
    auto sns = make(ACCOUNT, "Apple Macintosh");
    EXPECT_FALSE(sns->active());
    EXPECT_FALSE(network->initialised()) << "the provider is never initialised";

    int answers = 0;
    sns->getAccessToken([&](const std::optional<std::string>& token) {
        ++answers;
        EXPECT_FALSE(token);
    });
    // No frame was stepped, so the answer came inside the call.
    EXPECT_EQ(answers, 1) << "answered at once";
    // These three must pass without effect on an inactive service, and the frames after them give
    // a late dialog time to appear.
    sns->invite();
    sns->sendRequest("t", "m", {"100002"});
    sns->logout();
    clock.frames(3);
    EXPECT_FALSE(sns->isEnabled());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(sns->appFriends().is_array()) << "an empty list, so the login does not wait for it";
}

TEST_F(SNSManagerTest, RequestDialogReportsTheRecipientsWhoAreAppFriends)
{
    auto sns = signedIn();
    // Pairs the id in the game with the uid in the network: 100002 becomes 201 and 100004 becomes
    // 204, while 100005 has no entry.
    sns->setAppFriends(json{{{"id", 201}, {"uid", "100002"}}, {{"id", 204}, {"uid", "100004"}}});
    pick = Ids{"100002", "100004", "100005"};
    sns->sendRequest("Ask for pals", "Send me pal points", {"100002", "100004", "100005"});
    clock.frames(2);

    ASSERT_EQ(dialogs.size(), 1u);
    const SocialRequestDialog& dialog = dialogs[0];
    EXPECT_EQ(dialog.message, "Send me pal points");
    EXPECT_EQ(dialog.title, "Ask for pals");
    EXPECT_EQ(dialog.data, "");
    EXPECT_EQ(dialog.filter, "app_users");
    EXPECT_EQ(dialog.recipients, (Ids{"100002", "100004", "100005"}));
    // The request carries this word in closing and leaves data empty; the invitation does it the
    // other way round.
    EXPECT_EQ(dialog.closing, "turn");
    ASSERT_EQ(context->reports.size(), 1u);
    EXPECT_EQ(context->reports[0].first, json({201, 204}))
        << "the recipient without an app friend is dropped";
    // The type handed to the server along with the ids.
    EXPECT_EQ(context->reports[0].second, 0);
    EXPECT_TRUE(log.contains("These ids were sent:100002,100004,100005")) << log.text();

    // An empty pick makes the next dialog a cancelled one.
    pick.reset();
    sns->sendRequest("t", "m");
    clock.frames(2);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[1].recipients.empty()) << "no recipients still opens the dialog";
    EXPECT_TRUE(log.contains("The sendRequest Dialog was canceled."));
    EXPECT_EQ(context->reports.size(), 1u) << "a cancelled dialog reports nothing";
}

TEST_F(SNSManagerTest, InvitationIsOnlyLogged)
{
    auto sns = signedIn();
    pick = Ids{"100003", "100006"};
    sns->invite();
    clock.frames(2);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].message, SNSManager::INVITE_MESSAGE);
    EXPECT_EQ(dialogs[0].title, SNSManager::INVITE_TITLE);
    // The word goes into data here, and no filter is set, since an invitation is meant for friends
    // who do not play yet.
    EXPECT_EQ(dialogs[0].data, "turn");
    EXPECT_EQ(dialogs[0].filter, "");
    EXPECT_EQ(dialogs[0].closing, "");
    EXPECT_TRUE(log.contains("These ids were invited:100003,100006")) << log.text();
    EXPECT_TRUE(context->reports.empty());
}

TEST_F(SNSManagerTest, PictureAddressesOnlyFromUserIds)
{
    auto sns = make();
    EXPECT_EQ(sns->pictureUrl("100002"), "https://graph.social.localhost/100002/picture?type=square");
    // The id becomes a step of the address path. A slash, a question mark or a hash in it would
    // change the path or the query, and a line break or an escape could hide such a change, so
    // each of these gives an empty address.
    for (const char* bad :
         {"", "../100002", "100002/picture?type=large#", "1 2", "100002\nforged", "%2e%2e"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(sns->pictureUrl(bad), "");
    }
}

TEST_F(SNSManagerTest, GoneServiceIgnoresLateReplies)
{
    auto sns = make();
    sns->getAccessToken(
        [](const std::optional<std::string>&) { FAIL() << "answered after the service went"; });
    // The service goes while its login is still on the way, so the network holds callbacks whose
    // owner no longer exists.
    sns.reset();
    clock.frames(3); // the login outcome and a friends reply arrive with nobody to hear them
    // The login did finish, which shows that the late reply really arrived and was ignored.
    EXPECT_TRUE(network->isAuthenticated());
}
