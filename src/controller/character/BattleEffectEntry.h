// One battle effect on a unit: its code, how many of the holder's turn starts it lives through,
// its strength, and the turn starts seen so far.
#pragma once

namespace vk::controller::character {

struct BattleEffectEntry
{
    int effect = 0;
    int duration = 0;
    int amount = 0;
    int turnPassed = 0;

    // Active while turnPassed <= duration.
    bool isActive() const { return turnPassed <= duration; }
};

} // namespace vk::controller::character
