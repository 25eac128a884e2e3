/*
 * Assembles the whole server and answers its HTTP requests. The constructor builds the database,
 * the data and the stores, ties them into one context, creates the call groups on it and adds
 * their routes to the router. At run time the front hands connections to the HTTP routes; a game
 * call passes through answerCall() and the test switches to the router, whose reply text goes out
 * as JSON. Assets, pictures, the health check and the test calls have handlers of their own.
 * bind() must come before listen(), and stop() ends the run.
 */
#include "GameServer.h"

#include "Accounts.h"
#include "ArenaCalls.h"
#include "AssetServer.h"
#include "BotPlayers.h"
#include "CharacterCalls.h"
#include "CharacterStore.h"
#include "ConnectionStream.h"
#include "DataSets.h"
#include "Database.h"
#include "Envelope.h"
#include "EventCalls.h"
#include "Friends.h"
#include "GiftRequests.h"
#include "GuardianCalls.h"
#include "HttpFront.h"
#include "HttpRoutes.h"
#include "IdempotencyStore.h"
#include "MailCalls.h"
#include "Mailbox.h"
#include "MarketCalls.h"
#include "QuestCalls.h"
#include "RandomSource.h"
#include "RequestBody.h"
#include "Router.h"
#include "Schema.h"
#include "Secrets.h"
#include "ServerContext.h"
#include "Sessions.h"
#include "SocialProvider.h"
#include "TaskCalls.h"
#include "TestSeed.h"
#include "TestSwitches.h"
#include "TreasureCalls.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace server {

