/*
 * Runs a one-way chain of animation steps in which the end of each delay or tween starts the next,
 * from the loaded machine through flash, prize, pop and banner to the wait for a tap. The asset id
 * must be set before show(), since the icon and its rarity are looked up by it midway. Pictures
 * and sounds are taken from _group, which loaded() fills and close() drops. Steps that use the
 * panel are tied to _owner, which dispose() resets so that pending ones do not run.
 */
#include "mobile/view/DrawPanel.h"

#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/PopupView.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::GameManager;
using data::Config;
using plat::Json;
using plat::TweenProp;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "DrawPanel";
constexpr const char* POPUP_TEXTURE = "popupbg";
constexpr const char* SELECT = "select";

constexpr double MACHINE_X = 480;
constexpr double MACHINE_TOP_Y = 441;
constexpr double MACHINE_BOTTOM_Y = 411;
constexpr double MACHINE_DELAY = 0.5;
constexpr double SQUASH_SECONDS = 0.3;
constexpr double SQUASH = 0.4;
constexpr double STRETCH = 1.2;
constexpr double FLASH_DELAY = 0.3;
constexpr double FLASH_SECONDS = 0.5;
constexpr double PRIZE_SECONDS = 0.8;
constexpr double PRIZE_START_ALPHA = 0.1;
constexpr double WHITE_OUT_SECONDS = 1.0;
constexpr double WHITE_OUT_ALPHA = 0.1;
constexpr double POP_SECONDS = 0.3;
constexpr double POP_SCALE = 3;
constexpr double BANNER_SECONDS = 0.3;
constexpr double BANNER_SCALE = 4;
constexpr double BANNER_Y = 220;
constexpr double NAME_X = 230;
constexpr double NAME_Y = 390;

constexpr DrawPanel::RarityLook RARE{"txtrare", "rare"};
constexpr DrawPanel::RarityLook VERY_RARE{"txtsveryrare", "rare"};
constexpr DrawPanel::RarityLook SUPER_RARE{"txtsuperrare", "superrare"};

plat::TweenRunner& tweens()
{
    return plat::TweenRunner::main();
}

void centreOnStage(plat::DisplayObject& object)
{
    object.setX((Config::STAGE_WIDTH - object.width()) / 2);
    object.setY((Config::STAGE_HEIGHT - object.height()) / 2);
}

} // namespace

// Very rare has its own banner but shares the sound of rare: rarity 4 gives "txtsveryrare" with
// "rare". A number outside 1 to 5 gives null, and tweenRarity() then skips banner and name.
const DrawPanel::RarityLook* DrawPanel::rarityLook(int rarity)
{
    switch (rarity) {
    case 1:
    case 2:
        return &RARE;
    case 3:
    case 4:
        return &VERY_RARE;
    case 5:
        return &SUPER_RARE;
    default:
        return nullptr;
    }
}

const utils::AssetManifest& DrawPanel::assets()
{
    // VERY_RARE's sound is not listed because it is the same as RARE's; a look with a new sound
    // needs its own entry.
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .textures = {FLASH, POPUP_TEXTURE},
        .sounds = {SOUND_MACHINE, RARE.sound, SUPER_RARE.sound, SELECT},
        .files = {FILES.begin(), FILES.end()},
    };
    return list;
}

std::function<void()> DrawPanel::bound(std::function<void()> fn) const
{
    return _owner.bind(std::move(fn));
}

void DrawPanel::playSound(const std::string& name) const
{
    GameManager* hub = GameManager::i();
    if (hub && _group) {
        hub->playSoundEffect(*_group, name);
    }
}

void DrawPanel::show()
{
    GameManager* hub = GameManager::i();
    if (hub && hub->gameStage) {
        hub->gameStage->showLoading("");
    }
    controller::AssetCore::i().getAssets(
        GROUP, {FILES.begin(), FILES.end()},
        [this](const std::shared_ptr<plat::AssetSet>& group) { loaded(group); }, _owner.token());
    if (hub && hub->gameStage) {
        // shared_from_this() needs the panel to be held by a shared_ptr already.
        hub->gameStage->addToLayer(data::SceneData::L_PANEL, shared_from_this());
    }
}

// The result is never null: a missing texture is logged and the image is made without it, so
// callers place and add it unchecked.
std::shared_ptr<plat::DisplayObject> DrawPanel::addPicture(const std::string& name)
{
    std::shared_ptr<plat::Texture> texture = _group ? _group->getTexture(name) : nullptr;
    if (!texture) {
        Logger::error(SOURCE, "loaded :: texture not found >> %s", name);
    }
    auto image = std::make_shared<plat::Image>(texture);
    image->setName(name);
    return image;
}

