// Direct edits of a running local server's state file, for tests that need a character in a state
// the calls take long to reach (a level, a badge count), and a bot's id by its name.
#pragma once

#include "Database.h"
#include "Statement.h"
#include "support/LocalServer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace server_tests {

// Sets one number of a stored character: in its record (arena false) or its arena record.
inline void setStored(const testing_support::LocalServer& local, std::int64_t accountId,
                      const std::string& path, std::int64_t value, bool arena = false)
{
    server::Database db((local.dir().path() / "state" / "server.db").string());
    db.prepare(arena
                   ? "UPDATE characters SET arena = json_set(arena, :path, :value) WHERE account_id = :id"
                   : "UPDATE characters SET record = json_set(record, :path, :value) WHERE account_id = :id")
        .bind(":path", path)
        .bind(":value", value)
        .bind(":id", accountId)
        .run();
}

// The account id of the bot of that name, read from the leaderboard.
inline std::int64_t botId(testing_support::LocalServer& local,
                          const testing_support::LocalServer::Player& player, const std::string& name)
{
    nlohmann::json board = local.call(player, "arena/top");
    for (const auto& entry : board["top"]) {
        if (entry["name"] == name) {
            return entry["accountId"].get<std::int64_t>();
        }
    }
    throw std::runtime_error("botId :: no bot named >> " + name);
}

} // namespace server_tests
