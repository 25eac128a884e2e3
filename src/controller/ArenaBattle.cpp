// The arena's operations forwarded to the battle engine.
#include "controller/ArenaBattle.h"

#include "controller/BattleManager.h"

namespace vk::controller {

void ArenaBattle::joinBattle(const UnitPtr& unit, int team, int gridX, int gridY)
{
    BattleManager::i().joinBattle(unit, team, gridX, gridY);
}

void ArenaBattle::show()
{
    BattleManager::i().show();
}

int ArenaBattle::winner() const
{
    return BattleManager::i().winner;
}

} // namespace vk::controller
