// The vocabulary of battle effects: one code per effect shared by skills, tama, gear, traps,
// items and boss scripts; the element families; the codes that stay on a unit over turns; and the
// rows that name an effect when it takes hold (their names come from the language file).
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace vk::data {

// One named effect: the combat text shown when it takes hold, and how a skill's numbers become
// its amount ("" when the skill's amount stands as it is).
struct EffectRow
{
    std::string name;
    std::string formula;
};

class EffectData
{
public:
    EffectData() = delete;

    // A skill's `target`.
    static constexpr int TARGET_ENEMY = 1;
    static constexpr int TARGET_TEAM = 2;
    static constexpr int TARGET_ALL = 3;
    // A skill's element `type`.
    static constexpr int TYPE_NINJUTSU = 1;
    static constexpr int TYPE_WUJU = 2;
    static constexpr int TYPE_BAKUDA = 3;
    static constexpr int TYPE_KIDO = 4;
    // A skill's `position`: 2 draws the attacker next to its target; 3 plays the effect on
    // every unit reached.
    static constexpr int POSITION_2 = 2;
    static constexpr int POSITION_3 = 3;
    // Amount formulas of an effect row.
    static constexpr std::string_view FORMULA_POWER = "power";
    static constexpr std::string_view FORMULA_POWER_AMOUNT = "powerXamount";

    // The effect codes, 1 to 57 (28 is unused).
    static constexpr int POWER_UP = 1;
    static constexpr int POWER_DOWN = 2;
    static constexpr int ARMOR_UP = 3;
    static constexpr int ARMOR_DOWN = 4;
    static constexpr int ARMOR_IGNORE = 5;
    static constexpr int SLOW = 6;
    static constexpr int HP_RESTORE = 7;
    static constexpr int HP_DOWN = 8;
    static constexpr int ROOT = 9;
    static constexpr int STUN = 10;
    static constexpr int POISON = 11;
    static constexpr int MINIMIZE = 12;
    static constexpr int MOVE_BLADE = 13;
    static constexpr int CP_RESTORE = 14;
    static constexpr int CPOT_RESTORE_POWER = 15;
    static constexpr int HP_MAX_UP = 16;
    static constexpr int CP_MAX_UP = 17;
    static constexpr int AGILITY_UP = 18;
    static constexpr int HPOT_RESTORE_POWER = 19;
    static constexpr int CRITICAL_UP = 20;
    static constexpr int POWER_UP_T1 = 21;
    static constexpr int POWER_UP_T2 = 22;
    static constexpr int TRAP_RESISTANCE = 23;
    static constexpr int POWER_UP_T3 = 24;
    static constexpr int POWER_UP_T4 = 25;
    static constexpr int HP_CP_RESTORE = 26;
    static constexpr int POWER_UP_PERC = 27;
    static constexpr int STATS_DOWN = 29;
    static constexpr int BLEEDING = 30;
    static constexpr int LEECH_HP = 31;
    static constexpr int LEECH_CP = 32;
    static constexpr int BURNING = 33;
    static constexpr int LEAP = 34;
    static constexpr int HP_CP_RESTORE_FIX = 35;
    static constexpr int TRAP = 36;
    static constexpr int STATS_UP = 37;
    static constexpr int REVIVE = 38;
    static constexpr int STATS_UP_HP_RESTORE = 39;
    static constexpr int POWER_SLAM = 40;
    static constexpr int EFFECT_RESIST = 41;
    static constexpr int POISON_POWER = 42;
    static constexpr int ORB_CHANGE = 43;
    static constexpr int DAMAGE_REDUCTION_PERC = 44;
    static constexpr int UNLIMITED_KIDO = 45;
    static constexpr int CP_REDUCTION_T1 = 46;
    static constexpr int CP_REDUCTION_T2 = 47;
    static constexpr int CP_REDUCTION_T3 = 48;
    static constexpr int CP_REDUCTION_T4 = 49;
    static constexpr int SHADOW_CLONE = 50;
    static constexpr int POWER_STEAL = 51;
    static constexpr int TRAP_NEAR = 52;
    static constexpr int DAMAGE_IMMUNE = 53;
    static constexpr int DAMAGE_UP_T1 = 54;
    static constexpr int DAMAGE_UP_T2 = 55;
    static constexpr int DAMAGE_UP_T3 = 56;
    static constexpr int DAMAGE_UP_T4 = 57;

    // The element families, one member per element type 1 to 4.
    static constexpr std::array<int, 4> POWER_UP_T = {POWER_UP_T1, POWER_UP_T2, POWER_UP_T3, POWER_UP_T4};
    static constexpr std::array<int, 4> DAMAGE_UP_T = {DAMAGE_UP_T1, DAMAGE_UP_T2, DAMAGE_UP_T3,
                                                       DAMAGE_UP_T4};
    static constexpr std::array<int, 4> CP_REDUCTION_T = {CP_REDUCTION_T1, CP_REDUCTION_T2, CP_REDUCTION_T3,
                                                          CP_REDUCTION_T4};

    // The codes that a hit stores on a unit as a lasting entry. STUN and DAMAGE_IMMUNE are not
    // among them: their own rules store them.
    // clang-format off
    static constexpr std::array<int, 36> PERSISTANCE_EFFECT = {
        POWER_UP, POWER_DOWN, ARMOR_UP, ARMOR_DOWN, SLOW, ROOT, POISON, MOVE_BLADE,
        CPOT_RESTORE_POWER, HP_MAX_UP, CP_MAX_UP, AGILITY_UP, HPOT_RESTORE_POWER, CRITICAL_UP,
        TRAP_RESISTANCE, POWER_UP_T1, POWER_UP_T2, POWER_UP_T3, POWER_UP_T4, POWER_UP_PERC,
        STATS_DOWN, BLEEDING, BURNING, STATS_UP, EFFECT_RESIST, POISON_POWER, DAMAGE_REDUCTION_PERC,
        UNLIMITED_KIDO, CP_REDUCTION_T1, CP_REDUCTION_T2, CP_REDUCTION_T3, CP_REDUCTION_T4,
        DAMAGE_UP_T1, DAMAGE_UP_T2, DAMAGE_UP_T3, DAMAGE_UP_T4};
    // clang-format on

    // True when the code is one of PERSISTANCE_EFFECT.
    static bool isPersistent(int code);

    // The member of a family for a skill's element type; 0 (no effect, adds nothing) for a type
    // outside 1 to 4.
    static constexpr int familyEffect(const std::array<int, 4>& family, int type)
    {
        return type < 1 || type > 4 ? 0 : family[static_cast<std::size_t>(type - 1)];
    }

    // The code-to-row map, built at the first read and the same object for the life of the
    // application, so that names written into it stay.
    static const std::map<int, EffectRow>& DATA();

    // The row of a code, or nullptr: most codes have none, and then no name shows when the effect
    // takes hold (a normal answer, so nothing is logged).
    static const EffectRow* getRow(int code);

    // Writes a row's name from the language file. False, and nothing changes, for a code without
    // a row; the caller logs the skipped line.
    static bool setName(int code, std::string name);

    // The amount of a lasting effect set by a skill, from the skill's numbers and the attacker's
    // power: "power" gives powerBase + power x powerBonus, "powerXamount" gives power x amount
    // (both half up); a code without a formula keeps the skill's amount (its fraction dropped).
    static int effectAmount(int code, int power, double powerBase, double powerBonus, double amount);

    // Test hook: puts every row back to its packaged state, in place.
    static void reset();
};

} // namespace vk::data
