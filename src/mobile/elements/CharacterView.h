// The on-screen body of one battle unit (player, friend, guardian, enemy, NPC): the unit makes it
// by class name and drives it through ICharacterView. Three layers, bottom to top: the base (the
// acting unit's ring), the action (the shown action; the sign of its horizontal scale is the
// facing) and the effects (combat texts, health and action bars, target marker, item icon).
// Outside battle it serves still previews (getStaticBody).
//
// Takes from the files: the scene set's frames "activechar" (the ring) and sound "dead"; the
// actions' own files (CharacterAction, GuardianAction) and the marker's symbol (TargetIcon).
#pragma once

#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/ICharacterView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {
class MovieClip;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

class ActionBase;
class CombatText;
class ProgressBar;
class TargetIcon;

class CharacterView : public plat::Sprite, public vk::view::ICharacterView
{
public:
    static constexpr const char* NAME = "CharacterView";
    // The scene set's ring frames and their rate.
    static constexpr const char* RING_FRAMES = "activechar";
    static constexpr double RING_FPS = 10;
    static constexpr double RING_LIFT = 5;
    // The base layer pops in from this scale when the unit becomes active.
    static constexpr double ACTIVE_ZOOM = 2;
    static constexpr double ACTIVE_ZOOM_SECONDS = 0.6;
    // The scene set's sounds.
    static constexpr const char* SOUND_DEAD = "dead";
    static constexpr const char* SOUND_ITEM = "item";
    // The hit flicker: the blend mode switches this often, this many times, ending on normal.
    static constexpr double FLICKER_SECONDS = 0.1;
    static constexpr int FLICKERS = 3;
    // The death fades the body to this alpha.
    static constexpr double DEAD_ALPHA = 0.1;
    static constexpr double DEAD_SECONDS = 1;
    // The item pop: up to 1.5 times, then 50 points up while fading and shrinking.
    static constexpr double ITEM_SECONDS = 0.5;
    static constexpr double ITEM_POP_SCALE = 1.5;
    static constexpr double ITEM_RISE = 50;
    static constexpr double ITEM_END_ALPHA = 0.1;
    static constexpr double ITEM_END_SCALE = 0.5;
    // The action bar: a thin bar just above the feet.
    static constexpr double ACTION_BAR_Y = -5;
    static constexpr double ACTION_BAR_HEIGHT = 5;
    static constexpr double ACTION_BAR_SECONDS = 0.3;
    // The bars' kinds (ProgressBar).
    static constexpr int HEALTH_BAR_KIND = 3;
    static constexpr int ACTION_BAR_KIND = 4;
    // Action scales: boss-sized record types 1 and 2, and every other unit.
    static constexpr double BOSS_SCALE = 0.8;
    static constexpr double UNIT_SCALE = 0.5;
    // What init with preload prepares ahead.
    static const std::vector<std::string>& preloadList();

    static const utils::AssetManifest& assets();

    CharacterView();
    ~CharacterView() override;

    // ---- ICharacterView ----
    void attach(int unitId, vk::controller::character::CharacterDisplay& unit) override;
    void setFps(int fps) override { _fps = fps; }
    void setFolder(const std::string& folder) override { _folder = folder; }
    void init(double scale, bool preload) override;
    void dispose() override;
    void setEventListener(const std::string& type, const void* key, std::function<void()> handler) override;
    void destroyActionList() override;
    void destroyActiveAction() override;
    void playAction(const std::string& actionName, int effect = 0) override;
    void playHit() override;
    void playDead() override;
    void useItem(int assetId) override;
    void faceRight() override;
    void faceLeft() override;
    void setPos(const plat::Point& point) override;
    plat::Point getPos() const override;
    void addParent(const std::shared_ptr<plat::Sprite>& container) override;
    void removeParents() override;
    void setScale(double x, double y) override;
    void setActive(bool active) override;
    void showCombatText(const std::string& text, std::uint32_t color = 0, double delay = 0) override;
    void setHealthBarWidth(double factor) override;
    void setHeathBarScale(double fraction) override;
    void hideTargetIcon() override;
    void showTargetIcon() override;
    bool hasTargetIcon() const override;
    void setActionBarWidth(double factor) override;
    void setActionBarScale(double fraction, bool animation = false) override;
    void moveFront() override;

