/*
 * Looks up and keeps replies in the replies table by account and request id. find() only reads,
 * while store() first purges old rows and then inserts the new one. Neither opens a transaction,
 * so tying the reply to a call's other writes is up to the caller.
 */
#include "IdempotencyStore.h"

#include "Database.h"
#include "Statement.h"

namespace server {

std::optional<IdempotencyStore::Entry> IdempotencyStore::find(std::int64_t accountId,
                                                              const std::string& requestId)
{
    // Age is not checked, so an expired reply is still found until the next store() purges it.
    auto stmt =
        _db.prepare("SELECT path, reply FROM replies WHERE account_id = :account AND request_id = :request");
    stmt.bind(":account", accountId).bind(":request", requestId);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return Entry{stmt.columnText(0), stmt.columnText(1)};
}

void IdempotencyStore::store(std::int64_t accountId, const std::string& requestId, const std::string& path,
                             const std::string& reply, std::int64_t now)
{
    // The purge covers all accounts: with now = 200000 it deletes rows created before 27200.
    _db.prepare("DELETE FROM replies WHERE created_at < :before").bind(":before", now - KEEP_SECONDS).run();
    _db.prepare("INSERT INTO replies (account_id, request_id, path, reply, created_at) "
                "VALUES (:account, :request, :path, :reply, :now)")
        .bind(":account", accountId)
        .bind(":request", requestId)
        .bind(":path", path)
        .bind(":reply", reply)
        .bind(":now", now)
        .run();
}

} // namespace server
