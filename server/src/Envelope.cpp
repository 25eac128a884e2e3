/*
 * Builds one-key JSON reply texts; a successful reply is encoded twice, so {"id":7} leaves data()
 * as {"data":"{\"id\":7}"}.
 */
#include "Envelope.h"

#include <nlohmann/json.hpp>

namespace server {

std::string Envelope::data(const nlohmann::json& reply)
{
    return dataText(reply.dump());
}

std::string Envelope::dataText(const std::string& text)
{
    return nlohmann::json{{"data", text}}.dump();
}

std::string Envelope::error(const std::string& text)
{
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default one would throw here.
    return nlohmann::json{{"error", text}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Envelope::maintenance(const std::string& text)
{
    return nlohmann::json{{"maintenance", text}}.dump(-1, ' ', false,
                                                      nlohmann::json::error_handler_t::replace);
}

} // namespace server