    // The still full body ("StaticBone") as the active action, built at that scale unless it is
    // one already; not played and not on the action layer: the caller places it. Null once the
    // view is disposed.
    std::shared_ptr<ActionBase> getStaticBody(double scale = UNIT_SCALE);

    int unitId() const { return _id; }
    const std::string& folder() const { return _folder; }
    int fps() const { return _fps; }
    const std::shared_ptr<ActionBase>& activeAction() const { return _activeAction; }
    const std::shared_ptr<ActionBase>& standbyAction() const { return _standby; }
    const std::shared_ptr<plat::Sprite>& baseLayer() const { return _baseLayer; }
    const std::shared_ptr<plat::Sprite>& actionLayer() const { return _actionLayer; }
    const std::shared_ptr<plat::Sprite>& effectLayer() const { return _effectLayer; }
    const std::shared_ptr<CombatText>& combatText() const { return _combatText; }
    const std::shared_ptr<ProgressBar>& healthBar() const { return _healthBar; }
    const std::shared_ptr<ProgressBar>& actionBar() const { return _actionBar; }
    const std::shared_ptr<TargetIcon>& targetIcon() const { return _targetIcon; }
    // The active ring, once the view was first made active.
    const std::shared_ptr<plat::MovieClip>& ring() const { return _ring; }
    bool playingHit() const { return _playingHit; }
    bool dying() const { return _dying; }

private:
    int _id = 0;
    vk::controller::character::CharacterDisplay* _unit = nullptr;
    std::shared_ptr<plat::Sprite> _baseLayer;
    std::shared_ptr<plat::Sprite> _actionLayer;
    std::shared_ptr<plat::Sprite> _effectLayer;
    std::shared_ptr<plat::MovieClip> _ring;
    std::shared_ptr<ActionBase> _activeAction;
    // The name the active action was asked for (an action may draw another).
    std::string _activeName;
    std::shared_ptr<ActionBase> _standby;
    int _fps = 12;
    std::string _folder;
    bool _playingHit = false;
    int _flickersLeft = 0;
    plat::CallId _flickerCall = 0;
    bool _dying = false;
    bool _actionBarPlaced = false;
    std::shared_ptr<CombatText> _combatText;
    std::shared_ptr<ProgressBar> _healthBar;
    std::shared_ptr<ProgressBar> _actionBar;
    std::shared_ptr<TargetIcon> _targetIcon;
    // Item icons still popping.
    std::vector<std::shared_ptr<plat::DisplayObject>> _items;
    // The listeners added by key, so that a key adds one listener per event.
    std::map<std::pair<std::string, const void*>, plat::ListenerId> _keyed;
    // The preload's wait for the event hub's empty work queue.
    plat::ListenerId _queueListener = 0;
    plat::Owner _owner;

    // The name the view builds for a requested one: a view with a folder has only Standby,
    // Attack_1 and StaticBone.
    std::string resolveName(const std::string& actionName) const;
    // A new action of that name: from the folder when there is one, else the unit's dressed
    // figure at that scale.
    std::shared_ptr<ActionBase> buildAction(const std::string& actionName, double scale) const;
    double actionScale() const;
    void addFrameEffect(ActionBase& action, int skillId) const;
    // The action layer emptied, then action played and put back on it.
    void show(const std::shared_ptr<ActionBase>& action);
    void flicker();
    void deathEnded();
    void stopFlicker();
    void stopQueueListener();
    static void disposeAction(std::shared_ptr<ActionBase>& action);
};

} // namespace vk::mobile::elements
