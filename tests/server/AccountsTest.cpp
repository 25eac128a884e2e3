// Guest accounts, logins by id and secret or e-mail, and the social-network login, check and link.
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using nlohmann::json;
using testing_support::LocalServer;

namespace {

// Account calls are posted to a local server and judged by their replies. Two kinds of failure are
// told apart: a refused login comes back as data holding status 1001, while a malformed call or a
// rejected social token puts text in the envelope's error. Secrets change over time, since a later
// login by e-mail or social token issues a new one, so tests must carry on with the secret from
// the latest reply. The social tests depend on a users file that has to exist before the server
// starts.
const char* AIKO_TOKEN = "aiko-access-token-0001";
const char* BEN_TOKEN = "ben-access-token-00002";

// The secret is taken as JSON so that a test can pass a value straight from a reply. A refused
// login is returned like a good one, as {"status": 1001}, so callers compare the whole object.
json login(LocalServer& local, std::int64_t id, const json& secret)
{
    return LocalServer::dataOf(
        local.post("account/login/" + std::to_string(id),
                   {{"secret", secret}, {"version", "1.0"}, {"asset_version", "1.0"}}));
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string rather
// than an error.
std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AccountsTest, GuestCreationGivesAnAccountWithoutCharacterThenLoginsCheckTheSecret)
{
    LocalServer local;
    auto created =
        LocalServer::dataOf(local.post("account/create", {{"authToken", nullptr}, {"version", "1.0"}}));
    EXPECT_TRUE(created["character"].is_null());
    EXPECT_GT(created["account"]["id"].get<std::int64_t>(), 100001000);
    EXPECT_EQ(created["account"]["jade"], 60);
    std::string secret = created["account"]["secret"];
    std::string token = created["authToken"];
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(token.size(), 64u);
    EXPECT_NE(secret, token);
    for (const char* field : {"cacheVersion", "ui", "help", "payment", "friends", "mail"}) {
        EXPECT_TRUE(created.contains(field)) << field;
    }
    std::int64_t id = created["account"]["id"];

    // The account came from a raw post, so the player needed for signed calls is put together by
    // hand from the reply.
    LocalServer::Player player{id, secret, token};
    local.call(player, "character/create", {{"character", {{"name", "Aiko"}}}});
    auto ok = login(local, id, secret);
    EXPECT_EQ(ok["character"]["name"], "Aiko");
    EXPECT_EQ(ok["account"]["id"], id);
    // The secret is handed out on creation; a login that already proved it does not send it back.
    EXPECT_FALSE(ok["account"].contains("secret"));
    EXPECT_FALSE(ok.contains("status"));

    // Wrong secrets and unknown accounts are refused with 1001; a missing secret is malformed.
    for (const json& wrong : {json(std::string(64, '0')), json(secret.substr(1)), json("")}) {
        // The first wrong secret has the right length, and the second is the real one cut to 63
        // characters, so neither a length check nor a partial match is enough to get in.
        EXPECT_EQ(login(local, id, wrong), json({{"status", 1001}})) << wrong;
    }
    EXPECT_EQ(login(local, id + 50, secret), json({{"status", 1001}}));
    EXPECT_EQ(local.post("account/login/" + std::to_string(id), json::object()).envelope["error"],
              "missing field >> secret");
    // An id that is not a number does not reach the login at all: the path matches no call, hence
    // a different error from that of an unknown id.
    EXPECT_EQ(local.post("account/login/abc", {{"secret", secret}}).envelope["error"],
              "unknown call >> account/login/abc");
}

TEST(AccountsTest, SecretsAndTokensAreStoredOnlyHashed)
{
    LocalServer local;
    auto player = local.newPlayer();
    local.record(player);
    // The server is stopped before its files are read, so nothing is still being written during
    // the scan.
    local.server().stop();
    std::string stored;
    for (const auto& entry : std::filesystem::directory_iterator(local.dir().path() / "state")) {
        stored += fileText(entry.path());
    }
    // Searching an empty string finds nothing, so without this check the two below would pass even
    // if no state had been read.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(player.secret), std::string::npos);
    EXPECT_EQ(stored.find(player.token), std::string::npos);
}

TEST(AccountsTest, EmailLoginCreatesThenChecksThePassword)
{
    LocalServer local;
    json body = {{"email", "Aiko@Example.org"}, {"password", "lantern"}, {"version", "1.0"}};
    auto first = LocalServer::dataOf(local.post("account/create", body));
    std::int64_t id = first["account"]["id"];
    EXPECT_EQ(first["account"]["secret"].get<std::string>().size(), 64u);

    // Only the case of the address differs from the first call, and the same account id must come
    // back: addresses are matched without regard to case.
    body["email"] = "aiko@example.org";
    auto again = LocalServer::dataOf(local.post("account/create", body));
    EXPECT_EQ(again["account"]["id"], id);
    // Each e-mail login issues a new device secret; the old one stops working.
    EXPECT_EQ(login(local, id, first["account"]["secret"]), json({{"status", 1001}}));
    EXPECT_TRUE(login(local, id, again["account"]["secret"]).contains("authToken"));

    // For a known address a wrong password is a refused login with status 1001. The malformed
    // address below is an error of the call instead.
    body["password"] = "lanterns";
    EXPECT_EQ(LocalServer::dataOf(local.post("account/create", body)), json({{"status", 1001}}));
    body["email"] = "no-at-sign";
    EXPECT_EQ(local.post("account/create", body).envelope["error"],
              "an e-mail login needs an address and a password");
}

class SocialTest : public ::testing::Test
{
protected:
    LocalServer local{[](server::ServerOptions& options) {
        auto file = options.dataDir.parent_path() / "social.json";
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the server is given its path. It lies beside the data
        // directory, not in it, and its folder may not exist yet, hence the create_directories
        // above.
        std::ofstream(file) << json{{"users",
                                     {{{"uid", "fb1001"}, {"name", "Aiko"}, {"accessToken", AIKO_TOKEN}},
                                      {{"uid", "fb1002"}, {"name", "Ben"}, {"accessToken", BEN_TOKEN}}}}}
                                   .dump();
        options.socialFile = file;
    }};

