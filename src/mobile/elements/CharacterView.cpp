/*
 * Keeps at most two built actions, the idle loop and one other, and shows one at a time on the
 * action layer. playAction reuses or builds them, and the unit learns of hits and endings through
 * callbacks set on the action. The hit flicker, the death fade and the item pop run on the frame
 * clock or the tween runner and report their end with EVT_ACTION_COMPLETE. Their callbacks are
 * bound to _owner, which dispose resets before it takes the rest apart. attach has to come before
 * playAction or getStaticBody, because both refuse to work without a unit.
 */
#include "mobile/elements/CharacterView.h"

#include "controller/AssetCore.h"
#include "controller/BattleManager.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/Guardian.h"
#include "controller/character/RecordReader.h"
#include "mobile/elements/ActionBase.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/CharacterAction.h"
#include "mobile/elements/CombatText.h"
#include "mobile/elements/GuardianAction.h"
#include "mobile/elements/ProgressBar.h"
#include "mobile/elements/TargetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/AssetSet.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vk::mobile::elements {

using controller::character::RecordReader;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "CharacterView";

int partId(const nlohmann::json& worn)
{
    return RecordReader::intOf(RecordReader::field(worn, "id"));
}

// Plays a sound of the current scene's set; nothing without a hub or a scene set.
void playSceneSound(const char* name)
{
    controller::GameManager* hub = controller::GameManager::i();
    const auto& scene = controller::AssetCore::i().sceneAssets();
    if (hub && scene) {
        hub->playSoundEffect(*scene, name);
    }
}

} // namespace

const std::vector<std::string>& CharacterView::preloadList()
{
    static const std::vector<std::string> names = {ActionBase::STANDBY};
    return names;
}

const utils::AssetManifest& CharacterView::assets()
{
    // The ring's frames come from the battle scene's set, not the common one, so only the sound
    // is a name the lists can hold. No scene set of this build holds SOUND_ITEM (the battle model
    // applies items without the view), and a missing sound is skipped.
    static const utils::AssetManifest list{.owner = NAME, .sounds = {SOUND_DEAD}};
    return list;
}

// The order of the addChild calls is the stacking order. The combat text, both bars and the target
// marker are created here but have no parent until the first call that shows them.
CharacterView::CharacterView()
    : _baseLayer(std::make_shared<plat::Sprite>()), _actionLayer(std::make_shared<plat::Sprite>()),
      _effectLayer(std::make_shared<plat::Sprite>()), _combatText(std::make_shared<CombatText>()),
      _healthBar(ProgressBar::create(HEALTH_BAR_KIND)), _actionBar(ProgressBar::create(ACTION_BAR_KIND)),
      _targetIcon(std::make_shared<TargetIcon>())
{
    setName(NAME);
    _baseLayer->setName("baseLayer");
    _actionLayer->setName("actionLayer");
    _effectLayer->setName("effectLayer");
    _healthBar->setName("healthBar");
    _actionBar->setName("actionBar");
    addChild(_baseLayer);
    addChild(_actionLayer);
    addChild(_effectLayer);
}

// Cancels the two waits held by id for a view that goes away without dispose. After dispose both
// ids are 0 and neither call does anything.
CharacterView::~CharacterView()
{
    stopFlicker();
    stopQueueListener();
}

// Keeps a plain pointer, so the unit has to stay alive until dispose clears it. For a guardian
// this overwrites a folder given earlier through setFolder. For any other unit the folder stays as
// it was, and an empty one means a dressed figure.
void CharacterView::attach(int unitId, controller::character::CharacterDisplay& unit)
{
    _id = unitId;
    _unit = &unit;
    if (auto* guardian = dynamic_cast<controller::character::Guardian*>(&unit)) {
        // A guardian is never a dressed figure: without a folder of its own it takes the fallback.
        const nlohmann::json* record = guardian->gdata();
        _folder = record ? RecordReader::textOf(RecordReader::field(*record, "swf")) : "";
        if (_folder.empty()) {
            _folder = GuardianAction::FALLBACK_FOLDER;
        }
    }
}

