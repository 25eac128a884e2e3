// Reading bag copies out of a character record in server tests.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace server_tests {

// The {id, u} reference of one bag copy, as the calls take it.
inline nlohmann::json copyRef(const nlohmann::json& item)
{
    return {{"id", item["id"]}, {"u", item["u"]}};
}

// The bag copies of an asset id, in bag order.
inline std::vector<nlohmann::json> copies(const nlohmann::json& record, std::int64_t id)
{
    std::vector<nlohmann::json> found;
    for (const auto& item : record["inv"]) {
        if (item["id"] == id) {
            found.push_back(item);
        }
    }
    return found;
}

// The first bag copy of an asset id, or null.
inline nlohmann::json firstCopy(const nlohmann::json& record, std::int64_t id)
{
    const auto found = copies(record, id);
    return found.empty() ? nlohmann::json() : found.front();
}

} // namespace server_tests
