/*
 * Runs the game-wide timers on the main frame clock and turns touches on icons into tooltips.
 * Building the instance starts the central timer, which calls the refreshTimerQuests hook;
 * startStaminaTimer() puts staminaTick() on the clock, which passes the remaining seconds to
 * staUpdate and calls syncStamina() when they run out. Timer ids are the shared state: the central
 * and stamina ones sit in optionals, the scene's in a list that clear() empties. checkNewDate()
 * and assetTooltip() act only when called, and remember the last day and the last touch between
 * calls.
 */
#include "controller/EventManager.h"

#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterDisplay.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "platform/core/Event.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"
#include "view/IAssetIcon.h"
#include "view/IGameStage.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>

namespace vk::controller {

using utils::Logger;

namespace {
constexpr const char* SOURCE = "EventManager";

// Holding the instance in a resettable slot lets exists() look without building one, and lets
// getInstance() build a fresh one after destroyInstance().
std::unique_ptr<EventManager>& instanceSlot()
{
    static std::unique_ptr<EventManager> instance;
    return instance;
}

// The result lies between 1 and 31, which leaves 0 free to mean that no day is remembered.
int utcDayOfMonth()
{
    const std::time_t seconds = static_cast<std::time_t>(utils::TimeUtil::nowMs() / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return parts.tm_mday;
}

// The nearest icon widget around the touched object, looking no further out than source.
const plat::DisplayObject* iconAround(const plat::DisplayObject* touched, const plat::DisplayObject* source)
{
    for (const plat::DisplayObject* node = touched; node; node = node->parent()) {
        if (dynamic_cast<const view::IAssetIcon*>(node)) {
            return node;
        }
        // Tested after the cast, so source itself can be the icon that is found.
        if (node == source) {
            break;
        }
    }
    return nullptr;
}

int clampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

EventManager& EventManager::getInstance()
{
    if (!instanceSlot()) {
        instanceSlot().reset(new EventManager());
    }
    return *instanceSlot();
}

bool EventManager::exists()
{
    return instanceSlot() != nullptr;
}

void EventManager::destroyInstance()
{
    instanceSlot().reset();
}

EventManager::EventManager()
{
    _work.name = "EventManager";
    _central = plat::FrameClock::main().repeatCall(
        [this] {
            // The hook is looked up at each tick, so it may be set after the instance is built.
            if (hooks.refreshTimerQuests) {
                hooks.refreshTimerQuests();
            }
        },
        CENTRAL_PERIOD, 0);
}

EventManager::~EventManager()
{
    // The timer callbacks capture this, so they must leave the clock before the object goes away.
    takeOff(_central);
    takeOff(_stamina);
    clear();
    _work.dispose();
}

bool EventManager::onClock(const std::optional<plat::CallId>& call)
{
    // A stored id can outlast its call, so the clock is asked as well.
    return call && plat::FrameClock::main().hasCall(*call);
}

void EventManager::takeOff(std::optional<plat::CallId>& call)
{
    if (call) {
        plat::FrameClock::main().removeCall(*call);
        call.reset();
    }
}

plat::CallId EventManager::createTimer(std::function<void()> fn, double delaySeconds)
{
    const plat::CallId timer = plat::FrameClock::main().delayCall(std::move(fn), delaySeconds, 1);
    // The id stays listed even after the timer has fired; only clear() removes it.
    _sceneTimers.push_back(timer);
    return timer;
}

void EventManager::stopTimer(plat::CallId timer)
{
    plat::FrameClock::main().removeCall(timer);
}

void EventManager::clear()
{
    for (plat::CallId timer : _sceneTimers) {
        plat::FrameClock::main().removeCall(timer);
    }
    _sceneTimers.clear();
}

void EventManager::stopAllTimers()
{
    takeOff(_central);
    takeOff(_stamina);
    // Without this flag the next startStaminaTimer() would put the countdown back on the clock.
    _timersStopped = true;
}

bool EventManager::staminaTimerRunning() const
{
    return onClock(_stamina);
}

bool EventManager::centralTimerRunning() const
{
    return onClock(_central);
}

void EventManager::addProcess(std::function<void()> fn)
{
    _work.addProcess(std::move(fn));
    // The queue drops its "complete" listeners after each dispatch; one listener serves every
    // job queued until then, so "ThreadComplete" comes once per batch.
    if (!_work.hasEventListener(plat::Event::COMPLETE)) {
        _work.addEventListener(plat::Event::COMPLETE,
                               [this](plat::Event&) { dispatchEventWith(THREAD_COMPLETE); });
    }
    _work.start();
}

void EventManager::startStaminaTimer()
{
    if (_timersStopped) {
        return;
    }
    const int next = hooks.nextStamina ? hooks.nextStamina() : 0;
    if (next > 0) {
        // An already running countdown is kept, since a second call would overwrite the id and
        // leave the first one beyond the reach of takeOff().
        if (!onClock(_stamina)) {
            _stamina = plat::FrameClock::main().repeatCall([this] { staminaTick(); }, STAMINA_PERIOD, 0);
        }
        return;
    }
    takeOff(_stamina);
    if (staUpdate) {
        staUpdate(0);
    }
}

void EventManager::staminaTick()
{
    // Counted from the wall clock, so a paused frame clock does not make it drift.
    const std::int64_t now = utils::TimeUtil::nowMs() / 1000;
    const int next = hooks.nextStamina ? hooks.nextStamina() : 0;
    // With next at 120, a sync at second 1000 and the clock at 1030, 90 seconds remain. Both
    // values must come from the same sync for this to hold.
    std::int64_t remain = next - (now - staSyncTime);
    if (remain <= 0) {
        Logger::debug(SOURCE, "next_stamina >> %s :: uTime >> %s :: staSyncTime >> %s :: timeRemain >> %s",
                      next, now, staSyncTime, remain);
        remain = 0;
        // Taken off before the sync, so later ticks don't request it again and startStaminaTimer()
        // can start a new countdown. The receiver still gets a final 0 below.
        takeOff(_stamina);
        NetManager::getInstance().syncStamina();
    }
    if (staUpdate) {
        staUpdate(clampToInt(remain));
    }
}

void EventManager::checkNewDate()
{
    const int today = utcDayOfMonth();
    // The first check only stores the day. If that was 14, a check on the 15th finds a difference;
    // outside the main scene 14 is kept, so a later check still notices it.
    if (_rememberedDay == 0) {
        _rememberedDay = today;
        return;
    }
    if (today == _rememberedDay) {
        return;
    }
    GameManager* hub = GameManager::i();
    if (!hub || !hub->stateScene() || *hub->stateScene() != data::SceneData::MAIN) {
        return; // waits for a later check in the village
    }
    Popup::getInstance().message(hub->getLang("s11"), [this] {
        // Back to 0, so the next check stores the current day instead of showing the message
        // again. Until this callback runs the old day stays, and further checks in the main scene
        // repeat the message.
        _rememberedDay = 0;
        if (GameManager* game = GameManager::i(); game && game->gameStage) {
            game->gameStage->showLoading(GameManager::languageManager().get("loading2", ""));
        }
        if (hooks.restartLogin) {
            hooks.restartLogin();
        }
    });
}

void EventManager::assetTooltip(const plat::Event& touchEvent, const plat::DisplayObject* source)
{
    const plat::TouchEvent* touches = plat::TouchEvent::from(touchEvent);
    if (!touches || !source) {
        return;
    }
    const bool web = data::Config::GAME_TYPE == data::Config::GAME_WEB;
    const std::optional<plat::Touch> touch =
        touches->getTouch(source, web ? plat::TouchPhase::Hover : plat::TouchPhase::Began);
    if (!touch) {
        return;
    }
    const std::shared_ptr<plat::DisplayObject> touched = touch->target.lock();
    const plat::DisplayObject* node = iconAround(touched.get(), source);
    const auto* icon = dynamic_cast<const view::IAssetIcon*>(node);
    if (!icon || !icon->enableTooltip()) {
        // Only a hover that meets no icon hides the tooltip; an icon with its tooltip switched off
        // leaves the present one alone.
        if (web && !icon) {
            Popup::getInstance().hideTooltip();
        }
        return;
    }
    // All three must match: the same touch on another icon, or a later timestamp, shows a tooltip
    // again. An icon destroyed meanwhile locks to null and so can't equal node.
    if (_lastTooltip.id == touch->id && _lastTooltip.timestamp == touch->timestamp &&
        _lastTooltip.icon.lock().get() == node) {
        return;
    }
    _lastTooltip = {touch->id, touch->timestamp, node->weak_from_this()};

    // A node's x and y are measured in its parent, so the parent converts them to stage
    // coordinates; a node without a parent uses them as they are.
    const plat::Point place = node->parent() ? node->parent()->localToGlobal({node->x(), node->y()})
                                             : plat::Point{node->x(), node->y()};
    // Stays null outside a battle, so the tooltip then gets no unit.
    const character::CharacterCore* stats = nullptr;
    if (GameManager* hub = GameManager::i(); hub && hub->isBattleScene()) {
        stats = GameManager::battle().attacker();
    }
    Popup::getInstance().tooltip(icon->id(), place.x, place.y, stats, icon->data());
}

} // namespace vk::controller
