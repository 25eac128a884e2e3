// An allied unit that is not a player: a story character or a summoned creature fighting on the
// player's side, built from its table row (fixed stats, or stats from level curves) and the
// quest's spawn record.
#pragma once

#include "controller/character/CharacterDisplay.h"

#include <memory>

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
};

} // namespace vk::controller::character
