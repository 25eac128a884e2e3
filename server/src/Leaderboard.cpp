/*
 * Ranks all characters with one sorted query and walks the rows, counting places. Rows within the
 * requested size become entries of the top list, and the row matching the account sets its rank.
 * The account id ends the sort order, so ties cannot shuffle between calls.
 */
#include "Leaderboard.h"

#include "Database.h"
#include "JsonRead.h"
#include "Statement.h"

namespace server {

using nlohmann::json;

Leaderboard::Board Leaderboard::board(std::int64_t accountId, int size)
{
    auto stmt = _db.prepare("SELECT account_id, json_extract(record, '$.name'), "
                            "IFNULL(json_extract(arena, '$.badge'), 0) AS badge, "
                            "IFNULL(json_extract(arena, '$.attackWon'), 0) AS won, "
                            "IFNULL(json_extract(arena, '$.attackLost'), 0) AS lost, "
                            "json_extract(record, '$.guardian'), json_extract(record, '$.head.id') "
                            "FROM characters ORDER BY badge DESC, won DESC, lost ASC, account_id ASC");
    Board result;
    std::int64_t place = 0;
    while (stmt.step()) {
        ++place;
        std::int64_t id = stmt.columnInt(0);
        if (id == accountId) {
            result.rank = place;
        }
        // Past the listed places only the rank is still wanted, so the walk ends once it is known.
        // With size 0, as rankOf() asks, no entry is built.
        if (place > size) {
            if (result.rank != 0) {
                break;
            }
            continue;
        }
        json guardians = json::array();
        // Parsing without exceptions gives a discarded value for malformed text; it is not an
        // array, so the loop below sees an empty list.
        json equipped = json::parse(stmt.columnIsNull(5) ? "[]" : stmt.columnText(5), nullptr, false);
        for (const auto& guardian : equipped.is_array() ? equipped : json::array()) {
            // Only the first three guardians are listed.
            if (guardians.size() < 3) {
                guardians.push_back({{"id", JsonRead::intAt(guardian, "id")}});
            }
        }
        result.top.push_back(
            {{"accountId", id},
             {"name", stmt.columnText(1)},
             {"badge", stmt.columnInt(2)},
             {"attackWon", stmt.columnInt(3)},
             {"attackLost", stmt.columnInt(4)},
             {"guardian", guardians},
             {"head", stmt.columnIsNull(6) ? json(nullptr) : json{{"id", stmt.columnInt(6)}}}});
    }
    return result;
}

} // namespace server
