/*
 * Takes one animation from its frames to its end. A subclass hands textures to showFrames, which
 * builds the movie and schedules announceReady on the main frame clock; a play asked for before
 * the movie exists waits for that event. Playing puts the movie on the clock, and stopping takes
 * it off together with any scheduled effects. The clock's calls point back at this object, so both
 * dispose and the destructor remove them.
 */
#include "mobile/elements/ActionBase.h"

#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "mobile/elements/ISkillEffectHost.h"
#include "view/IBattleScene.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Texture.h"

#include <utility>

namespace vk::mobile::elements {

namespace {

// The screen that starts skill effects, when one is open.
ISkillEffectHost* effectHost()
{
    if (!controller::GameManager::i()) {
        return nullptr;
    }
    // The cast gives null both for no scene and for a scene that hosts no effects, so callers have
    // a single case to test.
    return dynamic_cast<ISkillEffectHost*>(controller::GameManager::battle().scene());
}

} // namespace

bool ActionBase::loops(const std::string& actionName)
{
    return actionName == STANDBY || actionName == RUN;
}

ActionBase::ActionBase(const std::string& actionName)
{
    setName(actionName);
}

ActionBase::~ActionBase()
{
    cancelEffects();
    if (_readyCall) {
        plat::FrameClock::main().removeCall(_readyCall);
    }
}

void ActionBase::play()
{
    if (_disposed) {
        return;
    }
    if (!_movie) {
        // Repeated early calls add at most one waiting listener, so they do not pile up into
        // several plays.
        if (!hasEventListener(EVENT_READY)) {
            addOnceListener(EVENT_READY, [this](plat::Event&) { play(); });
        }
        return;
    }
    const bool loop = loops(actionName());
    // Standby and Run skip this branch: their frame effects stay unscheduled in the map and no end
    // is reported.
    if (!loop) {
        playFrameEffect();
        if (!_movie->hasEventListener(plat::Event::COMPLETE)) {
            _movie->addEventListener(plat::Event::COMPLETE, [this](plat::Event&) {
                stop();
                if (--_pendingPlays <= 0) {
                    _pendingPlays = 0;
                    onComplete();
                }
            });
        }
        ++_pendingPlays;
        // A replayed attack starts again from its first frame; an idle loop goes on where it was.
        _movie->stop();
    }
    _movie->setLoop(loop);
    _movie->play();
    plat::FrameClock::main().add(_movie.get());
}

void ActionBase::stop()
{
    // Removal goes by event type, so listeners that others added for this event go as well.
    removeEventListeners(EVENT_READY);
    cancelEffects();
    if (_movie) {
        _movie->removeEventListeners(plat::Event::COMPLETE);
        plat::FrameClock::main().remove(_movie.get());
    }
}

void ActionBase::addFrameEffect(int frame, int skillId)
{
    _frameEffects[frame] = skillId;
}

void ActionBase::dispose()
{
    if (_disposed) {
        return;
    }
    // Set before the teardown, so that a play, showFrames or second dispose reached from it
    // returns at once.
    _disposed = true;
    stop();
    _owner.reset();
    if (_readyCall) {
        plat::FrameClock::main().removeCall(_readyCall);
        _readyCall = 0;
    }
    _frameEffects.clear();
    playComplete = nullptr;
    effectHit = nullptr;
    removeAllEventListeners();
    if (_movie) {
        _movie->dispose();
        _movie.reset();
    }
    plat::Sprite::dispose();
}

void ActionBase::showFrames(std::vector<std::shared_ptr<plat::Texture>> frames)
{
    if (_disposed) {
        return;
    }
    if (frames.empty()) {
        // Nothing could be drawn: one clear frame, so that a play still ends and nobody waits.
        frames.push_back(plat::Texture::fromPixels(1, 1, std::vector<std::uint8_t>(4, 0)));
    }
    const bool idle = actionName() == STANDBY;
    // Standby ignores fps. With 5 frames it lasts 4 x 0.125 s plus the held 1.5 s, 2 s a round.
    _movie = std::make_shared<plat::MovieClip>(std::move(frames), idle ? STANDBY_FPS : fps);
    if (idle) {
        // The index is valid because an empty list was given one clear frame above.
        _movie->setFrameDuration(_movie->numFrames() - 1, STANDBY_LAST_FRAME_SECONDS);
    }
    // A movie 80 wide and 120 high is placed at (-40, -120), which puts its bottom centre on the
    // origin.
    _movie->setX(-_movie->width() / 2);
    _movie->setY(-_movie->height());
    addChild(_movie);
    _readyCall = plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { announceReady(); })),
                                                    READY_DELAY);
}

// Leaves _movie null, so play() on a still starts no animation and reports no end.
void ActionBase::showStill(const std::shared_ptr<plat::Texture>& texture)
{
    if (_disposed || !texture) {
        return;
    }
    auto still = std::make_shared<plat::Image>(texture);
    still->setX(-still->width() / 2);
    still->setY(-still->height());
    addChild(still);
    _readyCall = plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { announceReady(); })),
                                                    READY_DELAY);
}

void ActionBase::playFrameEffect()
{
    // The fallback keeps the division below valid for an fps of 0 or less. The value is read at
    // play time, whereas the movie took its own when built, so changing fps in between shifts
    // effects against frames.
    const double rate = fps > 0 ? fps : DEFAULT_FPS;
    for (const auto& [frame, skillId] : _frameEffects) {
        const int skill = skillId;
        // Frame 1 gives no delay; frame 7 at 12 frames per second gives 6 / 12 = 0.5 s. The ids
        // are kept so that cancelEffects can withdraw the calls.
        _effectCalls.push_back(plat::FrameClock::main().delayCall(
            _owner.bind(std::function<void()>([this, skill] { startEffect(skill); })), (frame - 1) / rate));
    }
    _frameEffects.clear();
}

void ActionBase::startEffect(int skillId)
{
    if (ISkillEffectHost* host = effectHost()) {
        host->addEffect(skillId);
    }
}

void ActionBase::onComplete()
{
    if (playComplete) {
        // The callback may dispose this action: run a copy.
        auto callback = playComplete;
        callback();
    }
}

void ActionBase::announceReady()
{
    // The call has fired, so its id is cleared first; otherwise dispose or the destructor would
    // try to remove a spent one.
    _readyCall = 0;
    _ready = true;
    dispatchEventWith(EVENT_READY);
    removeEventListeners(EVENT_READY);
}

void ActionBase::cancelEffects()
{
    for (plat::CallId id : _effectCalls) {
        plat::FrameClock::main().removeCall(id);
    }
    _effectCalls.clear();
}

} // namespace vk::mobile::elements
