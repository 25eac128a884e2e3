// The level curves; each keeps the order of operations of its definition so that the doubles
// round exactly as the server's own copies of these curves do.
#include "data/Formula.h"

#include <climits>
#include <cmath>

namespace vk::data {

namespace {

// c1 + (L x c2 + L^c3 x (L / c4)) / c5, the shape of the enemy HP, power and armor curves.
struct EnemyCurve
{
    double c1, c2, c3, c4, c5;
};

int enemyCurve(const EnemyCurve& c, int level)
{
    const double L = level;
    return Formula::halfUp(c.c1 + (L * c.c2 + std::pow(L, c.c3) * (L / c.c4)) / c.c5);
}

// (L - 1) / 98 for the guardian curves, never below 0 (a negative base has no real power).
double guardianProgress(int level)
{
    return level < 1 ? 0.0 : (level - 1) / 98.0;
}

int guardianStat(double curve, int level, double rarity, double exponent)
{
    return Formula::halfUp(curve * (1 - rarity / 10) * std::pow(guardianProgress(level), exponent) +
                           curve * rarity / 10);
}

} // namespace

int Formula::levelToXp(int level)
{
    if (level <= 1) {
        return 0;
    }
    const double L = level;
    const double xp = (L - 1) * 10 + halfUp(std::pow(L, 2.5) * 200 * (L / 100));
    // halfUp saturates, so the sum stays a plain double comparison away from the int range.
    return halfUp(xp);
}

int Formula::enemyHp(int curve, int level)
{
    switch (curve) {
    case 2:
        return enemyCurve({1, 8, 1.8, 20, 25}, level);
    case 3:
        return enemyCurve({1, 16, 1.8, 20, 20}, level);
    default:
        return enemyCurve({1, 8, 1.8, 20, 34}, level);
    }
}

int Formula::enemyCp(int curve, int level)
{
    const double base = curve == 2 ? 500 : curve == 3 ? 2000 : 100;
    return halfUp(base + (static_cast<double>(level) - 1) / 5);
}

int Formula::enemyAgility(int curve, int level)
{
    switch (curve) {
    case 2:
        return -100;
    case 3: {
        const double L = level;
        return halfUp(L * 0.4 + L * 3 * (L / 800));
    }
    case 4:
        return -400;
    default:
        return -200;
    }
}

int Formula::enemyPower(int curve, int level)
{
    switch (curve) {
    case 2:
        return enemyCurve({50, 20, 1.2, 20, 10}, level);
    case 3:
        return enemyCurve({100, 40, 1.2, 20, 10}, level);
    default:
        return enemyCurve({1, 15, 1.2, 20, 10}, level);
    }
}

int Formula::enemyArmor(int curve, int level)
{
    switch (curve) {
    case 2:
        return enemyCurve({3, 8, 1.05, 25, 20}, level);
    case 3:
        return enemyCurve({20, 25, 1.05, 50, 17}, level);
    default:
        return 0;
    }
}

int Formula::trapHp(int /*curve*/, int level)
{
    return halfUp(static_cast<double>(level) * 50);
}

int Formula::guardianXp(double curve, int level)
{
    return halfUp(curve * std::pow(guardianProgress(level), 2.5));
}

int Formula::guardianHP(double curve, int level, double rarity)
{
    return guardianStat(curve, level, rarity, 0.8);
}

int Formula::guardianCP(double curve, int level, double rarity)
{
    return guardianStat(curve, level, rarity, 0.5);
}

int Formula::guardianPower(double curve, int level, double rarity)
{
    return guardianStat(curve, level, rarity, 0.8);
}

int Formula::guardianAgility(double curve, int level, double rarity)
{
    return guardianStat(curve, level, rarity, 0.5);
}

int Formula::standardFormula(double maximum, int level, double curve, double maxLevel)
{
    const double progress = level < 1 ? 0.0 : (level - 1) / maxLevel;
    return halfUp(maximum * std::pow(progress, curve));
}

} // namespace vk::data
