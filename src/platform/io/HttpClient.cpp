#include "platform/io/HttpClient.h"

#include "platform/core/FrameClock.h"
#include "platform/core/UncaughtError.h"

#include <curl/curl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

struct EasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct ParsedUrl
{
    std::string scheme;
    std::string host;
    std::string normalised;
};

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool parseUrl(const char* text, ParsedUrl& out)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text, CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return false;
    }
    auto part = [&](CURLUPart which, std::string& into) {
        char* value = nullptr;
        if (curl_url_get(url.get(), which, &value, 0) != CURLUE_OK || !value) {
            return false;
        }
        into = value;
        curl_free(value);
        return true;
    };
    return part(CURLUPART_SCHEME, out.scheme) && part(CURLUPART_HOST, out.host) &&
           part(CURLUPART_URL, out.normalised);
}

bool isLoopbackHost(const std::string& host)
{
    const std::string h = lowered(host);
    return h == "127.0.0.1" || h == "[::1]" || h == "::1" || h == "localhost";
}

bool isLoopbackAddress(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr) ||
               (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) && v6->sin6_addr.s6_addr[12] == 127);
    }
    return false;
}

constexpr const char* ALLOWED =
    "only https, or http to a loopback host (127.0.0.1, ::1, localhost), is allowed";

bool isSecurityCode(CURLcode code)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_UNSUPPORTED_PROTOCOL: // a redirect to a scheme we do not speak
        return true;
    default:
        return false;
    }
}

// Settings every transfer shares: verification on, and the certificate store taken from the one
// bundle file only. Without a certificate folder, curl keeps the parsed store on the multi
// handle, so the bundle is read once per run instead of once per connection.
void setSecureDefaults(CURL* easy)
{
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, -1L);
}

} // namespace

struct HttpClient::Transfer
{
    RequestId id = 0;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    std::string url;
    std::string requestBody;
    std::string received;
    std::size_t cap = 0;
    bool tooLarge = false;
    bool refusedHop = false;
    bool cancelled = false;
    bool attached = false;
    bool isPost = false;
    std::uint64_t reportedBytes = 0;
    std::optional<HttpResult> preset; // a result known before any transfer, such as a refusal
    Callback done;
    ProgressCallback progress;
    OwnerToken owner;
    char errorText[CURL_ERROR_SIZE] = {};

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        if (t->received.size() + bytes > t->cap) {
            t->tooLarge = true;
            return 0; // ends the transfer with a write error
        }
        t->received.append(data, bytes);
        return bytes;
    }

    // What the transfer ended with, from curl's code and the reply.
    HttpResult outcome(CURLcode code, const HttpOptions& options)
    {
        HttpResult result;
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        result.status = static_cast<int>(status);
        const char* contentType = nullptr;
        curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
        result.contentType = contentType ? contentType : "";
        result.body = std::move(received);

        const std::string detail = errorText[0] ? std::string(errorText) : curl_easy_strerror(code);
        if (refusedHop) {
            result.error = HttpError::Security;
            result.message = std::string("HttpClient :: ") + ALLOWED + " >> " + url;
        } else if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = HttpError::Io;
            result.message = "HttpClient :: reply larger than " + std::to_string(options.maxReplyBytes) +
                             " bytes >> " + url;
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            result.error = HttpError::Timeout;
            result.message = "HttpClient :: " + detail + " >> " + url;
        } else if (isSecurityCode(code)) {
            result.error = HttpError::Security;
            result.message = "HttpClient :: " + detail + " >> " + url;
        } else if (code != CURLE_OK) {
            result.error = HttpError::Io;
            result.message = "HttpClient :: " + detail + " >> " + url;
        } else if (status < 200 || status > 299) {
            result.error = HttpError::Status;
            result.message = "HttpClient :: HTTP status " + std::to_string(status) + " >> " + url;
        }
        return result;
    }

    // Every connection of a plain http transfer, redirects included, must go to this machine.
    static curl_socket_t openSocket(void* self, curlsocktype, curl_sockaddr* address)
    {
        auto* t = static_cast<Transfer*>(self);
        const char* current = nullptr;
        curl_easy_getinfo(t->easy.get(), CURLINFO_EFFECTIVE_URL, &current);
        ParsedUrl url;
        if (!current || !parseUrl(current, url)) {
            t->refusedHop = true;
            return CURL_SOCKET_BAD;
        }
        const std::string scheme = lowered(url.scheme);
        if (scheme != "https" &&
            !(scheme == "http" && isLoopbackHost(url.host) && isLoopbackAddress(&address->addr))) {
            t->refusedHop = true;
            t->url = current;
            return CURL_SOCKET_BAD;
        }
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }
};

