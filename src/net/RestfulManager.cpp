/*
 * Turns a service call into one HTTP post and its result into a handler call. service files the
 * handlers under a new key, finish takes them out by that key, and decode sorts the result into a
 * failure, undecodable data or a reply. init has to set the gateway before service joins it with a
 * path.
 */
#include "net/RestfulManager.h"

#include "data/Config.h"
#include "platform/core/UncaughtError.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

namespace vk::net {

using nlohmann::json;
using plat::HttpError;
using plat::HttpResult;
using plat::Json;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "RestfulManager";
constexpr const char* LOAD_ERROR = "ERROR :: RestfulManager.loadCompleted :: ";

std::unique_ptr<RestfulManager>& instanceSlot()
{
    static std::unique_ptr<RestfulManager> instance;
    return instance;
}

plat::HttpOptions requestOptions()
{
    plat::HttpOptions options;
    options.connectTimeout = RestfulManager::CONNECT_TIMEOUT;
    options.totalTimeout = RestfulManager::TOTAL_TIMEOUT;
    return options;
}

// The parser's message without the fragment of input it quotes, which may be part of a secret.
std::string parserMessage(const std::string& message)
{
    // A message such as "unexpected end; last read: 'x'" is cut to "unexpected end"; one without
    // the marker stays whole.
    const std::size_t quoted = message.find("; last read:");
    return quoted == std::string::npos ? message : message.substr(0, quoted);
}
} // namespace

RestfulManager& RestfulManager::getInstance()
{
    if (!instanceSlot()) {
        // The constructor is private, so std::make_unique could not call it.
        instanceSlot().reset(new RestfulManager());
    }
    return *instanceSlot();
}

void RestfulManager::destroyInstance()
{
    instanceSlot().reset();
}

RestfulManager::RestfulManager()
    : _client(requestOptions()),
      _requestPool([] { return std::make_unique<Request>(); }, [](Request& request) { request = Request{}; })
{
    _poster = [this](const std::string& url, std::string body, std::function<void(const HttpResult&)> done) {
        _client.post(url, std::move(body), CONTENT_TYPE, std::move(done));
    };
}

void RestfulManager::init(const std::string& url)
{
    _gateway = url;
    if (!data::Config::isAllowedServerRoot(url) || url.empty() || url.back() != '/') {
        Logger::error(SOURCE, "init :: gateway must be an https root ending in / >> %s", url);
    }
}

void RestfulManager::service(const std::string& path, Callback callback, const json& body,
                             FailureHandler failure)
{
    std::unique_ptr<Request> request = _requestPool.acquire();
    request->callback = std::move(callback);
    request->failure = std::move(failure);
    request->raw = Json::textField(body, "datatype") == "raw";
    // Keys are not reused, so a repeated completion of an old call cannot match a newer one, even
    // when both used the same pooled object.
    const std::uint64_t key = ++_nextKey;
    _inFlight.emplace(key, std::move(request));

    std::string text = body.is_null() ? std::string("{}") : body.dump();
    // The request is filed before this call, so a poster that calls done at once still finds it.
    _poster(_gateway + path, std::move(text), [this, key](const HttpResult& result) { finish(key, result); });
}

void RestfulManager::finish(std::uint64_t key, const HttpResult& result)
{
    auto it = _inFlight.find(key);
    if (it == _inFlight.end()) {
        return; // ended already: a pooled request never hears a second end
    }
    std::unique_ptr<Request> request = std::move(it->second);
    _inFlight.erase(it);
    // The handlers are moved out before the request returns to the pool, because a handler may
    // call service again and be given the same object.
    Callback callback = std::move(request->callback);
    FailureHandler failure = std::move(request->failure);
    const bool raw = request->raw;
    _requestPool.release(std::move(request));

    Outcome outcome = decode(result, raw);
    if (outcome.failed) {
        if (failure) {
            failure(outcome.failureText);
        }
        return;
    }
    // Undecodable data is no transport failure: it is reported here, and the callback still runs
    // with a null reply.
    if (outcome.jsonError) {
        if (hasEventListener(ERROR_EVENT)) {
            dispatchEventWith(ERROR_EVENT, false, std::string(JSON_ERROR_TEXT));
        } else {
            plat::reportUncaughtError(JSON_ERROR_TEXT);
        }
    }
    if (callback) {
        callback(outcome.reply);
    }
}

RestfulManager::Outcome RestfulManager::decode(const HttpResult& result, bool raw)
{
    Outcome out;
    auto fail = [&out](std::string text) {
        out.failed = true;
        out.failureText = std::move(text);
        return out;
    };
    switch (result.error) {
    case HttpError::Io:
    case HttpError::Timeout:
        return fail("IO Error:" + result.message);
    case HttpError::Security:
        return fail("Security Error:" + result.message);
    // Goes on to the status check, so a 404 fails with its number in the text.
    case HttpError::Status:
    case HttpError::None:
        break;
    }
    if (result.status != 200) {
        return fail("HTTP Response Status Error :: status >> " + std::to_string(result.status));
    }

    json envelope;
    std::string error;
    if (!Json::parse(result.body, envelope, &error)) {
        return fail(LOAD_ERROR + parserMessage(error));
    }
    if (envelope.is_null()) {
        return fail(std::string(LOAD_ERROR) + "the reply is the JSON value null");
    }
    // An envelope that reports an error or has no data counts as a reply and reaches the callback
    // whole, so the caller has to look for the error itself.
    if (Json::toBoolean(Json::field(envelope, "error")) || !Json::has(envelope, "data")) {
        out.reply = std::move(envelope);
        return out;
    }
    const json& dataField = Json::field(envelope, "data");
    json decoded;
    // The data is JSON text inside JSON: {"data":"{\"gold\":5}"} gives the reply {"gold":5}, while
    // {"data":{"gold":5}} holds no string and sets jsonError.
    if (!dataField.is_string() || !Json::parse(dataField.get_ref<const std::string&>(), decoded)) {
        out.jsonError = true;
        return out; // reply stays null
    }
    // Only an object can take the extra field; an array or a number is returned without it.
    if (raw && decoded.is_object()) {
        decoded["raw"] = dataField;
    }
    out.reply = std::move(decoded);
    return out;
}

} // namespace vk::net
