// The only code that speaks HTTP with the game server: posts one JSON body to the gateway root
// joined with a call's path, decodes the reply envelope and hands the reply to a callback, or a
// transport failure to a failure handler. No queue, no resend, nothing shown: the request queue
// of NetManager owns all of that.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/ObjectPool.h"
#include "platform/io/HttpClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vk::net {

class RestfulManager : public plat::EventDispatcher
{
public:
    // The decoded reply object, the envelope itself (error or no data), or null.
    using Callback = std::function<void(const nlohmann::json& reply)>;
    // The text of a transport failure, naming what failed.
    using FailureHandler = std::function<void(const std::string& text)>;
    // Hands a body to the wire and, later, the HTTP result to done. Tests replace it.
    using Poster = std::function<void(const std::string& url, std::string body,
                                      std::function<void(const plat::HttpResult&)> done)>;

    static constexpr const char* METHOD = "POST";
    static constexpr const char* CONTENT_TYPE = "application/json";
    static constexpr const char* ERROR_EVENT = "error";
    static constexpr const char* JSON_ERROR_TEXT = "Catch Error: JSON error";
    // A hung connection ends as an input/output failure after these limits.
    static constexpr double CONNECT_TIMEOUT = 10.0;
    static constexpr double TOTAL_TIMEOUT = 30.0;

    static RestfulManager& getInstance();
    // Test hook: forgets the instance (and every request in flight).
    static void destroyInstance();

    // Stores the gateway root: an https root ending in "/" (or http to this machine's loopback
    // for the local server). A root that is not allowed is logged; requests to it then fail.
    void init(const std::string& url);
    const std::string& gateway() const { return _gateway; }

    // Posts body (an object, or null for "{}") to gateway + path and returns at once. Later
    // exactly one handler runs, once; an absent handler is skipped.
    void service(const std::string& path, Callback callback, const nlohmann::json& body,
                 FailureHandler failure);

    // What one completed HTTP exchange gives the caller.
    struct Outcome
    {
        bool failed = false;
        std::string failureText; // when failed
        nlohmann::json reply;    // when not failed; null for a data text that is null or does not decode
        bool jsonError = false;  // the data text did not decode
    };
    // Decodes one HTTP result; raw asks for the data text in the reply's raw field.
    static Outcome decode(const plat::HttpResult& result, bool raw);

    // The client requests go through; tests pump it and may change its limits.
    plat::HttpClient& client() { return _client; }
    void setPoster(Poster poster) { _poster = std::move(poster); }
    std::size_t inFlight() const { return _inFlight.size(); }

private:
    RestfulManager();

    struct Request
    {
        Callback callback;
        FailureHandler failure;
        bool raw = false;
    };

    void finish(std::uint64_t key, const plat::HttpResult& result);

    std::string _gateway;
    plat::HttpClient _client;
    Poster _poster;
    plat::ObjectPool<Request> _requestPool;
    std::map<std::uint64_t, std::unique_ptr<Request>> _inFlight;
    std::uint64_t _nextKey = 0;
};

} // namespace vk::net
