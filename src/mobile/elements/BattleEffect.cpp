#include "mobile/elements/BattleEffect.h"

#include "controller/GameManager.h"
#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/MovieClip.h"
#include "utils/Logger.h"

namespace vk::mobile::elements {

using vk::utils::Logger;

namespace {
constexpr const char* SOURCE = "BattleEffect";
}

BattleEffect::BattleEffect(int id, EffectGroup group, Anchor anchor)
    : _id(id), _group(std::move(group)), _anchor(anchor)
{
    setTouchable(false);
}

BattleEffect::~BattleEffect() = default;

void BattleEffect::start()
{
    BattleEffectAssets::load(
        _group, [this](const std::shared_ptr<plat::AssetSet>& group) { build(group); }, _owner.token());
}

void BattleEffect::build(const std::shared_ptr<plat::AssetSet>& group)
{
    if (isDisposed() || _ended) {
        return;
    }
    std::vector<std::shared_ptr<plat::Texture>> frames;
    if (group) {
        frames = group->getTextures(_group.name);
    }
    if (frames.empty()) {
        Logger::error(SOURCE, "build :: no frames, the effect ends at once >> %s :: skill >> %s",
                      _group.empty() ? std::string("(none)") : _group.key, _id);
        onNoMovie();
        return;
    }
    _movie = std::make_shared<plat::MovieClip>(std::move(frames), BattleEffectAssets::FPS);
    _movie->setLoop(false);
    _movie->setTouchable(false);
    if (_anchor == Anchor::BottomCentre) {
        _movie->setX(-_movie->width() / 2);
        _movie->setY(-_movie->height());
    }
    _movie->addEventListener(plat::Event::COMPLETE, [this](plat::Event&) { end(); });
    onMovie(*_movie);
    addChild(_movie);
    plat::FrameClock::main().add(_movie.get());
    if (_group.hasSound) {
        if (controller::GameManager* hub = controller::GameManager::i()) {
            hub->playSoundEffect(*group, _group.name);
        }
    }
}

void BattleEffect::onNoMovie()
{
    plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { end(); })), 0);
}

void BattleEffect::end()
{
    if (_ended || isDisposed()) {
        return;
    }
    _ended = true;
    // The parent may hold the last reference: the effect stays alive through its own end.
    const std::shared_ptr<plat::DisplayObject> self = shared_from_this();
    beforeEnd();
    // Off the layer before "complete": a battle that asks whether effects still play, in the
    // call "complete" makes, must hear that this one does not.
    removeFromParent();
    dispatchEventWith(plat::Event::COMPLETE);
    removeAllEventListeners();
    dispose();
}

void BattleEffect::dispose()
{
    _owner.reset();
    if (_movie) {
        // The movie is a child: the container's dispose takes it off the clock.
        _movie->removeAllEventListeners();
        _movie.reset();
    }
    Sprite::dispose();
}

} // namespace vk::mobile::elements
