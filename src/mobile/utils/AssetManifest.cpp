/*
 * Records the names that lookups ask for and compares them with the lists classes declare. note
 * and noteChild fill one process-wide set while recording is on; unlisted walks that set and asks
 * each given list, through names, whether it covers the entry. Turning recording off keeps the
 * set, so it can be read afterwards.
 */
#include "mobile/utils/AssetManifest.h"

#include <algorithm>

namespace vk::mobile::utils {

namespace {

// State shared by the static methods; being a set, it keeps one entry however often a name is
// looked up.
struct Recorder
{
    bool on = false;
    std::set<std::pair<AssetManifest::Kind, std::string>> noted;
};

Recorder& recorder()
{
    // Built on first use, so lookups made during static initialisation find it ready.
    static Recorder instance;
    return instance;
}

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

void AssetManifest::setRecording(bool on)
{
    recorder().on = on;
    if (on) {
        recorder().noted.clear();
    }
}

bool AssetManifest::recording()
{
    return recorder().on;
}

void AssetManifest::note(Kind kind, const std::string& name)
{
    // Empty names are dropped, so they never show up as unlisted.
    if (recorder().on && !name.empty()) {
        recorder().noted.emplace(kind, name);
    }
}

void AssetManifest::noteChild(const std::string& symbol, const std::string& child)
{
    note(Kind::Child, symbol + "/" + child);
}

const std::set<std::pair<AssetManifest::Kind, std::string>>& AssetManifest::noted()
{
    // A reference to the live set: later notes add to it and the next setRecording(true) empties
    // it.
    return recorder().noted;
}

bool AssetManifest::names(Kind kind, const std::string& name) const
{
    switch (kind) {
    case Kind::Symbol:
        return std::any_of(symbols.begin(), symbols.end(), [&](const Symbol& s) { return s.name == name; });
    case Kind::Child: {
        // Undoes the joining in noteChild. The last slash splits, so "a/b/c" means child "c" of
        // symbol "a/b"; a name without a slash matches nothing.
        const auto slash = name.rfind('/');
        if (slash == std::string::npos) {
            return false;
        }
        const std::string symbol = name.substr(0, slash);
        const std::string child = name.substr(slash + 1);
        return std::any_of(symbols.begin(), symbols.end(),
                           [&](const Symbol& s) { return s.name == symbol && contains(s.children, child); });
    }
    case Kind::Texture:
        return contains(textures, name);
    case Kind::Frames:
        return contains(frames, name);
    case Kind::Sound:
        return contains(sounds, name);
    case Kind::File:
        return contains(files, name);
    case Kind::LangKey:
        return contains(langKeys, name);
    }
    // Reached only by a value outside the enumerators; leaving default out of the switch lets
    // compilers warn about an unhandled kind.
    return false;
}

std::vector<std::string> AssetManifest::unlisted(const std::vector<const AssetManifest*>& lists)
{
    std::vector<std::string> missing;
    for (const auto& [kind, name] : noted()) {
        // Null lists are skipped, and one list naming the entry is enough.
        const bool listed =
            std::any_of(lists.begin(), lists.end(),
                        [&, k = kind, &n = name](const AssetManifest* m) { return m && m->names(k, n); });
        if (!listed) {
            // Lines come out in set order: by kind as the enum declares them, then by name.
            missing.push_back(std::string(kindName(kind)) + " " + name);
        }
    }
    return missing;
}

const char* AssetManifest::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Symbol:
        return "symbol";
    case Kind::Child:
        return "child";
    case Kind::Texture:
        return "texture";
    case Kind::Frames:
        return "frames";
    case Kind::Sound:
        return "sound";
    case Kind::File:
        return "file";
    case Kind::LangKey:
        return "language key";
    }
    return "?";
}

} // namespace vk::mobile::utils
