// The reachability probe's network check, made with the HTTP client: an address is reachable
// when it answers with any HTTP reply, whatever its status.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/services/ProbeTransport.h"

namespace plat {

class HttpClient;

class HttpProbeTransport : public ProbeTransport
{
public:
    // The client defaults to the game's one; it must outlive this object.
    explicit HttpProbeTransport(HttpClient* client = nullptr);

    // GETs url; done(true) when a reply came, done(false) for no connection, a TLS failure, a
    // refused address or a time-out. No answer comes once this object is gone.
    void check(const std::string& url, std::function<void(bool reachable)> done) override;

private:
    HttpClient* _client;
    Owner _owner;
};

} // namespace plat
