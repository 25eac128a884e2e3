// The local game server: answers the game's JSON calls on 127.0.0.1 and serves asset files.
#pragma once

#include "ServerOptions.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class ContentReader;
struct Request;
struct Response;
} // namespace httplib

namespace server {

class Accounts;
class ArenaCalls;
class AssetServer;
class BotPlayers;
class CharacterCalls;
class CharacterStore;
class DataSets;
class Database;
class EventCalls;
class Friends;
class GiftRequests;
class GuardianCalls;
class HttpFront;
class HttpRoutes;
class IdempotencyStore;
class MailCalls;
class Mailbox;
class MarketCalls;
class QuestCalls;
class RandomSource;
class Router;
class Secrets;
class Sessions;
class SocialProvider;
class TaskCalls;
class TestSeed;
class TestSwitches;
class TreasureCalls;
struct ServerContext;

class GameServer
{
public:
    // Opens (or creates) the state under options.dataDir and loads the static data; throws naming
    // what failed.
    explicit GameServer(ServerOptions options);
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;
    ~GameServer();

    // Binds the port; returns the port bound, or throws naming what failed.
    int bind();
    // Serves on the calling thread until stop().
    void listen();
    // Binds and serves on a background thread (tests); returns the port.
    int startInBackground();
    void stop();
    int port() const { return _port; }

    // The switches that make calls fail on purpose (tests drive them directly).
    TestSwitches& switches() { return *_switches; }

private:
    ServerOptions _options;
    std::unique_ptr<Database> _db;
    std::unique_ptr<Secrets> _secrets;
    std::unique_ptr<DataSets> _data;
    std::unique_ptr<SocialProvider> _social;
    std::unique_ptr<AssetServer> _assets;
    std::unique_ptr<RandomSource> _random;
    std::unique_ptr<Sessions> _sessions;
    std::unique_ptr<CharacterStore> _characters;
    std::unique_ptr<Mailbox> _mail;
    std::unique_ptr<IdempotencyStore> _replies;
    std::unique_ptr<nlohmann::json> _loginOverrides;
    std::unique_ptr<ServerContext> _context;
    std::unique_ptr<Friends> _friends;
    std::unique_ptr<Accounts> _accounts;
    std::unique_ptr<CharacterCalls> _characterCalls;
    std::unique_ptr<QuestCalls> _questCalls;
    std::unique_ptr<TreasureCalls> _treasureCalls;
    std::unique_ptr<GuardianCalls> _guardianCalls;
    std::unique_ptr<MailCalls> _mailCalls;
    std::unique_ptr<GiftRequests> _giftRequests;
    std::unique_ptr<TaskCalls> _taskCalls;
    std::unique_ptr<ArenaCalls> _arenaCalls;
    std::unique_ptr<EventCalls> _eventCalls;
    std::unique_ptr<MarketCalls> _marketCalls;
    std::unique_ptr<Router> _router;
    std::unique_ptr<TestSwitches> _switches;
    std::unique_ptr<TestSeed> _seed;
    std::unique_ptr<HttpRoutes> _http;
    std::unique_ptr<HttpFront> _front;
    std::thread _thread;
    int _port = 0;

    void installRoutes();
    void answerCall(const httplib::Request& req, httplib::Response& res,
                    const httplib::ContentReader& reader);
    void answerAsset(const httplib::Request& req, httplib::Response& res);
    void answerPicture(const httplib::Request& req, httplib::Response& res);
    void answerSwitches(const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader, bool clear);
    void answerSeed(const httplib::Request& req, httplib::Response& res,
                    const httplib::ContentReader& reader);
    // The body of a test call, or nothing (answered 403) for a peer that is not loopback.
    std::optional<std::string> loopbackBody(const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader);
};

} // namespace server
