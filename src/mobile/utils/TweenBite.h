// The game's stock moves on the main frame clock, shared by every screen: the pop-in zoom, the
// slide-in and slide-out of panels and popups, fades, an endless text-colour swap, and the shared
// pulse that makes every blinking object blink in step (and spins objects).
#pragma once

#include "platform/core/FrameClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class DisplayObject;
class TextField;
class Tween;
} // namespace plat

namespace vk::mobile::utils {

class BlinkAndSpin;
struct AssetManifest;

class TweenBite
{
public:
    TweenBite() = delete;

    // Nothing of the packaged files: the moves only change what they are given.
    static const AssetManifest& assets();

    static constexpr double ZOOM_START_ALPHA = 0.3;
    static constexpr double SLIDE_DURATION = 0.3;
    static constexpr double SLIDE_X = 250;
    static constexpr double SLIDE_Y = 150;
    static constexpr double SLIDE_OUT_ALPHA = 0.1;
    static constexpr double SERIAL_GAP = 0.1;
    static constexpr double SERIAL_DURATION = 0.1;
    static constexpr double FADE_DURATION = 0.3;
    static constexpr double COLOR_PERIOD = 0.3;

    // Pops d in: both axes jump to scale and alpha to 0.3, then return over duration, easing in
    // with a back-swing, to the size d had across (both axes end at that magnitude) and alpha 1.
    // Each axis keeps its sign, so a mirrored object stays mirrored throughout.
    static std::shared_ptr<plat::Tween> zoomIn(const std::shared_ptr<plat::DisplayObject>& d,
                                               double scale = 2, double duration = 0.2, double delay = 0,
                                               std::function<void()> onComplete = {});
    // Tweens both scale axes to scale.
    static std::shared_ptr<plat::Tween> toScale(const std::shared_ptr<plat::DisplayObject>& d,
                                                double duration, double scale,
                                                std::function<void()> callback = {});
    static std::shared_ptr<plat::Tween> toAlpha(const std::shared_ptr<plat::DisplayObject>& d, double alpha,
                                                double duration, std::function<void()> callback = {});
    // Slides d in to where it stands: from 150 px below with "y", else from 250 px to the left,
    // fading in from 0 at the same time. End listeners the caller adds run once, when the tween
    // leaves the clock (also when it is removed early).
    static std::shared_ptr<plat::Tween> tweenIn(const std::shared_ptr<plat::DisplayObject>& d,
                                                double delay = 0, double duration = SLIDE_DURATION,
                                                const std::string& direction = "x");
    // Slides d out 250 px to the right while it fades to 0.1 over 0.3 s; onComplete runs when
    // the tween leaves the clock, before the end listeners the caller adds.
    static std::shared_ptr<plat::Tween> tweenOut(const std::shared_ptr<plat::DisplayObject>& d,
                                                 std::function<void()> onComplete = {});
    // Slides the objects in one after another, 0.1 s apart, each in 0.1 s.
    static void serializeTweenIn(const std::vector<std::shared_ptr<plat::DisplayObject>>& arr);
    // Fades d in from 0 to the alpha it has, over 0.3 s.
    static std::shared_ptr<plat::Tween> fadeIn(const std::shared_ptr<plat::DisplayObject>& d);
    // Every 0.3 s, swaps the text colour of mc: color2 when it shows color1, else color1. The
    // call is returned so that the caller can stop it (FrameClock::removeCall); it also stops
    // when mc leaves the stage or is gone.
    static plat::CallId blinkTextColor(const std::shared_ptr<plat::TextField>& mc,
                                       std::uint32_t color1 = 0xFFFFFF, std::uint32_t color2 = 0x00FF00);
    // d joins the shared blink, or the shared spin (BlinkAndSpin).
    static void blink(const std::shared_ptr<plat::DisplayObject>& d);
    static void rotate(const std::shared_ptr<plat::DisplayObject>& d);
    // The shared blink-and-spin object, made on first use.
    static BlinkAndSpin& shared();
};

} // namespace vk::mobile::utils
