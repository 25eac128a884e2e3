// The level curves of the game: player XP, enemy stats by curve number, trap HP, guardian XP and
// stats, and the general growth curve of a battle effect. Every curve answers an integer.
#pragma once

#include <climits>
#include <cmath>

namespace vk::data {

class Formula
{
public:
    Formula() = delete;

    // Rounds half up (x.5 goes to x + 1, -2.5 to -2). NaN gives 0 and values beyond the int range
    // stop at its ends, so a curve fed with a wild level can never produce an undefined integer.
    static int halfUp(double value)
    {
        if (std::isnan(value)) {
            return 0;
        }
        const double rounded = std::floor(value + 0.5);
        if (rounded >= static_cast<double>(INT_MAX)) {
            return INT_MAX;
        }
        if (rounded <= static_cast<double>(INT_MIN)) {
            return INT_MIN;
        }
        return static_cast<int>(rounded);
    }

    // A real stored into an int field: the fraction drops toward zero (NaN gives 0, values beyond
    // the int range stop at its ends).
    static int dropFraction(double value)
    {
        if (std::isnan(value)) {
            return 0;
        }
        if (value >= static_cast<double>(INT_MAX)) {
            return INT_MAX;
        }
        if (value <= static_cast<double>(INT_MIN)) {
            return INT_MIN;
        }
        return static_cast<int>(value);
    }

    // Total XP at which a player character reaches the level; 0 for level 1 and below. Saturates
    // at the int maximum, which marks the top of the curve (no XP total can go past it).
    static int levelToXp(int level);

    // Enemy record stats for the curve numbers of the enemy table: hp in units of 20 HP, cp in
    // units of 5 CP; power, agility and armor plain. Curve numbers without a curve of their own
    // take the default one.
    static int enemyHp(int curve, int level);
    static int enemyCp(int curve, int level);
    static int enemyAgility(int curve, int level);
    static int enemyPower(int curve, int level);
    static int enemyArmor(int curve, int level);

    // Trap HP: level x 50, whatever the curve number.
    static int trapHp(int curve, int level);

    // Guardian curves, fed with the guardian record's curve value, the level and the rarity.
    // A level below 1 reads as level 1 (the curves start there).
    static int guardianXp(double curve, int level);
    static int guardianHP(double curve, int level, double rarity);
    static int guardianCP(double curve, int level, double rarity);
    static int guardianPower(double curve, int level, double rarity);
    static int guardianAgility(double curve, int level, double rarity);

    // A value growing from 0 at level 1 to the maximum at maxLevel + 1. A level below 1 reads as 1.
    static int standardFormula(double maximum, int level, double curve = 1.2, double maxLevel = 98);
};

} // namespace vk::data
