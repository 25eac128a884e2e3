// Turns a posted call into its reply envelope: checks the body, the requestId and the login
// token, runs the route's handler inside one transaction, and keeps the first answer of every
// state-changing call so a resend with the same requestId is answered without being applied again.
#pragma once

#include "Call.h"
#include "ServerOptions.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace server {

class Database;
class IdempotencyStore;
class Sessions;

class Router
{
public:
    // Largest request body accepted.
    static constexpr std::size_t MAX_BODY = 1 << 20;

    enum class Access
    {
        Public, // no token needed (account creation and logins)
        Player  // the body's authToken must belong to a signed-in account
    };
    enum class Effect
    {
        Read,  // answers without changing state; never deduplicated
        Write, // changes state; applied once per requestId
        Rotate // issues credentials; applied afresh on every request, never stored
    };
    enum class Arg
    {
        None,   // the path is the route itself
        Digits, // the route is a prefix followed by an id of digits
        Word    // the route is a prefix followed by [A-Za-z0-9_-]
    };
    using Handler = std::function<nlohmann::json(Call&)>;

    struct Route
    {
        std::string path;
        Arg arg = Arg::None;
        Access access = Access::Player;
        Effect effect = Effect::Read;
        Handler handler;
    };

    Router(Database& db, Sessions& sessions, IdempotencyStore& replies, Clock clock);

    void add(Route route);
    // The envelope text answering a POST of body to path.
    std::string handle(const std::string& path, const std::string& body);
    // Sets where one line per call is written: path, account, requestId and outcome (no secrets,
    // no body); empty = nowhere.
    void setLog(std::function<void(const std::string&)> log) { _log = std::move(log); }

    static bool validRequestId(const std::string& id);

private:
    Database& _db;
    Sessions& _sessions;
    IdempotencyStore& _replies;
    Clock _clock;
    std::vector<Route> _routes;
    std::mutex _mutex;
    std::function<void(const std::string&)> _log;

    const Route* find(const std::string& path, std::string& arg) const;
    // repeated is set when the answer is the stored first answer of an earlier request.
    std::string run(const Route& route, Call& call, const std::string& requestId, bool& repeated);
};

} // namespace server
