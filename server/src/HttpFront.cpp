/*
 * Shares a few worker threads among many connections. The thread in run polls the listening
 * socket, a wake-up event and the waiting connections, and queues a connection once a whole
 * request head has arrived. A worker answers it, then closes it, keeps it briefly for the next
 * request, or hands it back. The ready and returned queues are shared under the mutex, while the
 * waiting list belongs to the polling thread. Call bind before run; stop ends the loop from
 * another thread, and run must have returned before destruction, which closes the polled
 * descriptors.
 */
#include "HttpFront.h"

#include "Connection.h"
#include "ConnectionStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server {

namespace {

constexpr int LISTEN_BACKLOG = 128;
// Bytes read from a waiting connection at a time: a head, or input drained before closing.
constexpr std::size_t HEAD_CHUNK = 4096;
constexpr std::size_t DRAIN_CHUNK = 64 * 1024;

const char* TIMED_OUT = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
const char* HEAD_TOO_LARGE =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

// A last word to a client that is being dropped; it is not waited for.
void tell(const Connection& connection, const char* reply)
{
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and MSG_DONTWAIT keeps the polling
    // thread from blocking.
    [[maybe_unused]] ssize_t sent =
        ::send(connection.socket(), reply, std::strlen(reply), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Reads errno, so it must run before another system call can overwrite it.
std::string errorText()
{
    return std::strerror(errno);
}

} // namespace

// The event is non-blocking, so reading it without a pending wake-up returns at once.
HttpFront::HttpFront(const ConnectionLimits& limits, Answer answer)
    : _limits(limits), _answer(std::move(answer)),
      _registry(limits.maxConnectionsPerPeer, limits.maxConnections),
      _wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (_wake < 0) {
        throw std::runtime_error("HttpFront :: cannot make a wake-up event >> " + errorText());
    }
}

HttpFront::~HttpFront()
{
    stop();
    if (_listening >= 0) {
        ::close(_listening);
    }
    ::close(_wake);
}

// Tries each resolved address in turn and keeps the first that both binds and listens. If none
// does, the last failure is reported.
int HttpFront::bind(const std::string& host, int port)
{
    std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // getaddrinfo returns its own error codes, hence gai_strerror rather than errno.
    if (int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
        throw std::runtime_error("HttpFront::bind :: cannot resolve " + where + " >> " + gai_strerror(rc));
    }
    // Frees the list on every way out, including the return inside the loop.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    std::string failure = "no address";
    for (addrinfo* address = found; address; address = address->ai_next) {
        int fd = ::socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            failure = errorText();
            continue;
        }
        // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(fd, address->ai_addr, address->ai_addrlen) != 0 || ::listen(fd, LISTEN_BACKLOG) != 0) {
            failure = errorText();
            ::close(fd);
            continue;
        }
        // With port 0 the system picks the port, so the real one is read back from the socket.
        sockaddr_storage bound{};
        socklen_t size = sizeof(bound);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
        int boundPort = 0;
        Connection::addressOf(bound, &boundPort);
        // A repeated bind gives up the earlier socket only once the new one is listening.
        if (_listening >= 0) {
            ::close(_listening);
        }
        _listening = fd;
        return boundPort;
    }
    throw std::runtime_error("HttpFront::bind :: cannot bind " + where + " >> " + failure);
}

