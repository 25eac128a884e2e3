// The tutorial's view of a signed-in character read from a character record as the server sends
// it ("completed", "inv_skill", "inv", "guardian", "name"), with the account's balances and the
// running quest beside it. Null record: nobody is signed in.
#pragma once

#include "controller/TutorialManager.h"

#include <nlohmann/json.hpp>

namespace testing_support {

class RecordTutorialSource : public vk::controller::TutorialManager::Source
{
public:
    nlohmann::json record;
    int goldBalance = 0;
    int jadeBalance = 0;
    int quest = 0;

    bool signedIn() const override { return record.is_object(); }
    std::vector<int> completedQuests() const override;
    bool learnedSkill(int skillId) const override;
    int countItem(int assetId) const override;
    int guardiansInBag() const override;
    int equippedGuardians() const override;
    std::string name() const override;
    int gold() const override { return goldBalance; }
    int jade() const override { return jadeBalance; }
    int runningQuest() const override { return quest; }
};

} // namespace testing_support
