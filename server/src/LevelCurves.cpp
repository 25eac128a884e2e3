/*
 * Computes experience thresholds from formulas and finds levels by climbing them one at a time.
 * Characters must exceed a threshold to rise, whereas guardians only need to reach it.
 */
#include "LevelCurves.h"

#include <algorithm>
#include <cmath>

namespace server {

std::int64_t LevelCurves::halfUp(double value)
{
    return static_cast<std::int64_t>(std::floor(value + 0.5));
}

std::int64_t LevelCurves::levelToXp(int level)
{
    if (level <= 1) {
        return 0;
    }
    double l = level;
    // Level 2 costs 10 + halfUp(22.63) = 33, so levelForXp(1, 33) stays at 1 and 34 gives 2.
    return static_cast<std::int64_t>(level - 1) * 10 + halfUp(std::pow(l, 2.5) * 200.0 * (l / 100.0));
}

int LevelCurves::levelForXp(int level, std::int64_t xp)
{
    level = std::max(level, 1);
    while (level < MAX_LEVEL && xp > levelToXp(level + 1)) {
        ++level;
    }
    return level;
}

int LevelCurves::maxStamina(int level)
{
    // One point per two levels: level 1 gives 20, level 3 gives 21, level 100 gives 69.
    return std::min(20 + (std::max(level, 1) - 1) / 2, 70);
}

std::int64_t LevelCurves::guardianXp(std::int64_t curve, int level)
{
    // The fraction runs from 0 at level 1 to 1 at level 99, where the threshold equals curve
    // itself.
    double f = (std::max(level, 1) - 1) / 98.0;
    return halfUp(static_cast<double>(curve) * std::pow(f, 2.5));
}

int LevelCurves::guardianLevelForXp(std::int64_t curve, std::int64_t xp, int levelMax)
{
    int level = 1;
    while (level < levelMax && xp >= guardianXp(curve, level + 1)) {
        ++level;
    }
    return level;
}

} // namespace server
