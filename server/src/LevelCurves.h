// The level and stamina curves the server keeps characters and guardians on; the experience
// thresholds match the ones the game shows.
#pragma once

#include <cstdint>

namespace server {

class LevelCurves
{
public:
    static constexpr int MAX_LEVEL = 100;
    // Seconds for one stamina point to come back.
    static constexpr std::int64_t STAMINA_SECONDS = 300;

    // Total XP at which a character reaches level (0 for level 1 and below).
    static std::int64_t levelToXp(int level);
    // The level a character of `level` reaches with total `xp`: it rises while xp is strictly
    // above the next threshold, never past MAX_LEVEL.
    static int levelForXp(int level, std::int64_t xp);
    static int maxStamina(int level);

    // Total XP at which a guardian with XP curve `curve` reaches level.
    static std::int64_t guardianXp(std::int64_t curve, int level);
    // The highest level whose threshold the guardian's XP has reached, at most levelMax.
    static int guardianLevelForXp(std::int64_t curve, std::int64_t xp, int levelMax);

    // Round half up (x.5 goes to x + 1).
    static std::int64_t halfUp(double value);
};

} // namespace server