// Without preload this just turns touch off and sends no EVT_COMPLETE. With it, one job per
// preloaded name goes to the event hub, and EVT_COMPLETE follows when the hub reports its queue
// done.
void CharacterView::init(double scale, bool preload)
{
    setTouchable(false);
    if (!preload || isDisposed()) {
        return;
    }
    controller::EventManager& hub = controller::EventManager::getInstance();
    // A repeated init replaces the earlier wait, so the view has one hub listener at most.
    stopQueueListener();
    // Registered before the jobs are queued, so a completion raised by them finds the listener in
    // place.
    _queueListener = hub.addEventListener(controller::EventManager::THREAD_COMPLETE,
                                          _owner.bind(std::function<void(plat::Event&)>([this](plat::Event&) {
                                              // Removed before the dispatch: a handler that calls
                                              // init again stores a new listener id, and removing
                                              // afterwards would cancel that new wait.
                                              stopQueueListener();
                                              dispatchEventWith(EVT_COMPLETE);
                                          })));
    for (const std::string& name : preloadList()) {
        // Built and let go at once: what stays is its stored pair, loaded or baked and written,
        // so that the real one built later starts from the store.
        hub.addProcess(_owner.bind(std::function<void()>([this, name, scale] {
            if (_unit) {
                // CharacterAction puts the scale into its cache name, so for a dressed figure the
                // stored pair is reused only if this scale equals the one actionScale later gives
                // playAction: 0.8 for types 1 and 2, otherwise 0.5.
                buildAction(name, scale)->dispose();
            }
        })));
    }
}

// The exists check keeps a late teardown from asking for a hub that is already gone. The id is
// cleared either way, so repeated calls are harmless.
void CharacterView::stopQueueListener()
{
    if (_queueListener != 0 && controller::EventManager::exists()) {
        controller::EventManager::getInstance().removeEventListener(_queueListener);
    }
    _queueListener = 0;
}

void CharacterView::dispose()
{
    if (isDisposed()) {
        return;
    }
    Logger::info(SOURCE, "id >> %s :: dispose", _id);
    // Comes first so that no bound callback acts on a view that is half taken apart.
    _owner.reset();
    stopFlicker();
    stopQueueListener();
    plat::TweenRunner& tweens = plat::TweenRunner::main();
    tweens.removeTweens(_actionLayer.get());
    tweens.removeTweens(_baseLayer.get());
    for (const auto& item : _items) {
        tweens.removeTweens(item.get());
        item->dispose();
    }
    _items.clear();
    _combatText->dispose();
    _healthBar->dispose();
    _actionBar->dispose();
    _targetIcon->dispose();
    if (_ring) {
        plat::FrameClock::main().remove(_ring.get());
        _ring->dispose();
        _ring.reset();
    }
    // This empties the action layer as well, so a displayed idle action is off the layer before
    // the next line disposes it.
    destroyActiveAction();
    disposeAction(_standby);
    _unit = nullptr;
    _keyed.clear();
    removeFromParent();
    removeAllEventListeners();
    plat::Sprite::dispose();
}

// With a key, the first handler for a pair of type and key stays and later ones are ignored, even
// if the handler differs. The same key under two types gives two listeners. A null key adds
// another listener on each call.
void CharacterView::setEventListener(const std::string& type, const void* key, std::function<void()> handler)
{
    if (key != nullptr && _keyed.count({type, key})) {
        return;
    }
    const plat::ListenerId id =
        addEventListener(type, [handler = std::move(handler)](plat::Event&) { handler(); });
    if (key != nullptr) {
        _keyed[{type, key}] = id;
    }
}

void CharacterView::disposeAction(std::shared_ptr<ActionBase>& action)
{
    if (action) {
        action->stop();
        action->dispose();
        action.reset();
    }
}

// A built action keeps the head, clothing and weapon it was built with and is reused by name.
// Dropping both actions makes the next playAction read the unit's current ids.
void CharacterView::destroyActionList()
{
    Logger::info(SOURCE, "destroyActionList");
    _actionLayer->removeChildren();
    disposeAction(_standby);
    destroyActiveAction();
}

// Takes whatever is shown off the layer, the idle action too, but disposes just the active one.
// Name and action are cleared together because playAction and getStaticBody compare both to decide
// on reuse.
void CharacterView::destroyActiveAction()
{
    _actionLayer->removeChildren();
    disposeAction(_activeAction);
    _activeName.clear();
}

// With a folder, two different attack names both become Attack_1 and therefore share one built
// action. getStaticBody passes its name straight to buildAction and is not affected.
std::string CharacterView::resolveName(const std::string& actionName) const
{
    if (_folder.empty() || actionName == ActionBase::STANDBY) {
        return actionName;
    }
    return ActionBase::ATTACK_1;
}

double CharacterView::actionScale() const
{
    const int type = _unit ? _unit->charType() : 0;
    return type == 1 || type == 2 ? BOSS_SCALE : UNIT_SCALE;
}

