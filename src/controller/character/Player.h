// The unit of a player character (the signed-in player, allies, arena opponents, profile
// pages) over a server character record: level-derived base stats, the equipped guardians from
// the inventory, five equipment sets of which one is worn, and the arena standing.
#pragma once

#include "controller/character/CharacterDisplay.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vk::controller {
class ICharacterNet;
}

namespace vk::controller::character {

class Player : public CharacterDisplay
{
public:
    static constexpr int EQUIP_SET_COUNT = 5;

    // A player over the record; the unit id is the record's id.
    static std::shared_ptr<Player> create(std::shared_ptr<nlohmann::json> record);
    Player(int id, std::shared_ptr<nlohmann::json> record);
    ~Player() override;

    // The server client for the character's own calls; returns the previous one. Without one
    // installed the calls go nowhere.
    static std::shared_ptr<ICharacterNet> setNet(std::shared_ptr<ICharacterNet> net);
    static ICharacterNet& net();

    // Index 0-4 of the worn set. A missing value, or one outside 0-4 from the server, reads as 0
    // and is stored as 0; setting an index outside 0-4 is ignored.
    int curEquipSet() const;
    void setCurEquipSet(int setId);
    // The record's five sets (a json array), missing ones filled from what is worn now;
    // callers change them in place.
    nlohmann::json& equipSets();

    // The equipped guardians' owned items, built on first read and kept until useEquipSet.
    std::vector<nlohmann::json> guardian() const override;
    // The kept list itself, for the screens and the signed-in character that edit it.
    std::vector<nlohmann::json>& guardianList();

    // Wears a set: its gear where owned, its guardians and skills; tells the server the index
    // when updateServer is true. An index outside 0-4 is ignored.
    void useEquipSet(int setId, bool updateServer = true);

    // The owned items whose asset type is one of types, in inventory order (a json array), or
    // null when the record has no inventory.
    nlohmann::json getInvByType(const std::vector<int>& types) const;

    // The arena standing; fields a record lacks read 0.
    void setArenaRecord(const nlohmann::json& arenaRecord);
    // False until an arena record was given or a counter of it was written.
    bool hasArenaRecord() const { return _arenaRecord != nullptr; }
    int badge() const;
    void setBadge(int value);
    int attackWon() const;
    void setAttackWon(int value);
    int attackLost() const;
    void setAttackLost(int value);
    int helper() const;
    void setHelper(int value);
    int defendWon() const;
    int defendLost() const;
    int totalRecruit() const;
    int arenaRank() const;
    int arenaLeague() const;

protected:
    // The first inventory item with that id-u key, or nullptr.
    const nlohmann::json* ownedByKey(const std::string& key) const;
    // Drops the kept guardian list; the next read builds it again.
    void dropGuardianCache();

    // The level-derived bases of hp, cp, power and agility are written into the record first,
    // then read as every unit reads them.
    RecordStats readRecordStats() const override;
    // The stats read at the last hold while the record's stat fields and the asset records are as
    // they were then; read anew (and kept) otherwise.
    std::shared_ptr<const RecordStats> readTypedStats() const override;
    // The stats of the last hold while they still stand as readTypedStats takes them, or nullptr.
    std::shared_ptr<const RecordStats> keptRecordStats() const override;

private:
    void writeLevelBase(const char* field, int base) const;
    int arenaField(const char* field) const;
    void setArenaField(const char* field, int value);

    // The record's stat fields as the kept stats were read from them (null where absent).
    bool statFieldsAsKept() const;

    mutable std::unique_ptr<std::vector<nlohmann::json>> _guardians;
    mutable std::shared_ptr<const RecordStats> _keptStats;
    mutable std::vector<nlohmann::json> _keptFields;
    mutable std::uint64_t _keptVersion = 0;
    std::unique_ptr<nlohmann::json> _arenaRecord;
};

} // namespace vk::controller::character
