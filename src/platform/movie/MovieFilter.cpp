/*
 * Builds blur and drop shadow filters as plain values and works out the area each one paints. The
 * factories keep amounts as given, except that a shadow's colour is cut to its low 24 bits. The
 * area is the source grown by the blur; for a shadow it is also moved by the offset and joined
 * with the source.
 */
#include "platform/movie/MovieFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

MovieFilter MovieFilter::blur(double blurX, double blurY)
{
    MovieFilter filter;
    filter.type = Type::Blur;
    filter.blurX = blurX;
    filter.blurY = blurY;
    return filter;
}

MovieFilter MovieFilter::dropShadow(double distance, double angle, std::uint32_t color, double alpha,
                                    double blurX, double blurY)
{
    MovieFilter filter;
    filter.type = Type::DropShadow;
    filter.distance = distance;
    filter.angle = angle;
    filter.color = color & 0xFFFFFF;
    filter.alpha = alpha;
    filter.blurX = blurX;
    filter.blurY = blurY;
    return filter;
}

double MovieFilter::offsetX() const
{
    return distance * std::cos(angle * std::numbers::pi / 180.0);
}

double MovieFilter::offsetY() const
{
    return distance * std::sin(angle * std::numbers::pi / 180.0);
}

MovieRect MovieFilter::coveredRect(double width, double height) const
{
    return coveredRect(MovieRect{0, 0, width, height});
}

MovieRect MovieFilter::coveredRect(const MovieRect& source) const
{
    // Rounded up to whole pixels, and a negative blur counts as none: blurX 2.5 adds 3 on each
    // side, so the width grows by 6.
    double spreadX = std::ceil(std::max(0.0, blurX));
    double spreadY = std::ceil(std::max(0.0, blurY));
    MovieRect blurred{source.x - spreadX, source.y - spreadY, source.width + 2 * spreadX,
                      source.height + 2 * spreadY};
    if (type == Type::Blur) {
        return blurred;
    }
    // The shadow lies under the source, which the result keeps unblurred.
    return source.united(blurred.translated(offsetX(), offsetY()));
}

} // namespace plat
