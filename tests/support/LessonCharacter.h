// A signed-in character whose completed quests and running quest put the tutorial on a step.
#pragma once

#include "controller/TutorialManager.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Feeds the tutorial manager fixed answers, so the completed quests and the running quest given at
// construction are the only inputs that vary between instances. Everything else is constant:
// signed in, no skill learned, and no items, guardians, gold or jade. Both quest values are kept
// unchecked and handed back as given.
class LessonCharacter : public vk::controller::TutorialManager::Source
{
public:
    LessonCharacter(std::vector<int> completed, int running)
        : _completed(std::move(completed)), _running(running)
    {
    }
    bool signedIn() const override { return true; }
    std::vector<int> completedQuests() const override { return _completed; }
    bool learnedSkill(int) const override { return false; }
    int countItem(int) const override { return 0; }
    int guardiansInBag() const override { return 0; }
    int equippedGuardians() const override { return 0; }
    std::string name() const override { return "Renka"; }
    int gold() const override { return 0; }
    int jade() const override { return 0; }
    int runningQuest() const override { return _running; }

private:
    std::vector<int> _completed;
    int _running;
};

} // namespace testing_support
