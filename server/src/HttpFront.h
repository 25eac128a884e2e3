// The server's front door: listens, waits for request heads on every open connection at once on one
// thread, and hands each request whose head has arrived whole to a worker. A head that comes too
// slowly or too big, and a connection past its peer's cap, are dropped there, so a slow client never
// holds a worker; an idle keep-alive connection waits there too, between its requests, and so does a
// closing one whose client is still sending a body the server refused.
#pragma once

#include "ConnectionLimits.h"
#include "ConnectionRegistry.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pollfd;

namespace server {

class Connection;
class ConnectionStream;

class HttpFront
{
public:
    // Answers the request whose head is at the front of the stream (reading its body, writing the
    // reply); false when the connection cannot carry another request.
    using Answer = std::function<bool(ConnectionStream& stream, bool lastOnConnection)>;

    HttpFront(const ConnectionLimits& limits, Answer answer);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds host:port (0: a free port) and listens; returns the port, or throws naming what failed.
    int bind(const std::string& host, int port);
    int listeningSocket() const { return _listening; }
    // Serves on the calling thread until stop().
    void run();
    // Makes run() return, ending the open connections; callable from any thread.
    void stop();

private:
    using Clock = std::chrono::steady_clock;

    enum class Phase
    {
        Idle,   // between requests: the idle timeout runs
        Head,   // bytes of a head have come: the head deadline runs
        Closing // the reply went out and the server's side is shut: unread input is drained, then closed
    };
    // A connection waiting in the front.
    struct Waiting
    {
        std::unique_ptr<Connection> connection;
        Clock::time_point deadline;
        Phase phase;
        std::size_t drained = 0;
    };
    enum class Outcome
    {
        Keep,    // the connection may carry another request
        Closing, // the reply went out and asked to close
        Close    // the connection is done with
    };
    struct Returned
    {
        std::unique_ptr<Connection> connection;
        bool closing;
    };

    const ConnectionLimits _limits;
    const Answer _answer;
    ConnectionRegistry _registry;
    int _listening = -1;
    int _wake = -1;
    std::atomic<bool> _stopping{false};
    std::vector<Waiting> _waiting; // the front's thread only
    std::mutex _mutex;             // guards _ready and _returned
    std::condition_variable _readyChanged;
    std::deque<std::unique_ptr<Connection>> _ready;
    std::vector<Returned> _returned;
    std::vector<std::thread> _workers;

    void acceptAll(Clock::time_point now);
    void takeReturned(Clock::time_point now);
    void readWaiting(const std::vector<pollfd>& polled, Clock::time_point now);
    // Reads what came on a waiting connection; false when the connection is done with.
    bool readHead(Waiting& waiting, Clock::time_point now);
    bool drain(Waiting& waiting);
    void dropExpired(Clock::time_point now);
    // Starts a connection's wait for its next head (at once to a worker when the head is there).
    void wait(std::unique_ptr<Connection> connection, Clock::time_point now);
    void dispatch(std::unique_ptr<Connection> connection);
    void work();
    void serve(std::unique_ptr<Connection> connection);
    Outcome answerOne(Connection& connection);
    // A client that calls again at once is answered by the same worker, which saves two hand-overs
    // between threads. The wait is short and only while no other connection waits for a worker, so a
    // slow client still cannot hold one; a head begun but not whole goes to the front.
    bool nextHeadArrives(Connection& connection);
    void wakeUp();
    void shutDown();
};

} // namespace server
