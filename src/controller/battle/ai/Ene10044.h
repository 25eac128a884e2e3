// The boss of enemy 10044: immune to traps for the whole battle, and holding back its strongest
// skills (groups 148 and 144 while at half HP or more).
#pragma once

#include "controller/battle/ai/TrapImmuneBoss.h"

namespace vk::controller::battle::ai {

class Ene10044 : public TrapImmuneBoss
{
public:
    Ene10044(int id, std::shared_ptr<nlohmann::json> record)
        : TrapImmuneBoss(id, std::move(record), {{0.5, {148, 144}}})
    {
    }
};

} // namespace vk::controller::battle::ai
