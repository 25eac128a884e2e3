// Login tokens: each login gives the account one new random token and ends its earlier ones;
// only keyed hashes of tokens are stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Database;
class Secrets;

class Sessions
{
public:
    Sessions(Database& db, const Secrets& secrets) : _db(db), _secrets(secrets) {}

    // A new token for the account; tokens given to it before stop working.
    std::string open(std::int64_t accountId, std::int64_t now);
    // The account a token belongs to; none for an unknown or malformed token.
    std::optional<std::int64_t> accountFor(const std::string& token);

private:
    Database& _db;
    const Secrets& _secrets;
};

} // namespace server
