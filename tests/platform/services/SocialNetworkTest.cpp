// The local social network: signing in from the account file (after the game's question, with
// its remembered session), the friend lists, request dialogs answered by a chooser, and profile
// picture addresses.
#include "platform/services/SocialNetwork.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <filesystem>

using plat::SocialDialogResult;
using plat::SocialFriend;
using plat::SocialFriendsReply;
using plat::SocialLoginResult;
using plat::SocialNetwork;
using plat::SocialRequestDialog;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestClock;

namespace {

// Runs SocialNetwork objects on small JSON account files in a temporary folder and checks their
// events, replies and dialog answers. The fixture's make() builds a network and records its
// sign-in events, signedIn() takes one through a login, and dialog() sends a request and returns
// the answer. Most outcomes arrive on a later frame, so tests advance the clock before they look
// at them. Where a test installs a presenter, it keeps the answer callback and calls it later,
// which lets it answer late, twice or not at all.
const std::string TOKEN = "EAAB-local-token-5f1c9e";

// The friend list mixes good and bad entries. 100003 has a number as its id and no "installed"
// mark, and still counts as a friend who does not play; "../etc" is not a valid id and the last
// entry is not an object, so both are dropped. Three friends remain: 100002, 100003 and 100004.
const std::string ACCOUNT = R"({
  "user": {"id": "100001", "name": "Aiko"},
  "accessToken": ")" + TOKEN +
                            R"(",
  "declinedPermissions": ["email"],
  "friends": [
    {"id": "100002", "name": "Ben", "installed": true},
    {"id": 100003, "name": "Chie"},
    {"id": "../etc", "name": "Bad id", "installed": true},
    {"id": "100004", "name": "Dai", "installed": true},
    "not a friend record"
  ]
})";

std::vector<std::string> ids(const std::vector<SocialFriend>& friends)
{
    std::vector<std::string> out;
    for (const auto& f : friends) {
        out.push_back(f.id);
    }
    return out;
}

using Ids = std::vector<std::string>;

// The networks are locals of the tests and so end before the fixture, whose events list their
// listeners write to.
class SocialNetworkTest : public ::testing::Test
{
protected:
    TestClock clock;
    TempDir storage;
    LogCapture log;
    std::vector<std::pair<std::string, SocialLoginResult>> events;

    // Builds an initialised network without signing in. Empty content leaves the data file unset,
    // and an empty session path is the default. Each call with content writes to the same
    // social.json, so a later call replaces the account of an earlier one.
    std::unique_ptr<SocialNetwork> make(const std::string& content, std::filesystem::path sessionFile = {})
    {
        SocialNetwork::Settings settings;
        if (!content.empty()) {
            settings.dataFile = storage.write("social.json", content);
        }
        settings.sessionFile = std::move(sessionFile);
        auto network = std::make_unique<SocialNetwork>(settings);
        network->init("app-1");
        for (const char* type : {SocialNetwork::LOGIN_SUCCESS, SocialNetwork::LOGIN_FAILED,
                                 SocialNetwork::LOGIN_CANCEL, SocialNetwork::LOGOUT}) {
            // The type is captured by value, so each listener records the name it was registered
            // for.
            network->addEventListener(type, [this, type](plat::Event& e) {
                events.emplace_back(type, e.dataAs<SocialLoginResult>());
            });
        }
        return network;
    }

    // No presenter is set, so the login completes without a question. It checks with EXPECT_TRUE
    // because the ASSERT macros return without a value and cannot be used in a function that
    // returns one. The events are cleared so that a test sees only its own.
    std::unique_ptr<SocialNetwork> signedIn()
    {
        auto network = make(ACCOUNT);
        network->login({"email", "user_friends"});
        clock.frames(1);
        EXPECT_TRUE(network->isAuthenticated());
        events.clear();
        return network;
    }

    // The callback writes to a local variable, so the answer must come within the one frame run
    // here; a request that waits for a presenter does not fit. The preset message shows in the
    // result if no answer came.
    SocialDialogResult dialog(SocialNetwork& network, const SocialRequestDialog& request)
    {
        SocialDialogResult result;
        result.message = "no answer";
        network.showRequestDialog(request, [&](const SocialDialogResult& r) { result = r; });
        clock.frames(1);
        return result;
    }
};

} // namespace

