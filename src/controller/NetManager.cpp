/*
 * Sends the game's requests to the server and carries the replies into the account, the storage
 * and the game hub. The methods build a JSON body and hand it to service, which posts one request
 * at a time in call order, or to serviceAsync, which posts beside that queue. Both paths meet in
 * send and return through serialReply or parallelReply, where a fatal reply stops the game before
 * the caller's handler sees it. Transport failures gather in failed and are sent again after one
 * question to the player. A login sets the token that later bodies carry, then takeCharacter and
 * getGameData load the player and the static tables, ending with COMPLETE.
 */
#include "controller/NetManager.h"

#include "controller/Account.h"
#include "controller/DataParser.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/INetContext.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "net/RestfulManager.h"
#include "platform/io/Json.h"
#include "platform/services/UrlLauncher.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <random>

namespace vk::controller {

using nlohmann::json;
using plat::Json;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "NetManager";
// The status in a login reply that means the account was turned down; it is answered with a
// message, while a reply without a token stops the game.
constexpr int REFUSED_LOGIN = 1001;
// A data set whose reply lacks its list is fetched once more before the game stops.
constexpr int DATA_SET_TRIES = 2;
// Language keys of the loading lines, one per data set and in the order of DATA_SETS, because
// getGameData pairs the two by index.
constexpr std::array<const char*, 4> DATA_LINE_KEYS = {"loading7", "loading8", "loading9", "loading10"};

// The one owner of the manager. A function-local static is built on first use, so other static
// objects can ask for the manager during start without depending on initialisation order.
std::unique_ptr<NetManager>& instanceSlot()
{
    static std::unique_ptr<NetManager> instance;
    return instance;
}

// A path segment of an id: digits only.
std::optional<std::string> idSegment(long long id)
{
    // A minus sign is the one non-digit std::to_string could yield here. Zero passes: 0 gives "0"
    // and -1 gives nothing. Callers that need a real account id also test for more than zero.
    if (id < 0) {
        return std::nullopt;
    }
    return std::to_string(id);
}

// A path segment of a name: [A-Za-z0-9_-] only.
// The login token of a reply: a text, and not an empty one. Anything else (a number, an object)
// is no token, as if the field were missing.
std::optional<std::string> loginToken(const json& reply)
{
    const json& token = Json::field(reply, "authToken");
    // The type test must come first: get_ref throws on a value that is not a string.
    if (!token.is_string() || token.get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return token.get<std::string>();
}

// Whether a reply carries an account that can be stored and signed in with later.
bool holdsAccount(const json& reply)
{
    // The secret is checked by type and length before it is used, because storing an id without
    // its secret would leave an account that login could not sign in with. An id of 0 counts as no
    // account.
    const json& account = Json::field(reply, "account");
    const json& secret = Json::field(account, "secret");
    return Json::intField(account, "id") > 0 && secret.is_string() &&
           !secret.get_ref<const std::string&>().empty();
}

// Passes a text through unchanged when it is 1 to 64 bytes of letters, digits, '_' or '-', and
// gives nothing otherwise. A slash, dot or question mark would change the path the text is
// appended to: "box_7" passes, "box/7" does not.
std::optional<std::string> tokenSegment(const std::string& text)
{
    if (text.empty() || text.size() > 64) {
        return std::nullopt;
    }
    // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (unsigned char c : text) {
        if (!std::isalnum(c) && c != '_' && c != '-') {
            return std::nullopt;
        }
    }
    return text;
}

// Only logs. The caller must return by itself, and in most cases its callback then never runs, so
// a screen waiting for it hears nothing.
void refusePath(const char* method, const std::string& value)
{
    Logger::error(SOURCE, "%s :: not allowed in a request path >> %s", method, value);
}

// Gives the caller a list it can store or loop over whatever the reply held: null, a missing field
// or an object becomes [].
json listOrEmpty(const json& value)
{
    return value.is_array() ? value : json::array();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Life

NetManager& NetManager::getInstance()
{
    // Created on first use, and created anew when called after destroyInstance. Code that must not
    // bring the manager back asks exists first.
    if (!instanceSlot()) {
        instanceSlot().reset(new NetManager());
    }
    return *instanceSlot();
}

// Looks at the slot without filling it, unlike getInstance.
bool NetManager::exists()
{
    return instanceSlot() != nullptr;
}

// Replies still on their way hold a lifetime token and not the manager itself, so send's handlers
// find it dead and drop them.
void NetManager::destroyInstance()
{
    instanceSlot().reset();
}

NetManager::NetManager()
{
    // Two 32-bit random values printed as eight hex digits each, zero-padded, make 16 characters
    // plus the terminator, hence the 17 bytes. Values 0x1a and 0xff give "0000001a000000ff". The
    // prefix keeps the request ids of separate runs apart, since the counter alone would repeat.
    std::random_device device;
    char prefix[17];
    std::snprintf(prefix, sizeof prefix, "%08x%08x", device(), device());
    _requestPrefix = prefix;
    net::RestfulManager::getInstance().init(data::Config::RESTFUL_GATEWAY);
}

NetManager::~NetManager() = default;

// ---------------------------------------------------------------------------------------------
// Flag, body maker, generic calls

void NetManager::netStatus(bool value)
{
    // Stored before the event goes out, because the listener set by runQueue reads the flag to
    // decide whether the queue may move again.
    _netStatus = value;
    dispatchEventWith(CHANGE);
}

// The start of an authenticated body. The key is present even before a login, with null as its
// value; send replaces a text token by a newer one but leaves null as it is.
json NetManager::createObject() const
{
    json body = json::object();
    body["authToken"] = _token ? json(*_token) : json(nullptr);
    return body;
}

void NetManager::requestService(const std::string& path, const json& extra, Reply reply)
{
    json body = createObject();
    // Fields of extra win over those already in the body, authToken included. The request id is
    // not open to this, since makeEntry writes it later. Anything but an object adds nothing.
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            body[it.key()] = it.value();
        }
    }
    Logger::debug(SOURCE, "requestService :: %s :: %s", path, body);
    service(path, std::move(reply), std::move(body));
}

// Sends a bare authenticated request and writes the whole reply to the debug log.
void NetManager::debugPath(const std::string& path)
{
    service(
        path,
        [path](const json& reply) {
            Logger::debug(SOURCE, "debugPath :: path >> %s :: response >> %s", path,
                          Logger::printObject(reply));
        },
        createObject());
}

// ---------------------------------------------------------------------------------------------
// The senders

std::string NetManager::newRequestId()
{
    // The counter rises before it is used, so two requests of one manager never share an id; the
    // results look like "0000001a000000ff-7".
    return _requestPrefix + "-" + std::to_string(++_requestCount);
}

// Wraps a call for either sender. The entry is shared because the queue, the reply handlers and
// the retry list may hold it at the same time.
NetManager::EntryPtr NetManager::makeEntry(const std::string& path, Reply callback, json body, bool parallel)
{
    auto entry = std::make_shared<Entry>();
    entry->sname = path;
    entry->callback = std::move(callback);
    // A body that is not an object becomes an empty one, because the request id below needs an
    // object to be written into.
    entry->data = body.is_object() ? std::move(body) : json::object();
    // One id for the life of the request: a resend after "net1" carries it again, so the server
    // applies a state-changing call once.
    entry->data["requestId"] = newRequestId();
    entry->parallel = parallel;
    return entry;
}

