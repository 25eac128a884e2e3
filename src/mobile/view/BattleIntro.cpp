/*
 * Opens a battle in timed steps: play() clears an earlier run, starts the background and slides a
 * banner through, and afterBanner() then picks the music and either starts the battle or runs the
 * boss banner first. The start does not wait for the picture to load. The key of the loaded
 * background is kept on the scene, so a later battle can tell whether the picture changes. Delayed
 * work is tied to _owner, and cancel() cuts it off by resetting that.
 */
#include "mobile/view/BattleIntro.h"

#include "controller/ArenaManager.h"
#include "controller/AssetCore.h"
#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "data/Config.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/BattleScene.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

namespace vk::mobile::view {

using controller::GameManager;
using data::Config;
using plat::Easing;
using plat::TweenProp;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "BattleIntro";

// The x that centres the banner: on a stage 960 wide, (960 - 400) / 2 = 280.
double bannerX()
{
    return (Config::STAGE_WIDTH - BattleIntro::BANNER_WIDTH) / 2.0;
}

} // namespace

BattleIntro::BattleIntro(BattleScene& scene) : _scene(scene) {}

// The delayed call and the tween callbacks capture this, so they must be cut off before the object
// goes.
BattleIntro::~BattleIntro()
{
    cancel();
}

int BattleIntro::backgroundIndex()
{
    if (controller::ArenaManager::getInstance().battleRank != controller::ArenaManager::QUEST_BATTLE) {
        return ARENA_BACKGROUND;
    }
    const int index = controller::QuestManager::getInstance().battleBg;
    // Both ends are valid: 1 and 99 pass, while 0 and 100 fall back to 1.
    if (index < 1 || index > MAX_BACKGROUND) {
        Logger::error(SOURCE, "backgroundIndex :: not a background, the first is shown >> %s", index);
        return 1;
    }
    return index;
}

void BattleIntro::cancel()
{
    _owner.reset();
    removeBanner();
}

void BattleIntro::play()
{
    cancel();
    if (GameManager* hub = GameManager::i(); hub && hub->gameStage) {
        hub->gameStage->closeLoading(true);
    }
    const controller::QuestManager::BattleStatus status =
        controller::QuestManager::getInstance().getBattleStatus();
    showBackground();

    makeBanner("Battle " + std::to_string(status.passedBattle) + " / " + std::to_string(status.totalBattle));
    const double x = bannerX();
    // The banner starts 200 to the right of its resting place and fully transparent, then slides
    // in while fading up.
    _banner->setX(x + SLIDE);
    _banner->setAlpha(0);
    plat::TweenRunner& tweens = plat::TweenRunner::main();
    tweens.tween(_banner, SLIDE_SECONDS, Easing::easeOutBack)->to(TweenProp::X, x).fadeTo(1);
    // The way out waits 0.5 + 1.0 = 1.5 s and takes 0.5 s, so it ends at 2.0 s. START_DELAY has to
    // match that sum if one of these times changes.
    tweens.tween(_banner, SLIDE_SECONDS, Easing::easeInBack)
        ->setDelay(SLIDE_SECONDS + HOLD_SECONDS)
        .to(TweenProp::X, x - SLIDE)
        .fadeTo(0);
    const bool lastBattle = status.passedBattle == status.totalBattle;
    // The menu takes taps from here on, before the first turn: a script switches auto mode there.
    Logger::info(SOURCE, "play :: banner >> %s / %s", status.passedBattle, status.totalBattle);
    plat::FrameClock::main().delayCall(
        _owner.bind(std::function<void()>([this, lastBattle] { afterBanner(lastBattle); })), START_DELAY);
}

void BattleIntro::showBackground()
{
    const int index = backgroundIndex();
    const std::string key = BACKGROUND_KEY + std::to_string(index);
    // The same picture is already loaded for the scene, so nothing is fetched again.
    if (key == _scene.backgroundKey()) {
        fadeBackgroundIn();
        return;
    }
    // The old picture leaves the holder before its assets are destroyed, because it draws a
    // texture of that group.
    if (const auto picture = holder()) {
        picture->removeChildren(0, -1, true);
    }
    if (!_scene.backgroundKey().empty()) {
        controller::AssetCore::i().destroyAsset(_scene.backgroundKey());
    }
    // Index 9 gives the key "battlebg9", the file "assets/textures/battle/bg9.jpg" and the texture
    // name "bg9".
    _scene.setBackgroundKey(key);
    controller::AssetCore::i().getAssets(
        key, {BACKGROUND_FILE + std::to_string(index) + ".jpg"},
        [this, index](const std::shared_ptr<plat::AssetSet>& group) { putBackground(group, index); },
        _owner.token());
}

