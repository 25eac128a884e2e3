/*
 * Computes a single scale factor for both axes, so the proportions hold until the optional floor,
 * and returns the scaled box without changing either input.
 */
#include "utils/RectangleUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vk::utils {

RectangleUtil::Rectangle RectangleUtil::fit(const Rectangle& rect, const Rectangle& into,
                                            const std::string& scaleMode, bool pixelPerfect)
{
    if (scaleMode != NONE && scaleMode != SHOW_ALL && scaleMode != NO_BORDER) {
        throw std::invalid_argument("Invalid scaleMode: " + scaleMode);
    }
    // The negated tests also turn away NaN, which a plain <= 0 would let through to the divisions
    // below.
    if (!(rect.width > 0) || !(rect.height > 0)) {
        throw std::invalid_argument("RectangleUtil::fit :: rectangle without area >> " +
                                    std::to_string(rect.width) + " x " + std::to_string(rect.height));
    }
    const double factorX = into.width / rect.width;
    const double factorY = into.height / rect.height;
    double factor = 1;
    if (scaleMode == SHOW_ALL) {
        // For 960 x 640 into 1920 x 1080 the factors are 2 and 1.6875; the smaller gives 1620 x
        // 1080, placed at x 150.
        factor = std::min(factorX, factorY);
    } else if (scaleMode == NO_BORDER) {
        factor = std::max(factorX, factorY);
    }
    double width = rect.width * factor;
    double height = rect.height * factor;
    if (pixelPerfect) {
        width = std::floor(width);
        height = std::floor(height);
    }
    // The offsets go negative when the result is larger than into.
    return {into.x + (into.width - width) / 2, into.y + (into.height - height) / 2, width, height};
}

} // namespace vk::utils
