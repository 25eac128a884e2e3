// The boss of enemy 10048: immune to traps for the whole battle, and holding back its strongest
// skills (groups 165, 173 and 186 while at half HP or more).
#pragma once

#include "controller/character/Enemy.h"

namespace vk::controller::battle::ai {

class Ene10048 : public character::Enemy
{
public:
    using Enemy::Enemy;

    // Trap resistance of 100 for 999 turns, then the base start of battle.
    void initForBattle() override;

protected:
    void getUsableSkills(std::vector<int>& usable) override;
};

} // namespace vk::controller::battle::ai