void DrawPanel::loaded(const std::shared_ptr<plat::AssetSet>& group)
{
    _group = group;
    auto background = addPicture(BACKGROUND);
    background->setWidth(BACKGROUND_WIDTH);
    background->setX((Config::STAGE_WIDTH - BACKGROUND_WIDTH) / 2);
    addChild(background);

    // The top squashes towards its foot, where it sits on the base.
    auto top = std::make_shared<plat::Sprite>();
    top->setName(MACHINE_TOP);
    auto topImage = addPicture(MACHINE_TOP);
    // Puts the sprite's origin at the middle of the picture's foot. For a picture 200 high, scale
    // 0.4 leaves the foot at 441 and brings the upper edge from 241 down to 361.
    topImage->setX(-topImage->width() / 2);
    topImage->setY(-topImage->height());
    top->addChild(topImage);
    top->setX(MACHINE_X);
    top->setY(MACHINE_TOP_Y);
    addChild(top);

    // Added after the top so that it covers the joint: it starts at 411, 30 above the top's foot.
    auto bottom = addPicture(MACHINE_BOTTOM);
    bottom->setX((Config::STAGE_WIDTH - bottom->width()) / 2);
    bottom->setY(MACHINE_BOTTOM_Y);
    addChild(bottom);

    if (GameManager* hub = GameManager::i(); hub && hub->gameStage) {
        hub->gameStage->closeLoading(true);
    }
    plat::FrameClock::main().delayCall(bound([this] { playMachine(); }), MACHINE_DELAY);
}

void DrawPanel::playMachine()
{
    if (GameManager* hub = GameManager::i()) {
        hub->pauseSound();
    }
    playSound(SOUND_MACHINE);
    auto white = utils::CommonAssets::imageOr(FLASH, Config::STAGE_WIDTH, Config::STAGE_HEIGHT, 0xFFFFFF);
    white->setName(FLASH);
    std::shared_ptr<plat::DisplayObject> top = getChildByName(MACHINE_TOP);
    // flash() carries the rest of the reveal, so it has to be called even when there is no top to
    // animate.
    if (!top) {
        flash(white);
        return;
    }
    std::weak_ptr<plat::DisplayObject> weak = top;
    // Squash to 0.4, stretch to 1.2, settle at 1, each in 0.3 s. The flash is started after the
    // squash; its own 0.3 s delay lets the white rise just as the stretch ends. The inner
    // callbacks hold a weak pointer and no this, so they are not bound.
    tweens().tween(top, SQUASH_SECONDS)->to(TweenProp::ScaleY, SQUASH).onComplete(bound([this, weak, white] {
        flash(white);
        if (auto machine = weak.lock()) {
            tweens().tween(machine, SQUASH_SECONDS)->to(TweenProp::ScaleY, STRETCH).onComplete([weak] {
                if (auto again = weak.lock()) {
                    tweens().tween(again, SQUASH_SECONDS)->to(TweenProp::ScaleY, 1);
                }
            });
        }
    }));
}

void DrawPanel::flash(const std::shared_ptr<plat::DisplayObject>& white)
{
    white->setWidth(Config::STAGE_WIDTH);
    white->setHeight(Config::STAGE_HEIGHT);
    white->setAlpha(0);
    addChild(white);
    tweens().tween(white, FLASH_SECONDS)->fadeTo(1).setDelay(FLASH_DELAY).onComplete(bound([this, white] {
        // The white is opaque now, so the machine is swapped for the prize unseen. Counting down
        // keeps the indexes still to visit valid, and tweens are dropped before their target is
        // disposed.
        for (int i = numChildren() - 1; i >= 0; --i) {
            if (getChildAt(i) != white) {
                tweens().removeTweens(getChildAt(i));
                removeChildAt(i, true);
            }
        }
        showPrize(white);
    }));
}

void DrawPanel::showPrize(const std::shared_ptr<plat::DisplayObject>& white)
{
    utils::UICreator::addBackgroundMask(*this);
    auto prize = std::make_shared<plat::Sprite>();
    prize->setName(PRIZE);
    auto slot = std::make_shared<plat::Sprite>();
    slot->setName(SLOT);
    prize->addChild(slot);
    // Into the slot itself, which stays touchable: a tap on the window closes the reveal too.
    std::shared_ptr<plat::DisplayObject> window = utils::UICreator::addBackground(*slot, POPUP_TEXTURE);
    _icon = elements::AssetIcon::create(_assetId);
    _icon->setX((window->width() - _icon->width()) / 2);
    _icon->setY((window->height() - _icon->height()) / 2);
    slot->addChild(_icon);
    // Takes the white's place in the order and moves the white one up, so the prize appears from
    // beneath it.
    addChildAt(prize, getChildIndex(white.get()));
    centreOnStage(*prize);
    prize->setAlpha(PRIZE_START_ALPHA);
    tweens().tween(prize, PRIZE_SECONDS)->fadeTo(1).onComplete(bound([this] { pop(); }));
    // The white takes 0.2 s longer than the prize, so the icon's pop begins while it is still
    // fading.
    tweens().tween(white, WHITE_OUT_SECONDS)->fadeTo(WHITE_OUT_ALPHA).onComplete(bound([white] {
        white->removeFromParent(true);
    }));
}

