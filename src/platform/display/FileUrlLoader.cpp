/*
 * Reads a local file at once, inside load(), but hands the outcome, good or bad, to the callback
 * through a zero-delay call on the frame clock. An HTTP URL goes on to the HTTP loader together
 * with its callback, and that loader then decides when to answer.
 */
#include "platform/display/FileUrlLoader.h"

#include "platform/core/FrameClock.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace plat {

FileUrlLoader::FileUrlLoader(FrameClock* clock) : _clock(clock) {}

bool FileUrlLoader::isHttpUrl(const std::string& url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}

std::string FileUrlLoader::localPath(const std::string& url)
{
    std::string path = url.starts_with("file://") ? url.substr(7) : url;
    // Each search resumes after the blank just written, so "a%20b" becomes "a b"; other percent
    // escapes stay as they are.
    for (std::size_t pos = path.find("%20"); pos != std::string::npos; pos = path.find("%20", pos + 1)) {
        path.replace(pos, 3, " ");
    }
    return path;
}

void FileUrlLoader::load(const std::string& url, Callback done)
{
    if (isHttpUrl(url)) {
        if (_http) {
            _http->load(url, std::move(done));
            return;
        }
    }
    UrlLoadResult result;
    if (isHttpUrl(url)) {
        result.error = "FileUrlLoader::load :: no HTTP loader for >> " + url;
    } else {
        std::string path = localPath(url);
        std::error_code ec;
        // With ec a missing file is reported instead of thrown, and the size is known before any
        // byte is read.
        auto size = std::filesystem::file_size(path, ec);
        std::ifstream file(path, std::ios::binary);
        if (ec || !file) {
            result.error = "FileUrlLoader::load :: cannot open >> " + path;
        } else if (size > MAX_FILE_SIZE) {
            result.error = "FileUrlLoader::load :: file too large >> " + path;
        } else {
            result.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            result.ok = true;
        }
    }
    FrameClock& clock = _clock ? *_clock : FrameClock::main();
    // The queued call owns both callback and result, so it does not depend on this loader staying
    // alive.
    clock.delayCall(
        [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); }, 0.0);
}

} // namespace plat
