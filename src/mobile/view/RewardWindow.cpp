/*
 * Lays out the reward icons in a popup and keeps it closed to touches until they have faded in.
 * The constructor does the whole build: frame and button first, then the icon grid with its
 * scaling and centring, and last one delayed tween per icon. The last icon's tween calls
 * startInput, which turns touches on and logs where OK can be tapped; a window without icons gets
 * there at once. The tween callbacks hang on _owner, which dispose resets before it lets go of the
 * icons.
 */
#include "mobile/view/RewardWindow.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/AssetSet.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vk::mobile::view {

using data::Config;
using nlohmann::json;
using utils::UICreator;

namespace {

using vk::controller::lang;

void playDrop()
{
    // The sound comes from the current scene's set, so without a hub or a scene set the icon lands
    // silently.
    controller::GameManager* hub = controller::GameManager::i();
    const std::shared_ptr<plat::AssetSet>& scene = controller::AssetCore::i().sceneAssets();
    if (hub && scene) {
        hub->playSoundEffect(*scene, RewardWindow::DROP_SOUND);
    }
}

} // namespace

// Up to ten icons keep the full 0.2 s gap, since (2.0 - 0.2) / 9 is 0.2; nineteen get 1.8 / 18 =
// 0.1 s. Counts below two return early, because count - 1 would be zero, or wrap around for an
// empty list.
double RewardWindow::staggerFor(std::size_t count)
{
    if (count < 2) {
        return STAGGER_SECONDS;
    }
    return std::min(STAGGER_SECONDS, (MAX_FADE_TOTAL - FADE_SECONDS) / static_cast<double>(count - 1));
}

RewardWindow::RewardWindow(const json& rewards, std::function<void()> onOk)
{
    setName("reward");
    json ui = json::array({
        {{"type", UICreator::CONTAINER}, {"name", UICreator::BACKGROUND_SLOT}},
        {{"type", UICreator::TEXT_FIELD},
         {"name", "title"},
         {"text", lang(TITLE_KEY)},
         {"x", 80},
         {"y", 75},
         {"width", 456},
         {"height", 35},
         {"bold", true}},
        {{"type", UICreator::CONTAINER}, {"name", ITEMS}, {"y", ITEMS_Y}},
        {{"type", UICreator::BUTTON_EXTENDED},
         {"name", OK},
         {"text", lang(OK_KEY)},
         {"x", OK_X},
         {"y", OK_Y}},
    });
    UICreator::create(*this, ui);
    UICreator::addBackground(*this, BACKGROUND);
    _items = std::dynamic_pointer_cast<plat::Sprite>(getChildByName(ITEMS));
    const std::shared_ptr<plat::DisplayObject> ok = getChildByName(OK);
    if (ok) {
        // Under the centred icons, whatever the button's width.
        UICreator::setHorizontalAlignment(*ok);
    }

    std::vector<std::shared_ptr<plat::DisplayObject>> icons;
    if (rewards.is_array()) {
        for (const json& reward : rewards) {
            auto icon = elements::AssetIcon::create(plat::Json::intField(reward, "id"));
            // Taken before the push, so it counts from 0: the eighth icon has i = 7 and lands in
            // column 2 of row 1, at x = 186 and y = 88.
            const std::size_t i = icons.size();
            icon->setX(COLUMN * static_cast<double>(i % PER_ROW));
            icon->setY(ROW * static_cast<double>(i / PER_ROW) + 5);
            _items->addChild(icon);
            icons.push_back(std::move(icon));
        }
    }
    // Rows beyond what the window holds make every icon smaller rather than run over OK.
    const std::size_t rows = (icons.size() + PER_ROW - 1) / PER_ROW;
    // Two rows need 171 of the 192 available and keep their size; three need 254 and shrink to
    // about 0.76. The scale is set before the centring, which depends on the final width.
    const double needed = ROW * static_cast<double>(rows) + 5;
    if (needed > ITEMS_ROOM) {
        _items->setScale(ITEMS_ROOM / needed);
    }
    UICreator::setHorizontalAlignment(*_items);
    setX(std::round((Config::STAGE_WIDTH - width()) / 2));
    setY(std::round((Config::STAGE_HEIGHT - height()) / 2));

    if (ok) {
        ok->addEventListener(plat::Event::TRIGGERED, [this, onOk = std::move(onOk)](plat::Event&) {
            if (!takesInput()) {
                return;
            }
            // The answer goes first: it releases this window with every other popup.
            if (onOk) {
                onOk();
            }
        });
    }

    setTouchable(false);
    // Without icons no tween would ever complete and turn the touches on again.
    if (icons.empty()) {
        startInput();
        return;
    }
    const double stagger = staggerFor(icons.size());
    plat::TweenRunner& tweens = plat::TweenRunner::main();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const std::shared_ptr<plat::DisplayObject>& icon = icons[i];
        // The icon's own alpha is the fade's target, so an icon created partly transparent does
        // not end up opaque.
        const double shown = icon->alpha();
        icon->setAlpha(0);
        const bool last = i + 1 == icons.size();
        tweens.tween(plat::TweenTarget(std::weak_ptr<plat::DisplayObject>(icon)), FADE_SECONDS)
            ->setDelay(stagger * static_cast<double>(i))
            .fadeTo(shown)
            .onComplete(_owner.bind(std::function<void()>([this, last] {
                playDrop();
                if (last) {
                    startInput();
                }
            })));
    }
}

void RewardWindow::startInput()
{
    setTouchable(true);
    if (_items) {
        _items->setTouchable(true);
    }
    // Scripts that play the game in a window tap OK where it says, as on the other popups.
    if (const std::shared_ptr<plat::DisplayObject> ok = getChildByName(OK)) {
        const plat::Rectangle at = ok->getBounds(nullptr);
        vk::utils::Logger::info("PopupView", "showReward :: waits :: OK >> %s %s",
                                static_cast<int>(at.x + at.width / 2),
                                static_cast<int>(at.y + at.height / 2));
    }
}

void RewardWindow::dispose()
{
    // The owner goes first, so that no pending fade can call back into the window; the tweens are
    // then removed while _items still leads to the icons.
    _owner.reset();
    if (_items) {
        for (const auto& icon : _items->children()) {
            plat::TweenRunner::main().removeTweens(icon.get());
        }
    }
    _items.reset();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
