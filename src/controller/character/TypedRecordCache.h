// The typed record stats of table units (enemies, allied units, traps made from their row), kept
// by table row and spawn record: read once and shared by every unit built from the same row and
// spawn, while the asset records stay as the context's version names them. A context without one
// keeps nothing here.
#pragma once

#include "controller/character/RecordStats.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk::controller::character {

class TypedRecordCache
{
public:
    enum class Kind
    {
        ENEMY,
        NPC,
        TRAP
    };

    // Spawns of many kinds over a long session are not all kept: past this many, all go.
    static constexpr std::size_t MOST_ENTRIES = 512;

    // What a row and spawn give: the unit record as built, where the kind shares it (nothing
    // writes it, and it names no unit), and the stats read from it.
    struct Typed
    {
        std::shared_ptr<nlohmann::json> record;
        std::shared_ptr<const RecordStats> stats;
    };

    // What is kept for a row (under the row's current name) and a spawn record, or nullptr; valid
    // until the next store.
    const Typed* find(Kind kind, int id, const std::string& rowName, const nlohmann::json& spawn);
    void store(Kind kind, int id, const std::string& rowName, const nlohmann::json& spawn, Typed typed);

    void clear();
    std::size_t size() const { return _entries.size(); }

private:
    struct Entry
    {
        Kind kind;
        int id;
        std::string rowName;
        nlohmann::json spawn;
        Typed typed;
    };

    // Drops everything when the context's records are not the ones the entries were read from;
    // false when the context names no version, and nothing is kept.
    bool sync();

    std::vector<Entry> _entries;
    std::optional<std::uint64_t> _version;
};

} // namespace vk::controller::character
