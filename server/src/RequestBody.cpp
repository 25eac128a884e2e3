#include "RequestBody.h"

#include <httplib.h>

#include <charconv>

#include <strings.h>

namespace server {

namespace {

std::nullopt_t refuse(httplib::Response& res, int status)
{
    res.status = status;
    res.set_header("Connection", "close");
    return std::nullopt;
}

} // namespace

std::optional<std::string> RequestBody::read(const httplib::Request& req, httplib::Response& res,
                                             const httplib::ContentReader& reader, std::size_t maxBytes)
{
    if (req.is_multipart_form_data()) {
        // Calls take JSON; a form is not read and answers as an empty body does.
        res.set_header("Connection", "close");
        return std::string();
    }
    bool chunked = strcasecmp(req.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
    if (!chunked && req.has_header("Content-Length")) {
        // A declared length past the cap is refused before a byte of the body is read.
        std::string text = req.get_header_value("Content-Length");
        std::size_t declared = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), declared);
        if ((ec == std::errc() && declared > maxBytes) || ec == std::errc::result_out_of_range) {
            return refuse(res, 413);
        }
    }
    std::string body;
    bool tooLarge = false;
    bool whole = reader([&](const char* data, std::size_t size) {
        if (size > maxBytes - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    });
    if (tooLarge) {
        return refuse(res, 413);
    }
    if (!whole) {
        return refuse(res, res.status > 0 && res.status != 200 ? res.status : 400);
    }
    return body;
}

} // namespace server
