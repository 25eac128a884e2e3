// Strict reader of a request body: every field a call needs is checked for presence, type and
// size, and a wrong one refuses the call with a CallError that names the field.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Body
{
public:
    // Longest text field accepted where a call gives no tighter bound.
    static constexpr std::size_t MAX_TEXT = 256;

    explicit Body(const nlohmann::json& object) : _object(object) {}

    const nlohmann::json& json() const { return _object; }
    // True when the field is present and not null.
    bool has(const char* key) const;

    std::string text(const char* key, std::size_t maxLength = MAX_TEXT) const;
    std::optional<std::string> optText(const char* key, std::size_t maxLength = MAX_TEXT) const;
    // An integral number, or decimal digits as text.
    std::int64_t integer(const char* key) const;
    std::optional<std::int64_t> optInteger(const char* key) const;
    const nlohmann::json& object(const char* key) const;
    const nlohmann::json& array(const char* key, std::size_t maxSize) const;
    // Like array(), but a missing or null field gives an empty array.
    const nlohmann::json& optArray(const char* key, std::size_t maxSize) const;

    // Reads one JSON value as an integer the same strict way; what names the value in the error.
    static std::int64_t asInteger(const nlohmann::json& value, const std::string& what);

private:
    const nlohmann::json& _object;
};

} // namespace server
