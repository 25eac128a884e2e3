// The start of battle and the scripted skill choice of boss 10066.
#include "controller/battle/ai/Ene10066.h"

#include "controller/BattleManager.h"
#include "data/EffectData.h"
#include "utils/NumberUtil.h"
#include "view/ICharacterView.h"

namespace vk::controller::battle::ai {

using data::EffectData;

void Ene10066::initForBattle()
{
    setBattleEffect(EffectData::EFFECT_RESIST, 999, EffectData::MINIMIZE);
    // With these sizes the boss spans 3 columns and up to 7 rows before the field cuts it: at
    // gridY 2 it fills all five rows.
    sizeX = 2;
    sizeY = 4;
    if (view() != nullptr) {
        view()->setHealthBarWidth(3);
        view()->setActionBarWidth(3);
    }
    Enemy::initForBattle();
}

void Ene10066::getUsableSkills(std::vector<int>& usable)
{
    const BattleManager& battle = BattleManager::i();
    int choice = 0;
    // The cast keeps the fraction; exactly 30 of 100 HP already takes the lower branch.
    if (static_cast<double>(hp()) / hpMax() > 0.3) {
        if (!battle.getTargets(skillAt(1)).empty()) {
            // Skill 1 goes first if it has targets. The random roll happens only when it has none,
            // and skill 2 is the fallback, chosen without a target check.
            choice = skillAt(1);
        } else if (utils::NumberUtil::getRandom() <= 0.7 && !battle.getTargets(skillAt(3)).empty()) {
            choice = skillAt(3);
        } else {
            choice = skillAt(2);
        }
    } else {
        choice = hasBattleEffect(EffectData::POWER_UP) ? skillAt(0) : skillAt(4);
    }
    onlyIfUsable(choice, usable);
}

} // namespace vk::controller::battle::ai
