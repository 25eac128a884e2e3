// The boss of enemy 10045: immune to traps for the whole battle, and holding back its strongest
// skills (groups 141 and 143 while at half HP or more).
#pragma once

#include "controller/battle/ai/TrapImmuneBoss.h"

namespace vk::controller::battle::ai {

class Ene10045 : public TrapImmuneBoss
{
public:
    Ene10045(int id, std::shared_ptr<nlohmann::json> record)
        : TrapImmuneBoss(id, std::move(record), {{0.5, {141, 143}}})
    {
    }
};

} // namespace vk::controller::battle::ai