void HttpFront::run()
{
    if (_listening < 0) {
        throw std::logic_error("HttpFront::run :: not bound");
    }
    // At least one worker is started, even for a setting of zero or less.
    for (int i = 0; i < std::max(1, _limits.workers); ++i) {
        _workers.emplace_back([this] { work(); });
    }
    std::vector<pollfd> polled;
    while (!_stopping) {
        auto now = Clock::now();
        auto next = Clock::time_point::max();
        // Slot 0 is the listening socket, slot 1 the wake-up event, and slot i + 2 belongs to
        // _waiting[i].
        polled.assign({{_listening, POLLIN, 0}, {_wake, POLLIN, 0}});
        for (const auto& waiting : _waiting) {
            polled.push_back({waiting.connection->socket(), POLLIN, 0});
            next = std::min(next, waiting.deadline);
        }
        // Without a deadline the poll waits for an event however long it takes. Otherwise the time
        // is rounded up, so 0.4 ms left becomes 1 ms instead of a busy loop at 0; a passed
        // deadline gives 0.
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            timeout = static_cast<int>(std::clamp<long long>(
                std::chrono::ceil<std::chrono::milliseconds>(next - now).count(), 0, 60'000));
        }
        // After EINTR the revents are still zero, so the steps below find nothing to read and only
        // deadlines are checked.
        if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        // Taken again because the poll may have slept for a long time.
        now = Clock::now();
        // The waiting list is read before anything is added to it: its order matches polled.
        readWaiting(polled, now);
        if (polled[1].revents != 0) {
            // The event is cleared before the queue is taken. The other way round, a connection
            // returned in between could lose its wake-up.
            std::uint64_t count = 0;
            [[maybe_unused]] ssize_t drained = ::read(_wake, &count, sizeof(count));
            takeReturned(now);
        }
        if (polled[0].revents != 0) {
            acceptAll(now);
        }
        // Comes last, so input that arrived just before the deadline has been read first.
        dropExpired(now);
    }
    shutDown();
}

// The flag is set before workers and poll are woken, so each of them finds it set.
void HttpFront::stop()
{
    _stopping = true;
    {
        // A worker between its check and its wait has the lock: it sees the flag or gets the call.
        std::lock_guard lock(_mutex);
    }
    _readyChanged.notify_all();
    wakeUp();
}

void HttpFront::shutDown()
{
    _waiting.clear();
    // Workers blocked on a socket return once it is shut down; queued connections are dropped.
    _registry.shutdownAll();
    // Workers may still hand connections back until they are joined, so the queues are cleared
    // afterwards.
    for (auto& worker : _workers) {
        worker.join();
    }
    _workers.clear();
    std::lock_guard lock(_mutex);
    _ready.clear();
    _returned.clear();
}

void HttpFront::acceptAll(Clock::time_point now)
{
    // One poll event can stand for several clients, so it accepts until none is left.
    for (;;) {
        sockaddr_storage address{};
        socklen_t size = sizeof(address);
        int fd =
            ::accept4(_listening, reinterpret_cast<sockaddr*>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return; // EAGAIN: all taken; anything else: tried again on the next wake-up
        }
        int peerPort = 0;
        std::string peer = Connection::addressOf(address, &peerPort);
        // No Connection owns the descriptor yet, so a refused one is closed by hand.
        if (!_registry.admit(fd, peer)) {
            ::close(fd);
            continue;
        }
        // Replies go out at once rather than waiting on the peer's delayed acknowledgement.
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        wait(std::make_unique<Connection>(fd, std::move(peer), peerPort, _registry), now);
    }
}

void HttpFront::takeReturned(Clock::time_point now)
{
    std::vector<Returned> returned;
    {
        std::lock_guard lock(_mutex);
        // Swapping keeps the lock short, and it must be free again below: wait may call dispatch,
        // which takes the same mutex.
        returned.swap(_returned);
    }
    for (auto& [connection, closing] : returned) {
        if (closing) {
            _waiting.push_back({std::move(connection), now + _limits.lingerTime, Phase::Closing});
        } else {
            wait(std::move(connection), now);
        }
    }
}

// Takes ownership and chooses the next step from the bytes already read. Leaving without passing
// the connection on drops it.
void HttpFront::wait(std::unique_ptr<Connection> connection, Clock::time_point now)
{
    // The next request may have come along with the last one. Poll reports only bytes still in the
    // socket, so a buffered head has to be found here.
    if (connection->headSize()) {
        dispatch(std::move(connection));
        return;
    }
    if (connection->unread().size() >= _limits.maxHeadBytes) {
        tell(*connection, HEAD_TOO_LARGE);
        return;
    }
    if (connection->unread().empty()) {
        _waiting.push_back({std::move(connection), now + _limits.idleTimeout, Phase::Idle});
    } else {
        _waiting.push_back({std::move(connection), now + _limits.headDeadline, Phase::Head});
    }
}

void HttpFront::readWaiting(const std::vector<pollfd>& polled, Clock::time_point now)
{
    // The first two slots are not connections. Entries are only emptied in the loop and erased
    // after it, which keeps the indexes in step.
    std::size_t count = std::min(_waiting.size(), polled.size() - 2);
    for (std::size_t i = 0; i < count; ++i) {
        Waiting& waiting = _waiting[i];
        // Errors and hang-ups also set revents; the read then finds out what happened.
        if (polled[i + 2].revents != 0 &&
            !(waiting.phase == Phase::Closing ? drain(waiting) : readHead(waiting, now))) {
            waiting.connection.reset();
        }
    }
    std::erase_if(_waiting, [](const Waiting& waiting) { return !waiting.connection; });
}

bool HttpFront::readHead(Waiting& waiting, Clock::time_point now)
{
    Connection& connection = *waiting.connection;
    // The inner min keeps the unsigned subtraction from wrapping. With a limit of 8192 and 6000
    // bytes held, 2192 are read; the lower bound of 1 avoids an empty read that would look like a
    // closed peer.
    std::size_t room = _limits.maxHeadBytes - std::min(_limits.maxHeadBytes, connection.unread().size());
    ssize_t got = connection.receive(std::clamp<std::size_t>(room, 1, HEAD_CHUNK));
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return true;
    }
    if (got <= 0) {
        return false; // the peer closed or failed
    }
    // The head deadline starts with the first bytes and later reads do not renew it, so a slow
    // sender cannot stretch it.
    if (waiting.phase == Phase::Idle) {
        waiting.phase = Phase::Head;
        waiting.deadline = now + _limits.headDeadline;
    }
    if (connection.headSize()) {
        // The move leaves this entry empty, so readWaiting erases it even though the result is
        // true. The connection must not be touched after this, as a worker may already have it.
        dispatch(std::move(waiting.connection));
        return true;
    }
    if (connection.unread().size() >= _limits.maxHeadBytes) {
        tell(connection, HEAD_TOO_LARGE);
        return false;
    }
    return true;
}

