// The display layer's point type where it is built; until then a stand-in of the same shape, so
// the battle can read and set view positions either way.
#pragma once

#if __has_include("platform/display/Point.h")
#include "platform/display/Point.h"
#else
namespace plat {
struct Point
{
    double x = 0.0;
    double y = 0.0;
};
} // namespace plat
#endif
