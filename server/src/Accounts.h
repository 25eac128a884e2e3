// Accounts and logins: guest creation, login by stored id and secret, e-mail login, and the
// social-network login, check and link. Every call that hands out credentials issues new ones
// (a new secret and token); the server keeps only their keyed hashes.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Friends;
class Router;
struct Call;
struct ServerContext;

class Accounts
{
public:
    // Status of a refused login.
    static constexpr int LOGIN_REFUSED = 1001;
    // Player ids start above this (the game tells players from battle units by it).
    static constexpr std::int64_t FIRST_ID = 100001001;

    Accounts(ServerContext& context, Friends& friends) : _context(context), _friends(friends) {}

    void addRoutes(Router& router);
    // Makes a new account with the next free id and the starter jade; only the secret's hash is kept.
    std::int64_t createAccount(const std::string& secret, std::int64_t now);

private:
    ServerContext& _context;
    Friends& _friends;

    // Gives the account a new secret; returns it.
    std::string rotateSecret(std::int64_t accountId);
    std::int64_t jadeOf(std::int64_t accountId);
    nlohmann::json loginReply(std::int64_t accountId, const std::optional<std::string>& secret,
                              const Call& call);

    nlohmann::json create(Call& call);
    nlohmann::json emailLogin(Call& call);
    nlohmann::json login(Call& call);
    nlohmann::json socialLogin(Call& call);
    nlohmann::json socialCheck(Call& call);
    nlohmann::json socialConnect(Call& call);
};

} // namespace server
