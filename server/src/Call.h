// One call as a handler sees it: its path, the argument the path carries, the checked body, the
// signed-in account and the time of the call.
#pragma once

#include "Body.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct Call
{
    std::string path;
    // What follows the route's prefix ("3" of "character/quest/3"); empty for exact routes.
    std::string arg;
    Body body;
    // The account of the body's authToken; 0 on calls that need none.
    std::int64_t accountId = 0;
    std::int64_t now = 0;
    // A handler that has its reply as JSON text already sets it here instead of returning JSON.
    std::optional<std::string> rawReply;
};

} // namespace server