// The ordered sender. The request waits behind those already queued, so a handler that calls
// service again gets its request posted after its own reply is finished.
void NetManager::service(const std::string& path, Reply callback, json body)
{
    _serviceQueue.push_back(makeEntry(path, std::move(callback), std::move(body), false));
    runQueue();
}

// The sender for calls that need no order. It skips the queue and does not look at the network
// flag, but it still waits for a login in progress.
void NetManager::serviceAsync(const std::string& path, Reply callback, json body)
{
    EntryPtr entry = makeEntry(path, std::move(callback), std::move(body), true);
    Logger::debug(SOURCE, "serviceAsync :: sname >> %s :: _serviceRunning >> %s", path, _serviceRunning);
    // Counted even when the call is only held, so the connecting sign is not taken down by another
    // parallel reply while this one still waits.
    ++_serviceRunning;
    Popup::getInstance().connecting(true);
    // A parallel call that left during a login could reach the server with a token the login is
    // replacing. It is parked, and serialReply sends it once the login has been answered.
    if (loginUnderWay()) {
        _heldForLogin.push_back(std::move(entry));
        return;
    }
    send(entry);
}

// Names the requests whose reply brings a new token. The login path ends in an account id, so it
// is matched by its start: "account/login/42" counts. A new login path must be added here, or the
// calls held for it would not be released by its reply.
bool NetManager::replacesToken(const std::string& path)
{
    return path == "account/create" || path == "account/facebook/login" ||
           path.rfind("account/login/", 0) == 0;
}

// Moves the ordered queue by one step. It runs after each new request, after each finished reply
// and when the network returns, and does nothing while a request holds the slot, so calling it too
// often is harmless.
void NetManager::runQueue()
{
    if (_curService) {
        return;
    }
    Popup& popup = Popup::getInstance();
    if (_serviceQueue.empty()) {
        popup.closeLockMessage();
        popup.connecting(false);
        return;
    }
    popup.connecting(true);
    if (!_netStatus) {
        // One listener is enough however many requests arrive offline. Its id is kept so that it
        // can be removed again.
        if (!_waitingForNet) {
            _waitingForNet = addEventListener(CHANGE, [this](plat::Event&) {
                // CHANGE is also sent when the network goes away, so the flag is tested before the
                // listener removes itself and the queue restarts.
                if (_netStatus && _waitingForNet) {
                    removeEventListener(*_waitingForNet);
                    _waitingForNet.reset();
                    runQueue();
                }
            });
        }
        popup.lockMessage(lang("net2"));
        return;
    }
    // The slot is filled before sending. A failure thrown straight from send then still finds its
    // entry in _curService, and its later resend is accepted by serialReply.
    _curService = _serviceQueue.front();
    _serviceQueue.pop_front();
    Logger::debug(SOURCE, "runQueue :: sname >> %s", _curService->sname);
    send(_curService);
}

// Posts one entry, whether it is new, was held for a login or is being resent. The handlers
// capture the entry, which keeps its body and callback alive until the answer arrives.
void NetManager::send(const EntryPtr& entry)
{
    // A call made before a login answered carries the token the login replaced: it leaves with
    // the token in force now.
    if (_token && entry->data.contains("authToken") && entry->data["authToken"].is_string()) {
        entry->data["authToken"] = *_token;
    }
    // The handlers may run after the manager is destroyed, so they ask this token before touching
    // any member.
    const plat::OwnerToken alive = _lifetime.token();
    auto onReply = [this, alive, entry](const json& reply) {
        if (!alive.alive()) {
            return;
        }
        if (entry->parallel) {
            parallelReply(entry, reply);
        } else {
            serialReply(entry, reply);
        }
    };
    auto onFailure = [this, alive, entry](const std::string& text) {
        if (alive.alive()) {
            failed(entry, text);
        }
    };
    // A request that cannot even be started takes the same road as one that failed on the way, so
    // the player is asked about it too.
    try {
        net::RestfulManager::getInstance().service(entry->sname, onReply, entry->data, onFailure);
    } catch (const std::exception& e) {
        failed(entry, e.what());
    }
}

// Returns true when the reply ends the game, in which case the caller must not pass it on. The
// tests run in order: no reply at all, then an error, then maintenance. The first two stop the
// game after the player confirms, while maintenance stops it at once with the server's text.
bool NetManager::fatalReply(const json& reply, const char* nullText)
{
    if (reply.is_null()) {
        // Serial requests pass no text of their own and get the "net3" line; parallel ones bring
        // NULL_REPLY_TEXT.
        prompt(nullText ? std::string(nullText) : lang("net3"), [this] { stop(); });
        return true;
    }
    if (Json::toBoolean(Json::field(reply, "error"))) {
        prompt(lang("net4", Json::toText(Json::field(reply, "error"))), [this] { stop(); });
        return true;
    }
    if (Json::toBoolean(Json::field(reply, "maintenance"))) {
        stop(Json::toText(Json::field(reply, "maintenance")));
        return true;
    }
    return false;
}

// Keeps exceptions of a caller's handler inside. If one escaped through serialReply, the slot
// would never be emptied and the queue would stand still.
void NetManager::runCallback(const EntryPtr& entry, const json& reply)
{
    if (!entry->callback) {
        return;
    }
    try {
        entry->callback(reply);
    } catch (const std::exception& e) {
        Logger::error(SOURCE, "e >> reply handler of %s failed >> %s", entry->sname, e.what());
    } catch (...) {
        Logger::error(SOURCE, "e >> reply handler of %s failed", entry->sname);
    }
}

void NetManager::serialReply(const EntryPtr& entry, const json& reply)
{
    // Only the request in the slot may finish it. A second answer to a request that is already
    // done would otherwise release the slot under the next one.
    if (entry != _curService) {
        return;
    }
    // A fatal reply keeps the slot taken: nothing more is posted before the game exits.
    if (fatalReply(reply, nullptr)) {
        return;
    }
    // The handler runs while the slot is still taken. Requests it makes are queued and not posted,
    // and a login handler has stored the new token before anything else leaves.
    runCallback(entry, reply);
    _curService.reset();
    if (replacesToken(entry->sname)) {
        // The list is moved out first, so a call parked again during the loop goes into a fresh
        // list and not into the one being walked. By now _token is the new one, and send writes it
        // into each held body.
        std::vector<EntryPtr> held = std::move(_heldForLogin);
        _heldForLogin.clear();
        for (const EntryPtr& waiting : held) {
            send(waiting);
        }
    }
    runQueue();
}

// Counts the request as finished before looking at the reply, so the counter is right even when
// the reply is fatal or the handler starts another parallel call, as dataSetArrived does.
void NetManager::parallelReply(const EntryPtr& entry, const json& reply)
{
    --_serviceRunning;
    // The sign is shared with the ordered queue, so it comes down only when no parallel call is
    // left and no serial one is in flight.
    if (_serviceRunning <= 0 && !_curService) {
        Popup::getInstance().closeLockMessage();
        Popup::getInstance().connecting(false);
    }
    if (fatalReply(reply, NULL_REPLY_TEXT)) {
        return;
    }
    runCallback(entry, reply);
}

