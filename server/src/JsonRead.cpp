/*
 * Turns loosely typed JSON into plain values without throwing on a missing key or wrong type. The
 * keyed readers first check that they were given an object, then look the key up; intAt() and
 * intList() both leave the conversion to toInt(), so they accept the same number formats.
 */
#include "JsonRead.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace server {

std::int64_t JsonRead::toInt(const nlohmann::json& value, std::int64_t fallback)
{
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // Infinity and NaN have no integer value and give the fallback; -2.7 gives -2.
        return std::isfinite(d) ? static_cast<std::int64_t>(std::trunc(d)) : fallback;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t result = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
        // The whole text must be consumed: "12" gives 12, while "12a", " 12" and "+12" give the
        // fallback.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return result;
        }
    }
    return fallback;
}

std::int64_t JsonRead::intAt(const nlohmann::json& object, const char* key, std::int64_t fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    auto it = object.find(key);
    return it == object.end() ? fallback : toInt(*it, fallback);
}

double JsonRead::numberAt(const nlohmann::json& object, const char* key, double fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    auto it = object.find(key);
    // Unlike intAt(), numeric text is not converted here and gives the fallback.
    if (it == object.end() || !it->is_number()) {
        return fallback;
    }
    return it->get<double>();
}

std::string JsonRead::textAt(const nlohmann::json& object, const char* key, const std::string& fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    // Integer 42 reads as "42"; fractions, booleans and null give the fallback.
    if (it->is_number_integer()) {
        return std::to_string(it->get<std::int64_t>());
    }
    return fallback;
}

std::vector<std::int64_t> JsonRead::intList(const std::string& commaList)
{
    std::vector<std::int64_t> result;
    std::stringstream stream(commaList);
    std::string part;
    while (std::getline(stream, part, ',')) {
        auto begin = part.find_first_not_of(' ');
        auto end = part.find_last_not_of(' ');
        if (begin == std::string::npos) {
            continue;
        }
        // -1 marks text that is no integer, so negative entries are dropped along with it: "3,
        // x,-2,,7" gives 3 and 7.
        std::int64_t value = toInt(nlohmann::json(part.substr(begin, end - begin + 1)), -1);
        if (value >= 0) {
            result.push_back(value);
        }
    }
    return result;
}

const nlohmann::json& JsonRead::arrayAt(const nlohmann::json& object, const char* key)
{
    // Static, because the function returns a reference that must outlive the call. A found array
    // is likewise returned by reference into object, so the caller must keep object alive.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!object.is_object()) {
        return empty;
    }
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

} // namespace server
