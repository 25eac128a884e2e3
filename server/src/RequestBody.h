// Reads a request body as it streams and refuses it the moment it passes the cap, whether it comes
// with a length, chunked or compressed, so that an oversized body is never held whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace httplib {
class ContentReader;
struct Request;
struct Response;
} // namespace httplib

namespace server {

class RequestBody
{
public:
    // The body, or nothing when it is refused: res then holds the refusal (413 past maxBytes, 400 or
    // the library's status for a body that did not arrive whole). Whenever the body is not read to its
    // end, res asks for the connection to close, since the rest of it cannot be told from a request.
    static std::optional<std::string> read(const httplib::Request& req, httplib::Response& res,
                                           const httplib::ContentReader& reader, std::size_t maxBytes);
};

} // namespace server
