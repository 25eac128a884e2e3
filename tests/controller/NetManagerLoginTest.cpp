/*
 * Drives the login calls against a fake wire and checks what each reply leads to: set-up and data
 * sets, an update demand, a new character, a refusal or a stop. Each test starts a call, inspects
 * the posted body, answers with a variation of one full login reply and then looks at the account,
 * storage, context, scene and popup fakes. Account linking is followed through its chain of check,
 * merge offer and connect. Tests that loop over cases tear the fixture down and set it up again
 * for each case, because a login leaves state behind in shared objects.
 */
#include "NetFixture.h"

#include "platform/services/UrlLauncher.h"

using namespace net_test;
using vk::controller::Account;
using vk::data::Config;

namespace {

// The three secrets are fixed texts so that TearDown can search the log for them after a test.
constexpr const char* SECRET = "9f2a3f416e00348d724d8329b64e75418840434cbaee84e2a3e8eefd2238704e";
constexpr const char* TOKEN = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";
constexpr const char* SOCIAL_TOKEN = "social-user-7-token";

json characterRecord()
{
    return {{"id", 100001001},
            {"name", "Kaede"},
            {"level", 3},
            {"gold", 120},
            {"head", {{"id", 1500001}}},
            {"free_chest", {{"hr3", {{"next", 100}, {"draw", 1}}}, {"hr36", {{"next", 200}, {"draw", 0}}}}}};
}

// A complete reply that tests alter by a field or two. The mail count is text on purpose, as the
// login has to turn "2" into the number 2, and the asset version is one step above the 1.0.3 the
// client reports.
json loginReply()
{
    return {{"authToken", TOKEN},
            {"account", {{"id", 100001001}, {"secret", SECRET}, {"jade", 55}}},
            {"mail", "2"},
            {"event", json::array({{{"id", 1}, {"url", "https://news.test/1.png"}}})},
            {"payment", json::array()},
            {"help", {{"MainScene", {{"url", "https://help.test/a.png"}, {"title", "Village"}}}}},
            {"assets", {{"version", "1.0.4"}, {"files", json::array({"textures/a.png"})}}},
            {"ui", {{"BUTTON_ENABLED", json::object()}}},
            {"character", characterRecord()},
            {"arenaRecord", {{"badge", 2}}},
            {"friends", json::array({{{"id", 100001002}}})}};
}

// Starts with an account in storage and empty but valid data sets, so that a login which gets
// through raises complete without further requests.
class NetManagerLoginTest : public NetFixture
{
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        // Keeps the test from starting a browser; what would have been opened is read back through
        // lastOpened.
        plat::UrlLauncher::instance().setSpawning(false);
        Config::APP_STORE_URL = "https://store.test/app";
        Config::GOOGLE_PLAY_URL = "https://play.test/app";
        Config::OS = Config::OS_ANDROID;
        storage->stored = vk::controller::StoredAccount{100001001, SECRET, 0, {}};
        // All four data sets cached, so a login ends in "complete" without data requests.
        for (const char* set : vk::controller::NetManager::DATA_SETS) {
            storage->system[set] = json{{set, json::array()}}.dump();
        }
        net().addEventListener(vk::controller::NetManager::COMPLETE, [this](plat::Event&) { ++completes; });
    }
    void TearDown() override
    {
        // Checked here so that it covers each test, and each round of the tests that call TearDown
        // themselves. It must run before the fixture's own TearDown.
        EXPECT_NO_SECRET_IN_LOG(log, SECRET, TOKEN, SOCIAL_TOKEN);
        NetFixture::TearDown();
    }

    int completes = 0;
};

} // namespace

