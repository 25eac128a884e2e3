// What one screen or kit class takes from the packaged files, by name: the UI symbols it converts
// and the children it reads in each, the common-set textures, frame lists and sounds it looks up,
// the packaged files it loads itself and the language keys it shows. Each class keeps its list
// beside its code, built from the same constants the code uses; the view catalog gathers every
// list, and a test checks each name against the files under assets/.
//
// While recording is on (the screen harness turns it on), every lookup made through the kit's
// lookup points is noted, so a test can show that nothing is asked for that no list names.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vk::mobile::utils {

struct AssetManifest
{
    // A UI symbol (a UiSymbolName) and the names of the direct children the code reads in it.
    struct Symbol
    {
        std::string name;
        std::vector<std::string> children;
    };

    // The class the list belongs to, as it reads in messages ("DialogPanel", "AssetIcon").
    std::string owner{};
    std::vector<Symbol> symbols{};
    // Textures of the common set, by name.
    std::vector<std::string> textures{};
    // Frame lists of the common set, by the common prefix of their frames ("connecting", "tab").
    std::vector<std::string> frames{};
    // Sounds of the common set or of a scene set, by name ("select", "drop").
    std::vector<std::string> sounds{};
    // Packaged files loaded by path, relative to the package root ("assets/sounds/battle/dead.mp3").
    std::vector<std::string> files{};
    // Language keys shown on screen.
    std::vector<std::string> langKeys{};

    // The kinds of names a lookup can note.
    enum class Kind
    {
        Symbol,
        Child, // noted as "Symbol/child"
        Texture,
        Frames,
        Sound,
        File,
        LangKey
    };

    // Turns the noting of lookups on or off; turning it on forgets what was noted before.
    static void setRecording(bool on);
    static bool recording();
    // Notes one lookup while recording is on; nothing otherwise.
    static void note(Kind kind, const std::string& name);
    static void noteChild(const std::string& symbol, const std::string& child);
    // Everything noted since recording was turned on, as (kind, name) pairs.
    static const std::set<std::pair<Kind, std::string>>& noted();
    // The noted names that none of the lists names, one "kind name" line each; empty when all are.
    static std::vector<std::string> unlisted(const std::vector<const AssetManifest*>& lists);

    // True when the list names that lookup.
    bool names(Kind kind, const std::string& name) const;

    static const char* kindName(Kind kind);
};

} // namespace vk::mobile::utils
