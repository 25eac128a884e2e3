/*
 * Joins a trap's animation and sound to files that may arrive after the first play. attach asks
 * for the files and build turns them into a movie; play starts that movie, or leaves a pending
 * flag that build picks up. Both the movie's end and the case without a movie lead to finishPlay,
 * which sends COMPLETE to the listeners. attach has to come first, since without it no load is
 * requested and a play stays pending.
 */
#include "mobile/view/TrapView.h"

#include "controller/GameManager.h"
#include "mobile/utils/AssetManifest.h"
#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/MovieClip.h"
#include "utils/Logger.h"

namespace vk::mobile::view {

using elements::BattleEffectAssets;
using vk::utils::Logger;

namespace {
constexpr const char* SOURCE = "TrapView";
}

const utils::AssetManifest& TrapView::assets()
{
    // Every trap's files are BattleEffectAssets' to list.
    static const utils::AssetManifest list{.owner = "TrapView"};
    return list;
}

TrapView::~TrapView() = default;

void TrapView::attach(int trapId)
{
    _id = trapId;
    setName("TrapView_" + std::to_string(trapId));
    setTouchable(false);
    Logger::info(SOURCE, "id >> %s", trapId);
    // Set before load is called: build and playSound read the name and the emptiness from this
    // field.
    _group = BattleEffectAssets::trap(trapId);
    BattleEffectAssets::load(
        _group, [this](const std::shared_ptr<plat::AssetSet>& group) { build(group); }, _owner.token());
}

void TrapView::build(const std::shared_ptr<plat::AssetSet>& group)
{
    if (isDisposed()) {
        return;
    }
    // Set even when no frames came, so that later plays reach startMovie and end there instead of
    // staying pending.
    _loaded = true;
    std::vector<std::shared_ptr<plat::Texture>> frames;
    if (group && !_group.empty()) {
        frames = group->getTextures(_group.name);
    }
    if (frames.empty()) {
        Logger::error(SOURCE, "build :: no frames, the trap shows nothing >> %s", _id);
    } else {
        _movie = std::make_shared<plat::MovieClip>(std::move(frames), BattleEffectAssets::FPS);
        _movie->setLoop(false);
        _movie->setTouchable(false);
        // Puts the view's origin at the middle of the movie's bottom edge: a movie 100 wide and 80
        // high lands at x -50, y -80.
        _movie->setX(-_movie->width() / 2);
        _movie->setY(-_movie->height());
        _movie->stop();
        _movie->addEventListener(plat::Event::COMPLETE, [this](plat::Event&) { finishPlay(); });
        addChild(_movie);
    }
    // Comes after the movie is added, so startMovie finds it. The flag only remembers that a play
    // is due: three plays before the files give one animation.
    if (_playPending) {
        _playPending = false;
        startMovie();
    }
}

void TrapView::play()
{
    if (isDisposed()) {
        return;
    }
    setVisible(true);
    playSound();
    if (!_loaded) {
        // Played once the files are there: a spent trap waits for this play's end to go.
        _playPending = true;
        return;
    }
    startMovie();
}

void TrapView::startMovie()
{
    if (!_movie) {
        // Nothing to animate: the play still ends, so that a spent trap is let go.
        plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { finishPlay(); })), 0);
        return;
    }
    _movie->stop();
    _movie->play();
    plat::FrameClock::main().add(_movie.get());
}

void TrapView::playSound()
{
    if (_group.empty()) {
        return;
    }
    // The files are asked for again: the group may still load, or have been freed since.
    BattleEffectAssets::load(
        _group,
        [this](const std::shared_ptr<plat::AssetSet>& group) {
            if (group && !isDisposed()) {
                if (controller::GameManager* hub = controller::GameManager::i()) {
                    hub->playSoundEffect(*group, _group.name);
                }
            }
        },
        _owner.token());
}

void TrapView::finishPlay()
{
    if (isDisposed()) {
        return;
    }
    // A spent trap disposes this view from its listener.
    const std::shared_ptr<plat::DisplayObject> self = shared_from_this();
    dispatchEventWith(plat::Event::COMPLETE);
    // Tested after the dispatch, because a listener that disposed the view has already reset
    // _movie.
    if (_movie && _movie->clock()) {
        _movie->clock()->remove(_movie.get());
    }
}

void TrapView::addEventListener(const std::string& type, std::function<void()> listener)
{
    plat::Sprite::addEventListener(type, [listener = std::move(listener)](plat::Event&) { listener(); });
}

void TrapView::hide()
{
    setVisible(false);
}

void TrapView::removeParents()
{
    removeFromParent();
}

void TrapView::dispose()
{
    if (isDisposed()) {
        return;
    }
    Logger::info(SOURCE, "dispose :: id >> %s", _id);
    _owner.reset();
    _playPending = false;
    // The listener captures this, and movie() shares the pointer, so a movie kept elsewhere must
    // not call back into the disposed view.
    if (_movie) {
        _movie->removeAllEventListeners();
        _movie.reset();
    }
    removeAllEventListeners();
    removeFromParent();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
