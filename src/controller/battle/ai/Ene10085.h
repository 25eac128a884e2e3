// The boss of enemy 10085: picks its skills by a script of its own, by chance while strong and
// its last two skills once weak.
#pragma once

#include "controller/character/Enemy.h"

namespace vk::controller::battle::ai {

class Ene10085 : public character::Enemy
{
public:
    using Enemy::Enemy;

protected:
    // Above 30 % HP: skill 0 seven times in ten, else skill 1. Otherwise skill 2 when usable,
    // else skill 3.
    void getUsableSkills(std::vector<int>& usable) override;
};

} // namespace vk::controller::battle::ai
