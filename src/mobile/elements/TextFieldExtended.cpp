/*
 * Builds a centred text field and runs its count animation. The constructor fixes font, alignment
 * and, for one language, the shadow; tweenValue then reads its start from the current text and
 * hands a timed tween to the main runner, whose callbacks rewrite that text. Those callbacks hold
 * a plain this, so dispose takes the tweens off the runner before the base class is torn down.
 */
#include "mobile/elements/TextFieldExtended.h"

#include "data/Config.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vk::mobile::elements {

using data::Config;

TextFieldExtended::TextFieldExtended(double width, double height, std::string text, std::string fontName,
                                     double fontSize, std::uint32_t color, bool bold)
    : plat::TextField(width, height, std::move(text),
                      fontName.empty() ? Config::FONT_NAME : std::move(fontName), fontSize, color, bold)
{
    setHAlign(plat::HAlign::Center);
    setVAlign(plat::VAlign::Center);
    if (Config::LANGUAGE == Config::LANG_CN) {
        // Distance 1 at 45 degrees, black, opaque, softened by 4 and darkened five-fold.
        DropShadow shadow;
        shadow.blur = SHADOW_BLUR;
        shadow.strength = SHADOW_STRENGTH;
        setDropShadow(shadow);
    }
}

void TextFieldExtended::tweenValue(int newValue, std::function<void()> onComplete)
{
    _countStart = plat::Json::toInt(nlohmann::json(text()));
    const int start = _countStart;
    // Widened before subtracting, so distant int values cannot overflow.
    const double difference = static_cast<double>(newValue) - start;

    // Time is the frame clock's, so a count pauses with the game instead of jumping ahead.
    std::weak_ptr<plat::DisplayObject> weak = weak_from_this();
    // A field that no shared_ptr owns has an expired weak pointer and is targeted by address
    // instead.
    auto tween = weak.expired() ? plat::Tween::create(plat::TweenTarget(this), COUNT_DURATION)
                                : plat::Tween::create(plat::TweenTarget(weak), COUNT_DURATION);
    // A plain pointer, because a tween whose own callback held a shared_ptr to it would keep
    // itself alive.
    plat::Tween* self = tween.get();
    tween->onUpdate([this, self, start, difference] {
        // Counting from 10 to 20, a quarter of the duration gives 10 + round(2.5) = 13.
        const double shown = start + std::round(difference * self->currentTime() / COUNT_DURATION);
        setText(plat::Json::numberText(shown));
    });
    tween->onComplete([this, newValue, done = std::move(onComplete)] {
        setText(std::to_string(newValue));
        if (done) {
            done();
        }
    });
    plat::TweenRunner::main().add(tween);
}

void TextFieldExtended::dispose()
{
    plat::TweenRunner::main().removeTweens(this);
    plat::TextField::dispose();
}

} // namespace vk::mobile::elements
