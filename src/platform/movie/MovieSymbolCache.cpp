#include "platform/movie/MovieSymbolCache.h"

#include "platform/core/Log.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

namespace plat {

namespace {

constexpr const char* SOURCE = "MovieSymbolCache";
// Raised when the file's layout or what a parse records changes: older entries are then ignored.
constexpr const char* FORMAT = "tessaroc-movie-symbols-1";
// No entry comes near; a larger file is not read.
constexpr std::uintmax_t MAX_FILE_SIZE = 4 * 1024 * 1024;

std::string hashHex(std::string_view text, std::size_t bytes)
{
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        return {};
    }
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), bytes, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    static const char* const HEX = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        out += HEX[digest[i] >> 4];
        out += HEX[digest[i] & 15];
    }
    return out;
}

// The entry's fields as stored, and the check that a damaged or edited file fails.
nlohmann::json body(const std::string& key, const MovieSymbolCache::Entry& entry)
{
    return {{"key", key}, {"symbols", entry.symbols}, {"problems", entry.problems}};
}

std::string checkOf(const nlohmann::json& fields)
{
    return hashHex(fields.dump(), crypto_generichash_BYTES);
}

std::optional<std::vector<std::string>> texts(const nlohmann::json& list)
{
    if (!list.is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const nlohmann::json& item : list) {
        if (!item.is_string()) {
            return std::nullopt;
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace

MovieSymbolCache::MovieSymbolCache(std::filesystem::path folder, std::string version)
    : _folder(std::move(folder)), _version(std::move(version))
{
}

std::string MovieSymbolCache::key(std::string_view svg) const
{
    std::string keyed = std::string(FORMAT) + '\0' + _version + '\0';
    keyed.append(svg);
    return hashHex(keyed, crypto_generichash_BYTES);
}

std::filesystem::path MovieSymbolCache::fileFor(const std::string& source) const
{
    return _folder / ("movie-" + hashHex(source, crypto_generichash_BYTES_MIN) + ".json");
}

std::optional<MovieSymbolCache::Entry> MovieSymbolCache::find(std::string_view svg,
                                                              const std::string& source) const
{
    const std::string wanted = key(svg);
    const std::filesystem::path path = fileFor(source);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (wanted.empty() || ec || size > MAX_FILE_SIZE) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json stored;
    if (in.bad()) {
        return std::nullopt;
    }
    if (!Json::parse(text, stored) || !stored.is_object()) {
        Log::info(SOURCE, "find :: unreadable entry ignored >> %s", source);
        return std::nullopt;
    }
    const nlohmann::json& storedKey = Json::field(stored, "key");
    if (!storedKey.is_string() || storedKey.get_ref<const std::string&>() != wanted) {
        return std::nullopt; // made from another text or by another version
    }
    std::optional<std::vector<std::string>> symbols = texts(Json::field(stored, "symbols"));
    std::optional<std::vector<std::string>> problems = texts(Json::field(stored, "problems"));
    if (!symbols || !problems) {
        Log::info(SOURCE, "find :: damaged entry ignored >> %s", source);
        return std::nullopt;
    }
    Entry entry{std::move(*symbols), std::move(*problems)};
    // Texts read from JSON are UTF-8: writing them again for the check cannot fail.
    if (Json::textField(stored, "check") != checkOf(body(wanted, entry))) {
        Log::info(SOURCE, "find :: damaged entry ignored >> %s", source);
        return std::nullopt;
    }
    return entry;
}

void MovieSymbolCache::store(std::string_view svg, const std::string& source, const Entry& entry) const
{
    const std::string keyed = key(svg);
    if (keyed.empty()) {
        return;
    }
    std::string text;
    try {
        nlohmann::json stored = body(keyed, entry);
        stored["check"] = checkOf(stored);
        text = stored.dump();
    } catch (const nlohmann::json::exception&) {
        // A name or problem that is not UTF-8 (quoted from a damaged file) cannot be written as
        // it stands: such a movie is parsed at every start instead.
        Log::info(SOURCE, "store :: not kept, its symbols or problems are not UTF-8 >> %s", source);
        forget(source);
        return;
    }
    // Written beside and renamed over the old entry: a start never reads half an entry. Not
    // flushed to the disk: an entry lost to a crash is only parsed again.
    const std::filesystem::path path = fileFor(source);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            Log::error(SOURCE, "store :: cannot write >> %s", temporary.string());
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Log::error(SOURCE, "store :: cannot replace >> %s :: %s", path.string(), ec.message());
        std::filesystem::remove(temporary, ec);
    }
}

void MovieSymbolCache::forget(const std::string& source) const
{
    std::error_code ec;
    std::filesystem::remove(fileFor(source), ec);
}

} // namespace plat
