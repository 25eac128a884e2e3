// Turns pointer input in stage coordinates into touch events: finds the touched object by
// hit-testing the stage, keeps each touch on the object it began on, counts taps and tracks the
// mouse pointer's hover. Renderers feed it from window input; tests call it directly.
#pragma once

#include "platform/display/Touch.h"

#include <memory>
#include <vector>

namespace plat {

class Stage;

class TouchProcessor
{
public:
    // Two taps closer than this in time and distance make a double tap.
    static constexpr double MULTITAP_TIME = 0.3;
    static constexpr double MULTITAP_DISTANCE = 25.0;

    explicit TouchProcessor(Stage& stage);

    // A finger (id >= 1) or the mouse (id 0) goes down, moves, or is lifted, at stage points.
    void began(int id, double x, double y);
    void moved(int id, double x, double y);
    void ended(int id, double x, double y);
    // The mouse pointer moves with no button pressed.
    void hover(double x, double y);
    // The pointer left the window: the hovered object hears that the hover ended.
    void hoverOut();
    // Ends every touch where it is (focus lost, window closed) so no object waits for an end.
    void cancelAll();
    // A tap: began then ended at one point.
    void tap(double x, double y, int id = 1);
    // The mouse wheel turned with the pointer at x, y (deltas as WheelEvent has them).
    void wheel(double x, double y, double deltaX, double deltaY);

    // Touches that are down (hover not counted).
    std::size_t activeTouchCount() const;
    std::shared_ptr<DisplayObject> hoverTarget() const;

private:
    // Moves a known touch to x, y in the given phase; null when no such touch is down.
    Touch* moveTouch(int id, double x, double y, TouchPhase phase);

    Stage& _stage;
    std::vector<Touch> _touches;
    double _lastTapTime = -1.0;
    double _lastTapX = 0.0, _lastTapY = 0.0;
    int _lastTapCount = 0;

    Touch* find(int id, bool pressed);
    std::shared_ptr<DisplayObject> hitAt(double x, double y) const;
    void dispatchTo(const std::vector<std::shared_ptr<DisplayObject>>& targets, const Touch& changed);
    static double now();
};

} // namespace plat
