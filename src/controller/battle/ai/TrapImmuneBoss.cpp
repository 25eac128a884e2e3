// The start of battle and the withheld skills of the trap-immune bosses.
#include "controller/battle/ai/TrapImmuneBoss.h"

#include "data/EffectData.h"

namespace vk::controller::battle::ai {

TrapImmuneBoss::TrapImmuneBoss(int id, std::shared_ptr<nlohmann::json> record, std::vector<Withheld> withheld)
    : Enemy(id, std::move(record)), _withheld(std::move(withheld))
{
}

void TrapImmuneBoss::initForBattle()
{
    setBattleEffect(data::EffectData::TRAP_RESISTANCE, 999, 100);
    Enemy::initForBattle();
}

void TrapImmuneBoss::getUsableSkills(std::vector<int>& usable)
{
    usableExcept(_withheld, usable);
}

} // namespace vk::controller::battle::ai
