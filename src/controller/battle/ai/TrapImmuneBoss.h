// A boss immune to traps for the whole battle that holds back its strongest skill groups while
// its HP is high; bosses 10044 to 10047 differ only in the groups they hold back.
#pragma once

#include "controller/character/Enemy.h"

#include <memory>
#include <vector>

namespace vk::controller::battle::ai {

class TrapImmuneBoss : public character::Enemy
{
public:
    TrapImmuneBoss(int id, std::shared_ptr<nlohmann::json> record, std::vector<Withheld> withheld);

    // Trap resistance of 100 for 999 turns, then the base start of battle.
    void initForBattle() override;

protected:
    void getUsableSkills(std::vector<int>& usable) override;

private:
    std::vector<Withheld> _withheld;
};

} // namespace vk::controller::battle::ai
