// What parsing a movie found (its symbol names and the problems inside it), kept in a folder between
// runs, so that a start whose movies have not changed registers their symbols without parsing them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class MovieSymbolCache
{
public:
    // What one parse of a movie gave, in file order.
    struct Entry
    {
        std::vector<std::string> symbols;
        std::vector<std::string> problems;

        bool operator==(const Entry&) const = default;
    };

    // Entries live in folder, one file per movie source, valid for this exact movie text and
    // application version only.
    MovieSymbolCache(std::filesystem::path folder, std::string version);

    // The entry kept for this text of the movie; null when there is none, when it was made from
    // another text or by another version, or when its file is damaged in any way.
    std::optional<Entry> find(std::string_view svg, const std::string& source) const;
    // Keeps the entry for this text, replacing the movie's earlier one. A cache that cannot be
    // written is logged and otherwise ignored: the next start parses again.
    void store(std::string_view svg, const std::string& source, const Entry& entry) const;
    // Drops the movie's entry (one found stale when the movie was parsed after all).
    void forget(const std::string& source) const;

    // The file that holds the movie's entry.
    std::filesystem::path fileFor(const std::string& source) const;

private:
    std::string key(std::string_view svg) const;

    std::filesystem::path _folder;
    std::string _version;
};

} // namespace plat
