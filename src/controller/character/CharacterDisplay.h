// A unit with a picture: it owns one character view, made by class name, and drives it through
// the view contract. It turns the view's animation ends into the battle's turn flow, walks the
// unit on the grid, keeps the health and action bars in step and remembers the facing. The base
// of players, guardians, enemies and allied units.
#pragma once

#include "controller/character/CharacterCore.h"

#include <memory>
#include <string>

namespace vk::view {
class ICharacterView;
}

namespace vk::controller::character {

class CharacterDisplay : public CharacterCore
{
public:
    static constexpr const char* EVT_ACTION_COMPLETE = "action_complete";
    static constexpr const char* TYPE = "character";
    static constexpr const char* AB_PREFIX = "ActionBase.";
    static constexpr const char* AB_STATIC_BONE = "StaticBone";
    static constexpr const char* AB_STANDBY = "Standby";
    static constexpr const char* AB_RUN = "Run";
    static constexpr const char* AB_CHARGE = "Charge";
    // Drawing scale of units whose record type is 1 or 2.
    static constexpr double BOSS_SCALE = 0.8;
    // The class name, after the view package, under which the character view is registered.
    static constexpr const char* VIEW_CLASS = "CharacterView";

    CharacterDisplay(int id, std::shared_ptr<nlohmann::json> record);
    // Disposes a view that is still held, so that no view outlives the unit it points to.
    ~CharacterDisplay() override;

    // Disposes the view, then the unit state.
    void dispose() override;
    // The base step, then the view's "action_complete" connected to actionComplete() and the
    // health bar refreshed.
    void initForBattle() override;
    // End of one of the unit's animations: back to the idle loop, and in battle either the
    // death starts or the battle goes on.
    void actionComplete() override;

    // Restores the unit; the first call also makes the view (enemies at 8 fps, prebuilt
    // atlases for enemies and allied units with a texture, boss types at BOSS_SCALE).
    void init(double scale = 0.5, bool preload = true);
    // The asset id whose icon stands for the unit: the worn head piece.
    virtual int getIconId() const;
    // Walks the unit range cells to the cell (0 for a leap); a Move Blade effect costs HP.
    void move(int gridX, int gridY, int range);
    // A hit moment of the unit's skill animation, forwarded to the battle.
    void effectHit();
    // The view shows the target marker.
    bool isTarget() const;
    void faceRight();
    void faceLeft();
    // Any action but "Standby" and "Run" marks the unit as playing and lowers the music.
    void playAction(const std::string& actionName, int effect = 0);
    void playHit();
    // Fill = hp / hpMax.
    void refreshHealthBar();
    // Fill = the part of the unit's turn wait already passed.
    void refreshActionBar(bool animation = false);

    view::ICharacterView* view() const { return _view.get(); }
    int faceDir() const { return _faceDir; }
    // The record's prebuilt atlas folder ("" when none).
    std::string texture() const;

    // "character", "enemy", "npc" or "guardian"; the battle finds units by kind and id.
    std::string type = TYPE;
    // An action, hit or death animation of the unit is running.
    bool isPlayingAnimation = false;

protected:
    // Shows the unit's own target marker, so the click on its own cell is taken as the charge.
    void aiCharge() override;

private:
    std::shared_ptr<view::ICharacterView> _view;
    int _faceDir = 1;
};

} // namespace vk::controller::character
