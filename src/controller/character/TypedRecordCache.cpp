// Typed record stats of table units, shared by row and spawn.
#include "controller/character/TypedRecordCache.h"

#include "controller/character/CharacterCore.h"

namespace vk::controller::character {

const TypedRecordCache::Typed* TypedRecordCache::find(Kind kind, int id, const std::string& rowName,
                                                      const nlohmann::json& spawn)
{
    // Syncing first keeps entries of an older version from being matched.
    if (!sync()) {
        return nullptr;
    }
    for (const Entry& entry : _entries) {
        // The cheap comparisons come first, so the deep comparison of spawn records runs only for
        // the same row.
        if (entry.kind == kind && entry.id == id && entry.rowName == rowName && entry.spawn == spawn) {
            return &entry.typed;
        }
    }
    return nullptr;
}

void TypedRecordCache::store(Kind kind, int id, const std::string& rowName, const nlohmann::json& spawn,
                             Typed typed)
{
    if (!sync()) {
        return;
    }
    // With 512 entries kept, the next store empties the list and leaves one, which invalidates
    // pointers from find.
    if (_entries.size() >= MOST_ENTRIES) {
        _entries.clear();
    }
    // No search for an equal key is made, and find returns the earliest match, so store belongs
    // after a miss.
    _entries.push_back({kind, id, rowName, spawn, std::move(typed)});
}

void TypedRecordCache::clear()
{
    _entries.clear();
    _version.reset();
}

bool TypedRecordCache::sync()
{
    const std::optional<std::uint64_t> version = CharacterCore::context().assetRecordsVersion();
    if (version != _version) {
        _entries.clear();
        _version = version;
    }
    return version.has_value();
}

} // namespace vk::controller::character
