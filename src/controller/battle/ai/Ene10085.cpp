// The scripted skill choice of boss 10085.
#include "controller/battle/ai/Ene10085.h"

#include "utils/NumberUtil.h"

namespace vk::controller::battle::ai {

std::vector<int> Ene10085::getUsableSkills()
{
    int choice = 0;
    if (static_cast<double>(hp()) / hpMax() > 0.3) {
        choice = utils::NumberUtil::getRandom() <= 0.7 ? skillAt(0) : skillAt(1);
    } else {
        choice = onlyIfUsable(skillAt(2)).empty() ? skillAt(3) : skillAt(2);
    }
    return onlyIfUsable(choice);
}

} // namespace vk::controller::battle::ai
