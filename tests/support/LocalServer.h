// The local game server started in-process on 127.0.0.1 (a free port) with a temporary data folder
// and a hand-driven clock, plus a small JSON client for it.
#pragma once

#include "support/TempDir.h"

#include "GameServer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace testing_support {

class LocalServer
{
public:
    // 2026-01-01 00:00:00 UTC, a Thursday.
    static constexpr std::int64_t START_TIME = 1767225600;

    struct Reply
    {
        int status = 0;          // HTTP status; 0 when the transport failed
        std::string body;        // the body as received
        nlohmann::json envelope; // the body decoded (discarded when it is not JSON)
    };

    struct Player
    {
        std::int64_t id = 0;
        std::string secret;
        std::string token;
    };

    // configure may change the options before the server starts (data folder and clock are set).
    explicit LocalServer(const std::function<void(server::ServerOptions&)>& configure = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    server::GameServer& server() { return *_server; }
    const TempDir& dir() const { return _dir; }
    int port() const { return _port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

    std::int64_t now() const { return _now.load(); }
    void advance(std::int64_t seconds) { _now += seconds; }
    void setTime(std::int64_t seconds) { _now = seconds; }

    // POSTs the text as it is; readTimeoutMs bounds the wait for the reply.
    Reply postText(const std::string& path, const std::string& body, int readTimeoutMs = 5000);
    // POSTs body with a fresh requestId added unless body has one.
    Reply post(const std::string& path, nlohmann::json body = nlohmann::json::object());
    // POSTs body signed with the player's token.
    Reply post(const Player& player, const std::string& path, nlohmann::json body = nlohmann::json::object());
    // The decoded data of a call that must succeed (a failed call throws, naming the error).
    nlohmann::json call(const Player& player, const std::string& path,
                        nlohmann::json body = nlohmann::json::object());
    // The `error` of a call that must be refused (throws when it is not).
    std::string refusal(const Player& player, const std::string& path,
                        nlohmann::json body = nlohmann::json::object());
    // GET of a path below the server root.
    Reply get(const std::string& path);

    // A new guest account with a character of that name.
    Player newPlayer(const std::string& name = "Aiko");
    // The reply of a fresh login of the player (the player's token is renewed).
    nlohmann::json login(Player& player);
    // The player's character record as a fresh login gives it.
    nlohmann::json record(Player& player) { return login(player)["character"]; }
    // The account's jade as a fresh login gives it.
    std::int64_t jade(Player& player) { return login(player)["account"]["jade"].get<std::int64_t>(); }

    std::string nextRequestId() { return "t" + std::to_string(++_requests); }
    // The data of an envelope, decoded; throws when it has none.
    static nlohmann::json dataOf(const Reply& reply);

private:
    TempDir _dir;
    std::atomic<std::int64_t> _now{START_TIME};
    std::atomic<int> _requests{0};
    std::unique_ptr<server::GameServer> _server;
    int _port = 0;
};

} // namespace testing_support
