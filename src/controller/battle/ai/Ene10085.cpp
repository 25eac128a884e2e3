// The scripted skill choice of boss 10085.
#include "controller/battle/ai/Ene10085.h"

#include "utils/NumberUtil.h"

namespace vk::controller::battle::ai {

// Settles on one skill, then lets onlyIfUsable have the last word on it.
void Ene10085::getUsableSkills(std::vector<int>& usable)
{
    int choice = 0;
    // The cast keeps the fraction: in whole numbers 299 of 1000 HP would divide to 0.
    if (static_cast<double>(hp()) / hpMax() > 0.3) {
        choice = utils::NumberUtil::getRandom() <= 0.7 ? skillAt(0) : skillAt(1);
    } else {
        onlyIfUsable(skillAt(2), usable);
        choice = usable.empty() ? skillAt(3) : skillAt(2);
    }
    onlyIfUsable(choice, usable);
}

} // namespace vk::controller::battle::ai
