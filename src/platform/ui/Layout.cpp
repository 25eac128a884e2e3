/*
 * Arithmetic that places equal items and measures runs of them.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace plat::ui {

int Layout::columns(double width, double tileWidth) const
{
    double stride = tileWidth + gap;
    if (stride <= 0.0) {
        return 1;
    }
    // The last tile needs no gap after it, so one gap is added to width: 320 wide, tiles of 100,
    // gap 10 gives 330 / 110 = 3. The 1e-9 keeps an exact fit from flooring to one less.
    return std::max(1, static_cast<int>(std::floor((width + gap) / stride + 1e-9)));
}

double Layout::alignOffset(double space, double length) const
{
    switch (align) {
    case LayoutAlign::Start:
        return 0.0;
    case LayoutAlign::Center:
        return std::floor((space - length) / 2.0); // whole points keep text and edges sharp
    case LayoutAlign::End:
        return space - length;
    }
    return 0.0;
}

double Layout::runLength(int count, double size) const
{
    return count > 0 ? count * size + (count - 1) * gap : 0.0;
}

} // namespace plat::ui
