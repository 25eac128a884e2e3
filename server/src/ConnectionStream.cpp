/*
 * Serves the HTTP library's reads from the bytes the connection has buffered, refilling that
 * buffer from the socket when it runs dry, and sends replies whole or fails. Both read and write
 * try the socket first and call waitFor only when it would block. Reads share one deadline and one
 * byte budget fixed at construction, while each wait of a write gets a fresh timeout. Outgoing
 * bytes pass watchReply before they are sent, which sets the flags the caller asks for after the
 * request.
 */
#include "ConnectionStream.h"

#include "Connection.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace server {

namespace {

// Bytes read from the socket at a time once the front's bytes are used up.
constexpr std::size_t RECEIVE_CHUNK = 16 * 1024;
// Longest reply head read for its Connection header.
constexpr std::size_t MAX_REPLY_HEAD = 8 * 1024;

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// True when a reply head (status line and header lines, CRLF-separated) has "Connection: close".
bool asksToClose(std::string_view head)
{
    // Starting at the first CRLF skips the status line. The variable at stands on the CRLF before
    // the next line, and the loop ends once nothing follows it.
    std::size_t at = head.find("\r\n");
    while (at != std::string_view::npos && at + 2 < head.size()) {
        std::size_t begin = at + 2;
        at = head.find("\r\n", begin);
        std::string_view line = head.substr(begin, at == std::string_view::npos ? at : at - begin);
        std::size_t colon = line.find(':');
        // The name must match whole, but "close" may stand anywhere in the value, so "Connection:
        // keep-alive, close" counts.
        if (colon != std::string_view::npos && lowered(line.substr(0, colon)) == "connection" &&
            lowered(line.substr(colon + 1)).find("close") != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// The head is still among the unread bytes and passes through read as well, so its size is added
// to the body's budget.
ConnectionStream::ConnectionStream(Connection& connection, const ConnectionLimits& limits,
                                   std::size_t headSize)
    : _connection(connection), _readDeadline(Clock::now() + limits.bodyDeadline),
      _writeTimeout(limits.writeTimeout), _readBudget(headSize + limits.maxBodyWireBytes)
{
}

bool ConnectionStream::waitFor(short events, Clock::time_point until) const
{
    for (;;) {
        // Rounding up turns a rest of 0.3 ms into a wait of 1 ms; rounded down it would be 0 and
        // end the wait early.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd polled{_connection.socket(), events, 0};
        // The cap keeps the value within poll's int; a longer wait goes round the loop again.
        int ready = ::poll(&polled, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        // An error or hang-up on the socket also counts as ready, and the next receive or send
        // then reports it.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool ConnectionStream::is_readable() const
{
    return !_connection.unread().empty() || waitFor(POLLIN, _readDeadline);
}

bool ConnectionStream::is_writable() const
{
    return waitFor(POLLOUT, Clock::now() + _writeTimeout);
}

ssize_t ConnectionStream::read(char* ptr, size_t size)
{
    // Past the budget the request is cut off: no part of a body, framing included, is taken whole.
    if (_readBudget == 0) {
        return -1;
    }
    while (_connection.unread().empty()) {
        ssize_t got = _connection.receive(RECEIVE_CHUNK);
        if (got == 0) {
            return 0;
        }
        if (got < 0 && errno != EINTR &&
            !((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(POLLIN, _readDeadline))) {
            return -1;
        }
    }
    std::string_view unread = _connection.unread();
    // With 4096 bytes asked for, 1000 unread and 300 left in the budget, 300 are copied and the
    // next call returns -1.
    std::size_t count = std::min({size, unread.size(), _readBudget});
    std::memcpy(ptr, unread.data(), count);
    _connection.consume(count);
    _readBudget -= count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size)
{
    watchReply(ptr, size);
    std::size_t sent = 0;
    while (sent < size) {
        // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which ends
        // the process by default.
        ssize_t done = ::send(_connection.socket(), ptr + sent, size - sent, MSG_NOSIGNAL);
        if (done > 0) {
            sent += static_cast<std::size_t>(done);
        } else if (done < 0 && errno != EINTR &&
                   !((errno == EAGAIN || errno == EWOULDBLOCK) &&
                     waitFor(POLLOUT, Clock::now() + _writeTimeout))) {
            _writeFailed = true;
            return -1;
        }
    }
    return static_cast<ssize_t>(size);
}

void ConnectionStream::watchReply(const char* data, std::size_t size)
{
    if (_replyHeadRead) {
        return;
    }
    // The stored head never grows past MAX_REPLY_HEAD, so the subtraction cannot wrap.
    _replyHead.append(data, std::min(size, MAX_REPLY_HEAD - _replyHead.size()));
    for (;;) {
        auto end = _replyHead.find("\r\n\r\n");
        if (end == std::string::npos) {
            _replyHeadRead = _replyHead.size() >= MAX_REPLY_HEAD;
            return;
        }
        // The view keeps the CRLF of the last header line. It points into _replyHead, so it must
        // not be used after the erase or clear below.
        std::string_view head(_replyHead.data(), end + 2);
        // An interim reply (100 Continue) comes before the real one.
        if (head.size() > 9 && head.compare(0, 9, "HTTP/1.1 ") == 0 && head[9] == '1') {
            _replyHead.erase(0, end + 4);
            continue;
        }
        _replyCloses = asksToClose(head);
        _replyHeadRead = true;
        _replyHead.clear();
        return;
    }
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    ip = _connection.peer();
    port = _connection.peerPort();
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    ip = _connection.local();
    port = _connection.localPort();
}

socket_t ConnectionStream::socket() const
{
    return _connection.socket();
}

} // namespace server
