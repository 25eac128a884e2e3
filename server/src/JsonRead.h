// Lenient readers for the server's own stored records and static data: a number is truncated
// toward zero, numeric text gives its value, anything else (null, missing, wrong type) the default.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace server {

class JsonRead
{
public:
    static std::int64_t toInt(const nlohmann::json& value, std::int64_t fallback = 0);
    static std::int64_t intAt(const nlohmann::json& object, const char* key, std::int64_t fallback = 0);
    static double numberAt(const nlohmann::json& object, const char* key, double fallback = 0.0);
    static std::string textAt(const nlohmann::json& object, const char* key,
                              const std::string& fallback = "");
    // A comma-separated list of integers ("1900001,1900001"); empty entries are skipped.
    static std::vector<std::int64_t> intList(const std::string& commaList);
    // The value under key when it is an array, else an empty array.
    static const nlohmann::json& arrayAt(const nlohmann::json& object, const char* key);
};

} // namespace server
