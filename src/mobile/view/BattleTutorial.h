// The lesson battles of the tutorial on the battle scene (steps "1.0", "4.0" and "8.0"): what the
// opening of input shows at each sub-step (pointer arrows, messages, a blinking cell, the lesson's
// orb) before it lets the player act, and the gates that take only the tap the lesson asks for and
// refuse every other with "forbid". The sub-step only moves forward, in the order of the lesson.
#pragma once

#include "controller/TutorialSubStep.h"
#include "platform/core/OwnerToken.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class DisplayObject;
class Sprite;
} // namespace plat

namespace vk::mobile::elements {
class AssetIcon;
class BattleFieldGrid;
} // namespace vk::mobile::elements

namespace vk::mobile::view {

class BattleScene;

class BattleTutorial
{
public:
    static constexpr const char* ARROW = "arrow";
    // Offsets of the lesson's arrows, in the points of the layer they stand on.
    static constexpr double CELL_ARROW_X = 25;
    static constexpr double ICON_ARROW_X = 20;
    static constexpr double UNIT_ARROW_HEIGHT = 100;
    static constexpr double TRAP_ARROW_HEIGHT = 60;
    static constexpr double SIDE_ARROW_X = -47;
    static constexpr double SIDE_ARROW_Y = -30;
    static constexpr double TURN_ARROW_Y = -50;
    static constexpr double TURN_ORDER_ARROW_X = -90;
    static constexpr double MENU_ARROW_X = 190;
    static constexpr double MENU_ARROW_Y = -15;
    static constexpr double MESSAGE_Y = 150;

    explicit BattleTutorial(BattleScene& scene);
    ~BattleTutorial();
    BattleTutorial(const BattleTutorial&) = delete;
    BattleTutorial& operator=(const BattleTutorial&) = delete;

    // At the opening of input: runs the script of the lesson's sub-step and returns true when it
    // took over (it opens input itself at its end); false when input opens at once.
    bool enableInput();
    // An ended tap on target: true when the lesson took it or refused it, false when it gets the
    // normal handling.
    bool gate(plat::DisplayObject* target);
    // Drops the messages' answers still due (the scene closes).
    void cancel() { _owner.reset(); }

private:
    BattleScene& _scene;
    plat::Owner _owner;

    static std::optional<std::string> step();
    static controller::TutorialSubStep stepData();
    static void setStepData(controller::TutorialSubStep value);

    bool firstLesson(controller::TutorialSubStep data);
    bool secondLesson(controller::TutorialSubStep data);
    bool trapLesson(controller::TutorialSubStep data);
    bool gateFirstLesson(controller::TutorialSubStep data, plat::DisplayObject* target);
    bool gateSecondLesson(controller::TutorialSubStep data, plat::DisplayObject* target);
    bool gateTrapLesson(controller::TutorialSubStep data, plat::DisplayObject* target);

    // The messages, one after another at y 150 (or where the popup puts them), then then().
    void say(const std::vector<std::string>& keys, bool high, std::function<void()> then);
    // A pointer arrow on a layer; bobbing, and taking touches (to be refused) where asked.
    std::shared_ptr<plat::DisplayObject> arrow(const std::shared_ptr<plat::Sprite>& layer, double x, double y,
                                               const std::string& dir, bool bob, bool touchable = false);
    static void removeArrows(const std::shared_ptr<plat::Sprite>& layer);
    // An arrow over the first enabled icon of the skill bar (or the icon of skillId).
    void arrowOverIcon(int skillId = 0);
    // Tells the log which cell holds the marked foe the lesson's tap goes to.
    void pointAtMarkedCell();
    // An arrow over the first unit that shows a target marker.
    void arrowOverTarget();
    // The cell tapped, or null.
    static elements::BattleFieldGrid* cellOf(plat::DisplayObject* target);
    // True when target is a cell whose unit shows a target marker.
    static bool isMarkedCell(plat::DisplayObject* target);
    // An enabled icon of the skill bar, or null.
    elements::AssetIcon* enabledIcon(plat::DisplayObject* target) const;
    void open();
};

} // namespace vk::mobile::view
