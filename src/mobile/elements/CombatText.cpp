/*
 * Floats short messages up from the origin, each in its own sprite with its own tween, so several
 * can be in the air together. The sprites are held in _floating until their tween completes and
 * drop removes them, or until stopAll cancels whatever is left.
 */
#include "mobile/elements/CombatText.h"

#include "mobile/elements/TextFieldExtended.h"
#include "platform/tween/TweenRunner.h"
#include "utils/NumberUtil.h"

#include <algorithm>

namespace vk::mobile::elements {

CombatText::CombatText()
{
    setName("CombatText");
    setTouchable(false);
}

CombatText::~CombatText()
{
    stopAll();
}

void CombatText::show(const std::string& msg, std::uint32_t color, double delay)
{
    if (msg.empty()) {
        return;
    }
    // Successive messages alternate sides so that they overlap less.
    _tweenSide = -_tweenSide;
    const bool right = _tweenSide > 0;
    auto field =
        std::make_shared<TextFieldExtended>(FIELD_WIDTH, FIELD_HEIGHT, msg, "", FONT_SIZE, color, false);
    field->setAutoScale(true);
    field->setTouchable(false);
    field->setHAlign(right ? plat::HAlign::Left : plat::HAlign::Right);
    // The left field spans -FIELD_WIDTH to 0 and is right-aligned, so on either side the text
    // starts at the centre line.
    field->setX(right ? 0 : -FIELD_WIDTH);

    auto text = std::make_shared<plat::Sprite>();
    text->setName("text");
    text->addChild(field);
    _floating.push_back(text);

    const int drift = utils::NumberUtil::randomInteger(DRIFT_MIN, DRIFT_MAX);
    const int rise = utils::NumberUtil::randomInteger(RISE_MIN, RISE_MAX);
    auto tween = plat::TweenRunner::main().tween(text, LIFE_SECONDS, plat::Easing::easeOutCubic);
    tween->along({{right ? double(drift) : -double(drift), -double(rise)}, {0, END_Y}},
                 plat::BezierPath::Kind::Through);
    tween->setDelay(std::max(0.0, delay));
    plat::Sprite* raw = text.get();
    plat::Tween* self = tween.get();
    // A delayed message joins the display list only when its tween starts; added now, it would
    // stand still in view during the wait.
    if (delay > 0) {
        tween->onStart(
            _owner.bind(std::function<void()>([this, raw] { addChild(raw->shared_from_this()); })));
    } else {
        addChild(text);
    }
    tween->onUpdate([raw, self] {
        // Before fadeStart the formula exceeds 1 and is clamped to full alpha; halfway through
        // FADE_SECONDS it gives 0.5, and at the end 0.
        const double fadeStart = LIFE_SECONDS - FADE_SECONDS;
        raw->setAlpha(std::clamp(1.0 - (self->currentTime() - fadeStart) / FADE_SECONDS, 0.0, 1.0));
    });
    tween->onComplete(_owner.bind(std::function<void()>([this, raw] { drop(raw); })));
}

void CombatText::drop(const plat::Sprite* text)
{
    auto it =
        std::find_if(_floating.begin(), _floating.end(), [text](const auto& t) { return t.get() == text; });
    if (it == _floating.end()) {
        return;
    }
    // Keeps the sprite alive after the erase so that it can still be removed from its parent.
    std::shared_ptr<plat::Sprite> gone = *it;
    _floating.erase(it);
    gone->removeFromParent(true);
}

void CombatText::stopAll()
{
    _owner.reset();
    for (const auto& text : _floating) {
        plat::TweenRunner::main().removeTweens(text.get());
        text->dispose();
    }
    _floating.clear();
}

void CombatText::dispose()
{
    stopAll();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::elements
