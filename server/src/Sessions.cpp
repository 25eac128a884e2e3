/*
 * Opens login sessions and finds the account behind a token. open() deletes the account's rows
 * before it inserts the new one, and accountFor() hashes the given token the same way to look up
 * its row.
 */
#include "Sessions.h"

#include "Database.h"
#include "Secrets.h"
#include "Statement.h"

namespace server {

std::string Sessions::open(std::int64_t accountId, std::int64_t now)
{
    _db.prepare("DELETE FROM sessions WHERE account_id = :account").bind(":account", accountId).run();
    std::string token = Secrets::randomToken();
    _db.prepare("INSERT INTO sessions (token_hash, account_id, created_at) VALUES (:hash, :account, :now)")
        .bind(":hash", _secrets.hash(token))
        .bind(":account", accountId)
        .bind(":now", now)
        .run();
    return token;
}

std::optional<std::int64_t> Sessions::accountFor(const std::string& token)
{
    // randomToken() makes 64 characters, so another length is refused without a query.
    if (token.size() != 64) {
        return std::nullopt;
    }
    auto stmt = _db.prepare("SELECT account_id FROM sessions WHERE token_hash = :hash");
    stmt.bind(":hash", _secrets.hash(token));
    if (!stmt.step()) {
        return std::nullopt;
    }
    return stmt.columnInt(0);
}

} // namespace server
