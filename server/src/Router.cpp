/*
 * Takes a path and body text through route lookup, body checks and a locked section that runs the
 * handler in a transaction. The checks before the lock need neither the clock nor the database.
 * Inside it, run() resolves the account, looks for a stored answer, calls the handler and stores
 * the new reply. Refusals and failures are thrown and become error envelopes in handle(), so the
 * caller gets text either way.
 */
#include "Router.h"

#include "CallError.h"
#include "Database.h"
#include "Envelope.h"
#include "IdempotencyStore.h"
#include "Sessions.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

// The limit of 12 digits keeps the number well within 64 bits.
bool allDigits(const std::string& text)
{
    if (text.empty() || text.size() > 12) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool isWord(const std::string& text, std::size_t maxSize)
{
    if (text.empty() || text.size() > maxSize) {
        return false;
    }
    for (char c : text) {
        // The cast is needed because isalnum() is undefined for negative char values, which bytes
        // above 0x7F can be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

// The path as it may appear in an error text: printable and short.
std::string shown(const std::string& path)
{
    std::string out;
    for (char c : path.substr(0, 64)) {
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    return out;
}

} // namespace

Router::Router(Database& db, Sessions& sessions, IdempotencyStore& replies, Clock clock)
    : _db(db), _sessions(sessions), _replies(replies), _clock(std::move(clock))
{
}

bool Router::validRequestId(const std::string& id)
{
    return isWord(id, 64);
}

void Router::add(Route route)
{
    _routes.push_back(std::move(route));
}

// Routes are tried in the order they were added and the first match wins. A prefix route needs a
// non-empty rest of the right kind; otherwise the search goes on, so "character/quest" and
// "character/quest/" with digits can both be registered.
const Router::Route* Router::find(const std::string& path, std::string& arg) const
{
    for (const auto& route : _routes) {
        if (route.arg == Arg::None) {
            if (path == route.path) {
                arg.clear();
                return &route;
            }
            continue;
        }
        if (path.size() > route.path.size() && path.compare(0, route.path.size(), route.path) == 0) {
            std::string rest = path.substr(route.path.size());
            if ((route.arg == Arg::Digits && allDigits(rest)) ||
                (route.arg == Arg::Word && isWord(rest, 32))) {
                arg = rest;
                return &route;
            }
        }
    }
    return nullptr;
}

std::string Router::handle(const std::string& path, const std::string& bodyText)
{
    std::string arg;
    const Route* route = find(path, arg);
    if (!route) {
        return Envelope::error("unknown call >> " + shown(path));
    }
    if (bodyText.size() > MAX_BODY) {
        return Envelope::error("request body is too large");
    }
    // Parsing with exceptions turned off gives a discarded value for bad JSON, which the next
    // check refuses.
    nlohmann::json body = nlohmann::json::parse(bodyText, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        return Envelope::error("request body is not a JSON object");
    }
    auto requestId = body.find("requestId");
    if (requestId == body.end() || !requestId->is_string() ||
        !validRequestId(requestId->get<std::string>())) {
        return Envelope::error("request body needs a requestId of 1 to 64 characters [A-Za-z0-9_-]");
    }
    Call call{path, arg, Body(body), 0, 0, std::nullopt};
    std::string reply;
    std::string outcome = "ok";
    {
        // One call runs at a time. The clock is read after the lock is taken, so a call that
        // waited gets the time at which it really runs.
        std::lock_guard lock(_mutex);
        call.now = _clock();
        try {
            bool repeated = false;
            reply = run(*route, call, requestId->get<std::string>(), repeated);
            if (repeated) {
                outcome = "repeat: answered with the first answer";
            }
        } catch (const CallError& refusal) {
            outcome = std::string("refused: ") + refusal.what();
            reply = Envelope::error(refusal.what());
        } catch (const std::exception& failure) {
            // The details of an unexpected failure go to the log only; the client gets a general
            // message.
            outcome = std::string("failed: ") + failure.what();
            reply = Envelope::error("the server could not answer this call");
        }
    }
    if (_log) {
        // The requestId was checked above, so it is written as it came.
        _log(shown(path) + " :: account " + std::to_string(call.accountId) + " :: request " +
             requestId->get<std::string>() + " :: " + outcome);
    }
    return reply;
}

std::string Router::run(const Route& route, Call& call, const std::string& requestId, bool& repeated)
{
    // Commit is reached only after the handler has returned and the reply is stored; a throw or a
    // repeated answer leaves before it.
    Transaction transaction(_db);
    if (route.access == Access::Player) {
        auto token = call.body.json().find("authToken");
        std::optional<std::int64_t> account;
        if (token != call.body.json().end() && token->is_string()) {
            account = _sessions.accountFor(token->get<std::string>());
        }
        if (!account) {
            throw CallError("not signed in: the login token is missing or no longer valid");
        }
        call.accountId = *account;
    }
    // Public calls have no account at this point, so there is no key to remember their replies
    // under.
    bool remembered = route.effect == Effect::Write && call.accountId != 0;
    if (remembered) {
        if (auto first = _replies.find(call.accountId, requestId)) {
            // The id is tied to its first path, so reusing it for a different call is refused
            // instead of answered with an unrelated reply.
            if (first->path != call.path) {
                throw CallError("requestId already used by another call");
            }
            repeated = true;
            return first->reply;
        }
    }
    nlohmann::json data = route.handler(call);
    std::string reply = call.rawReply ? Envelope::dataText(*call.rawReply) : Envelope::data(data);
    if (remembered) {
        // Stored in the same transaction as the handler's changes: were it committed apart, a
        // failure in between could leave a change without its reply, and a resend would apply it
        // again.
        _replies.store(call.accountId, requestId, call.path, reply, call.now);
    }
    transaction.commit();
    return reply;
}

} // namespace server
