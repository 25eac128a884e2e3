// The arena's view of the game's battle engine: its units are queued, its battle shown and its
// winner read on the one BattleManager.
#pragma once

#include "controller/IArenaBattle.h"

namespace vk::controller {

class ArenaBattle : public IArenaBattle
{
public:
    void joinBattle(const UnitPtr& unit, int team, int gridX = RANDOM_CELL, int gridY = RANDOM_CELL) override;
    void show() override;
    int winner() const override;
};

} // namespace vk::controller
