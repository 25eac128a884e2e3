/*
 * Drives three scripted battles as a state machine whose step and sub-step live in
 * TutorialManager. enableInput shows the arrows and messages of the current sub-step and usually
 * moves it on; gate then waits for the tap asked for, moves the sub-step again and hands the tap
 * to BattleManager. In the first lesson this gives 1, 1.1, 1.2, 1.3, 1.4, 1.7, 1.8, 1.9, 1.12 and
 * 1.13. A value set on one side has to match a comparison on the other, or the lesson stalls.
 * Message answers are bound to _owner, so cancel() can drop them while they are still due.
 */
#include "mobile/view/BattleTutorial.h"

#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/Trap.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/BattleFieldGrid.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/BattleScene.h"
#include "mobile/view/BattleSkillBar.h"
#include "view/ICharacterView.h"
#include "view/ITrapView.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::BattleManager;
using controller::TutorialManager;
using controller::character::CharacterDisplay;
using elements::AssetIcon;
using elements::BattleFieldGrid;
using Layer = BattleScene::Layer;

namespace {

using vk::controller::lang;

// The cells the lessons point at.
constexpr int FIRST_MOVE_X = 4;
// firstLesson puts its arrow on this cell and gateFirstLesson takes a tap on no other, so both
// must read the same pair.
constexpr int FIRST_MOVE_Y = 3;

} // namespace

BattleTutorial::BattleTutorial(BattleScene& scene) : _scene(scene) {}

BattleTutorial::~BattleTutorial() = default;

std::optional<std::string> BattleTutorial::step()
{
    return TutorialManager::getInstance().getStep();
}

controller::TutorialSubStep BattleTutorial::stepData()
{
    return TutorialManager::getInstance().stepData();
}

// The value goes to the manager and not into this object, so the next enableInput or gate call
// reads it back through stepData().
void BattleTutorial::setStepData(controller::TutorialSubStep value)
{
    TutorialManager::getInstance().setStepData(value);
}

void BattleTutorial::open()
{
    _scene.openInput();
}

// ---- what the opening of input shows ----

bool BattleTutorial::enableInput()
{
    // Without a running step there is no lesson, and false lets input open at once.
    const std::optional<std::string> now = step();
    if (!now) {
        return false;
    }
    // Read once and passed by value: the handlers go on comparing the old sub-step after they have
    // stored a new one.
    const controller::TutorialSubStep data = stepData();
    if (*now == TutorialManager::STEP_1) {
        return firstLesson(data);
    }
    if (*now == TutorialManager::STEP_4) {
        return secondLesson(data);
    }
    if (*now == TutorialManager::STEP_8) {
        return trapLesson(data);
    }
    return false;
}

// Handles the sub-steps at which the first lesson has something to show: 1, 1.2, 1.7 and 1.12. The
// others return false, and input opens without a script.
bool BattleTutorial::firstLesson(controller::TutorialSubStep data)
{
    const std::shared_ptr<plat::Sprite>& grid = _scene.layer(Layer::Grid);
    const std::shared_ptr<plat::Sprite>& menu = _scene.layer(Layer::Menu);
    if (data == 1) {
        setStepData(1.1);
        if (BattleFieldGrid* cell = _scene.cell(FIRST_MOVE_X, FIRST_MOVE_Y)) {
            // lock() yields a null pointer, where shared_from_this() would throw, if no shared_ptr
            // owns the cell.
            utils::TweenBite::blink(cell->weak_from_this().lock());
            // The arrow takes touches. A tap that lands on it has the arrow as its target, not the
            // cell, so the gate answers it with "forbid".
            arrow(grid, cell->x() + CELL_ARROW_X, cell->y(), "down", true, true);
        }
        say({"T_M1"}, true, [this] { open(); });
        return true;
    }
    if (data == 1.2) {
        setStepData(1.3);
        _scene.layer(Layer::Info)->removeChildren(0, -1, true);
        BattleManager::i().updateMenu();
        // The arrow and the input both wait for the message to be answered, so the player reads
        // before being asked to choose a skill.
        say({"t3_2"}, false, [this] {
            arrowOverIcon();
            open();
        });
        return true;
    }
    if (data == 1.7) {
        arrow(menu, BattleTutorial::TURN_ORDER_ARROW_X, 0, "down", true, true);
        // The sub-step stays at 1.7 through both messages and becomes 1.8 only in the last answer,
        // just before input opens. The gate has no case for 1.7, so a tap that reached it in
        // between would be refused. The menu pointer is captured by value, which keeps the layer
        // alive until the answer comes.
        say({"t3_9"}, false, [this, menu] {
            _scene.layer(Layer::Info)->removeChildren(0, -1, true);
            removeArrows(menu);
            say({"t3_12"}, false, [this] {
                setStepData(1.8);
                arrowOverIcon();
                open();
            });
        });
        return true;
    }
    if (data == 1.12) {
        setStepData(1.13);
        // Here the arrow goes to one given skill, not to the first enabled one. It is only a hint:
        // at 1.13 the gate lets taps through to the normal handling.
        arrowOverIcon(BattleSkillBar::LESSON_SECOND_SKILL);
        say({"t3_13", "t3_15"}, false, [this, menu] {
            removeArrows(menu);
            open();
        });
        return true;
    }
    return false;
}