TEST_F(NetManagerLoginTest, StoredAccountLoginFillsTheGameAndFetchesData)
{
    net().login();
    ASSERT_EQ(wire.paths(), (std::vector<std::string>{"account/login/100001001"}));
    // A reference into the recorded posts, so it is read before the reply is given, which may add
    // to them.
    const json& body = wire.posted[0].body;
    EXPECT_FALSE(body.contains("authToken")) << "the stored-account login carries the secret instead";
    EXPECT_EQ(body["secret"], SECRET);
    EXPECT_EQ(body["version"], "1.0.0");
    EXPECT_EQ(body["asset_version"], "1.0.3");

    wire.reply("account/login/100001001", loginReply());
    EXPECT_TRUE(net().isConnected());
    // createObject supplies the base of a request body, so the token found here is the one later
    // calls will carry.
    EXPECT_EQ(net().createObject()["authToken"], TOKEN);
    EXPECT_EQ(Account::getInstance().id, 100001001);
    EXPECT_EQ(Account::getInstance().jade(), 55);
    EXPECT_EQ(Account::getInstance().mail, 2);
    EXPECT_EQ(hub->news().size(), 1u);
    EXPECT_EQ(hub->helpData()["MainScene"]["title"], "Village");
    ASSERT_EQ(storage->assetData.size(), 1u);
    ASSERT_TRUE(storage->assetData[0]);
    EXPECT_EQ(storage->assetData[0]->version, "1.0.4");
    EXPECT_EQ(storage->assetData[0]->files, (std::vector<std::string>{"textures/a.png"}));
    EXPECT_EQ(context->userIds, (std::vector<std::string>{"100001001"}));
    EXPECT_EQ(context->mainChar["name"], "Kaede");
    EXPECT_EQ(context->arenaRecord["badge"], 2);
    EXPECT_EQ(hub->friendData().size(), 1u);
    ASSERT_NE(Account::getInstance().freeChest(), nullptr);
    // The reply holds free_chest inside the character, yet it is read from the account: hr3
    // arrives with draw 1.
    EXPECT_EQ(Account::getInstance().freeChest()->getRecord("hr3")->draw, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(wire.posted.size(), 1u) << "cached data sets send no request";
}

TEST_F(NetManagerLoginTest, UpdateDemandStopsBeforeTheSetUp)
{
    struct Case
    {
        json update;
        const char* opened; // empty: nothing opened
    };
    // The demand may be a number, a text or an address. 1 and "1" lead to the store page of the
    // current system, which SetUp made Android, while an address leads to itself.
    const Case cases[] = {
        {1, "https://play.test/app"},
        {"1", "https://play.test/app"},
        {"https://dl.test/new", "https://dl.test/new"},
        {"http://dl.test/new", ""}, // shown, but only https leaves the game
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update.dump());
        // Each case needs a fresh fixture. The view is replaced as well, since it would otherwise
        // still hold the previous case's message. The loop ends on a SetUp, which leaves one
        // TearDown for the test framework to run.
        TearDown();
        view = std::make_shared<FakePopupView>();
        wire.posted.clear();
        SetUp();
        // The launcher outlives the rounds and remembers its last address. This marker replaces
        // it, so a case that opens nothing can be told from one that opens the same address as the
        // case before.
        plat::UrlLauncher::instance().open("https://reset.test/");

        json reply = loginReply();
        reply["update"] = c.update;
        net().login();
        wire.reply("account/login/100001001", reply);
        EXPECT_EQ(view->texts(), (std::vector<std::string>{"Please update."}));
        // Input is on while the message waits for its button, and off again once OK is pressed.
        EXPECT_TRUE(stage.inputEnabled);
        EXPECT_FALSE(net().isConnected()) << "no set-up";
        EXPECT_TRUE(storage->assetData.empty());
        view->pressOk();
        EXPECT_FALSE(stage.inputEnabled) << "the game stays behind the closed gate";
        EXPECT_EQ(plat::UrlLauncher::instance().lastOpened(), *c.opened ? c.opened : "https://reset.test/");
        EXPECT_TRUE(context->calls.empty());
    }
}

TEST_F(NetManagerLoginTest, NoUpdateGoesOnToTheSetUp)
{
    // 0, null and a text that is neither "1" nor an address demand no update. The three logins
    // share one fixture, so three complete events are expected at the end.
    for (const json& update : {json(0), json(nullptr), json("none")}) {
        json reply = loginReply();
        reply["update"] = update;
        net().login();
        wire.reply("account/login/100001001", reply);
        EXPECT_TRUE(view->messages.empty()) << update;
    }
    EXPECT_EQ(completes, 3);
}

TEST_F(NetManagerLoginTest, CacheVersionDropsTheCachedSetsOnlyWhenItChanges)
{
    storage->system["cacheVersion"] = "7";
    storage->system["cacheDate"] = "12";
    json reply = loginReply();
    // A number here against text in storage: the comparison has to go by the written value, not by
    // the JSON type.
    reply["cacheVersion"] = 7;
    net().login();
    wire.reply("account/login/100001001", reply);
    EXPECT_EQ(storage->deletes, 0) << "7 and \"7\" are the same version";
    // The login itself is the one post; the sets stayed cached and needed no request.
    EXPECT_EQ(wire.posted.size(), 1u);

    reply["cacheVersion"] = "8";
    net().login();
    wire.reply("account/login/100001001", reply);
    // One delete call drops all four sets together, while cacheDate next to them keeps its value.
    EXPECT_EQ(storage->deletes, 1);
    EXPECT_EQ(storage->system["cacheVersion"], "8");
    EXPECT_EQ(storage->system["cacheDate"], "12");
    // The login has been answered, so the four open requests are one for each data set.
    EXPECT_EQ(wire.openCount(), 4u) << "the dropped sets are fetched again";
}

