/*
 * Keeps the set of open sockets and the count per peer in step under one mutex, so release must be
 * given the same peer text as admit.
 */
#include "ConnectionRegistry.h"

#include <sys/socket.h>
#include <unistd.h>

namespace server {

bool ConnectionRegistry::admit(int socket, const std::string& peer)
{
    std::lock_guard lock(_mutex);
    int& fromPeer = _perPeer[peer];
    if (fromPeer >= _maxPerPeer || static_cast<int>(_sockets.size()) >= _maxTotal) {
        // The lookup above made a zero entry for a new peer; left in place, refused peers would
        // pile up in the map.
        if (fromPeer == 0) {
            _perPeer.erase(peer);
        }
        return false;
    }
    ++fromPeer;
    _sockets.insert(socket);
    return true;
}

void ConnectionRegistry::release(int socket, const std::string& peer)
{
    // Closed under the lock: shutdownAll never reaches a number the system has handed out again.
    std::lock_guard lock(_mutex);
    if (_sockets.erase(socket) == 0) {
        return;
    }
    auto it = _perPeer.find(peer);
    if (it != _perPeer.end() && --it->second <= 0) {
        _perPeer.erase(it);
    }
    ::close(socket);
}

void ConnectionRegistry::shutdownAll()
{
    std::lock_guard lock(_mutex);
    // The sockets stay listed and open here; release still closes them.
    for (int socket : _sockets) {
        ::shutdown(socket, SHUT_RDWR);
    }
}

} // namespace server
