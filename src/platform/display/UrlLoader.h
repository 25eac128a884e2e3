// The seam through which asset sets fetch files: a loader takes a URL (a local path, a file://
// URL or an http(s) URL) and answers once, later, with the bytes or an error text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

struct UrlLoadResult
{
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

class UrlLoader
{
public:
    using Callback = std::function<void(UrlLoadResult)>;

    virtual ~UrlLoader() = default;
    // Starts loading; done is called exactly once, never inside this call.
    virtual void load(const std::string& url, Callback done) = 0;
};

} // namespace plat