// At 4.51 two rounds of messages explain the units and then the one whose turn it is, before input
// opens. At 4.54 a last message is shown and the player goes on freely.
bool BattleTutorial::secondLesson(controller::TutorialSubStep data)
{
    const std::shared_ptr<plat::Sprite>& chars = _scene.layer(Layer::Char);
    if (data == 4.51) {
        setStepData(4.52);
        BattleManager& battle = BattleManager::i();
        for (const auto& unit : battle.charArr()) {
            // Dead units and units without a view get no arrow, as there is nothing on the field
            // to point at.
            if (vk::view::ICharacterView* view = unit->view(); view && !unit->isDead) {
                const plat::Point at = view->getPos();
                arrow(chars, at.x + SIDE_ARROW_X, at.y + SIDE_ARROW_Y, "right", false);
            }
        }
        say({"t4_11", "t4_12", "t4_13", "t4_14"}, true, [this, chars] {
            removeArrows(chars);
            // The attacker is asked for when the messages are answered, not when they are shown,
            // and may be null; the next messages then come without an arrow.
            if (CharacterDisplay* acting = BattleManager::i().attacker(); acting && acting->view()) {
                const plat::Point at = acting->view()->getPos();
                arrow(chars, at.x + SIDE_ARROW_X, at.y + TURN_ARROW_Y, "right", true);
            }
            say({"t4_15", "t4_16", "t4_17", "t4_18"}, true, [this, chars] {
                removeArrows(chars);
                arrow(_scene.layer(Layer::Menu), MENU_ARROW_X, MENU_ARROW_Y, "down", true);
                // The arrow stands at a fixed place over the menu, so the log is told separately
                // which icon is the first enabled one.
                utils::LessonPointer::log("skill", _scene.skillBar().firstEnabled());
                open();
            });
        });
        return true;
    }
    if (data == 4.54) {
        setStepData(4.55);
        say({"t4_19"}, false, nullptr);
        // The message has no answer to wait for, so false opens input right away. From 4.55 on
        // gateSecondLesson refuses nothing.
        return false;
    }
    return false;
}

// Shows the trap at 8.1 and the orb at 8.13. The sub-steps it leaves behind differ for the gate:
// 8.12 takes one cell only, while at 8.14 taps get the normal handling.
bool BattleTutorial::trapLesson(controller::TutorialSubStep data)
{
    BattleManager& battle = BattleManager::i();
    if (data == 8.1) {
        setStepData(8.12);
        const auto& traps = battle.getTrap();
        if (!traps.empty() && traps.front()->view()) {
            // The trap's view interface carries no position here, so it is cast to a display
            // object. A view that is not one gives null, and the message comes without an arrow.
            if (auto* view = dynamic_cast<plat::DisplayObject*>(traps.front()->view())) {
                auto shown =
                    arrow(_scene.layer(Layer::Trap), view->x(), view->y() - TRAP_ARROW_HEIGHT, "down", true);
                // The width is known only once the arrow exists, so it is centred afterwards: over
                // a view at x 200, an arrow 40 wide moves to 180.
                shown->setX(view->x() - shown->width() / 2);
            }
        }
        say({"t8_1"}, true, [this] { open(); });
        return true;
    }
    if (data == 8.13) {
        setStepData(8.14);
        // The orbs are generated before the trap list is read, so the arrow follows the list as it
        // stands afterwards.
        battle.generateRandomOrbs();
        const auto& traps = battle.getTrap();
        if (!traps.empty()) {
            if (BattleFieldGrid* cell = _scene.cell(traps.front()->gridX, traps.front()->gridY)) {
                arrow(_scene.layer(Layer::Grid), cell->x() + CELL_ARROW_X, cell->y(), "down", true);
            }
        }
        say({"t8_3"}, true, [this] { open(); });
        return true;
    }
    return false;
}

// ---- which taps the lessons take ----

bool BattleTutorial::gate(plat::DisplayObject* target)
{
    const std::optional<std::string> now = step();
    if (!now) {
        return false;
    }
    const controller::TutorialSubStep data = stepData();
    if (*now == TutorialManager::STEP_1) {
        return gateFirstLesson(data, target);
    }
    if (*now == TutorialManager::STEP_4) {
        return gateSecondLesson(data, target);
    }
    if (*now == TutorialManager::STEP_8) {
        return gateTrapLesson(data, target);
    }
    return false;
}

