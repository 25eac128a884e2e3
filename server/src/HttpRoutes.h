// The server's routes on the HTTP library's request parser and reply writer, fed one request at a
// time by HttpFront; the library's own listener (one blocked thread per slow client) is not used.
#pragma once

#include <httplib.h>

namespace server {

class HttpRoutes : public httplib::Server
{
public:
    ~HttpRoutes() override;

    // Reads one request from stream, routes it and writes the reply; false when the connection cannot
    // carry another request (the last one allowed, a request that asked to close, a failed write).
    bool answer(httplib::Stream& stream, bool lastOnConnection);
    // The library stops a streamed reply when it sees no listening socket: set while serving, -1 after.
    void setListening(int socket) { svr_sock_ = socket; }
};

} // namespace server
