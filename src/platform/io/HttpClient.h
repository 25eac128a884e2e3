// HTTP GET and POST that never block the frame: transfers run on one curl multi handle that the
// frame clock polls once per frame, and every result reaches its callback from inside that poll.
// Only https is spoken, except plain http to this machine's loopback address for the local server.
#pragma once

#include "platform/core/Animatable.h"
#include "platform/core/OwnerToken.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Why a transfer failed.
enum class HttpError
{
    None,
    Io,       // no connection, a broken or oversized reply, too many redirects
    Security, // certificate or TLS failure, or an address that is not allowed
    Status,   // a reply came, with a status outside 200 to 299
    Timeout,  // the connect or the total time limit ran out
};

// What a transfer ends with. body and status are kept on a Status failure too.
struct HttpResult
{
    HttpError error = HttpError::None;
    int status = 0; // 0 when no reply came
    std::string body;
    std::string contentType;
    std::string message; // what failed, naming the URL; empty on success
    bool ok() const { return error == HttpError::None; }
};

// Limits for the requests started after they are set.
struct HttpOptions
{
    double connectTimeout = 10.0; // seconds until the connection (TLS included) must stand
    double totalTimeout = 30.0;   // seconds for the whole transfer
    long maxRedirects = 5;
    std::size_t maxReplyBytes = 32u * 1024 * 1024;
};

class HttpClient : public Animatable
{
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResult& result)>;
    // Bytes received so far, and the announced length (0 while unknown).
    using ProgressCallback = std::function<void(std::uint64_t loaded, std::uint64_t total)>;

    // The client the game uses, on the main frame clock.
    static HttpClient& instance();

    explicit HttpClient(HttpOptions options = {});
    ~HttpClient() override;

    const HttpOptions& options() const { return _options; }
    void setOptions(const HttpOptions& options) { _options = options; }

    // Starts a GET and returns at once. done runs exactly once, on a later frame, unless the
    // request is cancelled first or owner is gone by then.
    RequestId get(const std::string& url, Callback done, OwnerToken owner = {},
                  ProgressCallback progress = {});
    // Starts a POST of body, sent with the given content type; otherwise as get.
    RequestId post(const std::string& url, std::string body, const std::string& contentType, Callback done,
                   OwnerToken owner = {});
    // Stops a request; its callback never runs.
    void cancel(RequestId id);
    // Requests started and not yet delivered.
    std::size_t pending() const { return _transfers.size(); }

    // Empty when the client would fetch url, else the reason it refuses: only https URLs, and
    // http URLs whose host is 127.0.0.1, ::1 or localhost.
    static std::string checkUrl(const std::string& url);

    // Loads the system's certificate store once, so that the first secure request of the game
    // does not stall a frame for it. Blocks for a few tens of milliseconds; call it at start-up.
    void warmUp();
    // Blocks until a transfer has something to do, at most maxMilliseconds. For tests and tools
    // that pump frames without a display; the game's own frame pacing never calls it.
    void waitForActivity(int maxMilliseconds);

    // Moves every transfer on and delivers the ones that ended.
    void advanceTime(double seconds) override;

private:
    struct Transfer;
    struct MultiDeleter
    {
        void operator()(void* multi) const;
    };

    HttpOptions _options;
    std::unique_ptr<void, MultiDeleter> _multi;
    std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
    std::vector<std::unique_ptr<Transfer>>* _delivering = nullptr;
    RequestId _nextId = 0;

    RequestId start(std::unique_ptr<Transfer> transfer);
    void detach(Transfer& transfer);
};

} // namespace plat
