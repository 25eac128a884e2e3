// How long and how much one client may take of the server: the bounds that keep slow or oversized
// requests from holding it for everyone else.
#pragma once

#include <chrono>
#include <cstddef>

namespace server {

struct ConnectionLimits
{
    // An open connection may wait this long for the first byte of its next request.
    std::chrono::milliseconds idleTimeout{5000};
    // From its first byte, a request's whole head (request line and headers) must arrive within this.
    std::chrono::milliseconds headDeadline{5000};
    // Longest request head accepted.
    std::size_t maxHeadBytes = 16 * 1024;
    // From the end of its head, a request's body must arrive within this.
    std::chrono::milliseconds bodyDeadline{10000};
    // Bytes a request may send after its head, framing (chunk sizes) included; the calls cap the
    // decoded body on their own, tighter.
    std::size_t maxBodyWireBytes = 4 * 1024 * 1024;
    // A reply write that makes no progress for this long fails.
    std::chrono::milliseconds writeTimeout{5000};
    // A connection that closes after its reply is drained of what its client still sends (the rest
    // of a refused body) for at most this, and at most maxBodyWireBytes, before it is closed: closing
    // on unread input would reset the connection and lose the reply.
    std::chrono::milliseconds lingerTime{2000};
    // Open connections from one peer address, and in all; a connection past either is closed at once.
    int maxConnectionsPerPeer = 32;
    int maxConnections = 256;
    // Requests one connection may carry before the server closes it.
    int maxRequestsPerConnection = 1000;
    // Threads that answer requests whose head has arrived; waiting for heads takes none.
    int workers = 8;
    // After a reply, how long a worker waits for the same client's next head before handing the
    // connection back (a client that calls in quick succession is answered without hand-overs).
    std::chrono::milliseconds workerWait{2};
};

} // namespace server