// Keeps the request for a resend instead of reporting the failure to its caller, whose handler
// simply has not run yet. A serial request stays in the slot meanwhile, so later ones cannot
// overtake it.
void NetManager::failed(const EntryPtr& entry, const std::string& text)
{
    Logger::error(SOURCE, "e >> %s", text);
    // Taken off the count here and put back by resendFailed, so a waiting parallel request is not
    // counted twice.
    if (entry->parallel) {
        --_serviceRunning;
    }
    _failed.push_back(entry);
    Popup::getInstance().closeLockMessage();
    // A screen may have switched input off while it waited, and the player has to be able to
    // answer the question.
    if (GameManager* hub = GameManager::i()) {
        hub->enableInput();
    }
    // One question serves every request that failed until it is answered: one answer clears
    // every open message, so a question per failure would lose the others' resends.
    if (!_retryAsked) {
        _retryAsked = true;
        prompt(lang("net1"), [this] { resendFailed(); });
    }
}

void NetManager::resendFailed()
{
    // Cleared before the sends, because a send can fail at once. That failure then finds the flag
    // down and asks again, and it lands in the emptied _failed and not in the list being walked.
    _retryAsked = false;
    std::vector<EntryPtr> again = std::move(_failed);
    _failed.clear();
    Popup::getInstance().lockMessage(lang("net2"));
    for (const EntryPtr& entry : again) {
        if (entry->parallel) {
            ++_serviceRunning;
        }
        send(entry);
    }
}

// Shows a message that must be answered. The last argument asks the same question again, with the
// same text and handler, whenever the popup runs it; the lifetime token keeps that from happening
// after the manager is gone.
void NetManager::prompt(const std::string& text, std::function<void()> onOk)
{
    const plat::OwnerToken alive = _lifetime.token();
    Popup::getInstance().message(text, onOk, nullptr, [this, alive, text, onOk] {
        if (alive.alive()) {
            prompt(text, onOk);
        }
    });
}

// Hands the end of the game to the hub, with an optional text for the player. Without a hub it
// only logs, so callers must still return on their own.
void NetManager::stop(std::optional<std::string> msg)
{
    if (GameManager* hub = GameManager::i()) {
        hub->stopGame(std::move(msg));
    } else {
        Logger::error(SOURCE, "stop :: no game hub");
    }
}

// ---------------------------------------------------------------------------------------------
// Login and account link

json NetManager::loginBody() const
{
    json body = json::object();
    body["version"] = data::Config::VERSION;
    body["asset_version"] = _storage ? _storage->getAssetVersion() : data::Config::ASSET_VERSION;
    return body;
}

// Writes the account of a reply to the storage, through insertAccount when persist is set and
// setAccount otherwise. An incomplete account is only logged, which leaves the stored one as it
// was.
void NetManager::storeAccount(const json& reply, int facebook, bool persist)
{
    const json& account = Json::field(reply, "account");
    const int id = Json::intField(account, "id");
    if (!holdsAccount(reply)) {
        Logger::error(SOURCE, "storeAccount :: reply holds no account to store >> id %s", id);
        return;
    }
    const std::string secret = Json::textField(account, "secret");
    if (!_storage) {
        Logger::error(SOURCE, "storeAccount :: no storage");
        return;
    }
    if (persist) {
        _storage->insertAccount(id, secret, facebook);
    } else {
        _storage->setAccount(id, secret, facebook);
    }
}

void NetManager::openExternal(const std::string& url)
{
    // Only secure addresses leave the game, whatever the server or the settings say.
    if (url.rfind("https://", 0) != 0 || !plat::UrlLauncher::isAllowed(url)) {
        Logger::error(SOURCE, "openExternal :: only https addresses are opened >> %s", url);
        return;
    }
    plat::UrlLauncher::instance().open(url);
}

// Returns true when the reply asks for a newer game, which tells the caller to go no further with
// the login. A value equal to 1 picks the store address of the platform, a text containing "http"
// is used as the address itself, and anything else, such as 0 or a missing field, means no update.
bool NetManager::demandsUpdate(const json& reply)
{
    const json& update = Json::field(reply, "update");
    std::string target;
    if (update.is_number() || update.is_string()) {
        if (Json::looseEquals(update, json(1))) {
            target = data::Config::OS == data::Config::OS_IOS ? data::Config::APP_STORE_URL
                                                              : data::Config::GOOGLE_PLAY_URL;
        } else if (update.is_string() &&
                   update.get_ref<const std::string&>().find("http") != std::string::npos) {
            target = update.get<std::string>();
        }
    }
    if (target.empty()) {
        return false;
    }
    GameManager* hub = GameManager::i();
    if (hub) {
        // Input is on while the message waits for its answer and goes off again when the player
        // confirms.
        hub->enableInput();
    }
    Popup::getInstance().message(lang("s19"), [this, target] {
        if (GameManager* game = GameManager::i()) {
            game->disableInput();
        }
        openExternal(target);
    });
    return true;
}

void NetManager::refuseLoginReply(const char* where, const char* what)
{
    // A reply the game cannot sign in with: going on would send the next calls without a token
    // or an account, and every one of them would be refused.
    Logger::error(SOURCE, "%s :: the reply holds no %s, the login stops", where, what);
    stop(lang("login_incomplete"));
}

bool NetManager::setupLoginResponse(const json& reply)
{
    // The token is checked before anything is changed, so a refused reply leaves the old token,
    // account and hub data in place.
    const std::optional<std::string> token = loginToken(reply);
    if (!token) {
        refuseLoginReply("setupLoginResponse", "login token");
        return false;
    }
    _token = token;

    Account& account = Account::getInstance();
    const json& record = Json::field(reply, "account");
    account.id = Json::intField(record, "id");
    account.setJade(Json::intField(record, "jade"));
    account.mail = Json::toInt(Json::field(reply, "mail"));

    if (GameManager* hub = GameManager::i()) {
        const char* newsField = data::Config::REGION == data::Config::REGION_CHINA ? "news" : "event";
        hub->news() = Json::field(reply, newsField);
        hub->paymentBonus() = Json::field(reply, "payment");
        hub->helpData() = Json::field(reply, "help");
        hub->uiControl() = Json::field(reply, "ui");
    }
    if (_storage) {
        _storage->setAssetData(AssetUpdate::fromJson(Json::field(reply, "assets")));
        const json& cacheVersion = Json::field(reply, "cacheVersion");
        // The server names the version of the static data. When it differs from the stored one the
        // saved sets are dropped, and getGameData then fetches them anew. With "3" stored, a reply
        // of 4 clears the sets and stores "4"; a reply without the field keeps them. A first run
        // has no stored version, reads as empty and also clears.
        if (Json::toBoolean(cacheVersion)) {
            const std::string version = Json::toText(cacheVersion);
            if (_storage->getSystemData("cacheVersion").value_or("") != version) {
                // Deleting has to come before saving: the version lies in the same system data and
                // would be wiped with the rest.
                _storage->deleteSystemData();
                _storage->saveSystemData("cacheVersion", version);
            }
        }
    }
    if (_context) {
        _context->setUserId(std::to_string(account.id));
    }
    return true;
}