// A folder takes precedence, and then the scale is not used. Without one, _unit is dereferenced
// unchecked, so each caller tests it first.
std::shared_ptr<ActionBase> CharacterView::buildAction(const std::string& actionName, double scale) const
{
    if (!_folder.empty()) {
        return std::make_shared<GuardianAction>(actionName, _folder);
    }
    return std::make_shared<CharacterAction>(actionName, partId(_unit->head()), partId(_unit->clothing()),
                                             partId(_unit->weapon()), scale);
}

// The skill record's "frame" field decides where in the action the effect is placed. A missing
// record costs only the effect; the action still plays.
void CharacterView::addFrameEffect(ActionBase& action, int skillId) const
{
    const nlohmann::json* skill = controller::character::CharacterCore::context().getAssetData(skillId);
    if (!skill) {
        Logger::error(SOURCE, "playAction :: no skill record, no effect >> %s", skillId);
        return;
    }
    action.addFrameEffect(RecordReader::intOf(RecordReader::field(*skill, "frame")), skillId);
}

void CharacterView::show(const std::shared_ptr<ActionBase>& action)
{
    _actionLayer->removeChildren();
    action->play();
    _actionLayer->addChild(action);
}

// Standby leaves the active action built, so attack, Standby, same attack builds the attack once
// and shows it twice. Asking for a different attack disposes the previous one.
void CharacterView::playAction(const std::string& actionName, int effect)
{
    if (isDisposed() || !_unit) {
        Logger::error(SOURCE, "playAction :: view without a unit >> %s", actionName);
        return;
    }
    const std::string name = resolveName(actionName);
    // The kept idle loop is shown again as it is; an effect passed along with it is not added.
    if (name == ActionBase::STANDBY && _standby) {
        show(_standby);
        return;
    }
    if (name != ActionBase::STANDBY) {
        if (_activeAction && _activeName == name) {
            if (effect > 0) {
                addFrameEffect(*_activeAction, effect);
            }
            show(_activeAction);
            return;
        }
        destroyActiveAction();
    }
    auto action = buildAction(name, actionScale());
    // A looping action has no end to report, so it gets no callbacks. The others call the unit
    // directly through a copied pointer, not through _owner, so the unit must outlive the action.
    if (!ActionBase::loops(name)) {
        controller::character::CharacterDisplay* unit = _unit;
        action->effectHit = [unit] { unit->effectHit(); };
        action->playComplete = [unit] { unit->actionComplete(); };
    }
    // Set at build time only: a later setFps reaches the next action built, not the ones already
    // kept.
    action->fps = _fps;
    if (name == ActionBase::STANDBY) {
        _standby = action;
    } else {
        _activeAction = action;
        _activeName = name;
    }
    if (effect > 0) {
        addFrameEffect(*action, effect);
    }
    // Every path empties the layer first, the first idle loop included: an attack that played
    // before it must not stay drawn under it.
    show(action);
}

// A hit during a running flicker is dropped and brings no EVT_ACTION_COMPLETE of its own.
void CharacterView::playHit()
{
    if (_playingHit || isDisposed()) {
        return;
    }
    _playingHit = true;
    setBlendMode(plat::BlendMode::Add);
    _flickersLeft = FLICKERS;
    _flickerCall = plat::FrameClock::main().delayCall(
        _owner.bind(std::function<void()>([this] { flicker(); })), FLICKER_SECONDS, FLICKERS);
}

// With FLICKERS at 3 the view is on Add at once, Normal after 0.1 s, Add after 0.2 s, and Normal
// with the report after 0.3 s.
void CharacterView::flicker()
{
    if (--_flickersLeft > 0) {
        setBlendMode(blendMode() == plat::BlendMode::Add ? plat::BlendMode::Normal : plat::BlendMode::Add);
        return;
    }
    setBlendMode(plat::BlendMode::Normal);
    // The call has used up its repeats, so the id is just forgotten. Both fields are cleared
    // before the dispatch so that a handler can start the next hit.
    _flickerCall = 0;
    _playingHit = false;
    dispatchEventWith(EVT_ACTION_COMPLETE);
}

// Leaves the blend mode and _playingHit untouched, which suffices because only dispose and the
// destructor call it.
void CharacterView::stopFlicker()
{
    if (_flickerCall != 0) {
        plat::FrameClock::main().removeCall(_flickerCall);
        _flickerCall = 0;
    }
}

