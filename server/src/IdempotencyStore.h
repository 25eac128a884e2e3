// The first answer of every state-changing call, kept per account and requestId, so that a call
// resent after a lost reply is applied once and answered with that first answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Database;

class IdempotencyStore
{
public:
    // How long answers are kept for a resend.
    static constexpr std::int64_t KEEP_SECONDS = 2 * 86400;

    struct Entry
    {
        std::string path;
        std::string reply;
    };

    explicit IdempotencyStore(Database& db) : _db(db) {}

    std::optional<Entry> find(std::int64_t accountId, const std::string& requestId);
    // Stores the answer and drops answers older than KEEP_SECONDS.
    void store(std::int64_t accountId, const std::string& requestId, const std::string& path,
               const std::string& reply, std::int64_t now);

private:
    Database& _db;
};

} // namespace server
