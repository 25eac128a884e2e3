// The start of battle and the withheld skills of boss 10044.
#include "controller/battle/ai/Ene10044.h"

#include "data/EffectData.h"

namespace vk::controller::battle::ai {

void Ene10044::initForBattle()
{
    setBattleEffect(data::EffectData::TRAP_RESISTANCE, 999, 100);
    Enemy::initForBattle();
}

std::vector<int> Ene10044::getUsableSkills()
{
    return usableExcept({{0.5, {148, 144}}});
}

} // namespace vk::controller::battle::ai