void HttpClient::MultiDeleter::operator()(void* multi) const
{
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

HttpClient& HttpClient::instance()
{
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(HttpOptions options) : _options(options)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi.reset(curl_multi_init());
}

HttpClient::~HttpClient()
{
    for (auto& [id, transfer] : _transfers) {
        detach(*transfer);
    }
    _transfers.clear();
    _multi.reset();
    curl_global_cleanup();
}

std::string HttpClient::checkUrl(const std::string& url)
{
    ParsedUrl parsed;
    if (!parseUrl(url.c_str(), parsed)) {
        return "HttpClient :: not a valid URL >> " + url;
    }
    const std::string scheme = lowered(parsed.scheme);
    if (scheme == "https" || (scheme == "http" && isLoopbackHost(parsed.host))) {
        return {};
    }
    return std::string("HttpClient :: ") + ALLOWED + " >> " + url;
}

HttpClient::RequestId HttpClient::get(const std::string& url, Callback done, OwnerToken owner,
                                      ProgressCallback progress)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->done = std::move(done);
    transfer->owner = std::move(owner);
    transfer->progress = std::move(progress);
    return start(std::move(transfer));
}

HttpClient::RequestId HttpClient::post(const std::string& url, std::string body,
                                       const std::string& contentType, Callback done, OwnerToken owner)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->requestBody = std::move(body);
    transfer->isPost = true;
    transfer->done = std::move(done);
    transfer->owner = std::move(owner);
    // A line break in a header value would let the caller's text forge further headers.
    if (contentType.find_first_of("\r\n") != std::string::npos) {
        transfer->preset = HttpResult{
            HttpError::Security, 0, {}, {}, "HttpClient :: line break in the content type >> " + url};
        return start(std::move(transfer));
    }
    if (!contentType.empty()) {
        transfer->headers.reset(curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str()));
    }
    return start(std::move(transfer));
}

HttpClient::RequestId HttpClient::start(std::unique_ptr<Transfer> transfer)
{
    Transfer& t = *transfer;
    t.id = ++_nextId;
    t.cap = _options.maxReplyBytes;
    if (!clock()) {
        FrameClock::main().add(this);
    }

    ParsedUrl parsed;
    if (!t.preset) {
        if (std::string refusal = checkUrl(t.url); !refusal.empty()) {
            t.preset = HttpResult{HttpError::Security, 0, {}, {}, refusal};
        } else {
            parseUrl(t.url.c_str(), parsed);
        }
    }
    if (t.preset) {
        RequestId id = t.id;
        _transfers.emplace(id, std::move(transfer));
        return id; // delivered by the next frame's poll
    }

    t.easy.reset(curl_easy_init());
    CURL* easy = t.easy.get();
    // No 100-continue round trip before a body.
    t.headers.reset(curl_slist_append(t.headers.release(), "Expect:"));

    curl_easy_setopt(easy, CURLOPT_URL, parsed.normalised.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    setSecureDefaults(easy);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, _options.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_options.connectTimeout * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_options.totalTimeout * 1000));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tessaroc");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Transfer::openSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers.get());
    if (isLoopbackHost(parsed.host)) {
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*"); // a proxy cannot reach our loopback
    }
    if (t.isPost) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.requestBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    if (curl_multi_add_handle(static_cast<CURLM*>(_multi.get()), easy) != CURLM_OK) {
        t.preset =
            HttpResult{HttpError::Io, 0, {}, {}, "HttpClient :: cannot start the transfer >> " + t.url};
    } else {
        t.attached = true;
    }
    RequestId id = t.id;
    _transfers.emplace(id, std::move(transfer));
    return id;
}

void HttpClient::detach(Transfer& transfer)
{
    if (transfer.attached) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi.get()), transfer.easy.get());
        transfer.attached = false;
    }
}

void HttpClient::cancel(RequestId id)
{
    if (auto it = _transfers.find(id); it != _transfers.end()) {
        detach(*it->second);
        _transfers.erase(it);
        return;
    }
    if (_delivering) {
        for (auto& transfer : *_delivering) {
            if (transfer->id == id) {
                transfer->cancelled = true;
            }
        }
    }
}

