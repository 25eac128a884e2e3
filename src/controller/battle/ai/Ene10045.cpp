// The start of battle and the withheld skills of boss 10045.
#include "controller/battle/ai/Ene10045.h"

#include "data/EffectData.h"

namespace vk::controller::battle::ai {

void Ene10045::initForBattle()
{
    setBattleEffect(data::EffectData::TRAP_RESISTANCE, 999, 100);
    Enemy::initForBattle();
}

std::vector<int> Ene10045::getUsableSkills()
{
    return usableExcept({{0.5, {141, 143}}});
}

} // namespace vk::controller::battle::ai
