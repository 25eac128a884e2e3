/*
 * Works out the player's lesson from quests, skills, bag and balances, and draws the guidance of
 * the training step. getStep stores its result through setCurStep, which clears the sub-step when
 * the step changes, so updateInterface asks for the step before it compares the sub-step. From
 * there the explanation is driven by popup answers, each callback checking that the layout still
 * exists.
 */
#include "controller/TutorialManager.h"

#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/Sprite.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace vk::controller {

namespace {
using mobile::utils::TweenVibration;
using mobile::utils::UICreator;

bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string lang(const char* key)
{
    return LanguageManager::getInstance().get(key);
}

// The lesson's messages sit higher than others, clear of what they explain.
nlohmann::json raised()
{
    return nlohmann::json{{"y", 150}};
}

// A bobbing arrow added on top of ui at (x, y).
std::shared_ptr<plat::DisplayObject> addArrow(plat::Sprite& ui, const char* dir, double x, double y)
{
    auto arrow = UICreator::createArrow(dir);
    arrow->setX(x);
    arrow->setY(y);
    ui.addChild(arrow);
    TweenVibration::create(arrow);
    return arrow;
}

void disable(plat::DisplayObject& control)
{
    // A control that is not a Button is left unchanged, so pointAtSkillPage also turns touch off
    // on the pages it locks.
    if (auto* button = dynamic_cast<plat::Button*>(&control)) {
        button->setEnabled(false);
    }
}

// The layout while it is still in use: a screen closed meanwhile gets nothing more.
std::shared_ptr<plat::Sprite> live(const std::weak_ptr<plat::Sprite>& layout)
{
    std::shared_ptr<plat::Sprite> ui = layout.lock();
    return ui && !ui->isDisposed() ? ui : nullptr;
}

// Shows a raised message that goes on with next after its OK, or, when another popup's answer
// cleared it unanswered, after that answer: the walk-through never stops half-way under its
// mask with the way out disabled.
void messageThen(const char* key, std::function<void()> next)
{
    Popup::getInstance().message(lang(key), next, raised(), next);
}
} // namespace

std::optional<std::string> TutorialManager::keepWorkedOutStep()
{
    std::optional<std::string> step = workOutStep();
    // When no step applies, the stored step and sub-step stay as they were, so curStep can still
    // return the last lesson after getStep has returned none.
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
    // The checks run in lesson order and the first match wins: quests 2, 3 and 4 must be completed
    // before any later step is considered.
    if (!contains(q, 2)) {
        return STEP_1;
    }
    if (!contains(q, 3)) {
        // Training needs exactly one scroll and at least 100 gold. With 99 gold the step is passed
        // over and the guardian check below decides.
        if (!c.learnedSkill(TRAINING_SKILL) && c.countItem(TRAINING_SCROLL) == 1 && c.gold() >= 100) {
            return STEP_2;
        }
        if (c.guardiansInBag() == 0 && c.equippedGuardians() == 0 && c.jade() >= 50) {
            return STEP_3;
        }
        // Reached when neither lesson applies or can be paid for: an untrained player with 60 gold
        // and 20 jade gets STEP_4 instead of being held back.
        return STEP_4;
    }
    if (!contains(q, 4)) {
        // Both counts must be exactly 1; a second totem or an empty bag leads to STEP_6.
        if (c.guardiansInBag() == 1 && c.countItem(GUARDIAN_TOTEM) == 1) {
            return STEP_5;
        }
        return STEP_6;
    }
    // Compares with the text in the language data, so a player who still has the default name
    // stays here ahead of the steps below.
    if (c.name() == LanguageManager::getInstance().get("default_name")) {
        return STEP_7;
    }
    const int running = c.runningQuest();
    // Quests 2, 3 and 4 are known to be completed here, so a size of 3 means nothing else is. The
    // step ends as soon as quest 1 runs.
    if (!contains(q, 1) && q.size() == 3 && running != 1) {
        return STEP_9;
    }
    // The size test guards q[3]. The order counts: {2, 3, 4, 1} with no quest running gives
    // STEP_10, while {1, 2, 3, 4} does not.
    if (q.size() == 4 && q[3] == 1 && running <= 0) {
        return STEP_10;
    }
    // With {2, 3, 4, 1} and quest 5 running, the check above fails on the running quest and STEP_8
    // is returned.
    if (!contains(q, 5) && running == 5) {
        return STEP_8;
    }
    return std::nullopt;
}

void TutorialManager::setCurStep(std::optional<std::string> step)
{
    // Compared before step is moved from below.
    if (step != _curStep) {
        _stepData = {};
    }
    _curStep = std::move(step);
}