void CharacterView::playDead()
{
    // One death, one report: a second call while the body fades changes nothing.
    if (_dying || isDisposed()) {
        return;
    }
    _dying = true;
    playSceneSound(SOUND_DEAD);
    // Only the action layer is blended and faded; the ring, bars and texts keep their full alpha.
    _actionLayer->setBlendMode(plat::BlendMode::Screen);
    utils::TweenBite::toAlpha(_actionLayer, DEAD_ALPHA, DEAD_SECONDS,
                              _owner.bind(std::function<void()>([this] { deathEnded(); })));
}

void CharacterView::deathEnded()
{
    // Cleared before the report, so a unit revived by a handler can die again.
    _dying = false;
    // Off the field before the report: whatever the report sets off (a revival that places the
    // unit again) finds the view gone already and is not undone afterwards.
    removeFromParent();
    // The same layer is used when the unit returns, so the fade and the blend mode must be undone
    // here.
    _actionLayer->setAlpha(1);
    _actionLayer->setBlendMode(plat::BlendMode::Normal);
    dispatchEventWith(EVT_ACTION_COMPLETE);
}

// Runs in two stages of 0.5 s: the icon pops up, the item takes effect, then the icon rises and
// fades, and EVT_ACTION_COMPLETE follows. Each call has its own icon and its own report, so uses
// may overlap.
void CharacterView::useItem(int assetId)
{
    if (isDisposed()) {
        return;
    }
    playSceneSound(SOUND_ITEM);
    std::shared_ptr<plat::DisplayObject> icon = AssetIcon::create(assetId);
    // Scaled about its bottom centre, which stands on the view's origin.
    icon->setPivotX(icon->width() / 2);
    icon->setPivotY(icon->height());
    icon->setX(0);
    icon->setY(0);
    _effectLayer->addChild(icon);
    // The list keeps the icon alive for the raw pointer in the callbacks and lets dispose cancel
    // its tweens.
    _items.push_back(icon);
    plat::DisplayObject* raw = icon.get();
    auto pop = plat::TweenRunner::main().tween(icon, ITEM_SECONDS, plat::Easing::easeOutBounce);
    pop->scaleTo(ITEM_POP_SCALE);
    pop->onComplete(_owner.bind(std::function<void()>([this, raw, assetId] {
        controller::GameManager::battle().effectItem(assetId);
        auto rise = plat::TweenRunner::main().tween(raw->shared_from_this(), ITEM_SECONDS);
        rise->to(plat::TweenProp::Y, -ITEM_RISE).fadeTo(ITEM_END_ALPHA).scaleTo(ITEM_END_SCALE);
        rise->onComplete(_owner.bind(std::function<void()>([this, raw] {
            for (auto it = _items.begin(); it != _items.end(); ++it) {
                if (it->get() == raw) {
                    // Holds the icon past the erase, which drops the list's reference, so that it
                    // can still be taken off its parent.
                    std::shared_ptr<plat::DisplayObject> done = *it;
                    _items.erase(it);
                    done->removeFromParent(true);
                    break;
                }
            }
            dispatchEventWith(EVT_ACTION_COMPLETE);
        })));
    })));
}

void CharacterView::faceRight()
{
    _actionLayer->setScaleX(std::abs(_actionLayer->scaleX()));
}

void CharacterView::faceLeft()
{
    _actionLayer->setScaleX(-std::abs(_actionLayer->scaleX()));
}

void CharacterView::setPos(const plat::Point& point)
{
    setX(point.x);
    setY(point.y);
}

plat::Point CharacterView::getPos() const
{
    return {x(), y()};
}

void CharacterView::addParent(const std::shared_ptr<plat::Sprite>& container)
{
    if (container) {
        container->addChild(shared_from_this());
    }
}

// Takes the unit off the field but leaves the view usable: bars, text and marker return with the
// next call that shows them. The ring is dropped entirely, so setActive fetches its frames again
// from whichever scene set is current then.
void CharacterView::removeParents()
{
    if (_activeAction) {
        _activeAction->stop();
        _activeAction->removeFromParent();
    }
    _combatText->removeFromParent();
    _healthBar->removeFromParent();
    _actionBar->removeFromParent();
    hideTargetIcon();
    if (_ring) {
        plat::FrameClock::main().remove(_ring.get());
        _ring->dispose();
        _ring.reset();
    }
    removeFromParent();
    setPos({0, 0});
}

// The signs of the arguments are ignored, which preserves the facing: with a horizontal scale of
// -0.5, setScale(0.8, 0.8) gives -0.8 across.
void CharacterView::setScale(double x, double y)
{
    _actionLayer->setScaleX(std::copysign(x, _actionLayer->scaleX()));
    _actionLayer->setScaleY(std::copysign(y, _actionLayer->scaleY()));
}

