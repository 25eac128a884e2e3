// One request's view of a connection, as the HTTP library reads and writes it: reads take the bytes
// the front already holds, then wait on the socket within the body deadline and byte budget; a write
// waits at most the write timeout for progress. It reads the reply's head as it goes out, to learn
// whether the reply ends the connection.
#pragma once

#include "ConnectionLimits.h"

#include <httplib.h>

#include <chrono>
#include <string>

namespace server {

class Connection;

class ConnectionStream : public httplib::Stream
{
public:
    // headSize: the size of the request head at the front of the connection's unread bytes.
    ConnectionStream(Connection& connection, const ConnectionLimits& limits, std::size_t headSize);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

    // True when the reply said "Connection: close": the connection ends after it.
    bool replyClosesConnection() const { return _replyCloses; }
    // True when a whole reply head went out and no write failed.
    bool replySent() const { return _replyHeadRead && !_writeFailed; }

private:
    using Clock = std::chrono::steady_clock;

    Connection& _connection;
    Clock::time_point _readDeadline;
    std::chrono::milliseconds _writeTimeout;
    std::size_t _readBudget;
    std::string _replyHead;
    bool _replyHeadRead = false;
    bool _replyCloses = false;
    bool _writeFailed = false;

    // Waits until the socket is ready for events or until passes; true when it is ready.
    bool waitFor(short events, Clock::time_point until) const;
    void watchReply(const char* data, std::size_t size);
};

} // namespace server