void HttpClient::advanceTime(double)
{
    CURLM* multi = static_cast<CURLM*>(_multi.get());

    // Work for owners that are gone is dropped before it costs more bandwidth.
    for (auto it = _transfers.begin(); it != _transfers.end();) {
        if (!it->second->owner.alive()) {
            detach(*it->second);
            it = _transfers.erase(it);
        } else {
            ++it;
        }
    }
    if (_transfers.empty()) {
        FrameClock* on = clock();
        if (on) {
            on->remove(this); // back on the clock with the next request
        }
        return;
    }

    int running = 0;
    curl_multi_perform(multi, &running);

    std::vector<std::unique_ptr<Transfer>> finished;
    std::vector<HttpResult> results;
    CURLMsg* message = nullptr;
    int queued = 0;
    while ((message = curl_multi_info_read(multi, &queued))) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* t = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
        auto it = t ? _transfers.find(t->id) : _transfers.end();
        if (it == _transfers.end()) {
            continue;
        }
        results.push_back(t->outcome(message->data.result, _options));
        detach(*t);
        finished.push_back(std::move(it->second));
        _transfers.erase(it);
    }
    for (auto it = _transfers.begin(); it != _transfers.end();) {
        if (it->second->preset) {
            results.push_back(std::move(*it->second->preset));
            finished.push_back(std::move(it->second));
            it = _transfers.erase(it);
        } else {
            ++it;
        }
    }

    // Progress of the transfers still running.
    struct Progress
    {
        RequestId id;
        std::uint64_t loaded;
        std::uint64_t total;
    };
    std::vector<Progress> progress;
    for (auto& [id, t] : _transfers) {
        if (t->progress && t->received.size() != t->reportedBytes) {
            t->reportedBytes = t->received.size();
            curl_off_t length = -1;
            curl_easy_getinfo(t->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            progress.push_back({id, t->reportedBytes, length > 0 ? static_cast<std::uint64_t>(length) : 0});
        }
    }

    // Callbacks run last: they may start or cancel requests, which changes _transfers.
    _delivering = &finished;
    for (std::size_t i = 0; i < finished.size(); ++i) {
        Transfer& t = *finished[i];
        if (!t.cancelled && t.done && t.owner.alive()) {
            runGuarded([&] { t.done(results[i]); });
        }
    }
    _delivering = nullptr;
    for (const Progress& report : progress) {
        auto it = _transfers.find(report.id);
        if (it != _transfers.end() && it->second->owner.alive()) {
            Transfer& t = *it->second;
            runGuarded([&] { t.progress(report.loaded, report.total); });
        }
    }
}

void HttpClient::waitForActivity(int maxMilliseconds)
{
    // Nothing to wait for, or results to deliver already.
    if (_transfers.empty() || std::any_of(_transfers.begin(), _transfers.end(), [](const auto& entry) {
            return entry.second->preset.has_value();
        })) {
        return;
    }
    curl_multi_poll(static_cast<CURLM*>(_multi.get()), nullptr, 0, maxMilliseconds, nullptr);
}

void HttpClient::warmUp()
{
    // A TLS client hello to a local socket that listens but never answers: curl loads the
    // certificate store to prepare the handshake, then the attempt is dropped.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return;
    }
    bool prepared = false;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    setSecureDefaults(easy.get());
    curl_easy_setopt(easy.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, 2000L);
    curl_easy_setopt(easy.get(), CURLOPT_SSL_CTX_DATA, &prepared);
    curl_easy_setopt(
        easy.get(), CURLOPT_SSL_CTX_FUNCTION, +[](CURL*, void*, void* flag) -> CURLcode {
            *static_cast<bool*>(flag) = true;
            return CURLE_OK;
        });
    CURLM* multi = static_cast<CURLM*>(_multi.get());
    curl_multi_add_handle(multi, easy.get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int running = 1;
    while (!prepared && running && std::chrono::steady_clock::now() < deadline) {
        curl_multi_perform(multi, &running);
        if (!prepared && running) {
            curl_multi_poll(multi, nullptr, 0, 10, nullptr);
        }
    }
    curl_multi_remove_handle(multi, easy.get());
    ::close(listener);
}

} // namespace plat
