// A small HTTP(S) server on 127.0.0.1 with a free port, running on its own thread for the life of
// the object, and a pump that drives the frame clock until a condition holds.
#pragma once

#include "platform/io/HttpClient.h"

#include "support/TestClock.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace io_test {

class LocalHttpServer
{
public:
    // A plain server, or a TLS one with the given certificate and key files.
    LocalHttpServer() : _server(std::make_unique<httplib::Server>()) { addHoldRoute(); }
    LocalHttpServer(const std::string& certFile, const std::string& keyFile)
        : _server(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()))
    {
        addHoldRoute();
    }
    ~LocalHttpServer()
    {
        release();
        _server->stop();
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    httplib::Server& routes() { return *_server; }

    // Binds and starts serving; the routes must be in place before.
    void start()
    {
        _server->set_tcp_nodelay(true); // no 40 ms wait between the head and the body of a reply
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        while (!_server->is_running()) {
            std::this_thread::yield();
        }
    }

    int port() const { return _port; }
    std::string url(const std::string& path, const std::string& scheme = "http") const
    {
        return scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

    // Blocks a request handler until release() (at most 10 s, so a failed test cannot hang).
    void waitForRelease()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _condition.wait_for(lock, std::chrono::seconds(10), [this] { return _released; });
    }

    // Lets every request to "/hold" answer; until then they wait.
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _released = true;
        }
        _condition.notify_all();
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _condition;
    bool _released = false;

    void addHoldRoute()
    {
        _server->Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            waitForRelease();
            res.set_content("held", "text/plain");
        });
    }
};

// Advances the main clock frame by frame until condition holds, letting curl wait for its
// sockets at most a few milliseconds per frame; false when the frame budget runs out.
inline bool pumpUntil(plat::HttpClient& client, const testing_support::TestClock& clock,
                      const std::function<bool()>& condition, int maxFrames = 1000)
{
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) {
            return true;
        }
        client.waitForActivity(5);
        clock.advance(testing_support::TestClock::FRAME);
    }
    return condition();
}

// A port on 127.0.0.1 that nothing listens on: bound once to get a free number, then closed.
inline int closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace io_test
