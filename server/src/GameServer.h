// The local game server: answers the game's JSON calls on 127.0.0.1 and serves asset files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace server {

struct ServerOptions
{
    std::string host = "127.0.0.1";
    int port = 0; // 0 = any free port
    std::filesystem::path dataDir;
};

class GameServer
{
public:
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

private:
    ServerOptions _options;
    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    int _port = 0;

    void installRoutes();
};

} // namespace server
