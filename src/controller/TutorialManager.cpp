#include "controller/TutorialManager.h"

#include "controller/LanguageManager.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <algorithm>

namespace vk::controller {

namespace {
bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

TutorialManager& TutorialManager::getInstance()
{
    static TutorialManager instance;
    return instance;
}

std::optional<std::string> TutorialManager::getStep()
{
    std::optional<std::string> step = workOutStep();
    if (step) {
        setCurStep(step);
    }
    return step;
}

std::optional<std::string> TutorialManager::workOutStep() const
{
    if (!_source || !_source->signedIn()) {
        return std::nullopt;
    }
    const Source& c = *_source;
    const std::vector<int> q = c.completedQuests();
    if (!contains(q, 2)) {
        return STEP_1;
    }
    if (!contains(q, 3)) {
        if (!c.learnedSkill(TRAINING_SKILL) && c.countItem(TRAINING_SCROLL) == 1 && c.gold() >= 100) {
            return STEP_2;
        }
        if (c.guardiansInBag() == 0 && c.equippedGuardians() == 0 && c.jade() >= 50) {
            return STEP_3;
        }
        return STEP_4;
    }
    if (!contains(q, 4)) {
        if (c.guardiansInBag() == 1 && c.countItem(GUARDIAN_TOTEM) == 1) {
            return STEP_5;
        }
        return STEP_6;
    }
    if (c.name() == LanguageManager::getInstance().get("default_name")) {
        return STEP_7;
    }
    const int running = c.runningQuest();
    if (!contains(q, 1) && q.size() == 3 && running != 1) {
        return STEP_9;
    }
    if (q.size() == 4 && q[3] == 1 && running <= 0) {
        return STEP_10;
    }
    if (!contains(q, 5) && running == 5) {
        return STEP_8;
    }
    return std::nullopt;
}

void TutorialManager::setCurStep(std::optional<std::string> step)
{
    if (step != _curStep) {
        _stepData = 0.0;
    }
    _curStep = std::move(step);
}

bool TutorialManager::isOnStep(const std::string& step) const
{
    if (step != STEP_EQUIP_GUARDIAN || !_source || !_source->signedIn()) {
        return false;
    }
    return _source->guardiansInBag() >= 1 && _source->equippedGuardians() == 0;
}

void TutorialManager::printStatus()
{
    const std::optional<std::string> step = getStep();
    utils::Logger::info("TutorialManager", "printStatus :: step >> %s :: stepData >> %s",
                        step.value_or("null"), plat::Json::numberText(_stepData));
}

void TutorialManager::reset()
{
    _source.reset();
    _curStep.reset();
    _stepData = 0.0;
}

} // namespace vk::controller
