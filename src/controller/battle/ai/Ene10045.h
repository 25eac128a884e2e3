// The boss of enemy 10045: immune to traps for the whole battle, and holding back its strongest
// skills (groups 141 and 143 while at half HP or more).
#pragma once

#include "controller/character/Enemy.h"

namespace vk::controller::battle::ai {

class Ene10045 : public character::Enemy
{
public:
    using Enemy::Enemy;

    // Trap resistance of 100 for 999 turns, then the base start of battle.
    void initForBattle() override;

protected:
    std::vector<int> getUsableSkills() override;
};

} // namespace vk::controller::battle::ai
