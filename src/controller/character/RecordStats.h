// What a unit's stats are made of that its record and the asset records give: the record's own
// numbers, the sums of the tama socketed in the worn gear, the worn gear's attributes and the
// bonuses it gives for the team's attributes, and the skills with their rows. Read once while a
// battle holds the unit, so a stat read in the turn loop reads no record.
#pragma once

#include "controller/character/SkillRow.h"
#include "controller/character/SkillRules.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vk::controller::character {

struct RecordStats
{
    // Tama of effect codes below this are summed; the stats read codes 1 to 37 only.
    static constexpr int TAMA_CODES = 64;

    // One worn piece with an asset record: the bonus of its effect code that it gives for each
    // of its listed attributes ("attrbonus") that a teammate carries.
    struct GearBonus
    {
        int effect = 0;
        int amount = 0;
        std::vector<int> attributes;
    };

    // A skill of the unit and its record's row; no row when the skill has no record.
    struct Skill
    {
        int id = 0;
        std::optional<SkillRow> row;
    };

    std::string name;
    int level = 0;
    // The record's "type" (the enemy table's unit type, a trap's kind).
    int type = 0;
    // Cells per move of an enemy.
    int move = 0;
    // Units of 20 HP and 5 CP; fractions kept.
    double hp = 0;
    double cp = 0;
    int power = 0;
    int agility = 0;
    // The unit kind's own armor (baseArmor).
    int baseArmor = 0;
    // The amounts of the socketed tama by effect code, summed in slot and socket order.
    std::array<double, TAMA_CODES> tama{};
    // The unit's attribute list (attribute()).
    std::vector<int> attributes;
    // Weapon, clothing and head, in that order, where the piece has a record.
    std::vector<GearBonus> gearBonuses;
    // Some piece of gearBonuses lists attributes: only then can teammates give a bonus.
    bool teamBonus = false;
    // The record's skill list, in menu order.
    std::vector<int> skills;
    // The skills of the list and the charge skill with their rows; filled only while held.
    std::vector<Skill> skillRows;
    SkillRules skillRules;
};

} // namespace vk::controller::character
