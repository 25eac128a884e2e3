// The game-wide hub of named events and the owner of the game's own clocks: the endless 10 s
// central timer, the half-second stamina countdown, the delayed calls of the current scene (all
// cancelled by a scene change), the work queue that runs one heavy job per frame, and the check
// for a new UTC day.
#pragma once

#include "mobile/utils/FrameThread.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/FrameClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
class DisplayObject;
class Event;
} // namespace plat

namespace vk::controller {

class EventManager : public plat::EventDispatcher
{
public:
    static constexpr const char* FRIEND_UPDATE = "FriendUpdate";
    static constexpr const char* STATUS_UPDATE = "StatusUpdate";
    static constexpr const char* SCENE_READY = "SceneReady";
    static constexpr const char* PANEL_CLOSED = "PanelClosed";
    static constexpr const char* UI_READY = "UIReady";
    static constexpr const char* THREAD_COMPLETE = "ThreadComplete";
    static constexpr const char* BATTLE_START = "BattleStart";
    static constexpr const char* BATTLE_END = "BattleEnd";
    static constexpr const char* FREECHEST_UPDATE = "FreeChestUpdate";

    static constexpr double CENTRAL_PERIOD = 10.0;
    static constexpr double STAMINA_PERIOD = 0.5;

    // The hub, built at the first call; building it puts the central timer on the frame clock.
    static EventManager& getInstance();
    static bool exists();
    // Test hook: takes the hub's timers off the clock and forgets it.
    static void destroyInstance();
    ~EventManager() override;

    // What the hub reaches in managers wired in at start-up; unset hooks are skipped.
    struct Hooks
    {
        // next_stamina of the main character: seconds to its next stamina point (0 without one).
        std::function<int()> nextStamina;
        // refreshTimerQuests of the quest runner, every central tick.
        std::function<void()> refreshTimerQuests;
        // A full new login from the start (GameManager::init).
        std::function<void()> restartLogin;
    };
    Hooks hooks;

    // Unix seconds at which the stamina data was last stored.
    std::int64_t staSyncTime = 0;
    // Receiver of the countdown's remaining seconds; the status bar sets it while shown.
    std::function<void(int remainSeconds)> staUpdate;

    // Calls fn once after delaySeconds with the further arguments; the call is a scene timer,
    // cancelled by the next scene change. A caller that wants it to repeat sets its repeat count
    // on the frame clock.
    plat::CallId createTimer(std::function<void()> fn, double delaySeconds);
    template <class Fn, class... Args> plat::CallId createTimer(Fn fn, double delaySeconds, Args... args)
    {
        return createTimer(std::function<void()>([fn, args...] { fn(args...); }), delaySeconds);
    }
    // Takes a scene timer off the clock; it stays listed until the next clear().
    void stopTimer(plat::CallId timer);
    // Takes every scene timer off the clock and empties the list; the central timer and the
    // stamina countdown go on.
    void clear();
    const std::vector<plat::CallId>& sceneTimers() const { return _sceneTimers; }
    // Stops the central timer and the stamina countdown for the rest of the run.
    void stopAllTimers();

    // Queues a job for the work queue (one job per frame); "ThreadComplete" follows once the
    // queue has run dry.
    void addProcess(std::function<void()> fn);

    // Starts the stamina countdown when the main character waits for a stamina point (never
    // twice); otherwise stops it and tells staUpdate 0.
    void startStaminaTimer();
    bool staminaTimerRunning() const;
    bool centralTimerRunning() const;

    // Notices a new UTC day in the village and offers the restart from the login.
    void checkNewDate();

    // The asset tooltip: a touch that begins (on the web: hovers) on an icon widget inside
    // source whose tooltip is on shows the tooltip of its id at its stage position, with the
    // acting unit's numbers during a battle and the icon's record; on the web, a hover elsewhere
    // hides it. Screens call it first in their touch handlers and the icons in their own, so
    // one touch reaching it twice on its way up shows one tooltip.
    void assetTooltip(const plat::Event& touchEvent, const plat::DisplayObject* source);

private:
    EventManager();

    void staminaTick();
    static bool onClock(const std::optional<plat::CallId>& call);
    static void takeOff(std::optional<plat::CallId>& call);

    mobile::utils::FrameThread _work{false};
    std::optional<plat::CallId> _central;
    std::optional<plat::CallId> _stamina;
    bool _timersStopped = false;
    int _rememberedDay = 0;
    std::vector<plat::CallId> _sceneTimers;
    // The touch that showed the last tooltip, so the same touch met again shows no second one.
    struct TooltipTouch
    {
        int id = -1;
        double timestamp = -1.0;
        std::weak_ptr<const plat::DisplayObject> icon;
    };
    TooltipTouch _lastTooltip;
};

} // namespace vk::controller
