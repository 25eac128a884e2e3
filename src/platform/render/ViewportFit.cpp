/*
 * Scales a stage uniformly into the middle of a screen, and maps screen positions back to stage
 * points through the resulting rectangle.
 */
#include "platform/render/ViewportFit.h"

#include <algorithm>
#include <cmath>

namespace plat {

Rectangle ViewportFit::showAll(double stageWidth, double stageHeight, double screenWidth, double screenHeight,
                               bool floorSize)
{
    // Guards the divisions below against a zero stage size; negative screen sizes become 0.
    if (stageWidth <= 0 || stageHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        return {0, 0, std::max(0.0, screenWidth), std::max(0.0, screenHeight)};
    }
    // A 960x640 stage on a 1920x1080 screen gets min(2, 1.6875), so 1620x1080 with side bars 150
    // wide.
    double factor = std::min(screenWidth / stageWidth, screenHeight / stageHeight);
    double width = stageWidth * factor;
    double height = stageHeight * factor;
    if (floorSize) {
        width = std::floor(width);
        height = std::floor(height);
    }
    return {(screenWidth - width) / 2.0, (screenHeight - height) / 2.0, width, height};
}

Point ViewportFit::toStage(const Rectangle& viewport, double stageWidth, double stageHeight, double screenX,
                           double screenY)
{
    // An empty viewport cannot be divided by, so the position comes back unconverted.
    if (viewport.width <= 0 || viewport.height <= 0) {
        return {screenX, screenY};
    }
    return {(screenX - viewport.x) * stageWidth / viewport.width,
            (screenY - viewport.y) * stageHeight / viewport.height};
}

} // namespace plat
