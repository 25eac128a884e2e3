/*
 * Builds the tutorial's banner text and plays it across the stage once. The constructor places the
 * text at its resting position, and play starts from there: it asks for the sound, adds the banner
 * to the layer and queues two tweens, one in and one out. The second tween's callback owns the
 * banner, takes it off and then calls the caller back.
 */
#include "mobile/view/StoryBanner.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/TextFieldExtended.h"
#include "platform/core/UncaughtError.h"
#include "platform/display/AssetSet.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenRunner.h"
#include "view/IGameStage.h"

namespace vk::mobile::view {

using data::Config;
using elements::TextFieldExtended;

StoryBanner::StoryBanner()
{
    setName("storyBanner");
    // Touches pass through to what lies beneath the banner.
    setTouchable(false);
    auto text = std::make_shared<TextFieldExtended>(WIDTH, HEIGHT,
                                                    controller::LanguageManager::getInstance().get(TEXT_KEY),
                                                    Config::FONT_NAME, FONT_SIZE, COLOR, true);
    text->setName(TEXT);
    text->setAutoScale(true);
    // A drawn banner rather than a bare line: a dark, soft shadow below and to the right.
    text->setDropShadow(plat::TextField::DropShadow{4.0, 0.785398, 0x2B1A10, 0.85, 6.0});
    addChild(text);
    setX((Config::STAGE_WIDTH - WIDTH) / 2);
    setY(TOP);
}

std::shared_ptr<StoryBanner> StoryBanner::play(vk::view::IGameStage& stage, std::function<void()> onComplete)
{
    auto banner = std::make_shared<StoryBanner>();
    // The sound may arrive after the banner has gone. The token then reads as dead and nothing is
    // played.
    const plat::OwnerToken alive = banner->_owner.token();
    controller::AssetCore::i().getAssets(
        SOUND_FILE, {SOUND_FILE},
        [alive](const std::shared_ptr<plat::AssetSet>& sounds) {
            controller::GameManager* hub = controller::GameManager::i();
            if (alive.alive() && hub && sounds) {
                hub->playSoundEffect(*sounds, SOUND, 2);
            }
        },
        alive);

    stage.addToLayer(data::SceneData::L_INFO, banner);
    // The constructor's x is the resting place: the banner starts 200 to its right and leaves to
    // 200 on its left.
    const double x = banner->x();
    banner->setX(x + SHIFT);
    banner->setAlpha(0);
    std::weak_ptr<plat::DisplayObject> weak = banner;
    plat::TweenRunner& tweens = plat::TweenRunner::main();
    tweens.tween(plat::TweenTarget(weak), MOVE_SECONDS, plat::Easing::easeInBack)
        ->to(plat::TweenProp::X, x)
        .fadeTo(1);
    // The banner holds itself until it has left, whatever its layer does meanwhile.
    tweens.tween(plat::TweenTarget(weak), MOVE_SECONDS, plat::Easing::easeOutBack)
        ->setDelay(MOVE_SECONDS + HOLD_SECONDS)
        .to(plat::TweenProp::X, x - SHIFT)
        .fadeTo(0)
        .onComplete([banner, onComplete = std::move(onComplete)] {
            // Removed before the caller is told, so onComplete finds the layer without the banner.
            banner->removeFromParent(true);
            if (onComplete) {
                plat::runGuarded(onComplete);
            }
        });
    return banner;
}

} // namespace vk::mobile::view
