/*
 * Builds an icon from the look that IconRules gives for an id. The constructor places the frame
 * first, because area() measures it and the icon and overlays are laid out by that size. A texture
 * is then either fetched at once or requested from a sheet and delivered to a callback; both ways
 * lead to addIcon, or to addEmpty when there is no picture. Selection keeps one highlight that is
 * attached and detached as needed, and dispose cancels loads and tweens before the base class
 * tears down the rest.
 */
#include "mobile/elements/AssetIcon.h"

#include "controller/EventManager.h"
#include "mobile/elements/IconRules.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

namespace vk::mobile::elements {

using utils::CommonAssets;
using vk::utils::Logger;

namespace {
constexpr const char* SOURCE = "AssetIcon";
constexpr const char* HIGHLIGHT_HOLDER = "highlight";
} // namespace

const utils::AssetManifest& AssetIcon::assets()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = "AssetIcon"};
        made.textures = IconRules::textures();
        made.textures.insert(made.textures.end(), {HIGHLIGHT, IconParts::DIM, IconParts::ARROW_TEXTURE});
        return made;
    }();
    return list;
}

std::shared_ptr<AssetIcon> AssetIcon::create(int id)
{
    return std::make_shared<AssetIcon>(id);
}

AssetIcon::AssetIcon(int id) : _id(id)
{
    setName("AssetIcon_" + std::to_string(id));
    const IconLook look = IconRules::assetLook(id);
    _frameName = look.frame;
    _frame = IconParts::frame(look.frame, look.frame + std::to_string(id));
    addChild(_frame);
    setAlpha(look.alpha);

    if (!look.commonIcon.empty()) {
        std::shared_ptr<plat::Texture> texture = look.iconFromData ? IconParts::dataTexture(look.commonIcon)
                                                                   : CommonAssets::texture(look.commonIcon);
        // Only a missing data texture is handled here. A missing common texture goes on to
        // addIcon, which logs it and also falls back to the empty slot.
        if (!texture && look.iconFromData) {
            Logger::error(SOURCE, "texture is null :: id >> %s", id);
            addEmpty();
        } else {
            addIcon(std::move(texture));
        }
    }
    if (!look.sheet.empty()) {
        // The sheet icon's name is captured by copy, since look is a local of the constructor and
        // the answer may come after it has returned.
        _sheet.request(look.sheet, look.sheetIcon, [this, icon = look.sheetIcon](const auto& texture) {
            if (!texture) {
                Logger::error(SOURCE, "addTexture :: texture is null :: icon >> %s :: id >> %s", icon, _id);
                addEmpty();
                return;
            }
            addIcon(texture);
        });
    }
    // The text is optional: a look without one leaves the text and its colour untouched, whereas
    // an empty string that is present is still set.
    if (look.text) {
        setText(*look.text);
        setTextColor(look.textColor);
    }
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) {
        controller::EventManager::getInstance().assetTooltip(event, this);
    });
}

AssetIcon::~AssetIcon() = default;

void AssetIcon::addIcon(std::shared_ptr<plat::Texture> texture)
{
    if (!texture) {
        Logger::error(SOURCE, "addIcon :: texture is null :: id >> %s", _id);
        addEmpty();
        return;
    }
    auto icon = std::make_shared<plat::Image>(std::move(texture));
    icon->setName("icon" + std::to_string(_id));
    IconParts::placeIcon(*this, icon, area());
}

void AssetIcon::addEmpty()
{
    auto icon = std::make_shared<plat::Image>(CommonAssets::texture(IconRules::EMPTY_FRAME));
    // The placeholder takes the same name as a real icon, so a lookup by "icon" + id finds
    // whichever was placed.
    icon->setName("icon" + std::to_string(_id));
    IconParts::placeIcon(*this, icon, area());
}

void AssetIcon::setEnable(bool on)
{
    // The flag changes only here. Calling dim() directly darkens the icon but leaves enabled() as
    // it was.
    _enabled = on;
    if (on) {
        IconParts::undim(*this);
    } else {
        dim();
    }
}