void CharacterView::setActive(bool active)
{
    if (!active) {
        // The ring is kept for the next activation but leaves the frame clock, so it does not
        // advance while hidden.
        if (_ring) {
            plat::FrameClock::main().remove(_ring.get());
            _ring->removeFromParent();
        }
        return;
    }
    if (isDisposed()) {
        return;
    }
    // To the top, everything else keeping its order: a swap with the topmost child would send
    // that unit down among the ones it stands in front of.
    moveFront();
    if (!_ring) {
        const auto& scene = controller::AssetCore::i().sceneAssets();
        auto frames = scene ? scene->getTextures(RING_FRAMES) : std::vector<std::shared_ptr<plat::Texture>>{};
        if (frames.empty()) {
            Logger::error(SOURCE, "setActive :: no ring frames in the scene set >> %s", RING_FRAMES);
        } else {
            _ring = std::make_shared<plat::MovieClip>(std::move(frames), RING_FPS);
            _ring->setName("ring");
            _ring->setX(-_ring->width() / 2);
            // Centred on the origin and then raised by 5: a ring 100 wide and 40 high stands at
            // -50, -25.
            _ring->setY(-_ring->height() / 2 - RING_LIFT);
        }
    }
    if (_ring) {
        _baseLayer->addChild(_ring);
        plat::FrameClock::main().add(_ring.get());
    }
    // A pop still running would make the next one return to its enlarged size.
    plat::TweenRunner::main().removeTweens(_baseLayer.get());
    _baseLayer->setScale(1);
    utils::TweenBite::zoomIn(_baseLayer, ACTIVE_ZOOM, ACTIVE_ZOOM_SECONDS);
}

void CharacterView::showCombatText(const std::string& text, std::uint32_t color, double delay)
{
    if (text.empty() || isDisposed()) {
        return;
    }
    // A taller body pushes the text higher: a vertical scale of 1.5 places it 50 points above
    // where 1 does.
    _combatText->setY(CombatText::SCORLL_DISTANCE / 2 - 100 * _actionLayer->scaleY());
    // Colour 0 means the default red, so pure black cannot be requested.
    _combatText->show(text, color == 0 ? CombatText::RED : color, delay);
    _effectLayer->addChild(_combatText);
}

void CharacterView::setHealthBarWidth(double factor)
{
    _healthBar->setScaleX(factor);
}

// Setting a value also puts the bar on the layer, which is how it first appears and how it returns
// after removeParents.
void CharacterView::setHeathBarScale(double fraction)
{
    _healthBar->setBarScale(fraction);
    _effectLayer->addChild(_healthBar);
}

void CharacterView::setActionBarWidth(double factor)
{
    _actionBar->setScaleX(factor);
}

void CharacterView::setActionBarScale(double fraction, bool animation)
{
    // Position and height stay with the bar when it is detached, so they are set once.
    if (!_actionBarPlaced) {
        _actionBar->setY(ACTION_BAR_Y);
        _actionBar->setHeight(ACTION_BAR_HEIGHT);
        _actionBarPlaced = true;
    }
    // Back on the layer whenever a field change took it off, not only the first time.
    if (!_actionBar->parent() && !isDisposed()) {
        _effectLayer->addChild(_actionBar);
    }
    if (animation) {
        _actionBar->tweenBarScale(fraction, nullptr, ACTION_BAR_SECONDS);
    } else {
        _actionBar->setBarScale(fraction);
    }
}

void CharacterView::hideTargetIcon()
{
    _targetIcon->stop();
    _targetIcon->removeFromParent();
}

void CharacterView::showTargetIcon()
{
    if (isDisposed()) {
        return;
    }
    _effectLayer->addChild(_targetIcon);
    _targetIcon->zoomIn();
}

bool CharacterView::hasTargetIcon() const
{
    return _targetIcon->parent() != nullptr;
}

void CharacterView::moveFront()
{
    utils::UICreator::moveFront(this);
}

// A still body already built is returned at its old scale, whatever scale is asked for. Building
// one replaces the active attack and empties the action layer, idle figure included. The view
// still owns the result, and the next attack played disposes it even if the caller holds it.
std::shared_ptr<ActionBase> CharacterView::getStaticBody(double scale)
{
    if (isDisposed() || !_unit) {
        return nullptr;
    }
    if (_activeAction && _activeName == ActionBase::STATIC_BONE) {
        return _activeAction;
    }
    destroyActiveAction();
    _activeAction = buildAction(ActionBase::STATIC_BONE, scale);
    _activeName = ActionBase::STATIC_BONE;
    return _activeAction;
}

} // namespace vk::mobile::elements
