/*
 * Adapts the HTTP client's answer to an UrlLoadResult: the body's bytes on success, otherwise the
 * client's message as the error. The callback runs directly inside the client's own, with no
 * further delay.
 */
#include "platform/display/HttpUrlLoader.h"

#include "platform/io/HttpClient.h"

namespace plat {

HttpUrlLoader::HttpUrlLoader(HttpClient* client) : _client(client) {}

void HttpUrlLoader::load(const std::string& url, Callback done)
{
    HttpClient& client = _client ? *_client : HttpClient::instance();
    client.get(url, [done = std::move(done)](const HttpResult& result) {
        UrlLoadResult loaded;
        loaded.ok = result.ok();
        if (loaded.ok) {
            loaded.bytes.assign(result.body.begin(), result.body.end());
        } else {
            loaded.error = result.message;
        }
        done(std::move(loaded));
    });
}

} // namespace plat