void AssetIcon::setText(const std::string& text)
{
    IconParts::text(*this, area()).setText(text);
}

void AssetIcon::setTextColor(std::uint32_t color)
{
    IconParts::text(*this, area()).setColor(color);
}

void AssetIcon::setNumber(double number)
{
    IconParts::setNumber(*this, area(), number);
}

void AssetIcon::dim()
{
    IconParts::dim(*this, area());
}

void AssetIcon::buildHighlight()
{
    _highlight = std::make_shared<plat::Sprite>();
    _highlight->setName(HIGHLIGHT_HOLDER);
    auto ring = std::make_shared<plat::Image>(CommonAssets::texture(HIGHLIGHT));
    ring->setName(HIGHLIGHT);
    // Half the size is taken off so that the ring's centre falls on the holder's origin: a ring 90
    // wide sits at x = -45. In a frame 80 wide the holder then stands at x = 40.
    ring->setX(-ring->width() / 2);
    ring->setY(-ring->height() / 2);
    _highlight->addChild(ring);
    // The holder stands on the frame's centre, so that the pop-in grows from the middle.
    const IconSize size = area();
    _highlight->setX(size.width / 2);
    _highlight->setY(size.height / 2);
}

void AssetIcon::select(bool blink)
{
    if (!_highlight) {
        buildHighlight();
    }
    // A select during the pop-in of the last one starts from the highlight's own size again.
    plat::TweenRunner::main().removeTweens(_highlight);
    _highlight->setScale(1);
    // Index 0 puts the highlight beneath all present children, including a picture loaded earlier.
    // This also attaches it again after unselect().
    addChildAt(_highlight, 0);
    utils::TweenBite::zoomIn(_highlight);
    if (blink) {
        utils::TweenBite::blink(_highlight);
    }
}

void AssetIcon::unselect()
{
    // No highlight exists until the first select(), so unselecting before that does nothing.
    if (!_highlight) {
        return;
    }
    plat::TweenRunner::main().removeTweens(_highlight);
    // Only the parent link is cut; _highlight still owns the sprite, and selected() turns false
    // because it checks the parent.
    removeChild(_highlight.get());
    // Off the stage already, its leaving told the pulse nothing.
    utils::BlinkAndSpin::instance().remove(_highlight.get());
}

void AssetIcon::showUpgradeArrow()
{
    IconParts::showUpgradeArrow(*this, area());
}

void AssetIcon::clearUpgradeArror()
{
    IconParts::clearUpgradeArrow(*this);
}

void AssetIcon::showNew()
{
    IconParts::showNew(*this);
}

void AssetIcon::loadPhoto(const std::string& path)
{
    _photos.load(path, [this](const std::shared_ptr<plat::Texture>& picture) {
        auto photo = std::make_shared<plat::Image>(picture);
        photo->setX(PHOTO_OFFSET);
        photo->setY(PHOTO_OFFSET);
        photo->setScale(PHOTO_SCALE);
        // At index 0 the picture lies below the frame, the icon and a highlight already shown; a
        // later select() puts the highlight below the picture.
        addChildAt(photo, 0);
    });
}

void AssetIcon::loadFBPhoto(const std::string& uid)
{
    const std::string url = PhotoLoader::socialPictureUrl(uid);
    if (!url.empty()) {
        loadPhoto(url);
    }
}

void AssetIcon::dispose()
{
    _data = nullptr;
    // Both loaders hold callbacks that add children to this icon, so they are cancelled before
    // anything is torn down.
    _sheet.cancel();
    _photos.cancel();
    if (_highlight) {
        plat::TweenRunner::main().removeTweens(_highlight);
        utils::BlinkAndSpin::instance().remove(_highlight.get());
        // After unselect() the highlight is no longer a child, so disposal through the child list
        // would not reach it. Its tweens and pulse are ended first, so that neither goes on
        // driving a disposed sprite.
        _highlight->dispose();
    }
    plat::Sprite::dispose();
}

} // namespace vk::mobile::elements
