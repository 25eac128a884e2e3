/*
 * Buffers what arrives on one client socket and finds where a request head ends in it. Received
 * bytes are appended behind the unread ones, and consuming only moves a start offset, so bytes of
 * a following request stay in place for the next round.
 */
#include "Connection.h"

#include "ConnectionRegistry.h"

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace server {

Connection::Connection(int socket, std::string peer, int peerPort, ConnectionRegistry& registry)
    : _socket(socket), _peer(std::move(peer)), _peerPort(peerPort), _registry(registry)
{
    // sockaddr_storage has room for either address family. If the lookup fails, the local address
    // stays empty and its port 0.
    sockaddr_storage address{};
    socklen_t size = sizeof(address);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        _local = addressOf(address, &_localPort);
    }
}

Connection::~Connection()
{
    _registry.release(_socket, _peer);
}

ssize_t Connection::receive(std::size_t most)
{
    // Used bytes are dropped here, not in consume, so views taken from unread() must not be kept
    // across a receive.
    if (_start > 0) {
        _buffer.erase(0, _start);
        _start = 0;
    }
    std::size_t had = _buffer.size();
    _buffer.resize(had + most);
    ssize_t got = ::recv(_socket, _buffer.data() + had, most, 0);
    int error = errno;
    // Trims the buffer to what arrived: with 100 bytes held and 50 read it ends at 150, and on 0
    // or -1 it returns to 100.
    _buffer.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
    // Resizing may disturb errno, which callers need after a -1.
    errno = error;
    return got;
}

std::optional<std::size_t> Connection::headSize() const
{
    std::string_view bytes = unread();
    auto end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // The 4 counts the blank line's own bytes: a match at 14 gives a head of 18.
    return end + 4;
}

std::string Connection::addressOf(const sockaddr_storage& address, int* port)
{
    // Stays empty, with port 0, for a family other than IPv4 or IPv6.
    char text[INET6_ADDRSTRLEN] = {};
    int number = 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
        number = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
        number = ntohs(v6.sin6_port);
    }
    if (port) {
        *port = number;
    }
    return text;
}

} // namespace server