// The common end of a login and of a character creation: both replies carry the character in the
// same field. Without one the game stops, because nothing after this point works without a player.
void NetManager::takeCharacter(const json& reply)
{
    const json& character = Json::field(reply, "character");
    if (!character.is_object()) {
        Logger::error(SOURCE, "takeCharacter :: reply holds no character");
        stop();
        return;
    }
    // The character is handed over before getGameData, whose quest table asks the context for the
    // completed quests.
    if (_context) {
        _context->setMainChar(character);
        _context->setArenaRecord(Json::field(reply, "arenaRecord"));
    }
    if (GameManager* hub = GameManager::i()) {
        hub->friendData() = listOrEmpty(Json::field(reply, "friends"));
    }
    Account::getInstance().setServerData(reply);
    getGameData();
}

// The update question comes first, so a client that must be replaced neither keeps the token nor
// loads any data. An account without a character gets one under the default name, and that reply
// then goes through takeCharacter.
void NetManager::loginSuccess(const json& reply)
{
    if (demandsUpdate(reply) || !setupLoginResponse(reply)) {
        return;
    }
    if (Json::field(reply, "character").is_null()) {
        createCharacter(lang("default_name"));
    } else {
        takeCharacter(reply);
    }
    if (data::Config::GAME_TYPE == data::Config::GAME_WEB && _context) {
        // The token itself is dropped; the call is made for what the context does on being asked.
        _context->getAccessToken([](std::optional<std::string>) {});
    }
}

// Tells the player that the login was turned down and, once that is confirmed, returns to the
// landing scene so another way in can be chosen.
void NetManager::refuseLogin()
{
    GameManager* hub = GameManager::i();
    if (hub) {
        hub->enableInput();
    }
    Popup::getInstance().message(lang("land8"), [] {
        if (GameManager* game = GameManager::i()) {
            game->disableInput();
            game->changeScene(std::string(data::SceneData::LANDING));
        }
    });
}

void NetManager::createAccount(const std::string& pname)
{
    json body = createObject();
    // The login fields are merged into a body that also holds the current token, which is null
    // before a first login.
    body.update(loginBody());
    service(
        "account/create",
        [this, pname](const json& reply) {
            if (!holdsAccount(reply)) {
                refuseLoginReply("createAccount", "account");
                return;
            }
            // Stored before the update question, so an account made by an outdated client is still
            // on the device after the update.
            storeAccount(reply, 0, true);
            if (demandsUpdate(reply) || !setupLoginResponse(reply)) {
                return;
            }
            // Called after the token is set, because createCharacter builds its body at once and
            // would otherwise carry the old token.
            createCharacter(pname);
        },
        std::move(body));
}

void NetManager::createCharacter(const std::string& name)
{
    json body = createObject();
    body["character"] = {{"name", name}};
    service(
        "character/create", [this](const json& reply) { takeCharacter(reply); }, std::move(body));
}

// Signs in with the account on the device. Without one, or with an id of 0 or less, it logs and
// sends nothing, and no event tells the caller.
void NetManager::login()
{
    const std::optional<StoredAccount> stored = _storage ? _storage->getAccount() : std::nullopt;
    if (!stored) {
        Logger::error(SOURCE, "login :: no stored account");
        return;
    }
    const std::optional<std::string> id = stored->id > 0 ? idSegment(stored->id) : std::nullopt;
    if (!id) {
        refusePath("login", std::to_string(stored->id));
        return;
    }
    json body = loginBody();
    body["secret"] = stored->secret;
    service(
        "account/login/" + *id,
        [this](const json& reply) {
            if (Json::toInt(Json::field(reply, "status")) == REFUSED_LOGIN) {
                refuseLogin();
                return;
            }
            loginSuccess(reply);
        },
        std::move(body));
}

// Signs in with the stored account for its token alone: the game account, the hub and the
// character are left as they are. The callback gets the whole reply, which facebookCheck can take
// as its loginResponse, and it does not run when the token is missing.
void NetManager::silentLogin(Reply callback)
{
    const std::optional<StoredAccount> stored = _storage ? _storage->getAccount() : std::nullopt;
    if (!stored || stored->id <= 0) {
        Logger::error(SOURCE, "silentLogin :: no stored account");
        return;
    }
    json body = loginBody();
    body["secret"] = stored->secret;
    service(
        "account/login/" + std::to_string(stored->id),
        [this, callback = std::move(callback)](const json& reply) {
            const std::optional<std::string> token = loginToken(reply);
            if (!token) {
                refuseLoginReply("silentLogin", "login token");
                return;
            }
            _token = token;
            if (callback) {
                callback(reply);
            }
        },
        std::move(body));
}

// A missing or empty access token means the social login gave nothing, so the player is told and
// no request is made.
void NetManager::loginWithFacebook(const std::optional<std::string>& accessToken)
{
    if (!accessToken || accessToken->empty()) {
        Popup::getInstance().message(lang("land3"));
        return;
    }
    json body = createObject();
    body["accessToken"] = *accessToken;
    body.update(loginBody());
    service(
        "account/facebook/login",
        [this](const json& reply) {
            storeAccount(reply, 1, true);
            loginSuccess(reply);
        },
        std::move(body));
}

// Asks whether the social account already has a game account. If not, the two are linked straight
// away; if so, the player sees both summaries and chooses.
void NetManager::facebookCheck(const std::string& accessToken, const json& loginResponse,
                               std::function<void()> onDeclined)
{
    // The summary of the account on this device, from the silent login when there was one.
    json local = json::object();
    const json& silentCharacter = Json::field(loginResponse, "character");
    if (loginResponse.is_object() && Json::has(loginResponse, "account")) {
        const json& account = Json::field(loginResponse, "account");
        local["id"] = Json::intField(account, "id");
        local["jade"] = Json::intField(account, "jade");
        local["level"] = Json::intField(silentCharacter, "level");
        local["name"] = Json::textField(silentCharacter, "name");
        // In a login reply the head is an object with an id, while the context's summary below
        // holds the number itself.
        local["head"] = Json::intField(Json::field(silentCharacter, "head"), "id");
        local["gold"] = Json::intField(silentCharacter, "gold");
    } else {
        const json summary = _context ? _context->characterSummary() : json(nullptr);
        local["id"] = Account::getInstance().id;
        local["jade"] = Account::getInstance().jade();
        local["level"] = Json::intField(summary, "level");
        local["name"] = Json::textField(summary, "name");
        local["head"] = Json::intField(summary, "head");
        local["gold"] = Account::getInstance().gold();
    }

    json body = createObject();
    body["accessToken"] = accessToken;
    service(
        "account/facebook/check",
        [this, accessToken, local, onDeclined = std::move(onDeclined)](const json& reply) {
            Logger::debug(SOURCE, "facebookCheck :: response >> %s", reply);
            // No id in the reply means there is no other account to choose against.
            if (Json::intField(reply, "id") <= 0) {
                facebookConnect(accessToken);
                return;
            }
            json existing = json::object();
            for (const char* key : {"id", "level", "name", "head", "gold", "jade", "connect"}) {
                existing[key] = Json::field(reply, key);
            }
            // The token stays here: the offer's confirmation links with it, the view never sees it.
            auto choice = [this, accessToken, onDeclined](bool keep) {
                if (keep) {
                    facebookConnect(accessToken);
                    return;
                }
                if (_context) {
                    _context->socialLogout();
                }
                if (onDeclined) {
                    onDeclined();
                }
            };
            Popup::getInstance().showMergeAccount(existing, local, choice);
        },
        std::move(body));
}

