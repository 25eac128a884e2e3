// One movie file read once: a bulk loader of its own fetches the file, its symbols join the
// program's classes (the shared class registry), and one event reports the end of the load.
#pragma once

#include "platform/core/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class BulkLoader;
class MovieFile;
} // namespace plat

namespace vk::utils {

class OnceLoader : public plat::EventDispatcher
{
public:
    // Sent when the file could not be read or is no movie; nothing else follows. Requests that
    // wait on this load need it so that they are never left waiting.
    static constexpr const char* FAILED = "ioError";

    // Starts the load of path (a package path, a "file://" URL or an https URL) at once;
    // "complete" (or FAILED) comes on a later frame.
    explicit OnceLoader(std::string path);
    ~OnceLoader() override;

    const std::string& path() const { return _path; }
    // The loaded movie; null until "complete".
    const std::shared_ptr<const plat::MovieFile>& swf() const { return _swf; }
    // The class names this load registered, in file order.
    const std::vector<std::string>& symbols() const { return _symbols; }
    // True until "complete" or FAILED was sent.
    bool loading() const { return _loader != nullptr; }

private:
    std::string _path;
    std::shared_ptr<const plat::MovieFile> _swf;
    std::vector<std::string> _symbols;
    std::shared_ptr<plat::BulkLoader> _loader;
    std::vector<std::string> _errors;

    void finish();
    void release();
};

} // namespace vk::utils
