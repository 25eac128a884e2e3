/*
 * Answers the account calls: making an account, logging in by secret, e-mail or social network,
 * and tying a social identity to an account. Each route handler settles on one account id, and the
 * logins then pass it to loginReply, which opens a session and gathers what the client needs at
 * start. The accounts table holds hashes of secrets, so the plain text exists only in the reply
 * that hands it out. A refused secret or password gives a LOGIN_REFUSED status, while bad e-mail
 * input or a rejected social token throws CallError.
 */
#include "Accounts.h"

#include "AssetServer.h"
#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "Database.h"
#include "Friends.h"
#include "JsonRead.h"
#include "Mailbox.h"
#include "Router.h"
#include "Secrets.h"
#include "ServerContext.h"
#include "Sessions.h"
#include "SocialProvider.h"
#include "Statement.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace server {

using nlohmann::json;

namespace {

// Gives a reference to the entry or to the fallback itself, so the fallback must outlive the use
// of the result.
const json& loginExtra(const DataSets& data, const char* key, const json& fallback)
{
    const json& login = data.login();
    return login.contains(key) ? login[key] : fallback;
}

// Throws when the network knows no user for the token, so callers go on only with a confirmed uid.
SocialUser socialUserOf(const ServerContext& context, const Call& call)
{
    std::string token = call.body.text("accessToken", 256);
    auto user = context.social.userForToken(token);
    if (!user) {
        throw CallError("the social network did not accept this login");
    }
    return *user;
}

// Empty when no account carries this uid; the callers decide whether that means creating, linking
// or reporting id 0.
std::optional<std::int64_t> accountOfUid(Database& db, const std::string& uid)
{
    auto stmt = db.prepare("SELECT id FROM accounts WHERE social_uid = :uid");
    stmt.bind(":uid", uid);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return stmt.columnInt(0);
}

} // namespace

void Accounts::addRoutes(Router& router)
{
    using R = Router;
    // One path serves two calls: a body with an "email" field is an e-mail login, and one without
    // it makes a guest account.
    router.add({"account/create", R::Arg::None, R::Access::Public, R::Effect::Rotate,
                [this](Call& call) { return call.body.has("email") ? emailLogin(call) : create(call); }});
    router.add({"account/login/", R::Arg::Digits, R::Access::Public, R::Effect::Rotate,
                [this](Call& call) { return login(call); }});
    router.add({"account/facebook/login", R::Arg::None, R::Access::Public, R::Effect::Rotate,
                [this](Call& call) { return socialLogin(call); }});
    router.add({"account/facebook/check", R::Arg::None, R::Access::Player, R::Effect::Read,
                [this](Call& call) { return socialCheck(call); }});
    router.add({"account/facebook/connect", R::Arg::None, R::Access::Player, R::Effect::Rotate,
                [this](Call& call) { return socialConnect(call); }});
}

std::int64_t Accounts::createAccount(const std::string& secret, std::int64_t now)
{
    auto next = _context.db.prepare("SELECT MAX(id) FROM accounts");
    next.step();
    // MAX over an empty table still yields one row, holding NULL, so the first account gets
    // FIRST_ID. Later ids are one above the highest, never below FIRST_ID: a highest id of
    // FIRST_ID + 4 gives FIRST_ID + 5.
    std::int64_t id = std::max(next.columnIsNull(0) ? 0 : next.columnInt(0) + 1, FIRST_ID);
    _context.db
        .prepare("INSERT INTO accounts (id, secret_hash, jade, created_at) VALUES (:id, :hash, :jade, :now)")
        .bind(":id", id)
        .bind(":hash", _context.secrets.hash(secret))
        .bind(":jade", JsonRead::intAt(_context.data.starter(), "jade"))
        .bind(":now", now)
        .run();
    return id;
}

// Overwrites the only stored hash, so the previous secret stops working in login at once. The
// caller must pass the returned text on, as it cannot be read back from the table.
std::string Accounts::rotateSecret(std::int64_t accountId)
{
    std::string secret = Secrets::randomToken();
    _context.db.prepare("UPDATE accounts SET secret_hash = :hash WHERE id = :id")
        .bind(":hash", _context.secrets.hash(secret))
        .bind(":id", accountId)
        .run();
    return secret;
}

// An id without a row counts as 0 jade.
std::int64_t Accounts::jadeOf(std::int64_t accountId)
{
    auto stmt = _context.db.prepare("SELECT jade FROM accounts WHERE id = :id");
    stmt.bind(":id", accountId);
    return stmt.step() ? stmt.columnInt(0) : 0;
}

// The secret goes into the reply only when the caller passes one, which it does after making or
// rotating it.
json Accounts::loginReply(std::int64_t accountId, const std::optional<std::string>& secret, const Call& call)
{
    static const json emptyList = json::array();
    static const json emptyMap = json::object();
    static const json noSwitches = {{"BUTTON_ENABLED", json::object()}, {"FEATURE_DISABLED", json::object()}};
    json account = {{"id", accountId}};
    if (secret) {
        account["secret"] = *secret;
    }
    // For "ui" the server's override wins, then the login data, then the empty switches.
    json reply = {{"authToken", _context.sessions.open(accountId, call.now)},
                  {"mail", _context.mail.unreadCount(accountId)},
                  {"payment", loginExtra(_context.data, "payment", emptyList)},
                  {"help", loginExtra(_context.data, "help", emptyMap)},
                  {"ui", _context.loginOverrides.contains("ui")
                             ? _context.loginOverrides["ui"]
                             : loginExtra(_context.data, "ui", noSwitches)},
                  {"cacheVersion", _context.data.cacheVersion()},
                  {"friends", _friends.allies(accountId)}};
    // An override that is not an array removes the event from the reply, even when the login data
    // has one. The login data counts only when there is no override at all.
    if (_context.loginOverrides.contains("event")) {
        if (_context.loginOverrides["event"].is_array()) {
            reply["event"] = _context.loginOverrides["event"];
        }
    } else if (_context.data.login().contains("event")) {
        reply["event"] = _context.data.login()["event"];
    }
    json update = _context.assets.updateFor(call.body.optText("asset_version", 64).value_or(""));
    if (!update.is_null()) {
        reply["assets"] = update;
    }
    // The save follows ownRecord and arena, so it stores the character as those calls leave it.
    // Without a character the key is still sent, as null.
    if (auto character = _context.characters.load(accountId)) {
        reply["character"] = character->ownRecord(call.now);
        reply["arenaRecord"] = character->arena();
        _context.characters.save(*character, call.now);
    } else {
        reply["character"] = nullptr;
    }
    account["jade"] = jadeOf(accountId);
    reply["account"] = account;
    return reply;
}