// Links the social account and stores the account the server answers with. What follows depends on
// where the player is: on the landing scene the login goes on with a new access token, and in the
// game the ids decide.
void NetManager::facebookConnect(const std::string& accessToken)
{
    json body = createObject();
    body["accessToken"] = accessToken;
    service(
        "account/facebook/connect",
        [this](const json& reply) {
            storeAccount(reply, 1, true);
            GameManager* hub = GameManager::i();
            if (hub && hub->stateScene() && *hub->stateScene() == data::SceneData::LANDING) {
                if (_context) {
                    _context->getAccessToken(
                        [this](std::optional<std::string> token) { loginWithFacebook(token); });
                }
                return;
            }
            // With account 12 playing, a reply for 12 means the link changed nothing else and a
            // message is enough. A reply for another id means the stored account is no longer the
            // one playing, so the login is restarted.
            if (Json::intField(Json::field(reply, "account"), "id") == Account::getInstance().id) {
                Popup::getInstance().message(lang("net5"));
                return;
            }
            Popup::getInstance().message(lang("net6"), [this] {
                if (_context) {
                    _context->restartLogin();
                }
            });
        },
        std::move(body));
}

// Uses the account creation path with an address and a password added. It also counts as a
// token-replacing request, so parallel calls wait for its reply.
void NetManager::emailConnect(const std::string& email, const std::string& password)
{
    json body = loginBody();
    body["email"] = email;
    body["password"] = password;
    service(
        "account/create",
        [this](const json& reply) {
            // The summary line names the account only: its secret never reaches the log.
            Logger::debug(SOURCE, "emailConnect :: account >> %s",
                          Json::intField(Json::field(reply, "account"), "id"));
            if (Json::toInt(Json::field(reply, "status")) == REFUSED_LOGIN) {
                Popup::getInstance().message(lang("land8"));
                return;
            }
            // Whether the account is kept as a persistent one follows the player's automatic login
            // choice at the time of the reply, not at the time of the call.
            storeAccount(reply, 0, Account::getInstance().autoLogin);
            loginSuccess(reply);
        },
        std::move(body));
}

// ---------------------------------------------------------------------------------------------
// Static data

void NetManager::getGameData()
{
    // All lines are reset before the first fetch, since showDataLines prints the whole array at
    // once.
    for (std::size_t i = 0; i < DATA_SETS.size(); ++i) {
        _dataLines[i] = lang("loading2", lang(DATA_LINE_KEYS[i]));
    }
    for (std::size_t i = 0; i < DATA_SETS.size(); ++i) {
        if (_dataPending[i]) {
            continue; // a fetch of an earlier call is on its way and will apply the set
        }
        const char* name = DATA_SETS[i];
        // Each set is taken from the storage when its text parses and holds a list under the set's
        // own name. Any other stored text is logged and the set is fetched as if nothing had been
        // stored.
        std::optional<std::string> cached = _storage ? _storage->getSystemData(name) : std::nullopt;
        if (cached) {
            json decoded;
            std::string error;
            if (!Json::parse(*cached, decoded, &error)) {
                // The parser's message can end by quoting the text it read. Cutting it at that
                // mark keeps the stored data out of the log; without the mark the whole message is
                // kept.
                Logger::error(SOURCE, "getGameData :: processRawData error >> %s",
                              error.substr(0, error.find("; last read:")));
            } else if (!Json::field(decoded, name).is_array()) {
                Logger::error(SOURCE, "getGameData :: processRawData error >> no list of %s", name);
            } else {
                applyDataSet(i, Json::field(decoded, name));
                continue;
            }
        }
        _dataTries[i] = 0;
        fetchDataSet(i);
    }
    // With all sets in the storage nothing is pending and COMPLETE goes out from inside this call,
    // so listeners must be added before it. Otherwise the last arriving set sends it.
    if (_dataPendingCount == 0) {
        dispatchEventWith(COMPLETE);
        return;
    }
    showDataLines();
}

void NetManager::fetchDataSet(std::size_t index)
{
    // A set is counted once. When dataSetArrived asks a second time the flag is still up, and the
    // count stays right.
    if (!_dataPending[index]) {
        _dataPending[index] = true;
        ++_dataPendingCount;
    }
    ++_dataTries[index];
    json body = createObject();
    body["datatype"] = "raw";
    serviceAsync(
        DATA_SETS[index], [this, index](const json& reply) { dataSetArrived(index, reply); },
        std::move(body));
}

// Takes the reply of one set. The sets travel in parallel and may arrive in any order, so each is
// tracked by its index.
void NetManager::dataSetArrived(std::size_t index, const json& reply)
{
    const char* name = DATA_SETS[index];
    const json& list = Json::field(reply, name);
    if (!list.is_array()) {
        Logger::error(SOURCE, "getGameData :: reply of %s holds no list", name);
        // The first fetch makes the count 1, and 1 < 2 allows one more. After the second bad reply
        // 2 < 2 fails, the player is told and the game stops. The set stays pending, so COMPLETE
        // is not sent without it.
        if (_dataTries[index] < DATA_SET_TRIES) {
            fetchDataSet(index);
        } else {
            prompt(NULL_REPLY_TEXT, [this] { stop(); });
        }
        return;
    }
    applyDataSet(index, list);
    if (_storage) {
        const json& raw = Json::field(reply, "raw");
        // The server's own text is preferred. Without it the list is wrapped as {name: list}, the
        // shape getGameData looks for when it reads the set back.
        _storage->saveSystemData(name, raw.is_string() ? raw.get<std::string>() : json{{name, list}}.dump());
    }
    _dataPending[index] = false;
    --_dataPendingCount;
    _dataLines[index] += lang("loading11");
    showDataLines();
    if (_dataPendingCount == 0) {
        // Sent after the last set has been applied and saved, so listeners find the tables filled.
        dispatchEventWith(COMPLETE);
    }
}

void NetManager::applyDataSet(std::size_t index, const json& list)
{
    GameManager* hub = GameManager::i();
    if (!hub) {
        Logger::error(SOURCE, "applyDataSet :: no game hub");
        return;
    }
    // The numbers are positions in DATA_SETS: 0 is the skills, 1 and 2 are both asset tables, and
    // the last holds the quests. Changing that order means changing these cases.
    switch (index) {
    case 0:
        hub->setSkillData(list);
        break;
    case 1:
    case 2:
        DataParser::parseAssetData(*hub, list);
        break;
    default:
        DataParser::parseQuestData(*hub, list, _context ? _context->completedQuests() : std::vector<int>{});
        break;
    }
}

