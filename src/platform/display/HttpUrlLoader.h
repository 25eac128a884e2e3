// Loads http(s) URLs for asset sets through the platform HTTP client (its URL policy applies:
// https, or http to this machine only).
#pragma once

#include "platform/display/UrlLoader.h"

namespace plat {

class HttpClient;

class HttpUrlLoader : public UrlLoader
{
public:
    // null: the application's client.
    explicit HttpUrlLoader(HttpClient* client = nullptr);
    void load(const std::string& url, Callback done) override;

private:
    HttpClient* _client;
};

} // namespace plat
