// The tutorial's view of the signed-in character: its completed quests, skills, bag and equipped
// guardians, its name, the account's balances and the quest running now.
#pragma once

#include "controller/TutorialManager.h"

#include <functional>

namespace vk::controller::character {
class CharacterMain;
}

namespace vk::controller {

class TutorialCharacter : public TutorialManager::Source
{
public:
    // mainChar gives the signed-in character (null: nobody), runningQuest the id of the quest
    // the quest runner holds (0: none; unset: none).
    explicit TutorialCharacter(std::function<const character::CharacterMain*()> mainChar,
                               std::function<int()> runningQuest = nullptr);

    bool signedIn() const override { return _mainChar && _mainChar(); }
    std::vector<int> completedQuests() const override;
    bool learnedSkill(int skillId) const override;
    int countItem(int assetId) const override;
    int guardiansInBag() const override;
    int equippedGuardians() const override;
    std::string name() const override;
    // The account's balances, as the character reaches them.
    int gold() const override;
    int jade() const override;
    int runningQuest() const override { return _runningQuest ? _runningQuest() : 0; }

private:
    std::function<const character::CharacterMain*()> _mainChar;
    std::function<int()> _runningQuest;
};

} // namespace vk::controller