void NetManager::showDataLines()
{
    GameManager* hub = GameManager::i();
    // Data can also be loaded without a stage; the lines are then simply not shown.
    if (!hub || !hub->gameStage) {
        return;
    }
    std::string text;
    for (std::size_t i = 0; i < _dataLines.size(); ++i) {
        text += (i ? "\n" : "") + _dataLines[i];
    }
    hub->gameStage->showLoading(text);
}

// ---------------------------------------------------------------------------------------------
// Character, inventory and stamina

void NetManager::rename(const std::string& cname, RenameReply callback)
{
    json body = createObject();
    body["name"] = cname;
    service(
        "character/rename",
        [callback = std::move(callback)](const json& reply) {
            const bool refused = Json::toInt(Json::field(reply, "status")) == -1;
            const std::string reason = refused ? Json::textField(reply, "reason") : std::string();
            if (refused) {
                Logger::info(SOURCE, "rename :: the name was refused >> %s", reason);
            }
            if (callback) {
                callback(!refused, reason);
            }
        },
        std::move(body));
}

void NetManager::upgradeInvSize(std::function<void()> onRefused)
{
    Account& account = Account::getInstance();
    // The price is taken and the bag enlarged before the server answers, so the screen reacts at
    // once. The reply handler undoes both if the purchase is refused.
    account.setJade(account.jade() - BAG_PRICE);
    if (_context) {
        _context->upgradeInv();
    }
    service(
        "character/inventory",
        [this, onRefused = std::move(onRefused)](const json& reply) {
            if (Json::toInt(Json::field(reply, "status")) != REFUSED) {
                return;
            }
            Logger::error(SOURCE, "upgradeInvSize :: refused >> %s",
                          Json::toText(Json::field(reply, "message")));
            Account& refunded = Account::getInstance();
            // The balance is read again and not restored from a saved value. If the price were 20,
            // 100 jade would drop to 80; 5 gained meanwhile make 85, and the refund gives 105,
            // keeping the gain.
            refunded.setJade(refunded.jade() + BAG_PRICE);
            if (_context) {
                _context->returnInv();
            }
            Popup::getInstance().message(lang("inv5", std::to_string(BAG_PRICE)));
            if (onRefused) {
                onRefused();
            }
        },
        createObject());
}

// A list and a single item go to different paths under different field names. Neither has a
// handler, so the caller must remove the items from the bag itself.
void NetManager::sellItem(const json& item)
{
    json body = createObject();
    if (item.is_array()) {
        body["items"] = item;
        service("character/items", {}, std::move(body));
    } else {
        body["item"] = item;
        service("character/item", {}, std::move(body));
    }
}

// Sends the contents of a set, whereas equipSet only names the set to wear.
void NetManager::updateEquipSet(int setId, const json& setData)
{
    const std::optional<std::string> id = idSegment(setId);
    if (!id) {
        refusePath("updateEquipSet", std::to_string(setId));
        return;
    }
    json body = createObject();
    body["setData"] = setData;
    Logger::debug(SOURCE, "updateEquipSet :: data >> %s", Logger::printObject(body));
    service("character/equip/update/" + *id, {}, std::move(body));
}

void NetManager::equipSet(int setId)
{
    const std::optional<std::string> id = idSegment(setId);
    if (!id) {
        refusePath("equipSet", std::to_string(setId));
        return;
    }
    service("character/equip/" + *id, {}, createObject());
}

void NetManager::embed(const json& gear, const json& tama, int slot)
{
    json body = createObject();
    body["item"] = gear;
    body["tama"] = tama;
    body["slot"] = slot;
    service(
        "character/embed", [](const json& reply) { Logger::debug(SOURCE, "embed :: response >> %s", reply); },
        std::move(body));
}

void NetManager::extract(const json& gear, std::function<void(const json& tama)> callback)
{
    json body = createObject();
    body["item"] = gear;
    service(
        "character/extract",
        [this, callback = std::move(callback)](const json& reply) {
            Logger::debug(SOURCE, "extract :: response >> %s", reply);
            if (callback) {
                callback(Json::field(reply, "tama"));
            }
            // Asked after the callback. The request is queued, so it leaves once this reply is
            // finished.
            refreshTask();
        },
        std::move(body));
}

// Says nothing to the caller on success; onRefused is where a screen takes back what it changed in
// advance.
void NetManager::combine(int upgradeId, const json& remove, std::function<void()> onRefused)
{
    const std::optional<std::string> id = idSegment(upgradeId);
    if (!id) {
        refusePath("combine", std::to_string(upgradeId));
        return;
    }
    json body = createObject();
    body["remove"] = remove;
    service(
        "character/combine/" + *id,
        [onRefused = std::move(onRefused)](const json& reply) {
            Logger::debug(SOURCE, "combine :: response >> %s", reply);
            if (Json::toInt(Json::field(reply, "status")) != REFUSED) {
                return;
            }
            Logger::error(SOURCE, "combine :: refused >> %s", Json::toText(Json::field(reply, "message")));
            if (onRefused) {
                onRefused();
            }
        },
        std::move(body));
}

void NetManager::craftGear(const json& gear, int upgradeId, const json& remove,
                           std::function<void()> onRefused)
{
    const std::optional<std::string> id = idSegment(upgradeId);
    if (!id) {
        refusePath("craftGear", std::to_string(upgradeId));
        return;
    }
    json body = createObject();
    body["item"] = gear;
    body["remove"] = remove;
    service(
        "character/craft/" + *id,
        [onRefused = std::move(onRefused)](const json& reply) {
            Logger::debug(SOURCE, "craftGear :: response >> %s", reply);
            if (Json::toInt(Json::field(reply, "status")) == REFUSED && onRefused) {
                Logger::error(SOURCE, "craftGear :: refused >> %s",
                              Json::toText(Json::field(reply, "message")));
                onRefused();
                Popup::getInstance().message(lang("gear7"));
            }
        },
        std::move(body));
}

void NetManager::trainSkill(int sid, const json& remove)
{
    const std::optional<std::string> id = idSegment(sid);
    if (!id) {
        refusePath("trainSkill", std::to_string(sid));
        return;
    }
    json body = createObject();
    body["remove"] = remove;
    service(
        "character/train/" + *id,
        [this](const json& reply) {
            Logger::debug(SOURCE, "trainSkill :: response >> %s", reply);
            // The task list is asked for again after a training, because the server's progress may
            // have moved.
            refreshTask();
        },
        std::move(body));
}

void NetManager::recoverStamina(const json& item)
{
    if (_context) {
        // Stamina is shown as full at once, without waiting for the answer; the reply is only
        // logged.
        const int max = _context->maxStamina();
        _context->setStaminaData(max, 0, max);
    }
    json body = createObject();
    // Without an item the field is left out altogether and not sent as null.
    if (!item.is_null()) {
        Logger::debug(SOURCE, "recoverStamina :: item >> %s", item);
        body["item"] = item;
    }
    service(
        "character/stamina",
        [](const json& reply) { Logger::debug(SOURCE, "recoverStamina :: response >> %s", reply); },
        std::move(body));
}

// Replaces the local stamina by the server's numbers. It runs beside the queue, so a refresh does
// not hold up the player's own actions.
void NetManager::syncStamina()
{
    serviceAsync(
        "character/refresh",
        [this](const json& reply) {
            if (_context) {
                _context->setStaminaData(Json::intField(reply, "cur_stamina"),
                                         Json::intField(reply, "next_stamina"),
                                         Json::intField(reply, "max_stamina"));
            }
        },
        createObject());
}

