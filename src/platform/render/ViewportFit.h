// Fits the logical stage into the device screen ("showAll"): the largest uniform scale that
// shows the whole stage, centred, with bars on the other axis.
#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace plat {

class ViewportFit
{
public:
    // The viewport in screen pixels; floorSize rounds its width and height down to whole pixels.
    static Rectangle showAll(double stageWidth, double stageHeight, double screenWidth, double screenHeight,
                             bool floorSize = false);
    // A screen pixel position in stage points, for a viewport from showAll.
    static Point toStage(const Rectangle& viewport, double stageWidth, double stageHeight, double screenX,
                         double screenY);
};

} // namespace plat