    // Logs in without a session. The first call for a free social user creates an account; later
    // ones return the same account with a new secret, so a secret kept from before stops being
    // current.
    json socialLogin(const char* token)
    {
        return LocalServer::dataOf(
            local.post("account/facebook/login", {{"authToken", nullptr}, {"accessToken", token}}));
    }
};

TEST_F(SocialTest, SocialLoginCreatesOneAccountPerUserAndRefusesUnknownTokens)
{
    auto first = socialLogin(AIKO_TOKEN);
    EXPECT_TRUE(first["character"].is_null());
    std::int64_t id = first["account"]["id"];
    LocalServer::Player aiko{id, first["account"]["secret"], first["authToken"]};
    local.call(aiko, "character/create", {{"character", {{"name", "Aiko"}}}});

    auto again = socialLogin(AIKO_TOKEN);
    EXPECT_EQ(again["account"]["id"], id);
    // The character was made between the two logins, so finding it here shows that the second one
    // loaded the stored account.
    EXPECT_EQ(again["character"]["name"], "Aiko");
    EXPECT_NE(again["account"]["secret"], first["account"]["secret"]);

    EXPECT_EQ(
        local.post("account/facebook/login", {{"accessToken", "unknown-token-00000000"}}).envelope["error"],
        "the social network did not accept this login");
}

TEST_F(SocialTest, CheckAndConnectLinkAGuestOrHandOverTheOwningAccount)
{
    auto guest = local.newPlayer("Guest");
    // Id 0 means that no account is linked to this social user yet.
    EXPECT_EQ(local.call(guest, "account/facebook/check", {{"accessToken", BEN_TOKEN}}), json({{"id", 0}}));

    // A free social user is linked to the guest account, which gets a new secret.
    auto linked = local.call(guest, "account/facebook/connect", {{"accessToken", BEN_TOKEN}});
    EXPECT_EQ(linked["account"]["id"], guest.id);
    // Before the link this login would have created an account of its own; now it leads to the
    // guest's.
    EXPECT_EQ(socialLogin(BEN_TOKEN)["account"]["id"], guest.id);
    EXPECT_EQ(login(local, guest.id, guest.secret), json({{"status", 1001}}));

    // A social user owned by another account: the check describes that account, and connecting
    // hands it over instead of moving the link.
    auto owner = socialLogin(AIKO_TOKEN);
    LocalServer::Player aiko{owner["account"]["id"], owner["account"]["secret"], owner["authToken"]};
    local.call(aiko, "character/create", {{"character", {{"name", "Aiko"}}}});
    auto other = local.newPlayer("Other");
    auto check = local.call(other, "account/facebook/check", {{"accessToken", AIKO_TOKEN}});
    EXPECT_EQ(check["id"], aiko.id);
    EXPECT_EQ(check["connect"], aiko.id);
    EXPECT_EQ(check["name"], "Aiko");
    EXPECT_EQ(check["level"], 1);
    EXPECT_EQ(check["head"], 1510001);
    auto handed = local.call(other, "account/facebook/connect", {{"accessToken", AIKO_TOKEN}});
    // The call was signed by the other player, but the reply carries Aiko's account. The caller
    // has to switch to that id and the secret that comes with it, which the next check logs in
    // with.
    EXPECT_EQ(handed["account"]["id"], aiko.id);
    EXPECT_TRUE(login(local, aiko.id, handed["account"]["secret"]).contains("authToken"));
    EXPECT_EQ(socialLogin(AIKO_TOKEN)["account"]["id"], aiko.id);
}

// The texts fail in turn as JSON, as a list of users, for a missing token, for a space in the uid,
// for a short token and for one token shared by two users. The server is constructed directly
// because the constructor itself must throw.
TEST(SocialProviderFileTest, MalformedUsersFilesStopTheServerWithTheirName)
{
    const char* files[] = {"not json",
                           R"({"users": 3})",
                           R"({"users": [{"uid": "a"}]})",
                           R"({"users": [{"uid": "a b", "accessToken": "0123456789abcdef"}]})",
                           R"({"users": [{"uid": "a", "accessToken": "short"}]})",
                           R"({"users": [{"uid": "a", "accessToken": "0123456789abcdef"},
                                         {"uid": "b", "accessToken": "0123456789abcdef"}]})"};
    for (const char* text : files) {
        testing_support::TempDir dir;
        auto file = dir.write("social.json", text);
        server::ServerOptions options;
        options.dataDir = dir / "state";
        options.socialFile = file;
        options.log = false;
        try {
            server::GameServer gameServer(options);
            ADD_FAILURE() << "accepted >> " << text;
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error is caught, and the JSON library's own exceptions do not
            // derive from it. A parse error therefore has to be turned into a runtime_error that
            // names the file.
            EXPECT_NE(std::string(e.what()).find("social.json"), std::string::npos) << e.what();
        }
    }
}

} // namespace