TEST_F(SocialNetworkTest, SignsInFromTheAccountFileAndOut)
{
    auto network = make(ACCOUNT);
    network->login({"email", "user_friends"});
    EXPECT_FALSE(network->isAuthenticated()); // the outcome comes on a later frame
    clock.frames(1);

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, SocialNetwork::LOGIN_SUCCESS);
    // Both permissions were asked for, and the account file declines "email", which leaves
    // "user_friends" as granted. A declined permission does not make the login fail.
    EXPECT_EQ(events[0].second.granted, Ids{"user_friends"});
    EXPECT_EQ(events[0].second.declined, Ids{"email"});
    ASSERT_TRUE(network->user());
    EXPECT_EQ(network->user()->id, "100001");
    EXPECT_EQ(network->user()->name, "Aiko");
    EXPECT_EQ(network->accessToken(), TOKEN);

    SocialFriendsReply reply;
    network->requestFriends([&](const SocialFriendsReply& r) { reply = r; });
    clock.frames(1);
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(ids(reply.friends), (Ids{"100002", "100003", "100004"})); // bad entries skipped
    // Friends marked "installed" are the players; 100003 has no mark and falls to toInvite.
    EXPECT_EQ(ids(reply.whoPlay()), (Ids{"100002", "100004"}));
    EXPECT_EQ(ids(reply.toInvite()), Ids{"100003"});
    EXPECT_EQ(reply.toInvite()[0].name, "Chie");

    network->logout();
    // No frame has run since logout(), so its event is sent at once, unlike the login's.
    EXPECT_EQ(events.back().first, SocialNetwork::LOGOUT);
    EXPECT_FALSE(network->isAuthenticated());
    EXPECT_EQ(network->accessToken(), "");
    // The reply still holds the earlier success, so a false ok proves that this request was
    // answered too, with a refusal.
    network->requestFriends([&](const SocialFriendsReply& r) { reply = r; });
    clock.frames(1);
    EXPECT_FALSE(reply.ok);
    EXPECT_NO_SECRET_IN_LOG(log, TOKEN);
}

TEST_F(SocialNetworkTest, TheSignInQuestionDecidesAndTheSessionIsRememberedUntilLogout)
{
    const std::filesystem::path session = storage.path() / "social.session";
    // Keeps the answer callback of each question, so that old ones can still be called after newer
    // questions were asked.
    std::vector<std::pair<std::string, SocialNetwork::LoginAnswer>> asked;
    auto ask = [&](SocialNetwork& network) {
        network.setLoginPresenter([&](const plat::SocialUser& user, SocialNetwork::LoginAnswer answer) {
            asked.emplace_back(user.name, std::move(answer));
        });
    };
    auto network = make(ACCOUNT, session);
    ask(*network);

    // No: a cancel, nobody signed in, nothing remembered.
    network->login({"email"});
    clock.frames(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Aiko");
    EXPECT_TRUE(events.empty()) << "nothing before the answer";
    asked[0].second(false);
    clock.frames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, SocialNetwork::LOGIN_CANCEL);
    EXPECT_FALSE(network->isAuthenticated());
    EXPECT_FALSE(std::filesystem::exists(session));

    // A question left unanswered is replaced by the next login's; only the latest one counts.
    network->login({"email"});
    clock.frames(1);
    network->login({"email"});
    clock.frames(1);
    ASSERT_EQ(asked.size(), 3u);
    // This question was replaced by the one in asked[2], so its yes must not sign anyone in.
    asked[1].second(true);
    clock.frames(1);
    EXPECT_FALSE(network->isAuthenticated()) << "a stale answer";
    asked[2].second(true);
    // The yes before it has settled the question. The total of two events below is the earlier
    // cancel plus one success.
    asked[2].second(false);
    clock.frames(1);
    EXPECT_TRUE(network->isAuthenticated());
    EXPECT_EQ(events.back().first, SocialNetwork::LOGIN_SUCCESS);
    EXPECT_EQ(events.size(), 2u) << "one answer per question";

    // The next run signs the same user in without asking, until a logout forgets the session.
    auto next = make(ACCOUNT, session);
    ask(*next);
    next->login({"email"});
    clock.frames(1);
    EXPECT_TRUE(next->isAuthenticated());
    // Still three questions: the remembered session took the place of a fourth.
    EXPECT_EQ(asked.size(), 3u);
    next->logout();
    EXPECT_FALSE(std::filesystem::exists(session));
    // With the session gone the question comes back, and as nobody answers it the user stays
    // signed out.
    next->login({"email"});
    clock.frames(1);
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_FALSE(next->isAuthenticated());
    EXPECT_NO_SECRET_IN_LOG(log, TOKEN);
}