// Throws away what the client still sends after the reply. Closing with unread input can make TCP
// reset the connection and cost the client the end of that reply. It ends when the peer closes, at
// the byte limit or at the linger deadline, which reads do not extend.
bool HttpFront::drain(Waiting& waiting)
{
    Connection& connection = *waiting.connection;
    ssize_t got = connection.receive(DRAIN_CHUNK);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return true;
    }
    connection.consume(connection.unread().size());
    waiting.drained += got > 0 ? static_cast<std::size_t>(got) : 0;
    return got > 0 && waiting.drained < _limits.maxBodyWireBytes;
}

void HttpFront::dropExpired(Clock::time_point now)
{
    std::erase_if(_waiting, [&](const Waiting& waiting) {
        if (waiting.deadline > now) {
            return false;
        }
        // Only a client that had begun a request is told; idle and closing connections go without
        // a word.
        if (waiting.phase == Phase::Head) {
            tell(*waiting.connection, TIMED_OUT);
        }
        return true;
    });
}

void HttpFront::dispatch(std::unique_ptr<Connection> connection)
{
    {
        std::lock_guard lock(_mutex);
        _ready.push_back(std::move(connection));
    }
    _readyChanged.notify_one();
}

void HttpFront::work()
{
    for (;;) {
        std::unique_ptr<Connection> connection;
        {
            std::unique_lock lock(_mutex);
            // The condition is tested again after each wake-up, since another worker may have
            // taken the connection.
            _readyChanged.wait(lock, [this] { return _stopping || !_ready.empty(); });
            // Stopping wins over connections that are still queued.
            if (_stopping) {
                return;
            }
            connection = std::move(_ready.front());
            _ready.pop_front();
        }
        serve(std::move(connection));
    }
}

void HttpFront::serve(std::unique_ptr<Connection> connection)
{
    for (;;) {
        Outcome outcome = answerOne(*connection);
        // Returning destroys the connection, which this worker alone owns.
        if (outcome == Outcome::Close || _stopping) {
            return;
        }
        if (outcome == Outcome::Keep && nextHeadArrives(*connection)) {
            continue;
        }
        if (outcome == Outcome::Closing) {
            // The client sees the end of the reply; what it still sends is drained by the front.
            ::shutdown(connection->socket(), SHUT_WR);
        }
        {
            // Queued before the wake-up, so the polling thread finds it when it looks.
            std::lock_guard lock(_mutex);
            _returned.push_back({std::move(connection), outcome == Outcome::Closing});
        }
        wakeUp();
        return;
    }
}

HttpFront::Outcome HttpFront::answerOne(Connection& connection)
{
    try {
        std::size_t head = connection.headSize().value_or(0);
        // The request is counted before the stop flag is tested. With a limit of 100, the
        // hundredth request is the last one.
        bool last = connection.countRequest() >= _limits.maxRequestsPerConnection || _stopping;
        ConnectionStream stream(connection, _limits, head);
        // Staying open needs all three: the answer agrees, this was not the last request, and the
        // reply did not announce a close.
        if (_answer(stream, last) && !last && !stream.replyClosesConnection()) {
            return Outcome::Keep;
        }
        return stream.replySent() ? Outcome::Closing : Outcome::Close;
    } catch (const std::exception&) {
        return Outcome::Close; // the connection goes; the worker stays
    }
}

// Keeps the worker on a quiet connection for up to workerWait, which saves a trip through the
// polling thread. False does not close it: the connection goes back to the front.
bool HttpFront::nextHeadArrives(Connection& connection)
{
    auto until = Clock::now() + _limits.workerWait;
    for (;;) {
        if (connection.headSize()) {
            return true;
        }
        std::size_t room = _limits.maxHeadBytes - std::min(_limits.maxHeadBytes, connection.unread().size());
        auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        // With the buffer full and still no whole head, the front takes over and answers 431 in
        // wait.
        if (room == 0 || left <= 0) {
            return false;
        }
        {
            std::lock_guard lock(_mutex);
            if (!_ready.empty()) {
                return false; // another connection needs a worker more
            }
        }
        pollfd polled{connection.socket(), POLLIN, 0};
        if (::poll(&polled, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
        // The socket is non-blocking, so a wake-up without data just goes round again until the
        // time is up.
        ssize_t got = connection.receive(std::min(room, HEAD_CHUNK));
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            return false; // the front sees the end too, and closes
        }
    }
}

void HttpFront::wakeUp()
{
    // Each write adds to the event's counter and one read clears it, so several wake-ups before a
    // read merge into one.
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(_wake, &one, sizeof(one));
}

} // namespace server
