// The boss of enemy 10066: a dragon two columns wide and four rows high that resists shrinking
// and picks its skills by a script of its own.
#pragma once

#include "controller/character/Enemy.h"

namespace vk::controller::battle::ai {

class Ene10066 : public character::Enemy
{
public:
    using Enemy::Enemy;

    // Resists Minimize for 999 turns, spans 2 x 4 cells with bars three times as wide, then the
    // base start of battle.
    void initForBattle() override;

protected:
    // Above 30 % HP: skill 1 while it reaches anyone, else mostly skill 3 when it reaches, else
    // skill 2. At 30 % or less: skill 0 while powered up, else skill 4.
    void getUsableSkills(std::vector<int>& usable) override;
};

} // namespace vk::controller::battle::ai
