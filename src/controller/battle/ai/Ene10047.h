// The boss of enemy 10047: immune to traps for the whole battle, and holding back its strongest
// skills (groups 179 and 163 while at 80 % HP or more, and 164, 165 and 177 while at half or more).
#pragma once

#include "controller/character/Enemy.h"

namespace vk::controller::battle::ai {

class Ene10047 : public character::Enemy
{
public:
    using Enemy::Enemy;

    // Trap resistance of 100 for 999 turns, then the base start of battle.
    void initForBattle() override;

protected:
    std::vector<int> getUsableSkills() override;
};

} // namespace vk::controller::battle::ai