json Accounts::create(Call& call)
{
    std::string secret = Secrets::randomToken();
    std::int64_t id = createAccount(secret, call.now);
    return loginReply(id, secret, call);
}

// Logs in to the account of this address, or creates one when the address is new. Both ways end in
// a fresh secret, so a device still holding the old one must log in again.
json Accounts::emailLogin(Call& call)
{
    std::string email = call.body.text("email", 254);
    std::string password = call.body.text("password", 128);
    // Lower case makes "Ann@x" and "ann@x" one account. The unsigned char matters because tolower
    // is undefined for negative values.
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto at = email.find('@');
    // Only the rough shape is checked: "a@b" passes, "@b" and "a@" do not.
    if (at == std::string::npos || at == 0 || at + 1 == email.size() || password.empty()) {
        throw CallError("an e-mail login needs an address and a password");
    }
    auto stmt = _context.db.prepare("SELECT id, password_hash FROM accounts WHERE email = :email");
    stmt.bind(":email", email);
    std::int64_t id = 0;
    if (stmt.step()) {
        id = stmt.columnInt(0);
        // An account with no password hash is refused like a wrong password.
        if (stmt.columnIsNull(1) || !Secrets::verifyPassword(password, stmt.columnText(1))) {
            return json{{"status", LOGIN_REFUSED}};
        }
    } else {
        // This first secret is never sent; the rotateSecret below replaces it.
        id = createAccount(Secrets::randomToken(), call.now);
        _context.db.prepare("UPDATE accounts SET email = :email, password_hash = :hash WHERE id = :id")
            .bind(":email", email)
            .bind(":hash", Secrets::hashPassword(password))
            .bind(":id", id)
            .run();
    }
    return loginReply(id, rotateSecret(id), call);
}

json Accounts::login(Call& call)
{
    std::string secret = call.body.text("secret", 128);
    std::int64_t id = Body::asInteger(json(call.arg), "account id");
    auto stmt = _context.db.prepare("SELECT secret_hash FROM accounts WHERE id = :id");
    stmt.bind(":id", id);
    // An unknown id and a wrong secret get the same answer, so the reply does not tell which ids
    // exist.
    if (!stmt.step() || !Secrets::sameHash(stmt.columnText(0), _context.secrets.hash(secret))) {
        return json{{"status", LOGIN_REFUSED}};
    }
    // The secret stays valid and is left out of the reply, so the client keeps the one it has.
    return loginReply(id, std::nullopt, call);
}

// The first login with a uid creates its account and links it; later ones find it by that link.
// Each rotates the secret.
json Accounts::socialLogin(Call& call)
{
    SocialUser user = socialUserOf(_context, call);
    auto id = accountOfUid(_context.db, user.uid);
    if (!id) {
        id = createAccount(Secrets::randomToken(), call.now);
        _context.db.prepare("UPDATE accounts SET social_uid = :uid WHERE id = :id")
            .bind(":uid", user.uid)
            .bind(":id", *id)
            .run();
    }
    return loginReply(*id, rotateSecret(*id), call);
}

// Shows which account a social identity belongs to, without logging in or changing its secret; id
// 0 means none.
json Accounts::socialCheck(Call& call)
{
    SocialUser user = socialUserOf(_context, call);
    auto id = accountOfUid(_context.db, user.uid);
    if (!id) {
        return json{{"id", 0}};
    }
    json reply = {{"id", *id}, {"connect", *id}, {"jade", jadeOf(*id)}};
    if (auto character = _context.characters.load(*id)) {
        const json& record = character->record();
        reply["level"] = character->level();
        reply["name"] = JsonRead::textAt(record, "name");
        // A record without "head" is read as an empty object.
        reply["head"] = JsonRead::intAt(record.contains("head") ? record["head"] : json::object(), "id");
        reply["gold"] = character->gold();
    } else {
        reply.update({{"level", 1}, {"name", ""}, {"head", 0}, {"gold", 0}});
    }
    return reply;
}

// Links the identity to the caller's account unless another already owns it. In that case the
// owner wins: if account 7 holds the uid and account 12 calls, the reply carries id 7 with a new
// secret for it, and account 12 stays as it was.
json Accounts::socialConnect(Call& call)
{
    SocialUser user = socialUserOf(_context, call);
    auto owner = accountOfUid(_context.db, user.uid);
    std::int64_t id = owner.value_or(call.accountId);
    if (!owner) {
        _context.db.prepare("UPDATE accounts SET social_uid = :uid WHERE id = :id")
            .bind(":uid", user.uid)
            .bind(":id", id)
            .run();
    }
    return json{{"account", {{"id", id}, {"secret", rotateSecret(id)}, {"jade", jadeOf(id)}}}};
}

} // namespace server