void NetManager::useJade(int action, const json& params)
{
    json body = createObject();
    body["action"] = action;
    body["params"] = params;
    Logger::debug(SOURCE, "useJade :: data >> %s", Logger::printObject(body));
    service(
        "character/jade",
        [](const json& reply) { Logger::debug(SOURCE, "useJade :: response >> %s", reply); },
        std::move(body));
}

// The box id is a text, so it passes through tokenSegment and not idSegment. The callback gets the
// untouched reply, or never runs when the id is refused.
void NetManager::draw(const std::string& boxId, Reply callback, const json& remove)
{
    const std::optional<std::string> box = tokenSegment(boxId);
    if (!box) {
        refusePath("draw", boxId);
        return;
    }
    json body = createObject();
    if (!remove.is_null()) {
        body["remove"] = remove;
    }
    service("character/draw/" + *box, std::move(callback), std::move(body));
}

void NetManager::payRevive()
{
    Account& account = Account::getInstance();
    // Taken from the local balance before the request leaves; the reply is only logged and does
    // not correct it.
    account.setJade(account.jade() - 10);
    service(
        "character/continue",
        [](const json& reply) { Logger::debug(SOURCE, "payRevive :: response >> %s", reply); },
        createObject());
}

void NetManager::saveCharacterSP()
{
    const json stats = _context ? _context->characterSP() : json(nullptr);
    json body = createObject();
    body["character"] = {{"hp", Json::intField(stats, "hp")},
                         {"cp", Json::intField(stats, "cp")},
                         {"power", Json::intField(stats, "power")},
                         {"agility", Json::intField(stats, "agility")},
                         {"mobility", 0}};
    service("character/ap", {}, std::move(body));
}

void NetManager::useItem(const json& item, const json& extra)
{
    json body = createObject();
    body["item"] = item;
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            body[it.key()] = it.value();
        }
    }
    Logger::debug(SOURCE, "useItem :: data >> %s", Logger::printObject(body));
}

// ---------------------------------------------------------------------------------------------
// Quests and guardians

void NetManager::startQuest(int qid, std::function<void()> callback)
{
    const std::optional<std::string> id = idSegment(qid);
    if (!id) {
        refusePath("startQuest", std::to_string(qid));
        return;
    }
    json body = createObject();
    // The friends are read when the quest starts, so a change made while the request waits in the
    // queue is not sent.
    body["friends"] = _context ? listOrEmpty(_context->questFriends()) : json::array();
    service(
        "character/quest/" + *id,
        [this, callback = std::move(callback)](const json& reply) {
            Logger::debug(SOURCE, "startQuest :: response >> %s", reply);
            // The reward, the quest data and the friends are in place before the callback runs, so
            // it can open the quest and read them.
            if (_context) {
                _context->setQuestStart(Json::field(reply, "reward"), Json::field(reply, "questData"));
            }
            if (GameManager* hub = GameManager::i()) {
                hub->friendData() = listOrEmpty(Json::field(reply, "friends"));
            }
            if (callback) {
                callback();
            }
        },
        std::move(body));
}

void NetManager::completeQuest(int complete, std::function<void(const json& quest)> cb)
{
    json body = createObject();
    body["complete"] = complete;
    service(
        "character/quest",
        [this, cb = std::move(cb)](const json& reply) {
            Logger::debug(SOURCE, "completeQuest :: response >> %s", reply);
            if (cb) {
                cb(Json::field(reply, "quest"));
            }
            // Queued behind this reply, so the tasks are read after the server has counted the
            // quest.
            refreshTask();
        },
        std::move(body));
}

// Brings the timed and the bonus quests in one parallel call, leaving the ordered queue free.
void NetManager::getTimerQuests()
{
    serviceAsync(
        "quests/expiry",
        [this](const json& reply) {
            if (_context) {
                _context->setTimerQuests(Json::field(reply, "quests"));
                _context->setBonusQuests(Json::field(reply, "bonus"));
            }
        },
        createObject());
}

void NetManager::guardianFusion(const json& g, const json& remove, Reply callback)
{
    json body = createObject();
    body["guardian"] = g;
    body["remove"] = remove;
    Logger::debug(SOURCE, "guardianFusion :: %s", Logger::printObject(body));
    service(
        "guardian/fusion",
        [callback = std::move(callback)](const json& reply) {
            Logger::debug(SOURCE, "guardianFusion :: %s", Logger::printObject(reply));
            if (callback) {
                callback(reply);
            }
        },
        std::move(body));
}

void NetManager::guardianEvolve(const json& g, const json& remove, int gid, Reply callback)
{
    const std::optional<std::string> id = idSegment(gid);
    if (!id) {
        refusePath("guardianEvolve", std::to_string(gid));
        return;
    }
    json body = createObject();
    body["guardian"] = g;
    body["remove"] = remove;
    service(
        "guardian/evolve/" + *id,
        [callback = std::move(callback)](const json& reply) {
            Logger::debug(SOURCE, "guardianEvolve :: %s", Logger::printObject(reply));
            if (callback) {
                callback(reply);
            }
        },
        std::move(body));
}

// ---------------------------------------------------------------------------------------------
// Friends and other players

void NetManager::getFriends()
{
    json body = createObject();
    json ids = json::array();
    // Without a context an empty list is sent, and the request still goes out.
    if (_context) {
        for (const std::string& id : _context->socialFriends()) {
            ids.push_back(id);
        }
    }
    body["friends"] = std::move(ids);
    service(
        "character/friends",
        [this](const json& reply) {
            if (_context) {
                _context->setAppFriends(listOrEmpty(Json::field(reply, "friends")));
            }
            // Sent after the list is stored, so listeners read the new friends.
            EventManager::getInstance().dispatchEventWith(EventManager::FRIEND_UPDATE);
        },
        std::move(body));
}

void NetManager::getFriendList()
{
    serviceAsync(
        "friends/list",
        [](const json& reply) {
            if (GameManager* hub = GameManager::i()) {
                hub->friendList() = listOrEmpty(Json::field(reply, "friends"));
            }
        },
        createObject());
}

// The callback runs even when no request is made, so a search screen does not stay waiting. It
// gets the player's object, or null when nobody was found.
void NetManager::friendSearch(int id, Reply callback)
{
    const std::optional<std::string> segment = idSegment(id);
    if (!segment) {
        // An id typed by the player: no player can have it.
        refusePath("friendSearch", std::to_string(id));
        if (callback) {
            callback(nullptr);
        }
        return;
    }
    service(
        "friends/search/" + *segment,
        [callback = std::move(callback)](const json& reply) {
            if (callback) {
                const json& found = Json::field(reply, "friend");
                callback(found.is_object() ? found : json(nullptr));
            }
        },
        createObject());
}

void NetManager::friendRequest(int id, std::function<void()> callback)
{
    const std::optional<std::string> segment = idSegment(id);
    if (!segment) {
        refusePath("friendRequest", std::to_string(id));
        return;
    }
    service(
        "friends/request/" + *segment,
        [callback = std::move(callback)](const json& reply) {
            Logger::debug(SOURCE, "friends/request/ >> %s", reply);
            if (callback) {
                callback();
            }
        },
        createObject());
}