bool BattleTutorial::gateFirstLesson(controller::TutorialSubStep data, plat::DisplayObject* target)
{
    BattleManager& battle = BattleManager::i();
    BattleFieldGrid* cell = cellOf(target);
    if (data == 1.1 && cell && cell->gridX == FIRST_MOVE_X && cell->gridY == FIRST_MOVE_Y) {
        // The sub-step is stored before clickGrid, so that whatever the click sets off already
        // finds 1.2.
        setStepData(1.2);
        utils::BlinkAndSpin::instance().remove(cell);
        // Alpha is set back by hand, so the cell ends fully visible wherever the blink stood when
        // it was taken off.
        cell->setAlpha(1);
        removeArrows(_scene.layer(Layer::Grid));
        battle.clickGrid(FIRST_MOVE_X, FIRST_MOVE_Y);
        return true;
    }
    // Asks first whether an icon was hit at all and only then whether it is enabled, because a
    // dimmed icon is treated differently at 1.3 and at 1.8.
    if ((data == 1.3 || data == 1.8) && _scene.skillBar().iconOf(target)) {
        AssetIcon* icon = enabledIcon(target);
        if (!icon) {
            // The lesson's other skills are only dimmed: a tap on one does nothing at all.
            if (data == 1.3) {
                return true;
            }
            BattleScene::playCommonSound("forbid");
            return true;
        }
        setStepData(data == 1.3 ? controller::TutorialSubStep(1.4) : controller::TutorialSubStep(1.9));
        BattleScene::playCommonSound("select");
        battle.selectSkill(icon->id());
        removeArrows(_scene.layer(Layer::Menu));
        // Has to follow selectSkill: it looks for target markers, and these must be the ones that
        // belong to the skill just chosen.
        arrowOverTarget();
        if (data == 1.3) {
            say({"t3_4", "t3_5", "t3_6"}, true, nullptr);
        }
        return true;
    }
    // isMarkedCell is true only for a cell, so cell cannot be null inside this branch.
    if ((data == 1.4 || data == 1.9) && isMarkedCell(target)) {
        const int x = cell->gridX;
        const int y = cell->gridY;
        if (data == 1.4) {
            setStepData(1.7);
            // The attack waits for the answer, while the sub-step is already 1.7, at which further
            // taps are refused. The coordinates are copied, so the answer does not depend on the
            // cell pointer.
            say({"t3_7"}, true, [this, x, y] {
                removeArrows(_scene.layer(Layer::Char));
                BattleManager::i().clickGrid(x, y);
            });
        } else {
            setStepData(1.12);
            removeArrows(_scene.layer(Layer::Char));
            battle.clickGrid(x, y);
        }
        return true;
    }
    if (data == 1.13) {
        return false;
    }
    BattleScene::playCommonSound("forbid");
    return true;
}

// Takes an enabled icon at 4.52 and a marked cell at 4.53. Below 4.55 any other tap is refused;
// from there on the battle is played normally.
bool BattleTutorial::gateSecondLesson(controller::TutorialSubStep data, plat::DisplayObject* target)
{
    if (data >= 4.55) {
        return false;
    }
    BattleManager& battle = BattleManager::i();
    if (data == 4.52) {
        if (AssetIcon* icon = enabledIcon(target)) {
            setStepData(4.53);
            removeArrows(_scene.layer(Layer::Menu));
            BattleScene::playCommonSound("select");
            battle.selectSkill(icon->id());
            pointAtMarkedCell();
            return true;
        }
    } else if (data == 4.53) {
        if (BattleFieldGrid* cell = cellOf(target)) {
            BattleScene::playCommonSound("select");
            if (isMarkedCell(target)) {
                setStepData(4.54);
                battle.clickGrid(cell->gridX, cell->gridY);
                return true;
            }
        }
    }
    BattleScene::playCommonSound("forbid");
    return true;
}

// Restricts taps only at 8.12 and 8.15, where one fixed cell is accepted. At other sub-steps of
// this lesson it returns false.
bool BattleTutorial::gateTrapLesson(controller::TutorialSubStep data, plat::DisplayObject* target)
{
    const bool trapStep = data == 8.12;
    const bool orbStep = data == 8.15;
    if (!trapStep && !orbStep) {
        return false;
    }
    const plat::Tile lessonCell = trapStep ? BattleManager::LESSON_TRAP_CELL : BattleManager::LESSON_ORB_CELL;
    const int x = lessonCell.x;
    const int y = lessonCell.y;
    BattleFieldGrid* cell = cellOf(target);
    // The null test comes first, so a tap on something that is not a cell is refused without
    // reading its coordinates.
    if (!cell || cell->gridX != x || cell->gridY != y) {
        BattleScene::playCommonSound("forbid");
        return true;
    }
    setStepData(trapStep ? controller::TutorialSubStep(8.13) : controller::TutorialSubStep(8.16));
    // The layer must be the one trapLesson put the arrow on: Trap at 8.1, Grid at 8.13.
    removeArrows(_scene.layer(trapStep ? Layer::Trap : Layer::Grid));
    BattleManager::i().clickGrid(x, y);
    return true;
}