TEST_F(NetManagerLoginTest, NullCharacterIsCreatedWithTheDefaultName)
{
    json reply = loginReply();
    reply["character"] = nullptr;
    net().login();
    wire.reply("account/login/100001001", reply);
    ASSERT_EQ(wire.posted.back().path, "character/create");
    // The whole object is compared, so the request carries the name and nothing else about the
    // character.
    EXPECT_EQ(wire.posted.back().body["character"], json({{"name", "Ninja"}}));
    EXPECT_EQ(wire.posted.back().body["authToken"], TOKEN);
    // Complete has to wait: the data sets are cached, but the login is not finished until the
    // character exists.
    EXPECT_EQ(completes, 0);

    wire.reply("character/create", {{"character", characterRecord()}, {"friends", json::array()}});
    // setMainChar is the single context call, so the first reply with its null character did not
    // reach the context.
    EXPECT_EQ(context->calls, (std::vector<std::string>{"setMainChar"}));
    EXPECT_EQ(completes, 1);
}

TEST_F(NetManagerLoginTest, RefusedLoginReturnsToTheLoginScene)
{
    net().login();
    // A refusal arrives as an ordinary data reply with a status, not as a failed request. This one
    // carries the number, the e-mail test sends the same status as text.
    wire.reply("account/login/100001001", {{"status", 1001}});
    EXPECT_EQ(view->texts(), (std::vector<std::string>{"Login refused."}));
    EXPECT_TRUE(stage.inputEnabled);
    view->pressOk();
    EXPECT_EQ(stage.scenes, (std::vector<std::string>{"LandingScene"}));
    EXPECT_FALSE(stage.inputEnabled);
    ASSERT_TRUE(storage->stored);
    // Keeping it means that the next attempt can still use the stored id and secret.
    EXPECT_EQ(storage->stored->id, 100001001) << "the stored account stays";
    EXPECT_FALSE(net().isConnected());
}

TEST_F(NetManagerLoginTest, NewGuestIsStoredThenItsCharacterCreated)
{
    // Removed so that the account found after the reply can only come from that reply.
    storage->stored.reset();
    net().createAccount("Rin");
    const json& body = wire.posted[0].body;
    // The key is present with null because no token exists yet. The stored-account login differs:
    // it leaves the key out.
    EXPECT_TRUE(body["authToken"].is_null());
    EXPECT_EQ(body["version"], "1.0.0");
    json reply = loginReply();
    reply["character"] = characterRecord(); // ignored: the guest's character is created by name
    wire.reply("account/create", reply);
    ASSERT_TRUE(storage->stored);
    EXPECT_EQ(storage->stored->secret, SECRET);
    EXPECT_EQ(storage->stored->facebook, 0);
    // The account is stored by the time this request goes out, so a failure while creating the
    // character would not lose it.
    EXPECT_EQ(wire.posted.back().path, "character/create");
    EXPECT_EQ(wire.posted.back().body["character"]["name"], "Rin");
    // The character in the account reply was passed over. The context hears of one when
    // character/create is answered, which this test does not do.
    EXPECT_TRUE(context->calls.empty());
}

TEST_F(NetManagerLoginTest, GuestReplyWithoutAnAccountStopsAndSendsNothingMore)
{
    // Each entry lacks something a later login needs, be it the account, a usable id or a usable
    // secret. The null entry stands for a reply with no account key at all, which the loop
    // produces by erasing it.
    const std::vector<json> accounts = {
        nullptr,
        json::object(),
        {{"id", 0}, {"secret", SECRET}},
        {{"id", 100001001}},
        {{"id", 100001001}, {"secret", 42}},
        {{"id", 100001001}, {"secret", ""}},
    };
    for (const json& account : accounts) {
        SCOPED_TRACE(account.dump());
        TearDown();
        view = std::make_shared<FakePopupView>();
        wire.posted.clear();
        // The previous round's OK set this flag, so it has to be lowered before the next one can
        // prove anything.
        exited = false;
        SetUp();
        // SetUp has just put an account into storage. It must go, or the check that nothing was
        // stored would fail.
        storage->stored.reset();

        net().createAccount("Rin");
        json reply = loginReply();
        if (account.is_null()) {
            reply.erase("account");
        } else {
            reply["account"] = account;
        }
        wire.reply("account/create", reply);
        EXPECT_EQ(wire.paths(), (std::vector<std::string>{"account/create"})) << "no character/create";
        EXPECT_EQ(net().queued(), 0u);
        EXPECT_FALSE(storage->stored);
        EXPECT_TRUE(hub->stopped());
        EXPECT_EQ(view->texts(), (std::vector<std::string>{"Incomplete login reply."}));
        view->pressOk();
        EXPECT_TRUE(exited);
        EXPECT_TRUE(log.contains("createAccount :: the reply holds no account"));
    }
}

