/*
 * Builds and finds the layers of an icon widget. No state is kept here: each overlay is looked up
 * by its child name first, so repeated calls reuse or skip what exists, and removing the child is
 * enough to allow a new one. The icon goes in at index 0 and most overlays are appended, so the
 * order of calls decides what covers what, and dim() works out its place from the children already
 * there.
 */
#include "mobile/elements/IconParts.h"

#include "data/Config.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/io/Json.h"

#include <algorithm>

namespace vk::mobile::elements {

using utils::CommonAssets;

std::shared_ptr<plat::Image> IconParts::frame(const std::string& texture, const std::string& name)
{
    auto image = std::make_shared<plat::Image>(CommonAssets::texture(texture));
    image->setName(name);
    return image;
}

std::shared_ptr<plat::Texture> IconParts::dataTexture(const std::string& name)
{
    // Null when the common set is not there or the name is empty, so callers must cope with a null
    // texture.
    const auto& set = CommonAssets::get();
    return set && !name.empty() ? set->getTexture(name) : nullptr;
}

IconSize IconParts::frameSize(const plat::Image* frame)
{
    if (frame && frame->texture()) {
        return {frame->texture()->width(), frame->texture()->height()};
    }
    return {ICON_SIZE, ICON_SIZE};
}

void IconParts::placeIcon(plat::Sprite& widget, const std::shared_ptr<plat::DisplayObject>& icon,
                          IconSize area)
{
    // Taken in the icon's own space. A 61 x 61 icon in an 83 x 83 area gets x = 22 / 2 - 1 = 10
    // and y = 11.
    const plat::Rectangle box = icon->getBounds(icon.get());
    icon->setX((area.width - box.width) / 2 - 1);
    icon->setY((area.height - box.height) / 2);
    widget.addChildAt(icon, 0);
}

TextFieldExtended& IconParts::text(plat::Sprite& widget, IconSize area)
{
    // A missing child and a child of another type both give null here, and a new field is made.
    if (auto* field = dynamic_cast<TextFieldExtended*>(widget.getChildByName(TEXT).get())) {
        return *field;
    }
    auto field = std::make_shared<TextFieldExtended>(area.width, area.height / 2, "", data::Config::FONT_NAME,
                                                     TEXT_SIZE, 0xFFFFFF);
    field->setName(TEXT);
    // The field fills the lower half: in an area 83 high it is 41.5 high and starts at 41.5.
    field->setY(area.height - field->height());
    field->setVAlign(plat::VAlign::Bottom);
    field->setAutoScale(true);
    field->setTouchable(false);
    widget.addChild(field);
    // The widget's child list keeps the field alive, so the reference must not be used after that
    // child is removed.
    return *field;
}

void IconParts::setNumber(plat::Sprite& widget, IconSize area, double number)
{
    auto* field = dynamic_cast<TextFieldExtended*>(widget.getChildByName(NUMBER).get());
    if (!field) {
        auto made = std::make_shared<TextFieldExtended>(area.width, NUMBER_HEIGHT, "",
                                                        data::Config::FONT_NAME, TEXT_SIZE, 0xFFFFFF);
        made->setName(NUMBER);
        made->setHAlign(plat::HAlign::Right);
        made->setVAlign(plat::VAlign::Top);
        made->setAutoScale(true);
        made->setTouchable(false);
        widget.addChild(made);
        field = made.get();
    }
    // Zero empties the field but keeps it for the next number.
    field->setText(number == 0 ? std::string() : plat::Json::numberText(number));
}

void IconParts::dim(plat::Sprite& widget, IconSize area)
{
    if (widget.getChildByName(DIM)) {
        return;
    }
    auto shade = CommonAssets::imageOr(DIM, area.width, area.height, 0x000000);
    shade->setName(DIM);
    shade->setAlpha(DIM_ALPHA);
    // With icon and frame only, the index is 2 - 1 = 1, between the two. With a text on top of
    // them it is 3 - 2 = 1, the same place. The max keeps an empty widget from giving -1.
    const int below = widget.getChildByName(TEXT) ? 2 : 1;
    widget.addChildAt(shade, std::max(0, widget.numChildren() - below));
}

void IconParts::undim(plat::Sprite& widget)
{
    if (auto shade = widget.getChildByName(DIM)) {
        // Once the child is gone its name is free, and dim() can add a new shade.
        shade->removeFromParent(true);
    }
}

void IconParts::showUpgradeArrow(plat::Sprite& widget, IconSize area)
{
    // Besides a second arrow, this prevents a second blink from being started.
    if (widget.getChildByName(ARROW)) {
        return;
    }
    auto arrow = std::make_shared<plat::Image>(CommonAssets::texture(ARROW_TEXTURE));
    arrow->setName(ARROW);
    // The arrow's own size is subtracted so that its lower right corner meets that of the area.
    arrow->setX(area.width - arrow->width());
    arrow->setY(area.height - arrow->height());
    widget.addChild(arrow);
    utils::TweenBite::blink(arrow);
}

void IconParts::clearUpgradeArrow(plat::Sprite& widget)
{
    if (auto arrow = widget.getChildByName(ARROW)) {
        arrow->removeFromParent(true);
    }
}

void IconParts::showNew(plat::Sprite& widget)
{
    if (widget.getChildByName(NEW)) {
        return;
    }
    // No area is taken: the mark stays at the widget's origin in a fixed field of 83 x 30.
    auto mark = std::make_shared<TextFieldExtended>(NEW_WIDTH, NEW_HEIGHT, NEW_TEXT, data::Config::FONT_NAME,
                                                    NEW_SIZE, NEW_COLOR, true);
    mark->setName(NEW);
    widget.addChild(mark);
    utils::TweenBite::blink(mark);
}

} // namespace vk::mobile::elements
