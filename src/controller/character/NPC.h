// An allied unit that is not a player: a story character or a summoned creature fighting on the
// player's side, built from its table row (fixed stats, or stats from level curves) and the
// quest's spawn record.
#pragma once

#include "controller/character/CharacterDisplay.h"

#include <memory>

namespace vk::data {
struct NPCRow;
}

namespace vk::controller::character {

class NPC : public CharacterDisplay
{
public:
    static constexpr const char* TYPE = "npc";

    // The unit of an NPC table id from a spawn record (or a record holding only level, for a
    // summon). nullptr, with an error line, for an id without a row: the spawn is skipped.
    static std::shared_ptr<NPC> create(int id, const nlohmann::json& data);
    NPC(int id, std::shared_ptr<nlohmann::json> record);

    // The level curves of a row without stats (record units: hp x 20 HP, cp x 5 CP).
    static int curveHp(int level);
    static int curveCp(int level);
    static int curvePower(int level);
    static int curveAgility(int level);

protected:
    // The record's armor.
    int baseArmor() const override;

private:
    // The unit record of a row at a level with the spawn's fields over it. It holds no "id": the
    // unit's id is its own.
    static std::shared_ptr<nlohmann::json> buildRecord(int id, const data::NPCRow& row, int level,
                                                       const nlohmann::json& data);
    // The listed skills that have a record, in order; each of the others is logged as missing.
    static nlohmann::json keepKnownSkills(int id, const nlohmann::json& listed);
    // True when the listed skill has a record; logs it as missing when not.
    static bool knownSkill(int id, const nlohmann::json& skill);
};

} // namespace vk::controller::character
