// The asset server: files under <root>/<asset version>/<path>, read from a folder, and the asset
// update that the login reply announces.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace server {

class AssetServer
{
public:
    // URL prefix of the asset files: GET /assets/<version>/<path>.
    static constexpr const char* URL_ROOT = "/assets/";
    // Largest file served.
    static constexpr std::uintmax_t MAX_FILE = 64u << 20;

    struct File
    {
        std::string content;
        std::string contentType;
    };

    // folder holds the files; updateFile, when given, holds {"version": text, "files": [paths]}.
    AssetServer(std::filesystem::path folder, const std::optional<std::filesystem::path>& updateFile);

    // The file of path for that asset version: <folder>/<version>/<path> when it exists, else
    // <folder>/<path>; none for an unsafe or missing path.
    std::optional<File> read(const std::string& version, const std::string& path) const;
    // The AssetUpdate for a client whose newest asset version is clientVersion; null when no update
    // is configured or the client has it already.
    nlohmann::json updateFor(const std::string& clientVersion) const;

    // A relative path of plain segments: no "..", ".", empty segments, backslashes or leading "/".
    static bool safeRelative(const std::string& path);
    static bool safeVersion(const std::string& version);

private:
    std::filesystem::path _folder;
    nlohmann::json _update;

    std::optional<std::filesystem::path> resolve(const std::filesystem::path& candidate) const;
};

} // namespace server