// A token that is no text (or an empty one) is as good as none: the login stops before the
// set-up, whichever login call it answers.
TEST_F(NetManagerLoginTest, LoginTokenThatIsNoTextStopsTheLogin)
{
    // One way to log in: the path its request is posted to, and the call that starts it.
    struct Call
    {
        const char* path;
        std::function<void()> start;
    };
    const std::vector<Call> calls = {
        {"account/login/100001001", [] { net().login(); }},
        {"account/create", [] { net().createAccount("Rin"); }},
        {"account/facebook/login", [] { net().loginWithFacebook(std::string(SOCIAL_TOKEN)); }},
        {"account/login/100001001", [] { net().silentLogin([](const json&) { FAIL() << "no callback"; }); }},
    };
    // Null means that the key is erased. The array and the object wrap a usable token, which shows
    // that it is not dug out of them. With four calls and seven tokens the loops make 28 rounds.
    const std::vector<json> tokens = {nullptr,       123456789, 1.5, true, "", json::array({TOKEN}),
                                      {{"t", TOKEN}}};
    for (const Call& call : calls) {
        for (const json& token : tokens) {
            SCOPED_TRACE(std::string(call.path) + " " + token.dump());
            TearDown();
            view = std::make_shared<FakePopupView>();
            wire.posted.clear();
            exited = false;
            SetUp();

            call.start();
            json reply = loginReply();
            if (token.is_null()) {
                reply.erase("authToken");
            } else {
                reply["authToken"] = token;
            }
            wire.reply(call.path, reply);
            EXPECT_TRUE(net().createObject()["authToken"].is_null()) << "no token taken";
            EXPECT_EQ(wire.posted.size(), 1u) << "nothing more is sent";
            EXPECT_EQ(net().queued(), 0u);
            EXPECT_TRUE(context->calls.empty()) << "no character";
            // The reply names account 100001001, so an id still at 0 shows that the account part
            // was not applied before the token was checked.
            EXPECT_EQ(Account::getInstance().id, 0) << "no set-up";
            EXPECT_EQ(completes, 0);
            EXPECT_TRUE(hub->stopped());
            EXPECT_EQ(view->texts(), (std::vector<std::string>{"Incomplete login reply."}));
        }
    }
}

