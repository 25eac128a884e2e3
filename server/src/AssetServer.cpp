/*
 * Finds asset files in one folder and keeps the optional asset update read at construction. A read
 * first checks version and path as text, then tries several places on disk through resolve(),
 * which checks where each candidate really lies, and then applies the size limit. The constructor
 * puts the update file through the same text checks and throws if one fails, so updateFor() can
 * use the stored version without checking it again.
 */
#include "AssetServer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace server {

namespace {

std::string contentTypeOf(const std::filesystem::path& file)
{
    static const std::pair<const char*, const char*> types[] = {
        {".png", "image/png"},         {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},       {".xml", "application/xml"},
        {".json", "application/json"}, {".svg", "image/svg+xml"},
        {".mp3", "audio/mpeg"},        {".txt", "text/plain; charset=utf-8"}};
    auto extension = file.extension().string();
    for (auto& c : extension) {
        // The cast to unsigned char is required: std::tolower is undefined for negative values
        // other than EOF, which a signed char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& [ext, type] : types) {
        if (extension == ext) {
            return type;
        }
    }
    return "application/octet-stream";
}

// A backslash or colon can act as a separator or drive mark on Windows. The cast lets UTF-8 bytes
// from 0x80 up pass, which would be negative in a signed char and fail the comparison.
bool isPlainSegmentChar(char c)
{
    return c != '\\' && c != '\0' && c != ':' && static_cast<unsigned char>(c) >= 0x20;
}

} // namespace

AssetServer::AssetServer(std::filesystem::path folder, const std::optional<std::filesystem::path>& updateFile)
    : _folder(std::move(folder))
{
    // The update stays null, which updateFor() reads as no update configured.
    if (!updateFile) {
        return;
    }
    std::ifstream in(*updateFile);
    if (!in) {
        throw std::runtime_error("AssetServer :: cannot read the asset update >> " + updateFile->string());
    }
    // With exceptions off, broken JSON gives a discarded value; it is not an object, so the check
    // below reports it like any other bad content.
    auto update = nlohmann::json::parse(in, nullptr, false);
    if (!update.is_object() || !update.contains("version") || !update["version"].is_string() ||
        !safeVersion(update["version"].get<std::string>()) || !update.contains("files") ||
        !update["files"].is_array()) {
        throw std::runtime_error("AssetServer :: asset update needs a version and a list of files >> " +
                                 updateFile->string());
    }
    for (const auto& file : update["files"]) {
        if (!file.is_string() || !safeRelative(file.get<std::string>())) {
            throw std::runtime_error("AssetServer :: unsafe path in the asset update >> " + file.dump());
        }
    }
    // Only these two fields are kept, so other keys in the file never reach a client.
    _update = {{"version", update["version"]}, {"files", update["files"]}};
}

bool AssetServer::safeRelative(const std::string& path)
{
    if (path.empty() || path.size() > 512 || path.front() == '/') {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        auto slash = path.find('/', start);
        // For the last segment slash is npos, and the oversized length makes substr take the rest.
        // A trailing or doubled slash, as in "a/" or "a//b", gives an empty segment and is
        // refused.
        auto segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        for (char c : segment) {
            if (!isPlainSegmentChar(c)) {
                return false;
            }
        }
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

// The version becomes a single folder name, so a slash is not accepted. Dots are, as in "1.2.3",
// which is why "." and ".." need a test of their own.
bool AssetServer::safeVersion(const std::string& version)
{
    if (version.empty() || version.size() > 64 || version == "." || version == "..") {
        return false;
    }
    for (char c : version) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> AssetServer::resolve(const std::filesystem::path& candidate) const
{
    std::error_code ec;
    auto root = std::filesystem::canonical(_folder, ec);
    if (ec) {
        return std::nullopt;
    }
    // canonical() follows links and fails on a path that does not exist, so a missing candidate
    // ends here as no file.
    auto real = std::filesystem::canonical(candidate, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) {
        return std::nullopt;
    }
    // A link inside the folder must not lead outside it.
    auto [rootEnd, realIt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    // The comparison goes by whole path components and the root must be used up completely:
    // "/srv/assets2/a" is not inside "/srv/assets".
    if (rootEnd != root.end()) {
        return std::nullopt;
    }
    return real;
}

std::optional<AssetServer::File> AssetServer::read(const std::string& version, const std::string& path) const
{
    if (!safeVersion(version) || !safeRelative(path)) {
        return std::nullopt;
    }
    // The folder is the game package's "assets" folder, and the game names packaged files by
    // their package path ("assets/textures/..."): such a path is looked up inside the folder.
    const std::string packagePrefix = _folder.filename().string() + "/";
    // With a folder called "assets", "assets/textures/a.png" becomes "textures/a.png"; a path
    // without the prefix stays as it is.
    const std::string inFolder = path.rfind(packagePrefix, 0) == 0 ? path.substr(packagePrefix.size()) : path;
    // The order decides which copy wins: the full path under the version, the full path without
    // it, then the shortened path under the version and without it.
    auto found = resolve(_folder / version / path);
    for (const std::filesystem::path& candidate :
         {_folder / path, _folder / version / inFolder, _folder / inFolder}) {
        if (found) {
            break;
        }
        found = resolve(candidate);
    }
    std::error_code ec;
    // Checked before reading, since the whole file is held in memory. A file of exactly MAX_FILE
    // bytes passes.
    if (!found || std::filesystem::file_size(*found, ec) > MAX_FILE || ec) {
        return std::nullopt;
    }
    std::ifstream in(*found, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    File file;
    file.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    file.contentType = contentTypeOf(*found);
    return file;
}

// Versions are compared for equality, not order, so a client with any other version, even a higher
// one, is given the update.
nlohmann::json AssetServer::updateFor(const std::string& clientVersion) const
{
    if (_update.is_null() || _update["version"].get<std::string>() == clientVersion) {
        return nullptr;
    }
    return _update;
}

} // namespace server
