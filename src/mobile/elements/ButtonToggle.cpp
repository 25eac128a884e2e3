/*
 * Builds a check box out of a fixed box picture, a tick that exists only while the state is on,
 * and a label created on first use. The constructor adds the box before it applies the state, so
 * the tick lands above it.
 */
#include "mobile/elements/ButtonToggle.h"

#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"

#include <cmath>

namespace vk::mobile::elements {

using utils::CommonAssets;

namespace {
// Sizes of the plain boxes drawn while the common textures are missing.
constexpr double BOX_SIZE = 56.0;
constexpr double TICK_SIZE = 48.0;
} // namespace

ButtonToggle::ButtonToggle(bool isToggle)
{
    auto box = CommonAssets::imageOr("toggle_bg", BOX_SIZE, BOX_SIZE, 0x3A3A3A);
    box->setName("toggle_bg");
    box->setScale(PART_SCALE);
    addChild(box);
    setIsToggle(isToggle);
}

void ButtonToggle::setIsToggle(bool on)
{
    _on = on;
    // The state and the tick's existence are tested together, so setting the same value twice
    // neither stacks a second tick nor removes a missing one.
    if (on && !_tick) {
        _tick = CommonAssets::imageOr(TICK_NAME, TICK_SIZE, TICK_SIZE, 0x45EE0D);
        _tick->setName(TICK_NAME);
        _tick->setX(5);
        _tick->setY(5);
        _tick->setScale(PART_SCALE);
        _tick->setTouchable(false);
        addChild(_tick);
    } else if (!on && _tick) {
        _tick->removeFromParent(true);
        _tick.reset();
    }
}

void ButtonToggle::setLable(const std::string& text)
{
    if (!_label) {
        _label = std::make_shared<TextFieldExtended>(100, 40, "", "", 30, 0xFFFFFF);
        _label->setName(LABEL_NAME);
        // Width and height are read before the label is added, so they measure the box and tick
        // alone. A box 56 wide at scale 0.7 measures 39.2, which puts the label at x 44.2. Later
        // calls change only the text.
        _label->setX(width() + 5);
        _label->setY(std::round((height() - 40) / 2));
        _label->setAutoScale(true);
        _label->setHAlign(plat::HAlign::Left);
        _label->setVAlign(plat::VAlign::Center);
        addChild(_label);
    }
    _label->setText(text);
}

} // namespace vk::mobile::elements
