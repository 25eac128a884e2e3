/*
 * Turns one HTTP GET into a yes-or-no answer: a result without error and one with a status error
 * both count as reachable, and this object's token accompanies the request.
 */
#include "platform/io/HttpProbeTransport.h"

#include "platform/io/HttpClient.h"

namespace plat {

HttpProbeTransport::HttpProbeTransport(HttpClient* client)
    : _client(client ? client : &HttpClient::instance())
{
}

void HttpProbeTransport::check(const std::string& url, std::function<void(bool reachable)> done)
{
    _client->get(
        url,
        [done = std::move(done)](const HttpResult& result) {
            if (done) {
                done(result.error == HttpError::None || result.error == HttpError::Status);
            }
        },
        _owner.token());
}

} // namespace plat
