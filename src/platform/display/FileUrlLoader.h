// Loads local paths and file:// URLs through std files, answering on the next frame of the
// clock; http(s) URLs go to the HTTP loader when one is set, and fail otherwise.
#pragma once

#include "platform/display/UrlLoader.h"

#include <memory>

namespace plat {

class FrameClock;

class FileUrlLoader : public UrlLoader
{
public:
    // Files above this size are refused: no asset comes near it.
    static constexpr std::uintmax_t MAX_FILE_SIZE = 256u * 1024u * 1024u;

    explicit FileUrlLoader(FrameClock* clock = nullptr);

    void load(const std::string& url, Callback done) override;
    // The loader for http and https URLs (the platform HTTP client).
    void setHttpLoader(std::shared_ptr<UrlLoader> loader) { _http = std::move(loader); }

    static bool isHttpUrl(const std::string& url);
    // The file path of a local URL: "file://" stripped, "%20" as blanks.
    static std::string localPath(const std::string& url);

private:
    FrameClock* _clock;
    std::shared_ptr<UrlLoader> _http;
};

} // namespace plat
