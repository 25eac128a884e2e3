// The arena leaderboard: every character in place order (most badge points first, then more
// attacks won, then fewer attacks lost, then the older account), the top of it and one player's place.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace server {

class Database;

class Leaderboard
{
public:
    // Places the leaderboard lists.
    static constexpr int TOP = 50;

    explicit Leaderboard(Database& db) : _db(db) {}

    struct Board
    {
        // Entries {accountId, name, badge, attackWon, attackLost, guardian, head} from place 1.
        nlohmann::json top = nlohmann::json::array();
        // The place of the account asked for, from 1; 0 when it has no character.
        std::int64_t rank = 0;
    };
    Board board(std::int64_t accountId, int size = TOP);
    std::int64_t rankOf(std::int64_t accountId) { return board(accountId, 0).rank; }

private:
    Database& _db;
};

} // namespace server
