// The boss of enemy 10046: immune to traps for the whole battle, and holding back its strongest
// skills (groups 149 and 150 while at half HP or more).
#pragma once

#include "controller/battle/ai/TrapImmuneBoss.h"

namespace vk::controller::battle::ai {

class Ene10046 : public TrapImmuneBoss
{
public:
    Ene10046(int id, std::shared_ptr<nlohmann::json> record)
        : TrapImmuneBoss(id, std::move(record), {{0.5, {149, 150}}})
    {
    }
};

} // namespace vk::controller::battle::ai
