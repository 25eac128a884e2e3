// The start of battle and the withheld skills of boss 10048.
#include "controller/battle/ai/Ene10048.h"

#include "data/EffectData.h"

namespace vk::controller::battle::ai {

void Ene10048::initForBattle()
{
    setBattleEffect(data::EffectData::TRAP_RESISTANCE, 999, 100);
    Enemy::initForBattle();
}

void Ene10048::getUsableSkills(std::vector<int>& usable)
{
    usableExcept({{0.5, {165, 173, 186}}}, usable);
}

} // namespace vk::controller::battle::ai