// A failed load or a missing holder is only logged; the battle still starts on its own timer.
void BattleIntro::putBackground(const std::shared_ptr<plat::AssetSet>& group, int index)
{
    const auto slot = holder();
    const auto texture = group ? group->getTexture(BACKGROUND_PICTURE + std::to_string(index)) : nullptr;
    if (!slot || !texture) {
        Logger::error(SOURCE, "putBackground :: no picture >> %s", index);
        return;
    }
    auto picture = std::make_shared<plat::Image>(texture);
    picture->setWidth(Config::STAGE_WIDTH);
    picture->setHeight(Config::STAGE_HEIGHT);
    picture->setTouchable(false);
    slot->addChild(picture);
    fadeBackgroundIn();
}

// The fade runs from whatever alpha the holder has now, since none is set here.
void BattleIntro::fadeBackgroundIn()
{
    if (const auto slot = holder()) {
        plat::TweenRunner::main().tween(slot, BACKGROUND_FADE, Easing::easeOutQuad)->fadeTo(1);
    }
}

std::shared_ptr<plat::Sprite> BattleIntro::holder() const
{
    return _scene.layout() ? _scene.layout()->child<plat::Sprite>(utils::UICreator::BACKGROUND_SLOT)
                           : nullptr;
}

// Replaces _banner without clearing it, so the old one must be gone first; play() sees to that
// through cancel().
void BattleIntro::makeBanner(const std::string& text)
{
    _banner = std::make_shared<plat::Sprite>();
    _banner->setName(BANNER);
    _banner->setTouchable(false);
    _text = std::make_shared<elements::TextFieldExtended>(BANNER_WIDTH, BANNER_HEIGHT, text,
                                                          Config::FONT_NAME, BANNER_FONT, BANNER_COLOR, true);
    _text->setName(BANNER_TEXT);
    _text->setAutoScale(true);
    _banner->addChild(_text);
    _banner->setY(BANNER_Y);
    _scene.layer(BattleScene::Layer::Info)->addChild(_banner);
}

// Each of the three branches leads to startBattle(). Only the last-battle branch keeps the banner,
// because bossBanner() reuses it with another text.
void BattleIntro::afterBanner(bool lastBattle)
{
    if (controller::TutorialManager::getInstance().getStep() == controller::TutorialManager::STEP_1) {
        removeBanner();
        _scene.playMusic(BOSS_MUSIC);
        startBattle();
    } else if (lastBattle) {
        _scene.playMusic(BOSS_MUSIC);
        bossBanner();
    } else {
        removeBanner();
        _scene.playMusic(BATTLE_MUSIC);
        startBattle();
    }
}

void BattleIntro::bossBanner()
{
    if (!_banner) {
        startBattle();
        return;
    }
    _text->setText(GameManager::i() ? GameManager::i()->getLang(BOSS_TEXT) : BOSS_TEXT);
    const double x = bannerX();
    // The first slide left the banner 200 to the left and transparent, so it goes back to the
    // right for a second pass.
    _banner->setX(x + SLIDE);
    _banner->setAlpha(0);
    plat::TweenRunner& tweens = plat::TweenRunner::main();
    // The callbacks hold a plain this, so they ask the token first whether the intro is still
    // running.
    const plat::OwnerToken alive = _owner.token();
    tweens.tween(_banner, SLIDE_SECONDS, Easing::easeInBack)
        ->to(TweenProp::X, x)
        .fadeTo(1)
        .onComplete([this, alive] {
            if (alive.alive()) {
                _scene.playSceneSound(BOSS_DRUMS, 2);
            }
        });
    // This pass also takes 0.5 + 1.0 + 0.5 = 2 s, and the battle starts from its end instead of
    // from a separate timer.
    tweens.tween(_banner, SLIDE_SECONDS, Easing::easeInBack)
        ->setDelay(SLIDE_SECONDS + HOLD_SECONDS)
        .to(TweenProp::X, x - SLIDE)
        .fadeTo(0)
        .onComplete([this, alive] {
            if (alive.alive()) {
                removeBanner();
                startBattle();
            }
        });
}

void BattleIntro::removeBanner()
{
    if (!_banner) {
        return;
    }
    // The tweens go first so that none keeps moving a banner already taken off the scene.
    plat::TweenRunner::main().removeTweens(_banner);
    _banner->removeFromParent(true);
    _banner.reset();
    _text.reset();
}

void BattleIntro::startBattle()
{
    controller::BattleManager::i().start();
}

} // namespace vk::mobile::view