// ---- helpers ----

void BattleTutorial::say(const std::vector<std::string>& keys, bool high, std::function<void()> then)
{
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const std::string& key : keys) {
        texts.push_back(lang(key));
    }
    // Without high the options stay a null JSON value, which leaves the position to the popup.
    nlohmann::json options = high ? nlohmann::json{{"y", MESSAGE_Y}} : nlohmann::json();
    // The answers capture this, so they go through _owner.bind and die with cancel(). An empty
    // then is passed on as nullptr, not wrapped.
    controller::Popup::getInstance().message(texts, then ? _owner.bind(std::move(then)) : nullptr, options);
}

std::shared_ptr<plat::DisplayObject> BattleTutorial::arrow(const std::shared_ptr<plat::Sprite>& layer,
                                                           double x, double y, const std::string& dir,
                                                           bool bob, bool touchable)
{
    auto shown = utils::UICreator::createArrow(dir);
    shown->setX(x);
    shown->setY(y);
    shown->setTouchable(touchable);
    layer->addChild(shown);
    if (bob) {
        utils::TweenVibration::create(shown);
    }
    return shown;
}

void BattleTutorial::removeArrows(const std::shared_ptr<plat::Sprite>& layer)
{
    // Runs from the end because a removal shifts the later children down. With arrows at 1 and 2,
    // going forward would remove 1, move the other into its place and step past it.
    for (int i = layer->numChildren() - 1; i >= 0; --i) {
        if (layer->getChildAt(i)->name() == ARROW) {
            layer->removeChildAt(i, true);
        }
    }
}

void BattleTutorial::arrowOverIcon(int skillId)
{
    // Skill id 0, the default, stands for the first enabled icon. If neither lookup finds an icon,
    // no arrow is drawn.
    const std::shared_ptr<AssetIcon> icon =
        skillId ? _scene.skillBar().icon(skillId) : _scene.skillBar().firstEnabled();
    if (icon) {
        arrow(_scene.layer(Layer::Menu), icon->x() + ICON_ARROW_X, icon->y(), "down", true, true);
    }
}

void BattleTutorial::arrowOverTarget()
{
    for (const auto& unit : BattleManager::i().charArr()) {
        vk::view::ICharacterView* view = unit->view();
        if (view && !unit->isDead && view->hasTargetIcon()) {
            const plat::Point at = view->getPos();
            auto shown = arrow(_scene.layer(Layer::Char), at.x, at.y - UNIT_ARROW_HEIGHT, "down", true);
            shown->setX(at.x - shown->width() / 2);
            // Stops at the first living unit with a marker, so one arrow is shown even when
            // several units are marked.
            return;
        }
    }
}

// Draws nothing: it finds the first living marked unit and logs the cell under it.
void BattleTutorial::pointAtMarkedCell()
{
    for (const auto& unit : BattleManager::i().charArr()) {
        if (unit->view() && !unit->isDead && unit->view()->hasTargetIcon()) {
            if (BattleFieldGrid* cell = _scene.cell(unit->gridX, unit->gridY)) {
                utils::LessonPointer::log("target", cell->shared_from_this());
            }
            return;
        }
    }
}

BattleFieldGrid* BattleTutorial::cellOf(plat::DisplayObject* target)
{
    // Only the cell itself counts, not an object inside it. A null target gives null as well, so
    // callers need to test just the result.
    return dynamic_cast<BattleFieldGrid*>(target);
}

bool BattleTutorial::isMarkedCell(plat::DisplayObject* target)
{
    const BattleFieldGrid* cell = cellOf(target);
    if (!cell) {
        return false;
    }
    // The marker belongs to the unit, not to the cell, so an empty cell or a unit without a view
    // is never marked.
    const CharacterDisplay* unit = BattleManager::i().gridToChar(cell->gridX, cell->gridY);
    return unit && unit->view() && unit->view()->hasTargetIcon();
}

AssetIcon* BattleTutorial::enabledIcon(plat::DisplayObject* target) const
{
    AssetIcon* icon = _scene.skillBar().iconOf(target);
    // Null covers both a tap beside the icons and a tap on a dimmed one; callers that must tell
    // them apart ask iconOf first.
    return icon && icon->enabled() ? icon : nullptr;
}

} // namespace vk::mobile::view
