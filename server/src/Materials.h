// The price of an upgrade paid in owned items: the copies the client names must be exactly the
// ids the record's material list asks for (an id listed twice takes two copies).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace server {

class Character;

class Materials
{
public:
    // Takes the named copies out of the bag and returns them; throws CallError, changing nothing,
    // when they do not match the required ids or are not owned.
    static std::vector<nlohmann::json> take(Character& character, const nlohmann::json& named,
                                            const std::vector<std::int64_t>& required);
};

} // namespace server
