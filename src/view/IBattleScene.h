// What the battle engine asks of the battle screen. The engine never draws: it places and moves
// the unit and trap views, lights cells, shows cut-ins, effects and the skill menu through this
// contract, and goes on only when the screen calls back (moveChar, playCutIn, the effects).
#pragma once

#include "view/ISceneCore.h"

#include <functional>
#include <string>

namespace vk::controller::character {
class CharacterDisplay;
class Trap;
} // namespace vk::controller::character

namespace vk::view {

class IBattleScene : public ISceneCore
{
public:
    // The battle intro, started by the screen itself once it is built; at its end the screen
    // calls start() of the battle exactly once. The engine never calls it.
    virtual void playStart() = 0;
    // The next battle of the same quest: the intro again, then start() of the battle.
    virtual void playTransition() = 0;
    // Web build only: starts loading a skill's effect, cut-in and action-effect pictures.
    virtual void preloadEffect(int id) = 0;
    // Puts the trap's view on its cell; animate is the entrance of orbs. No callback.
    virtual void placeTrap(controller::character::Trap& trap, bool animate = false) = 0;
    // Puts the unit's view on its cell with an entrance. No callback.
    virtual void placeChar(controller::character::CharacterDisplay& unit) = 0;
    // Moves the unit's view to the cell; once shown, the screen must call the unit's
    // actionComplete(), which continues the battle.
    virtual void moveChar(controller::character::CharacterDisplay& unit, int gridX, int gridY) = 0;
    // Shows the skill's cut-in; calls callback once, when the action may start.
    virtual void playCutIn(int sid, std::function<void()> callback) = 0;
    // The skill action's effect at the attacker, if it has one.
    virtual void playActionEffect(int sid) = 0;
    // True while any skill effect or action effect is still on screen.
    virtual bool isPlaying() const = 0;
    // At every battle start: builds the 45 cells the first time, later sets them dim and inactive.
    virtual void createField() = 0;
    // Every cell dim and inactive.
    virtual void resetGridDisplay() = 0;
    // The cell lit and active (a walk may end there).
    virtual void activateGrid(int gridX, int gridY) = 0;
    // The cell dim and inactive.
    virtual void deactivateGrid(int gridX, int gridY) = 0;
    // The cell's active flag; the engine refuses a walk to an inactive cell.
    virtual bool isMovable(int gridX, int gridY) const = 0;
    // The acting unit's name, level, HP, CP and bar fractions, and its skill bar rebuilt.
    virtual void updateMenu(const std::string& name, int level, int hp, int cp, double hpScale,
                            double cpScale) = 0;
    // Highlights that skill's button and no other; 0 highlights none.
    virtual void selectSkillButton(int skillId) = 0;
    // Dims the field while a skill is selected; a second call adds nothing.
    virtual void showSkillMask() = 0;
    virtual void removeSkillMask() = 0;
    // Shows the used skill's icon and name for a moment and hides the skill bar.
    virtual void tweenSkillIcon(int sid) = 0;
};

} // namespace vk::view
