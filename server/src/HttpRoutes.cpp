#include "HttpRoutes.h"

namespace server {

HttpRoutes::~HttpRoutes()
{
    // The socket belongs to HttpFront: the library must not close it on its way out.
    setListening(INVALID_SOCKET);
}

bool HttpRoutes::answer(httplib::Stream& stream, bool lastOnConnection)
{
    bool closed = false;
    return process_request(stream, lastOnConnection, closed, nullptr) && !closed;
}

} // namespace server