// The icon moves to a holder whose origin is the stage's middle and is set back by half its size,
// so it grows to 3 and shrinks to 1 about its own centre. It leaves the slot without being
// disposed, and _icon keeps it alive in between.
void DrawPanel::pop()
{
    if (!_icon) {
        tweenRarity();
        return;
    }
    auto holder = std::make_shared<plat::Sprite>();
    holder->setName(POP);
    holder->setX(Config::STAGE_WIDTH / 2.0);
    holder->setY(Config::STAGE_HEIGHT / 2.0);
    _icon->removeFromParent();
    _icon->setX(-_icon->width() / 2);
    _icon->setY(-_icon->height() / 2);
    holder->addChild(_icon);
    addChild(holder);
    std::weak_ptr<plat::DisplayObject> weak = holder;
    tweens().tween(holder, POP_SECONDS)->scaleTo(POP_SCALE).onComplete(bound([this, weak] {
        tweenRarity();
        if (auto shown = weak.lock()) {
            tweens().tween(shown, POP_SECONDS)->scaleTo(1);
        }
    }));
}

void DrawPanel::tweenRarity()
{
    GameManager* hub = GameManager::i();
    const nlohmann::json* record = hub ? hub->getAssetData(_assetId) : nullptr;
    const nlohmann::json& rarity = record ? Json::field(*record, "rarity") : Json::null();
    // A look is found only when there is a record, so *record further down is valid. An unknown
    // asset, a missing rarity or one outside 1 to 5 goes straight to listen(), so that the overlay
    // can still be closed.
    const RarityLook* look = rarity.is_number() ? rarityLook(Json::toInt(rarity)) : nullptr;
    if (!look) {
        Logger::error(SOURCE, "tweenRarity :: rarity not found >> %s",
                      rarity.is_null() ? "none" : rarity.dump());
        listen();
        return;
    }
    playSound(look->sound);
    auto banner = std::make_shared<plat::Sprite>();
    banner->setName(BANNER);
    auto image = addPicture(look->banner);
    image->setX(-image->width() / 2);
    image->setY(-image->height() / 2);
    banner->addChild(image);
    banner->setX(Config::STAGE_WIDTH / 2.0);
    banner->setY(BANNER_Y);
    banner->setScale(BANNER_SCALE);
    banner->setTouchable(false);
    addChild(banner);
    // The record is copied into the callback, so the name does not depend on the game manager's
    // data staying in place until the banner lands.
    tweens().tween(banner, BANNER_SECONDS)->scaleTo(1).onComplete(bound([this, named = *record] {
        showName(named);
        listen();
    }));
}

void DrawPanel::showName(const nlohmann::json& record)
{
    auto name = std::make_shared<elements::TextFieldExtended>(500, 50, Json::textField(record, "name"),
                                                              Config::FONT_NAME, 30, 0xFFFFFF);
    name->setName(NAME);
    name->setAutoScale(true);
    name->setTouchable(false);
    // The field is 500 wide, so its middle is at 230 + 250 = 480, the machine's x.
    name->setX(NAME_X);
    name->setY(NAME_Y);
    addChild(name);
}

// No touch listener exists before this, so taps cannot cut the reveal short. With a rarity it
// comes about 3 s after loading: 0.5 + 0.3 + 0.3 + 0.5 + 0.8 + 0.3 + 0.3.
void DrawPanel::listen()
{
    _listening = true;
    // The line a window walk taps on: the prize and its name are up.
    Logger::info(SOURCE, "listen :: waits for a tap >> %s", _assetId);
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) {
        if (const plat::TouchEvent* touch = plat::TouchEvent::from(event)) {
            onTouch(*touch);
        }
    });
}

void DrawPanel::onTouch(const plat::TouchEvent& event)
{
    // Comes before the filter below, so the tooltip code also gets touches that have not ended and
    // those on the icon, which do not close the overlay.
    controller::EventManager::getInstance().assetTooltip(event, this);
    const std::optional<plat::Touch> touch = event.getTouch(this, plat::TouchPhase::Ended);
    if (!touch || (_icon && touch->isTouching(_icon.get()))) {
        return;
    }
    PopupView::playCommonSound(SELECT);
    if (GameManager* hub = GameManager::i()) {
        hub->resumeSound();
    }
    // Has to come last, because it disposes the panel.
    close();
}

void DrawPanel::close()
{
    _listening = false;
    _group.reset();
    removeFromParent(true);
}

void DrawPanel::dispose()
{
    // Whatever is still under way (the group's load, a tween's end, the machine's delay) stays away.
    _owner.reset();
    // The tweens of the reveal all sit on direct children, so this loop reaches them; it must run
    // before Sprite::dispose() takes the children away.
    for (const auto& child : children()) {
        tweens().removeTweens(child);
    }
    _icon.reset();
    Sprite::dispose();
}

} // namespace vk::mobile::view