TEST_F(NetManagerLoginTest, SocialLoginWithoutTokenSendsNothing)
{
    net().loginWithFacebook(std::nullopt);
    EXPECT_EQ(view->texts(), (std::vector<std::string>{"No social login."}));
    EXPECT_TRUE(wire.posted.empty());

    net().loginWithFacebook(std::string(SOCIAL_TOKEN));
    EXPECT_EQ(wire.posted[0].body["accessToken"], SOCIAL_TOKEN);
    wire.reply("account/facebook/login", loginReply());
    // The mark tells a linked account from a guest, whose stored value is 0.
    EXPECT_EQ(storage->stored->facebook, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(NetManagerLoginTest, CheckLinksAtOnceWhenTheSocialUserIsFree)
{
    net().facebookCheck(SOCIAL_TOKEN);
    // Id 0 means that no account belongs to the social user, so there is nothing to merge and no
    // question to ask.
    wire.reply("account/facebook/check", {{"id", 0}});
    EXPECT_TRUE(view->merges.empty());
    ASSERT_EQ(wire.posted.back().path, "account/facebook/connect");
    EXPECT_EQ(wire.posted.back().body["accessToken"], SOCIAL_TOKEN);
}

TEST_F(NetManagerLoginTest, MergeOfferKeepsTheTokenOutOfTheView)
{
    // Gold is set to 70 here while the silent reply says 120. The summary below shows 120, which
    // proves where it was taken from.
    Account::getInstance().id = 100001001;
    Account::getInstance().setGold(70);
    json silent = loginReply();
    net().facebookCheck(SOCIAL_TOKEN, silent);
    wire.reply("account/facebook/check", {{"id", 100001009},
                                          {"connect", 100001009},
                                          {"level", 12},
                                          {"name", "Other"},
                                          {"head", 1500002},
                                          {"gold", 900},
                                          {"jade", 4}});
    ASSERT_EQ(view->merges.size(), 1u);
    // Both names refer into the list of merges, so they are read before the second offer is added.
    const auto& [existing, local] = view->merges[0];
    EXPECT_EQ(existing["id"], 100001009);
    EXPECT_FALSE(existing.contains("accessToken"));
    EXPECT_EQ(local, json({{"id", 100001001},
                           {"jade", 55},
                           {"level", 3},
                           {"name", "Kaede"},
                           {"head", 1500001},
                           {"gold", 120}}))
        << "the local summary comes from the silent login";

    view->mergeChoices[0](false);
    EXPECT_EQ(context->calls, (std::vector<std::string>{"socialLogout"}));

    net().facebookCheck(SOCIAL_TOKEN);
    // A connect value of 0 does not prevent the offer; the existing id is what leads to it.
    wire.reply("account/facebook/check", {{"id", 100001009}, {"connect", 0}});
    EXPECT_EQ(view->merges[1].second["name"], "Local") << "without a silent login: the main character";
    // The view answers with a bare yes or no. The token in the request below was kept by the
    // manager while the question was open.
    view->mergeChoices[1](true);
    EXPECT_EQ(wire.posted.back().path, "account/facebook/connect");
    EXPECT_EQ(wire.posted.back().body["accessToken"], SOCIAL_TOKEN);
}

TEST_F(NetManagerLoginTest, LinkOutcomeDependsOnSceneAndAccount)
{
    Account::getInstance().id = 100001001;
    // The two replies differ in the account id alone, and this difference decides between the two
    // messages in MainScene.
    const json same = {{"account", {{"id", 100001001}, {"secret", SECRET}, {"jade", 1}}}};
    const json other = {{"account", {{"id", 100001009}, {"secret", SECRET}, {"jade", 1}}}};

    hub->changeScene("MainScene");
    net().facebookConnect(SOCIAL_TOKEN);
    wire.reply("account/facebook/connect", same);
    EXPECT_EQ(view->texts().back(), "Already linked.");
    EXPECT_EQ(storage->stored->facebook, 1);

    net().facebookConnect(SOCIAL_TOKEN);
    wire.reply("account/facebook/connect", other);
    EXPECT_EQ(view->texts().back(), "Linked to another account.");
    // The stored account is replaced before the message is confirmed; pressing OK then restarts
    // the login with it.
    EXPECT_EQ(storage->stored->id, 100001009);
    view->pressOk();
    EXPECT_EQ(context->calls, (std::vector<std::string>{"restartLogin"}));

    // The same reply in the login scene goes straight on to a login, with no message to confirm
    // first.
    hub->changeScene("LandingScene");
    context->accessToken = SOCIAL_TOKEN;
    net().facebookConnect(SOCIAL_TOKEN);
    wire.reply("account/facebook/connect", other);
    EXPECT_EQ(wire.posted.back().path, "account/facebook/login")
        << "the login scene logs in with a fresh token";
}

TEST_F(NetManagerLoginTest, EmailLogin)
{
    net().emailConnect("ren@mail.test", "pass-word-9");
    EXPECT_FALSE(wire.posted[0].body.contains("authToken"));
    EXPECT_EQ(wire.posted[0].body["password"], "pass-word-9");
    // The e-mail login shares the path of the guest account, but a refusal here must not change
    // the scene.
    wire.reply("account/create", {{"status", "1001"}});
    EXPECT_EQ(view->texts(), (std::vector<std::string>{"Login refused."}));
    view->pressOk();
    EXPECT_TRUE(stage.scenes.empty()) << "a refused e-mail login shows the message only";

    // Cleared so that the check below shows whether this login writes to storage.
    storage->stored.reset();
    net().emailConnect("ren@mail.test", "pass-word-9");
    wire.reply("account/create", loginReply());
    EXPECT_FALSE(storage->stored) << "without autoLogin the account is held for this run only";
    ASSERT_TRUE(storage->current);
    EXPECT_EQ(storage->current->id, 100001001);
    EXPECT_TRUE(log.contains("emailConnect :: account >> 100001001"));
    // TearDown searches for the three shared secrets and does not know the password, so it is
    // checked here.
    EXPECT_NO_SECRET_IN_LOG(log, "pass-word-9");
}