bool TutorialManager::isOnStep(const std::string& step) const
{
    // Every other step name gives false, even the current one: isOnStep(STEP_2) is false during
    // STEP_2.
    if (step != STEP_EQUIP_GUARDIAN || !_source || !_source->signedIn()) {
        return false;
    }
    return _source->guardiansInBag() >= 1 && _source->equippedGuardians() == 0;
}

bool TutorialManager::updateInterface(const InterfaceObjects& objects)
{
    const std::optional<std::string> step = getStep();
    if (!step || !objects.ui || *step != STEP_2) {
        return false;
    }
    if (_stepData == 2.2) {
        // Advanced before anything is drawn, so a repeated call does not add a second arrow and
        // message.
        _stepData = 2.3;
        pointAtSkillPage(*objects.ui);
        return true;
    }
    if (_stepData == 2.6) {
        _stepData = 2.7;
        explainTraining(objects.ui);
        return true;
    }
    return false;
}

void TutorialManager::pointAtSkillPage(plat::Sprite& ui)
{
    Popup::getInstance().message(lang("t2_3"));
    for (const char* name : {"btnProfile", "btnSkill", "btnGear", "btnItem", "btnGuardian"}) {
        const std::shared_ptr<plat::DisplayObject> button = ui.getChildByName(name);
        if (!button) {
            continue;
        }
        if (button->name() == "btnSkill") {
            addArrow(ui, "down", button->x() + 20, button->y());
            vk::mobile::utils::LessonPointer::log(name, button);
        } else {
            disable(*button);
            button->setTouchable(false);
        }
    }
}

void TutorialManager::explainTraining(const std::shared_ptr<plat::Sprite>& ui)
{
    // Closed off before the first message and not enabled again by this walk-through, which ends
    // by pointing at btnTrain.
    if (const std::shared_ptr<plat::DisplayObject> close = ui->getChildByName("btnClose")) {
        disable(*close);
    }
    // The callbacks hold the layout weakly, so a waiting popup does not keep a closed screen
    // alive.
    const std::weak_ptr<plat::Sprite> layout = ui;
    messageThen("t2_6", [layout] {
        const std::shared_ptr<plat::Sprite> detail = live(layout);
        if (!detail) {
            return;
        }
        // Everything but the materials and the price goes dark.
        const std::shared_ptr<plat::DisplayObject> mask = UICreator::addBackgroundMask(*detail);
        // The mask goes to the front first and the explained controls after it; the other way
        // round it would cover them.
        UICreator::moveFront(mask.get());
        for (const char* name : {"posMaterial", "posCurrency", "price"}) {
            UICreator::moveFront(detail->getChildByName(name).get());
        }
        // Stays empty without posMaterial; the cleanup after the next message then finds nothing
        // to remove for it.
        std::shared_ptr<plat::DisplayObject> arrow;
        if (const std::shared_ptr<plat::DisplayObject> material = detail->getChildByName("posMaterial")) {
            arrow = addArrow(*detail, "right", material->x(), material->y() + 20);
        }
        const std::weak_ptr<plat::DisplayObject> shownMask = mask;
        const std::weak_ptr<plat::DisplayObject> shownArrow = arrow;
        messageThen("t2_7", [layout, shownMask, shownArrow] {
            // Runs before the layout check, so the arrow and the mask are removed wherever they
            // still exist.
            for (const std::weak_ptr<plat::DisplayObject>& shown : {shownArrow, shownMask}) {
                if (const std::shared_ptr<plat::DisplayObject> object = shown.lock()) {
                    object->removeFromParent(true);
                }
            }
            const std::shared_ptr<plat::Sprite> detail = live(layout);
            if (!detail) {
                return;
            }
            if (const std::shared_ptr<plat::DisplayObject> train = detail->getChildByName("btnTrain")) {
                addArrow(*detail, "down", train->x() + 40, train->y());
                vk::mobile::utils::LessonPointer::log("btnTrain", train);
            }
            // The last message of the chain: no callback follows its OK.
            Popup::getInstance().message(lang("t2_7_1"), {}, raised());
        });
    });
}

void TutorialManager::printStatus()
{
    // Works the step out afresh, so logging can itself change the stored step and clear the
    // sub-step.
    const std::optional<std::string> step = getStep();
    utils::Logger::info("TutorialManager", "printStatus :: step >> %s :: stepData >> %s",
                        step.value_or("null"), _stepData.text());
}

void TutorialManager::reset()
{
    // Without a source getStep returns none until setSource is called again.
    _source.reset();
    _curStep.reset();
    _stepData = {};
}

} // namespace vk::controller
