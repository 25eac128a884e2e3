// The reply envelope every call answers with (always HTTP 200): `data` carries the JSON text of
// the reply object as a string; `error` and `maintenance` stand alone.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace server {

class Envelope
{
public:
    // {"data": "<JSON text of reply>"}.
    static std::string data(const nlohmann::json& reply);
    // {"data": text}, for replies whose JSON text is already made (the data sets).
    static std::string dataText(const std::string& text);
    // {"error": text}.
    static std::string error(const std::string& text);
    // {"maintenance": text}.
    static std::string maintenance(const std::string& text);
};

} // namespace server
