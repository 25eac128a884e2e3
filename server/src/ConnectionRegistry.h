// The open client connections: counts per peer address and in all (the caps of ConnectionLimits),
// and their sockets, so that a stopping server can wake every thread blocked on one.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace server {

class ConnectionRegistry
{
public:
    ConnectionRegistry(int maxPerPeer, int maxTotal) : _maxPerPeer(maxPerPeer), _maxTotal(maxTotal) {}

    // Counts the socket in; false (nothing counted) when its peer or the server has its fill.
    bool admit(int socket, const std::string& peer);
    // Counts the socket out and closes it.
    void release(int socket, const std::string& peer);
    // Shuts every open socket down: blocked reads and writes on them return.
    void shutdownAll();

private:
    const int _maxPerPeer;
    const int _maxTotal;
    std::mutex _mutex;
    std::unordered_map<std::string, int> _perPeer;
    std::unordered_set<int> _sockets;
};

} // namespace server