TEST_F(SocialNetworkTest, WithoutAUsableAccountNobodyIsSignedIn)
{
    // Each message is only a part of the text expected in the failure, so the wording around it
    // may change. The cases run from no file at all, through text that is not JSON, to valid JSON
    // whose values are missing or have the wrong type.
    struct Case
    {
        const char* what;
        std::string content;
        const char* message;
    } cases[] = {
        {"no file configured", "", "not signed in"},
        {"not JSON", "{ user: ", "not a JSON object"},
        {"no token", R"({"user": {"id": "1"}})", "no valid user id and access token"},
        {"bad user id", R"({"user": {"id": "1/../2"}, "accessToken": "t"})", "no valid user id"},
        {"wrong types", R"({"user": [], "accessToken": 5, "friends": {}})", "no valid user id"},
    };
    for (const Case& c : cases) {
        events.clear();
        auto network = make(c.content);
        network->login({"email"});
        clock.frames(1);
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(events[0].first, SocialNetwork::LOGIN_FAILED) << c.what;
        EXPECT_NE(events[0].second.message.find(c.message), std::string::npos)
            << c.what << ": " << events[0].second.message;
        EXPECT_FALSE(network->isAuthenticated()) << c.what;
        // A request dialog needs a signed-in user; without one it fails, which is a different
        // outcome from being cancelled.
        EXPECT_EQ(dialog(*network, {}).outcome, SocialDialogResult::Outcome::Failed) << c.what;
    }

    events.clear();
    SocialNetwork::Settings settings;
    settings.dataFile = storage / "missing.json";
    // init() is left out here, and the failure must name that, although the data file is missing
    // as well.
    SocialNetwork uninitialised(settings);
    uninitialised.addEventListener(SocialNetwork::LOGIN_FAILED, [&](plat::Event& e) {
        events.emplace_back("failed", e.dataAs<SocialLoginResult>());
    });
    uninitialised.login({});
    clock.frames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].second.message.find("not initialised"), std::string::npos);
}

TEST_F(SocialNetworkTest, DialogsSendOnlyToFriendsTheFilterAllows)
{
    auto network = signedIn();
    using Outcome = SocialDialogResult::Outcome;
    // The fourth request value is the filter and the fifth the wanted ids, where an empty list
    // stands for every friend the filter allows. For example, of 999, 100003 and 100004 under
    // "app_users", the first is no friend and the second does not play, so only 100004 remains.
    // With no presenter set, everyone who remains becomes a recipient.
    struct Case
    {
        const char* what;
        SocialRequestDialog request;
        Outcome outcome;
        Ids recipients;
    } cases[] = {
        {"ask friends who play",
         {"Send me a scroll", "Help", "", "app_users", {"100002", "100004"}, "turn"},
         Outcome::Finished,
         {"100002", "100004"}},
        {"strangers and non-players dropped",
         {"m", "t", "", "app_users", {"999", "100003", "100004"}, "turn"},
         Outcome::Finished,
         {"100004"}},
        {"invite anyone",
         {"Join my team", "Join", "turn", "", {}, ""},
         Outcome::Finished,
         {"100002", "100003", "100004"}},
        {"invite non-players", {"m", "t", "", "app_non_users", {}, ""}, Outcome::Finished, {"100003"}},
        {"nobody left", {"m", "t", "", "app_users", {"100003"}, "turn"}, Outcome::Cancelled, {}},
    };
    for (const Case& c : cases) {
        SocialDialogResult result = dialog(*network, c.request);
        // When the filter leaves nobody, as with 100003 under "app_users", the outcome is
        // Cancelled and not an empty Finished.
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.recipients, c.recipients) << c.what;
    }
}

