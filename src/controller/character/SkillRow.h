// The numbers of one skill record that a battle reads at every use, read from the record once,
// each by the runtime's conversion (RecordReader), so a typed read gives what a field read gives.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vk::controller::character {

struct SkillRow
{
    // Element type 1-4 (EffectData::TYPE_*).
    int type = 0;
    int cp = 0;
    int cooldown = 0;
    // Reach from the attacker, and the area around the defender.
    int distance = 0;
    int range = 0;
    // EffectData::TARGET_*.
    int target = 0;
    int effect = 0;
    int duration = 0;
    // The record's amount, as an integer and as it stands.
    int amount = 0;
    double amountReal = 0;
    double powerBase = 0;
    double powerBonus = 0;
    // EffectData::POSITION_*.
    int position = 0;
    // 2 and 3 play a cut-in before the action.
    int rarity = 0;
    // The attacker's animation ("" when the record names none).
    std::string action;
    // Hit frames the skill's effect reports (the comma list "hit"; at least one is played).
    int hitFrames = 0;

    // The row of a skill record.
    static SkillRow read(const nlohmann::json& record);
};

} // namespace vk::controller::character