namespace {

const char* JSON_TYPE = "application/json";
// Sent by the Html switch to act like a network's sign-in page: the client gets a web page where
// it expects JSON.
const char* HTML_PAGE = "<!DOCTYPE html><html><head><title>Sign in to the network</title></head>"
                        "<body><p>Please sign in to use this network.</p></body></html>";

std::filesystem::path defaultAssetsDir(const std::filesystem::path& staticDir)
{
    // <repo>/server/data -> <repo>/assets
    return staticDir.parent_path().parent_path() / "assets";
}

// Compares the text exactly, so other 127.x.x.x addresses do not count. The third form is how an
// IPv6 socket that also takes IPv4 shows the IPv4 loopback address.
bool isLoopback(const std::string& address)
{
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

} // namespace

// The build order matters: each part is made from references to earlier ones, so moving a line up
// can dereference a pointer that is still null. The front's callback reads _http at the time of
// each call, and the limits come from _options because the options parameter has been moved from
// by then.
GameServer::GameServer(ServerOptions options)
    : _options(std::move(options)), _http(std::make_unique<HttpRoutes>()),
      _front(std::make_unique<HttpFront>(_options.limits, [this](ConnectionStream& stream, bool last) {
          return _http->answer(stream, last);
      }))
{
    if (_options.dataDir.empty()) {
        throw std::runtime_error("GameServer :: no data folder given");
    }
    // Must be settled before the router is given the clock and before the bots are seeded with its
    // time. The default counts whole seconds since the Unix epoch.
    if (!_options.clock) {
        _options.clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    }
    // SQLite creates a missing database file but not a missing folder, so the folder has to come
    // first.
    std::filesystem::create_directories(_options.dataDir);
    _db = std::make_unique<Database>((_options.dataDir / "server.db").string());
    Schema::apply(*_db);
    _secrets = std::make_unique<Secrets>(_options.dataDir / "server.key");
    _data = std::make_unique<DataSets>(DataSets::load(_options.staticDir));
    if (_options.newsFile) {
        _data->loadNews(*_options.newsFile);
    }
    // A file named in the options wins; otherwise social_users.json in the data folder is used if
    // it exists, and failing that a provider with no file loaded.
    auto socialFile = _options.socialFile;
    if (!socialFile && std::filesystem::exists(_options.dataDir / "social_users.json")) {
        socialFile = _options.dataDir / "social_users.json";
    }
    _social =
        std::make_unique<SocialProvider>(socialFile ? SocialProvider::load(*socialFile) : SocialProvider());
    _assets = std::make_unique<AssetServer>(_options.assetsDir.empty() ? defaultAssetsDir(_options.staticDir)
                                                                       : _options.assetsDir,
                                            _options.assetUpdateFile);
    _random = std::make_unique<RandomSource>(_options.randomSeed);
    _sessions = std::make_unique<Sessions>(*_db, *_secrets);
    _characters = std::make_unique<CharacterStore>(*_db, *_data);
    _mail = std::make_unique<Mailbox>(*_db);
    _replies = std::make_unique<IdempotencyStore>(*_db);
    // Starts as an empty object and gains the "event" key only when the news is an array; without
    // news the key is absent, not null.
    _loginOverrides = std::make_unique<nlohmann::json>(nlohmann::json::object());
    if (_data->news().is_array()) {
        (*_loginOverrides)["event"] = _data->news();
    }
    // Everything dereferenced here must exist by now; the call groups below are all built on this
    // one context.
    _context = std::make_unique<ServerContext>(ServerContext{*_db, *_data, *_secrets, *_sessions,
                                                             *_characters, *_mail, *_social, *_assets,
                                                             *_random, *_loginOverrides});
    _router = std::make_unique<Router>(*_db, *_sessions, *_replies, _options.clock);
    if (_options.log) {
        if (_options.logSink) {
            _router->setLog(_options.logSink);
        } else {
            _router->setLog(
                [](const std::string& line) { std::cerr << "tessaroc-server :: " << line << std::endl; });
        }
    }
    // Comes first among the call groups because the accounts, character, quest and mail calls take
    // a reference to it.
    _friends = std::make_unique<Friends>(*_context);
    _accounts = std::make_unique<Accounts>(*_context, *_friends);
    _characterCalls = std::make_unique<CharacterCalls>(*_context, *_friends);
    _questCalls = std::make_unique<QuestCalls>(*_context, *_friends);
    _treasureCalls = std::make_unique<TreasureCalls>(*_context);
    _guardianCalls = std::make_unique<GuardianCalls>(*_context);
    _mailCalls = std::make_unique<MailCalls>(*_context, *_friends);
    _giftRequests = std::make_unique<GiftRequests>(*_context);
    _taskCalls = std::make_unique<TaskCalls>(*_context);
    _arenaCalls = std::make_unique<ArenaCalls>(*_context);
    _eventCalls = std::make_unique<EventCalls>(*_context);
    _marketCalls = std::make_unique<MarketCalls>(*_context);
    // The helper lives for this one line. Seeding happens in the constructor, before bind() can
    // open the port, so no player's call can meet a half-seeded database.
    BotPlayers(*_context, *_accounts).seed(_options.clock());
    _accounts->addRoutes(*_router);
    _characterCalls->addRoutes(*_router);
    _questCalls->addRoutes(*_router);
    _treasureCalls->addRoutes(*_router);
    _guardianCalls->addRoutes(*_router);
    _friends->addRoutes(*_router);
    _mailCalls->addRoutes(*_router);
    _giftRequests->addRoutes(*_router);
    _taskCalls->addRoutes(*_router);
    _arenaCalls->addRoutes(*_router);
    _eventCalls->addRoutes(*_router);
    _marketCalls->addRoutes(*_router);
    for (const char* set : DataSets::SET_NAMES) {
        // The handler hands over ready-made text through rawReply, so the JSON value it returns is
        // just an empty placeholder. The loop variable is captured by value because the handler
        // outlives the loop.
        _router->add(
            {set, Router::Arg::None, Router::Access::Player, Router::Effect::Read, [this, set](Call& call) {
                 call.rawReply = _data->replyText(set);
                 return nlohmann::json();
             }});
    }
    if (_options.testSeedCall) {
        _seed = std::make_unique<TestSeed>(*_context);
        _seed->addRoutes(*_router);
    }
    _switches = std::make_unique<TestSwitches>();
    // Switches from the options join the same set that the HTTP test call adds to, so they act the
    // same way and are cleared together.
    for (const auto& spec : _options.switches) {
        _switches->add(TestSwitches::parse(spec));
    }
    installRoutes();
}

// Destroying a std::thread that is still joinable ends the process, so the background thread has
// to be joined first.
GameServer::~GameServer()
{
    stop();
}

void GameServer::installRoutes()
{
    _http->set_payload_max_length(Router::MAX_BODY);
    // What the replies' Keep-Alive header announces; HttpFront holds connections to it.
    _http->set_keep_alive_max_count(
        static_cast<std::size_t>(std::max(1, _options.limits.maxRequestsPerConnection)));
    // The cast drops fractions of a second, so a timeout below one second would become 0; the
    // floor lifts it to 1.
    _http->set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(_options.limits.idleTimeout).count()));
    _http->Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"status\":\"ok\"}", JSON_TYPE);
    });
    _http->Get("/assets/(.+)",
               [this](const httplib::Request& req, httplib::Response& res) { answerAsset(req, res); });
    _http->Get(std::string(SocialProvider::GRAPH_ROOT) + "([^/]+)/picture",
               [this](const httplib::Request& req, httplib::Response& res) { answerPicture(req, res); });
    // httplib tries handlers in the order they were added, and the catch-all POST pattern at the
    // end matches these paths too, so the test routes must be added before it. With the option
    // off, such a path goes to answerCall() like any other.
    if (_options.testSwitchCall) {
        _http->Post("/__test/switches/clear",
                    [this](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { answerSwitches(req, res, reader, true); });
        _http->Post("/__test/switches", [this](const httplib::Request& req, httplib::Response& res,
                                               const httplib::ContentReader& reader) {
            answerSwitches(req, res, reader, false);
        });
    }
    if (_options.testSeedCall) {
        _http->Post(std::string("/") + TestSeed::PATH,
                    [this](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { answerSeed(req, res, reader); });
    }
    // Bodies are read through a content reader, so that the cap holds while they stream.
    _http->Post("/(.+)", [this](const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& reader) { answerCall(req, res, reader); });
}

// Answers one game call. A switch that replaces the reply returns before the router is reached, so
// the call has no effect on the game; Delay and Drop let the call run first and only disturb its
// answer.
void GameServer::answerCall(const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader)
{
    auto body = RequestBody::read(req, res, reader, Router::MAX_BODY);
    if (!body) {
        return;
    }
    // The capture leaves out the leading slash: "/event/get" becomes "event/get", the form in
    // which routes are added.
    std::string path = req.matches[1];
    if (_options.testSeedCall && path == TestSeed::PATH) {
        // Only the loopback-checked route above may reach the seeding call, whatever the path's spelling.
        res.status = 403;
        return;
    }
    // Asked once per request, and only after the body is read and the seeding path turned away, so
    // a request refused earlier never reaches the switches.
    auto trip = _switches->take(path);
    if (trip) {
        switch (trip->mode) {
        case SwitchMode::Error:
            res.set_content(Envelope::error(trip->text.empty() ? "the server refused this call" : trip->text),
                            JSON_TYPE);
            return;
        case SwitchMode::Maintenance:
            res.set_content(
                Envelope::maintenance(trip->text.empty() ? "The server is under maintenance." : trip->text),
                JSON_TYPE);
            return;
        case SwitchMode::NullData:
            // Gives {"data":"null"}: a well-formed envelope whose inner text parses to a JSON null
            // instead of an object.
            res.set_content(Envelope::dataText("null"), JSON_TYPE);
            return;
        case SwitchMode::Html:
            // No status is set, so the page goes out with httplib's default of 200; only its type
            // and content tell it from a real reply.
            res.set_content(HTML_PAGE, "text/html");
            return;
        case SwitchMode::Status500:
            res.status = 500;
            res.set_content("Internal Server Error", "text/plain");
            return;
        case SwitchMode::Delay:
        // Both leave the switch statement without an answer, so the router still runs the call
        // below.
        case SwitchMode::Drop:
            break;
        }
    }
    std::string reply = _router->handle(path, *body);
    // The wait comes after the call, so whatever the call changed is already done while the client
    // waits. stop() cuts such waits short through wakeAll().
    if (trip && trip->mode == SwitchMode::Delay) {
        _switches->waitDelay(trip->delayMs);
    }
    if (trip && trip->mode == SwitchMode::Drop) {
        // The headers go out, then the connection closes before the body: the reply is lost.
        res.set_content_provider(reply.size(), JSON_TYPE,
                                 [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    res.set_content(reply, JSON_TYPE);
}

// Splits at the first slash only: "a/b/c.png" asks for "b/c.png" under "a". A path without a slash
// gets the same 404 as a file that cannot be found.
void GameServer::answerAsset(const httplib::Request& req, httplib::Response& res)
{
    std::string rest = req.matches[1];
    auto slash = rest.find('/');
    std::optional<AssetServer::File> file;
    if (slash != std::string::npos) {
        file = _assets->read(rest.substr(0, slash), rest.substr(slash + 1));
    }
    if (!file) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    res.set_content(std::move(file->content), file->contentType.c_str());
}

// Sends the same picture file for every valid user id. The file is opened anew on each request, so
// replacing it needs no restart; a missing file and a malformed id both give 404.
void GameServer::answerPicture(const httplib::Request& req, httplib::Response& res)
{
    std::ifstream in(_options.staticDir / SocialProvider::PICTURE_FILE, std::ios::binary);
    if (!SocialProvider::validUid(req.matches[1]) || !in) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    std::ostringstream picture;
    picture << in.rdbuf();
    res.set_content(picture.str(), "image/png");
}

void GameServer::answerSwitches(const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& reader, bool clear)
{
    auto body = loopbackBody(req, res, reader);
    if (!body) {
        return;
    }
    // Clearing ignores what the body says, though the body has been read by then.
    if (clear) {
        _switches->clear();
        res.set_content("{\"status\":\"ok\"}", JSON_TYPE);
        return;
    }
    // Text that is not JSON and a description that is refused both end as status 400 with the
    // exception's message; the client sees why its switch was not added.
    try {
        _switches->add(TestSwitches::fromJson(nlohmann::json::parse(*body)));
        res.set_content("{\"status\":\"ok\"}", JSON_TYPE);
    } catch (const std::exception& e) {
        res.status = 400;
        res.set_content(nlohmann::json{{"error", e.what()}}.dump(), JSON_TYPE);
    }
}

// Goes straight to the router instead of through answerCall(), which refuses this path and would
// also apply the test switches to it.
void GameServer::answerSeed(const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader)
{
    auto body = loopbackBody(req, res, reader);
    if (!body) {
        return;
    }
    res.set_content(_router->handle(TestSeed::PATH, *body), JSON_TYPE);
}

// Gate shared by the test calls: it returns the body for a loopback caller, or nothing when the
// handler should stop and leave the response as it stands.
std::optional<std::string> GameServer::loopbackBody(const httplib::Request& req, httplib::Response& res,
                                                    const httplib::ContentReader& reader)
{
    // The address is checked before any of the body is read. The connection must then close, since
    // unread bytes would otherwise be taken for the start of the next request.
    if (!isLoopback(req.remote_addr)) {
        res.status = 403;
        res.set_header("Connection", "close"); // the body stays unread
        return std::nullopt;
    }
    return RequestBody::read(req, res, reader, Router::MAX_BODY);
}

// Opens the port without serving it yet, and returns the port number reported by the front.
int GameServer::bind()
{
    _port = _front->bind(_options.host, _options.port);
    _http->setListening(_front->listeningSocket());
    return _port;
}

void GameServer::listen()
{
    _front->run();
}

// Binds on the caller's thread, so the port is known when this returns; only the serving moves to
// the new thread.
int GameServer::startInBackground()
{
    // Connections made before the thread runs wait in the listening socket's queue.
    int port = bind();
    _thread = std::thread([this] { listen(); });
    return port;
}

// The order matters: delayed calls are woken first so that they do not hold up the shutdown, then
// the front is stopped so that the thread's listen() can end, and only then is the thread joined.
// A second call finds nothing left to join, so the destructor may follow an explicit stop(). It
// must not run on the background thread, which cannot join itself.
void GameServer::stop()
{
    if (_switches) {
        _switches->wakeAll();
    }
    if (_front) {
        _front->stop();
    }
    if (_thread.joinable()) {
        _thread.join();
    }
    if (_http) {
        _http->setListening(-1);
    }
}

} // namespace server