TEST_F(SocialNetworkTest, TheGamesChooserAnswersOnceAndOnlyForCandidates)
{
    auto network = signedIn();
    SocialNetwork::DialogAnswer pending;
    Ids shown;
    // This presenter serves all three requests below, so each of them must carry the title "Help".
    network->setDialogPresenter([&](const SocialRequestDialog& d, const std::vector<SocialFriend>& candidates,
                                    SocialNetwork::DialogAnswer answer) {
        EXPECT_EQ(d.title, "Help");
        shown = ids(candidates);
        pending = std::move(answer);
    });

    int answers = 0;
    SocialDialogResult result;
    network->showRequestDialog({"m", "Help", "", "app_users", {}, "turn"}, [&](const SocialDialogResult& r) {
        result = r;
        ++answers;
    });
    // Checked before any frame has run: the presenter is called from within showRequestDialog, and
    // only the answer is left for later.
    EXPECT_EQ(shown, (Ids{"100002", "100004"}));
    clock.frames(5); // the player takes their time
    EXPECT_EQ(answers, 0);
    // 100003 does not play and "nobody" is unknown, so neither was a candidate, and the repeated
    // 100004 counts once. One recipient is left.
    pending(Ids{"100004", "100003", "100004", "nobody"});
    pending(std::nullopt); // a second answer counts for nothing
    clock.frames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(result.outcome, SocialDialogResult::Outcome::Finished);
    EXPECT_EQ(result.recipients, Ids{"100004"});

    network->showRequestDialog({"m", "Help", "", "", {}, ""},
                               [&](const SocialDialogResult& r) { result = r; });
    // An empty optional means that the player closed the chooser without choosing.
    pending(std::nullopt);
    clock.frames(1);
    EXPECT_EQ(result.outcome, SocialDialogResult::Outcome::Cancelled);

    // The service goes before the player answers: the answer reaches nobody.
    answers = 0;
    network->showRequestDialog({"m", "Help", "", "", {}, ""}, [&](const SocialDialogResult&) { ++answers; });
    // Destroys the network while the test still holds the answer callback, so calling it must not
    // depend on the network being alive.
    network.reset();
    pending(Ids{"100002"});
    clock.frames(2);
    EXPECT_EQ(answers, 0);
}

TEST_F(SocialNetworkTest, PictureAddressesOnlyForValidIdsAndRoots)
{
    // No account and no login: building a picture address needs neither.
    auto network = make("");
    EXPECT_EQ(network->pictureUrl("100002"), "https://graph.social.localhost/100002/picture?type=square");
    for (const char* bad : {"", "../1", "1/2", "1?type=large", "a b", "1#x", "%2e%2e"}) {
        EXPECT_EQ(network->pictureUrl(bad), "") << bad;
    }
    // One character over the limit, so the shortest id that is refused for its length.
    EXPECT_EQ(network->pictureUrl(std::string(SocialNetwork::MAX_ID_LENGTH + 1, '1')), "");

    // The second setting is the root for picture addresses. Plain http is accepted for this
    // loopback root, and its closing slash is not doubled in the result.
    SocialNetwork local({{}, "http://127.0.0.1:8080/", {}});
    EXPECT_EQ(local.pictureUrl("7"), "http://127.0.0.1:8080/7/picture?type=square");
    // In order: plain http to a host that is not loopback, another scheme, no host, no scheme, a
    // space in the path, and a host name that merely begins like the loopback address. The last
    // one would pass a check that compared only the start of the host.
    for (const char* root : {"http://graph.example", "ftp://graph.example", "https://", "graph.example",
                             "https://graph.example/a b", "http://127.0.0.1.evil.example"}) {
        EXPECT_THROW(SocialNetwork({{}, root, {}}), std::invalid_argument) << root;
    }
}
