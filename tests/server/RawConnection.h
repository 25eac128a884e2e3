// A plain TCP connection to a local server, for tests that send requests byte by byte as a slow or
// hostile client would, and watch when the server answers or hangs up.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server_tests {

class RawConnection
{
public:
    explicit RawConnection(int port) : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_socket < 0 || ::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            throw std::runtime_error("RawConnection :: cannot connect to port " + std::to_string(port));
        }
    }
    ~RawConnection() { ::close(_socket); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Sends all of text; false when the server has closed the connection.
    bool send(const std::string& text)
    {
        std::size_t sent = 0;
        while (sent < text.size()) {
            ssize_t done = ::send(_socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (done <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(done);
        }
        return true;
    }

    // Reads what arrives within the wait (stopping early once the text holds `until`); closed() tells
    // whether the server hung up.
    std::string receive(std::chrono::milliseconds wait, const std::string& until = "")
    {
        auto end = std::chrono::steady_clock::now() + wait;
        std::string text;
        while (!_closed && (until.empty() || text.find(until) == std::string::npos)) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd polled{_socket, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&polled, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char buffer[4096];
            ssize_t got = ::recv(_socket, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                _closed = true; // an orderly end or a reset
            } else {
                text.append(buffer, static_cast<std::size_t>(got));
            }
        }
        return text;
    }

    // True once the server has closed the connection; reads (and drops) what has arrived meanwhile.
    bool closed()
    {
        char buffer[4096];
        while (!_closed) {
            ssize_t got = ::recv(_socket, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            _closed = got <= 0;
        }
        return _closed;
    }

private:
    int _socket;
    bool _closed = false;
};

} // namespace server_tests
