// The start of battle and the withheld skills of boss 10046.
#include "controller/battle/ai/Ene10046.h"

#include "data/EffectData.h"

namespace vk::controller::battle::ai {

void Ene10046::initForBattle()
{
    setBattleEffect(data::EffectData::TRAP_RESISTANCE, 999, 100);
    Enemy::initForBattle();
}

std::vector<int> Ene10046::getUsableSkills()
{
    return usableExcept({{0.5, {149, 150}}});
}

} // namespace vk::controller::battle::ai
