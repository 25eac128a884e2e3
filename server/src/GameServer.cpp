#include "GameServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace server {

GameServer::GameServer(ServerOptions options) : _options(std::move(options)), _http(std::make_unique<httplib::Server>())
{
    installRoutes();
}

GameServer::~GameServer()
{
    stop();
}

void GameServer::installRoutes()
{
    _http->Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"status\":\"ok\"}", "application/json");
    });
}

int GameServer::bind()
{
    if (_options.port == 0) {
        _port = _http->bind_to_any_port(_options.host);
    } else {
        _port = _http->bind_to_port(_options.host, _options.port) ? _options.port : -1;
    }
    if (_port <= 0) {
        throw std::runtime_error("GameServer::bind :: cannot bind " + _options.host + ":" +
                                 std::to_string(_options.port));
    }
    return _port;
}

void GameServer::listen()
{
    _http->listen_after_bind();
}

int GameServer::startInBackground()
{
    int port = bind();
    _thread = std::thread([this] { listen(); });
    while (!_http->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port;
}

void GameServer::stop()
{
    if (_http) {
        _http->stop();
    }
    if (_thread.joinable()) {
        _thread.join();
    }
}

} // namespace server
