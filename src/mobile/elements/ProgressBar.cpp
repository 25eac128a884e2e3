/*
 * Builds the bar's children back to front: the track, then the fill, then for the two drawn kinds
 * the outline. After construction only the fill changes. setBarScale and tweenBarScale both turn a
 * ratio into whole points through target(), and both end in setFillWidth, which resizes the fill
 * by its horizontal scale. dispose() must take the fill's tweens off the shared runner before the
 * sprite goes.
 */
#include "mobile/elements/ProgressBar.h"

#include "mobile/utils/CommonAssets.h"
#include "platform/display/Quad.h"
#include "platform/tween/TweenRunner.h"
#include "utils/NumberUtil.h"

#include <algorithm>
#include <cmath>

namespace vk::mobile::elements {

using utils::CommonAssets;

namespace {
constexpr double LEFT = -ProgressBar::FULL_WIDTH / 2;
constexpr double OUTLINE = 0.5;
constexpr std::uint32_t OUTLINE_COLOR = 0x3F4040;

void place(plat::DisplayObject& object, double x, double y)
{
    object.setX(x);
    object.setY(y);
}
} // namespace

ProgressBar::ProgressBar(int color) : _kind(color)
{
    auto track = CommonAssets::imageOr("blackbg", FULL_WIDTH, CONST_HEIGHT, 0x000000);
    track->setName("track");
    track->setWidth(FULL_WIDTH);
    track->setHeight(CONST_HEIGHT);
    track->setAlpha(0.4);
    place(*track, LEFT, 0);
    addChild(track);

    // Drawn kinds return early and keep the header's base width of FULL_WIDTH, which is the width
    // their quad is created with. A change to the quad's width must also set _fillBaseWidth.
    if (_kind == DRAWXP || _kind == DRAWTASK) {
        _fill = std::make_shared<plat::Quad>(FULL_WIDTH, CONST_HEIGHT, _kind == DRAWXP ? 0xFF7C27 : 0x55AA46);
        place(*_fill, LEFT, 0);
        _fill->setName("fill");
        addChild(_fill);
        // The outline on the track's four edges.
        const struct
        {
            double x, y, w, h;
        } edges[] = {{LEFT, 0, FULL_WIDTH, OUTLINE},
                     {LEFT, CONST_HEIGHT - OUTLINE, FULL_WIDTH, OUTLINE},
                     {LEFT, 0, OUTLINE, CONST_HEIGHT},
                     {LEFT + FULL_WIDTH - OUTLINE, 0, OUTLINE, CONST_HEIGHT}};
        // Added after the fill so that the lines stay visible over it. The right edge starts at
        // -40 + 80 - 0.5 = 39.5 and so ends flush with the track.
        for (const auto& edge : edges) {
            auto line = std::make_shared<plat::Quad>(edge.w, edge.h, OUTLINE_COLOR);
            place(*line, edge.x, edge.y);
            line->setTouchable(false);
            addChild(line);
        }
        return;
    }
    const char* texture = _kind == GREEN ? "speedbar" : _kind == ORANGE ? "powerbar" : "xpbar";
    const std::uint32_t plain = _kind == GREEN ? 0x45EE0D : _kind == ORANGE ? 0xF8A00C : 0xD02020;
    _fill = CommonAssets::imageOr(texture, FULL_WIDTH, CONST_HEIGHT, plain);
    _fill->setName("fill");
    _fill->setHeight(CONST_HEIGHT);
    place(*_fill, LEFT, 0);
    // Textured fills are measured rather than assumed to be 80 wide, because setFillWidth divides
    // by this value: with a base of 100, a fill width of 50 gives scale 0.5.
    _fillBaseWidth = _fill->width();
    _fillWidth = _fillBaseWidth;
    addChild(_fill);
}

// For example 0.456 gives 36.48, rounded to 36 points.
double ProgressBar::target(double scale)
{
    // A ratio past either end (a negative one would mirror the fill to the left of the track), or
    // not a number at all, stays on the track.
    return std::round(FULL_WIDTH * vk::utils::NumberUtil::clampRatio(scale));
}

void ProgressBar::setFillWidth(double width)
{
    _fillWidth = std::max(0.0, width);
    // Through the scale, so that an empty fill can grow again.
    _fill->setScaleX(_fillBaseWidth > 0 ? _fillWidth / _fillBaseWidth : 0.0);
}

void ProgressBar::setBarScale(double scale)
{
    setFillWidth(target(scale));
}

void ProgressBar::tweenBarScale(double scale, std::function<void()> onComplete, double duration)
{
    auto& runner = plat::TweenRunner::main();
    // The tween is registered under the fill, the same key dispose() removes by, and the weak
    // pointer does not keep the fill alive. The property it drives is reached through this bar's
    // raw pointer.
    std::weak_ptr<plat::DisplayObject> weak = _fill;
    auto tween = runner.tween(plat::TweenTarget(weak), duration);
    tween->to(plat::TweenProperty::of(this, &ProgressBar::fillWidth, &ProgressBar::setFillWidth),
              target(scale));
    if (onComplete) {
        tween->onComplete(std::move(onComplete));
    }
}

void ProgressBar::dispose()
{
    if (_fill) {
        plat::TweenRunner::main().removeTweens(_fill.get());
    }
    plat::Sprite::dispose();
}

} // namespace vk::mobile::elements
