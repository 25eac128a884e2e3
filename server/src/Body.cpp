/*
 * Turns the fields of a JSON body into checked values. The field readers go through has(), so null
 * and missing count as the same; the optional ones accept that case but are just as strict about a
 * value that is there. Objects and lists are returned as references into the body, which must
 * outlive them.
 */
#include "Body.h"

#include "CallError.h"

#include <charconv>
#include <cmath>

namespace server {

// find() gives end() on a JSON value that is not an object, so such a body simply has no fields.
bool Body::has(const char* key) const
{
    auto it = _object.find(key);
    return it != _object.end() && !it->is_null();
}

std::string Body::text(const char* key, std::size_t maxLength) const
{
    auto value = optText(key, maxLength);
    if (!value) {
        throw CallError(std::string("missing field >> ") + key);
    }
    return *value;
}

std::optional<std::string> Body::optText(const char* key, std::size_t maxLength) const
{
    if (!has(key)) {
        return std::nullopt;
    }
    const auto& value = _object.at(key);
    if (!value.is_string()) {
        throw CallError(std::string("field is not a text >> ") + key);
    }
    const auto& text = value.get_ref<const std::string&>();
    // The limit counts bytes, so a UTF-8 text with accented letters reaches it with fewer
    // characters.
    if (text.size() > maxLength) {
        throw CallError(std::string("field is too long >> ") + key);
    }
    return text;
}

std::int64_t Body::asInteger(const nlohmann::json& value, const std::string& what)
{
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // Below 9.0e15 a double still holds each whole number exactly. So 5.0 is read as 5, while
        // 5.5 is refused.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
            return static_cast<std::int64_t>(d);
        }
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t result = 0;
        // Up to 18 characters always fit in 64 bits. A minus sign is accepted, a plus sign or
        // leading space is not, and the end check refuses "12a".
        if (!text.empty() && text.size() <= 18) {
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
            if (ec == std::errc() && end == text.data() + text.size()) {
                return result;
            }
        }
    }
    throw CallError("field is not an integer >> " + what);
}

std::int64_t Body::integer(const char* key) const
{
    if (!has(key)) {
        throw CallError(std::string("missing field >> ") + key);
    }
    return asInteger(_object.at(key), key);
}

std::optional<std::int64_t> Body::optInteger(const char* key) const
{
    if (!has(key)) {
        return std::nullopt;
    }
    return asInteger(_object.at(key), key);
}

const nlohmann::json& Body::object(const char* key) const
{
    if (!has(key) || !_object.at(key).is_object()) {
        throw CallError(std::string("field is not an object >> ") + key);
    }
    return _object.at(key);
}

const nlohmann::json& Body::array(const char* key, std::size_t maxSize) const
{
    if (!has(key) || !_object.at(key).is_array()) {
        throw CallError(std::string("field is not a list >> ") + key);
    }
    const auto& list = _object.at(key);
    if (list.size() > maxSize) {
        throw CallError(std::string("list is too long >> ") + key);
    }
    return list;
}

const nlohmann::json& Body::optArray(const char* key, std::size_t maxSize) const
{
    // Static, so the returned reference stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    return has(key) ? array(key, maxSize) : empty;
}

} // namespace server
