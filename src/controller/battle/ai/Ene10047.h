// The boss of enemy 10047: immune to traps for the whole battle, and holding back its strongest
// skills (groups 179 and 163 while at 80 % HP or more, and 164, 165 and 177 while at half or more).
#pragma once

#include "controller/battle/ai/TrapImmuneBoss.h"

namespace vk::controller::battle::ai {

class Ene10047 : public TrapImmuneBoss
{
public:
    Ene10047(int id, std::shared_ptr<nlohmann::json> record)
        : TrapImmuneBoss(id, std::move(record), {{0.8, {179, 163}}, {0.5, {164, 165, 177}}})
    {
    }
};

} // namespace vk::controller::battle::ai
