// One accepted client connection: its socket (non-blocking; counted out and closed when the object
// goes), the peer address it came from, and the bytes read from it that no request has used yet.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <sys/types.h>

namespace server {

class ConnectionRegistry;

class Connection
{
public:
    // An accepted socket, admitted by registry, from peer (its address and port).
    Connection(int socket, std::string peer, int peerPort, ConnectionRegistry& registry);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int socket() const { return _socket; }
    const std::string& peer() const { return _peer; }
    int peerPort() const { return _peerPort; }
    // The server's own address and port on this connection.
    const std::string& local() const { return _local; }
    int localPort() const { return _localPort; }

    // Appends at most `most` bytes of what the socket holds to the unread bytes, without waiting: the
    // count read, 0 when the peer has closed, -1 with errno set when nothing was read (EAGAIN: nothing
    // has come yet).
    ssize_t receive(std::size_t most);
    std::string_view unread() const { return std::string_view(_buffer).substr(_start); }
    void consume(std::size_t count) { _start += count; }
    // The size of the request head at the front of the unread bytes once it has arrived whole
    // (request line and headers up to the blank line).
    std::optional<std::size_t> headSize() const;

    // The numeric address of a peer (and its port when port is given).
    static std::string addressOf(const sockaddr_storage& address, int* port = nullptr);

    // Counts one more request on the connection; returns how many it has carried.
    int countRequest() { return ++_requests; }

private:
    int _socket;
    std::string _peer;
    int _peerPort;
    std::string _local;
    int _localPort = 0;
    ConnectionRegistry& _registry;
    std::string _buffer;
    std::size_t _start = 0;
    int _requests = 0;
};

} // namespace server
