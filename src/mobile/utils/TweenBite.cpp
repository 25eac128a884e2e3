/*
 * Puts display objects into a start pose at once and hands the way back, or the way out, to a
 * tween on the main runner. The entrance moves read the resting values off the object before they
 * overwrite them, so they expect an object that is at rest. A null object gives a null tween,
 * which callers must allow for before they chain on the result. The colour swap works without a
 * tween: it is a repeating clock call that watches its text and removes itself.
 */
#include "mobile/utils/TweenBite.h"

#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "platform/core/Event.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

#include <cmath>

namespace vk::mobile::utils {

namespace {
double signOf(double value)
{
    // Zero counts as positive, so the factor is never 0 and an axis at scale 0 still gets a
    // visible start size.
    return value < 0.0 ? -1.0 : 1.0;
}
} // namespace

const AssetManifest& TweenBite::assets()
{
    static const AssetManifest list{.owner = "TweenBite"};
    return list;
}

std::shared_ptr<plat::Tween> TweenBite::zoomIn(const std::shared_ptr<plat::DisplayObject>& d, double scale,
                                               double duration, double delay,
                                               std::function<void()> onComplete)
{
    if (!d) {
        return nullptr;
    }
    const double signX = signOf(d->scaleX());
    const double signY = signOf(d->scaleY());
    // The size is taken from the x axis alone. With scale 2, an object at -0.5 by 0.8 jumps to -2
    // by 2 and settles at -0.5 by 0.5.
    const double size = std::abs(d->scaleX());
    d->setScaleX(signX * scale);
    d->setScaleY(signY * scale);
    d->setAlpha(ZOOM_START_ALPHA);
    auto tween = plat::TweenRunner::main().tween(d, duration, plat::Easing::easeInBack);
    tween->to(plat::TweenProp::ScaleX, signX * size).to(plat::TweenProp::ScaleY, signY * size).fadeTo(1.0);
    if (delay > 0.0) {
        tween->setDelay(delay);
    }
    if (onComplete) {
        tween->onComplete(std::move(onComplete));
    }
    return tween;
}

std::shared_ptr<plat::Tween> TweenBite::toScale(const std::shared_ptr<plat::DisplayObject>& d,
                                                double duration, double scale, std::function<void()> callback)
{
    if (!d) {
        return nullptr;
    }
    auto tween = plat::TweenRunner::main().tween(d, duration);
    // The sign of an axis is not kept here, unlike in zoomIn: an object mirrored with scaleX -1
    // and sent to 1 passes through zero and ends unmirrored.
    tween->scaleTo(scale);
    if (callback) {
        tween->onComplete(std::move(callback));
    }
    return tween;
}

std::shared_ptr<plat::Tween> TweenBite::toAlpha(const std::shared_ptr<plat::DisplayObject>& d, double alpha,
                                                double duration, std::function<void()> callback)
{
    if (!d) {
        return nullptr;
    }
    auto tween = plat::TweenRunner::main().tween(d, duration);
    tween->fadeTo(alpha);
    if (callback) {
        tween->onComplete(std::move(callback));
    }
    return tween;
}

std::shared_ptr<plat::Tween> TweenBite::tweenIn(const std::shared_ptr<plat::DisplayObject>& d, double delay,
                                                double duration, const std::string& direction)
{
    if (!d) {
        return nullptr;
    }
    // The start pose is set now, not when the delay is over, so the object stays invisible while
    // it waits. It ends at alpha 1 whatever alpha it had before; fadeIn is the one that returns to
    // the old value.
    d->setAlpha(0.0);
    auto tween = plat::TweenRunner::main().tween(d, duration);
    if (direction == "y") {
        // Read before the shift, because this is where the slide ends: y 100 starts at 250 and
        // returns to 100. On an object still sliding, the place of the moment would become its
        // resting place.
        const double y = d->y();
        d->setY(y + SLIDE_Y);
        tween->to(plat::TweenProp::Y, y);
    } else {
        const double x = d->x();
        d->setX(x - SLIDE_X);
        tween->to(plat::TweenProp::X, x);
    }
    tween->fadeTo(1.0);
    if (delay != 0.0) {
        tween->setDelay(delay);
    }
    return tween;
}

std::shared_ptr<plat::Tween> TweenBite::tweenOut(const std::shared_ptr<plat::DisplayObject>& d,
                                                 std::function<void()> onComplete)
{
    if (!d) {
        return nullptr;
    }
    auto tween = plat::TweenRunner::main().tween(d, SLIDE_DURATION);
    tween->fadeTo(SLIDE_OUT_ALPHA).to(plat::TweenProp::X, d->x() + SLIDE_X);
    if (onComplete) {
        // An end listener rather than onComplete, so that clean-up passed in here also runs when
        // the tween is removed before its end.
        tween->addEndListener(std::move(onComplete));
    }
    return tween;
}

void TweenBite::serializeTweenIn(const std::vector<std::shared_ptr<plat::DisplayObject>>& arr)
{
    for (std::size_t i = 0; i < arr.size(); ++i) {
        // The gap equals the duration, so each object starts as the one before it arrives: the
        // third waits 0.2 s. A null entry is skipped but keeps its slot in time.
        tweenIn(arr[i], static_cast<double>(i) * SERIAL_GAP, SERIAL_DURATION);
    }
}

std::shared_ptr<plat::Tween> TweenBite::fadeIn(const std::shared_ptr<plat::DisplayObject>& d)
{
    if (!d) {
        return nullptr;
    }
    // An object whose alpha is already 0 stays invisible, since 0 is then also the goal.
    const double alpha = d->alpha();
    d->setAlpha(0.0);
    auto tween = plat::TweenRunner::main().tween(d, FADE_DURATION);
    tween->fadeTo(alpha);
    return tween;
}

plat::CallId TweenBite::blinkTextColor(const std::shared_ptr<plat::TextField>& mc, std::uint32_t color1,
                                       std::uint32_t color2)
{
    if (!mc) {
        return 0;
    }
    color1 &= 0xFFFFFF;
    color2 &= 0xFFFFFF;
    // The swap needs its own id to remove itself, but the id is known only once repeatCall has
    // returned; both closures therefore share this box, which is filled afterwards.
    auto call = std::make_shared<plat::CallId>(0);
    std::weak_ptr<plat::TextField> field = mc;
    *call = plat::FrameClock::main().repeatCall(
        [field, call, color1, color2] {
            auto text = field.lock();
            if (!text || text->isDisposed()) {
                plat::FrameClock::main().removeCall(*call);
                return;
            }
            // A text that shows neither colour turns to color1 on the first swap.
            text->setColor(text->color() == color1 ? color2 : color1);
        },
        COLOR_PERIOD, 0);
    // A swap left running on a text that is no longer shown would tick for the rest of the run.
    mc->addOnceListener(plat::Event::REMOVED_FROM_STAGE,
                        [call](plat::Event&) { plat::FrameClock::main().removeCall(*call); });
    return *call;
}

void TweenBite::blink(const std::shared_ptr<plat::DisplayObject>& d)
{
    shared().blink(d);
}

void TweenBite::rotate(const std::shared_ptr<plat::DisplayObject>& d)
{
    shared().rotate(d);
}

BlinkAndSpin& TweenBite::shared()
{
    return BlinkAndSpin::instance();
}

} // namespace vk::mobile::utils
