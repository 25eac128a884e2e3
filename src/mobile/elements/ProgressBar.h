// A thin bar, 80 x 10 points centred on its own x with its top edge at y 0: a dark track and a
// fill of one of five kinds (three textured, two drawn with an outline). Callers set or tween
// the fill as a ratio from 0 to 1; setting the bar's width and height scales the whole bar.
#pragma once

#include "platform/display/Sprite.h"

#include <functional>
#include <memory>

namespace vk::mobile::elements {

class ProgressBar : public plat::Sprite
{
public:
    // The kinds.
    static constexpr int RED = 0;      // texture "xpbar" (also any unknown kind)
    static constexpr int GREEN = 1;    // texture "speedbar"
    static constexpr int ORANGE = 2;   // texture "powerbar"
    static constexpr int DRAWXP = 3;   // drawn, 0xFF7C27
    static constexpr int DRAWTASK = 4; // drawn, 0x55AA46

    static constexpr double CONST_HEIGHT = 10.0;
    static constexpr double FULL_WIDTH = 80.0;

    explicit ProgressBar(int color = RED);
    static std::shared_ptr<ProgressBar> create(int color = RED)
    {
        return std::make_shared<ProgressBar>(color);
    }

    int kind() const { return _kind; }

    // Fill width = 80 x scale rounded to whole points, the scale kept within [0, 1] (NaN: 0).
    void setBarScale(double scale);
    // Runs the fill width linearly to the same target over duration seconds of the frame clock,
    // then calls onComplete.
    void tweenBarScale(double scale, std::function<void()> onComplete = nullptr, double duration = 1.0);

    double fillWidth() const { return _fillWidth; }
    void setFillWidth(double width);
    const std::shared_ptr<plat::DisplayObject>& fill() const { return _fill; }

    // Stops the fill's tweens, then disposes the bar.
    void dispose() override;

private:
    int _kind;
    std::shared_ptr<plat::DisplayObject> _fill;
    double _fillBaseWidth = FULL_WIDTH; // the fill's width at scale 1
    double _fillWidth = FULL_WIDTH;

    static double target(double scale);
};

} // namespace vk::mobile::elements
