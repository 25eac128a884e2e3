// The start of battle and the withheld skills of boss 10047.
#include "controller/battle/ai/Ene10047.h"

#include "data/EffectData.h"

namespace vk::controller::battle::ai {

void Ene10047::initForBattle()
{
    setBattleEffect(data::EffectData::TRAP_RESISTANCE, 999, 100);
    Enemy::initForBattle();
}

std::vector<int> Ene10047::getUsableSkills()
{
    return usableExcept({{0.8, {179, 163}}, {0.5, {164, 165, 177}}});
}

} // namespace vk::controller::battle::ai
