// The contract between a unit and its on-screen character. The view is made by class name with
// no arguments and then given its unit (attach) before any other call, so that another view
// package can stand in; it animates the body from the unit's worn gear or from prebuilt
// atlases, and reports the end of each action, hit, death and item back to the unit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
struct Point;
class Sprite;
} // namespace plat

namespace vk::controller::character {
class CharacterDisplay;
}

namespace vk::view {

class ICharacterView
{
public:
    // Dispatched when a hit, death or item animation ends.
    static constexpr const char* EVT_ACTION_COMPLETE = "action_complete";
    // Dispatched once the "Standby" animation prepared by init(scale, true) is ready.
    static constexpr const char* EVT_COMPLETE = "complete";

    virtual ~ICharacterView() = default;

    // The unit the view draws and its unit id; called once, right after the view is made. The
    // view may read the unit's record; the unit outlives the view (it disposes it).
    virtual void attach(int unitId, controller::character::CharacterDisplay& unit) = 0;

    // Frame rate of the unit's actions; 12 unless set.
    virtual void setFps(int fps) = 0;
    // Prebuilt animation atlases from that folder instead of a body built from the worn gear;
    // every action other than "Standby" then plays as "Attack_1".
    virtual void setFolder(const std::string& folder) = 0;
    // Prepares the view, which never takes touches. With preload it builds the "Standby"
    // animation once ahead on the event hub's job queue and dispatches "complete" when that is
    // done; without it dispatches nothing.
    virtual void init(double scale, bool preload) = 0;
    // Frees every animation, text, bar, marker and ring, leaves its container, drops listeners.
    virtual void dispose() = 0;
    // Adds a listener on the view. A listener is known by its key: adding one under a key that
    // already has a listener for that event changes nothing (the battle registers at every
    // placement).
    virtual void setEventListener(const std::string& type, const void* key,
                                  std::function<void()> handler) = 0;
    // Drops all built animations, the standby loop included.
    virtual void destroyActionList() = 0;
    // Drops the built animation other than the standby loop.
    virtual void destroyActiveAction() = 0;
    // "Standby" shows the idle loop; any other name replays or builds that action. For every
    // name but "Standby" and "Run" the view calls the unit's actionComplete() when the action
    // has played through once. An effect above 0 is a skill id whose effect the battle screen
    // adds at the skill's frame.
    virtual void playAction(const std::string& actionName, int effect = 0) = 0;
    // Flickers the unit, then dispatches "action_complete"; a call during the flicker is ignored.
    virtual void playHit() = 0;
    // Plays the death (sound, fade to 0.1 over 1 s), dispatches "action_complete", leaves the field.
    virtual void playDead() = 0;
    // Pops the item's icon above the unit, calls the battle's effectItem at the peak, then
    // dispatches "action_complete".
    virtual void useItem(int assetId) = 0;
    virtual void faceRight() = 0;
    virtual void faceLeft() = 0;
    // Position in the view's container, in stage points.
    virtual void setPos(const plat::Point& point) = 0;
    virtual plat::Point getPos() const = 0;
    virtual void addParent(const std::shared_ptr<plat::Sprite>& container) = 0;
    // Stops the running action, takes text, bars, marker and ring off, leaves the container and
    // returns to (0, 0).
    virtual void removeParents() = 0;
    // Scales the body, keeping its facing.
    virtual void setScale(double x, double y) = 0;
    // True: on top of its container with the active ring under the unit; false: ring removed.
    virtual void setActive(bool active) = 0;
    // A floating text above the unit; colour 0 is red 0xFF0000. An empty text shows nothing.
    virtual void showCombatText(const std::string& text, std::uint32_t color = 0, double delay = 0) = 0;
    virtual void setHealthBarWidth(double factor) = 0;
    // The health bar fill, 0..1; shows the bar.
    virtual void setHeathBarScale(double fraction) = 0;
    virtual void hideTargetIcon() = 0;
    virtual void showTargetIcon() = 0;
    virtual bool hasTargetIcon() const = 0;
    virtual void setActionBarWidth(double factor) = 0;
    // The action bar fill, 0..1, over 0.3 s when animation is true.
    virtual void setActionBarScale(double fraction, bool animation = false) = 0;
    // Brings the view to the front of its container.
    virtual void moveFront() = 0;
};

} // namespace vk::view