void NetManager::friendRemove(int id, std::function<void()> callback)
{
    const std::optional<std::string> segment = idSegment(id);
    if (!segment) {
        refusePath("friendRemove", std::to_string(id));
        return;
    }
    service(
        "friends/remove/" + *segment,
        [callback = std::move(callback)](const json& reply) {
            Logger::debug(SOURCE, "friends/remove/ >> %s", reply);
            if (callback) {
                callback();
            }
        },
        createObject());
}

void NetManager::getCharacter(int cid, Reply onComplete)
{
    const std::optional<std::string> segment = idSegment(cid);
    if (!segment) {
        refusePath("getCharacter", std::to_string(cid));
        return;
    }
    service("character/get/" + *segment, std::move(onComplete), createObject());
}

// ---------------------------------------------------------------------------------------------
// Mail, social requests and tasks

void NetManager::loadMail(Reply callback)
{
    // The callback gets the list itself, empty when the reply has none, so it can loop without a
    // check.
    service(
        "character/mail/load",
        [callback = std::move(callback)](const json& reply) {
            if (callback) {
                callback(listOrEmpty(Json::field(reply, "mail")));
            }
        },
        createObject());
}

// The id is tested before the badge changes, so a refused id does not lower the count.
void NetManager::readMail(const std::string& id, std::function<void()> callback)
{
    const std::optional<std::string> segment = tokenSegment(id);
    if (!segment) {
        refusePath("readMail", id);
        return;
    }
    // The badge drops at once, before the server has answered.
    Account& account = Account::getInstance();
    // The floor of zero keeps the badge from turning negative when the count is already used up.
    if (account.mail > 0) {
        --account.mail;
    }
    service(
        "character/mail/read/" + *segment,
        [this, callback = std::move(callback)](const json& reply) {
            const json& items = Json::field(reply, "items");
            // What was attached to the mail is handed out one by one before the callback, which
            // can then show the updated bag.
            if (items.is_array() && _context) {
                for (const json& item : items) {
                    _context->addReward(item);
                }
            }
            if (callback) {
                callback();
            }
        },
        createObject());
}

void NetManager::deleteMail(const std::string& id)
{
    const std::optional<std::string> segment = tokenSegment(id);
    if (!segment) {
        refusePath("deleteMail", id);
        return;
    }
    service("character/mail/delete/" + *segment, {}, createObject());
}

void NetManager::sendRequestGift(const json& ids, int type, std::function<void()> callback)
{
    json body = createObject();
    body["friends"] = listOrEmpty(ids);
    body["type"] = type;
    service(
        "character/request",
        [this, callback = std::move(callback)](const json& reply) {
            Logger::debug(SOURCE, "character/request :: response >> %s", reply);
            if (GameManager* hub = GameManager::i()) {
                // The gift for sending comes from the reply and goes through the hub, before the
                // tasks are asked for and the callback runs.
                hub->addReward(Json::field(reply, "item"));
            }
            refreshTask();
            if (callback) {
                callback();
            }
        },
        std::move(body));
}

// Success is silent: only a refusal is logged and reported, so the screen can put the task back.
void NetManager::claimTask(int type, std::function<void()> onRefused)
{
    const std::optional<std::string> segment = idSegment(type);
    if (!segment) {
        refusePath("claimTask", std::to_string(type));
        return;
    }
    service(
        "character/tasks/claim/" + *segment,
        [onRefused = std::move(onRefused)](const json& reply) {
            if (Json::toInt(Json::field(reply, "status")) != REFUSED) {
                return;
            }
            Logger::error(SOURCE, "claimTask :: refused >> %s", Json::toText(Json::field(reply, "message")));
            if (onRefused) {
                onRefused();
            }
        },
        createObject());
}

// Fetches the task list through the ordered queue. It therefore reads the state after the requests
// made before it, which is why other handlers call it last.
void NetManager::refreshTask()
{
    service(
        "character/tasks/update",
        [this](const json& reply) {
            if (_context) {
                _context->setTask(Json::field(reply, "tasks"));
            }
        },
        createObject());
}

// ---------------------------------------------------------------------------------------------
// Arena, event and market

void NetManager::getArenaChallenge(int challengeRank, ChallengeReply onComplete)
{
    json body = createObject();
    body["challenge"] = challengeRank;
    service(
        "arena/challenge",
        [onComplete = std::move(onComplete)](const json& reply) {
            if (onComplete) {
                onComplete(Json::field(reply, "character"), Json::field(reply, "extra"));
            }
        },
        std::move(body));
}

void NetManager::getArenaTop(Reply onComplete)
{
    service("arena/top", std::move(onComplete), createObject());
}

void NetManager::recruitArenaHelper(int fid, int pal, Reply onComplete)
{
    json body = createObject();
    body["fid"] = fid;
    body["pal"] = pal;
    service(
        "arena/helper",
        [onComplete = std::move(onComplete)](const json& reply) {
            Logger::debug(SOURCE, "recruitArenaHelper :: %s", reply);
            if (onComplete) {
                onComplete(reply);
            }
        },
        std::move(body));
}

void NetManager::getArenaReward(int win, Reply onComplete)
{
    json body = createObject();
    body["win"] = win;
    service(
        "arena/reward",
        [onComplete = std::move(onComplete)](const json& reply) {
            Logger::debug(SOURCE, "getArenaReward :: %s", reply);
            if (onComplete) {
                onComplete(reply);
            }
        },
        std::move(body));
}

void NetManager::getArenaList(Reply onComplete)
{
    service("arena/claim/list", std::move(onComplete), createObject());
}

void NetManager::arenaClaim(const json& remove, int item, Reply onComplete)
{
    const std::optional<std::string> segment = idSegment(item);
    if (!segment) {
        refusePath("arenaClaim", std::to_string(item));
        return;
    }
    json body = createObject();
    // Anything but a list is sent as [], so the server gets the same type in each case.
    body["remove"] = listOrEmpty(remove);
    service("arena/claim/" + *segment, std::move(onComplete), std::move(body));
}

void NetManager::getEventData(Reply onResponse)
{
    service("event/get", std::move(onResponse), createObject());
}

// Leaves the local jade alone; a new balance has to be set by the callback.
void NetManager::putJadeIntoPool(int id, Reply onResult)
{
    const std::optional<std::string> segment = idSegment(id);
    if (!segment) {
        refusePath("putJadeIntoPool", std::to_string(id));
        return;
    }
    service("event/put/" + *segment, std::move(onResult), createObject());
}

void NetManager::getMarketList(Reply onResult)
{
    service("items/market", std::move(onResult), createObject());
}

// Shares its path with the sale of a single item. The id at the end is what makes it a purchase:
// "character/item/5" buys, "character/item" sells.
void NetManager::buyItem(int id, Reply callback)
{
    const std::optional<std::string> segment = idSegment(id);
    if (!segment) {
        refusePath("buyItem", std::to_string(id));
        return;
    }
    service("character/item/" + *segment, std::move(callback), createObject());
}

} // namespace vk::controller
