/*
 * Finds the row count that keeps the icons largest, then places each icon in unscaled coordinates
 * and lets the scale of the whole block shrink them together. show() measures the largest icon,
 * takes the layout from fit(), adds the icons as children and starts one delayed tween for each.
 * dispose() releases the callbacks and tweens before the sprite.
 */
#include "mobile/elements/RewardRow.h"

#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

namespace vk::mobile::elements {

namespace {

// Gaps lie only between cells: three cells of 100 take 3 x 100 + 2 x 15 = 330.
double span(int count, double cell)
{
    return count <= 0 ? 0 : count * cell + (count - 1) * RewardRow::GAP;
}

} // namespace

RewardRow::Fit RewardRow::fit(int count, double cellWidth, double cellHeight)
{
    if (count <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        return {};
    }
    // One GAP is added to the box because n cells have only n - 1 gaps. Cells 100 wide give 935 /
    // 115 = 8.13, so 8 fit in a row.
    const int fullRow = std::max(1, static_cast<int>(std::floor((BOX_WIDTH + GAP) / (cellWidth + GAP))));
    if (count <= fullRow) {
        return {count, 1, std::min(1.0, BOX_HEIGHT / cellHeight)};
    }
    // Wrapped: the number of rows that lets the icons stay largest.
    Fit best{count, 1, 0};
    for (int rows = 2; rows <= count; ++rows) {
        // Rounds up so that no icon is left over: 10 icons in 3 rows need 4 per row.
        const int perRow = (count + rows - 1) / rows;
        const double scale =
            std::min({1.0, BOX_WIDTH / span(perRow, cellWidth), BOX_HEIGHT / span(rows, cellHeight)});
        // Ten icons of 100 x 100 in 2 rows are 215 high and scale to 112 / 215 = 0.52; 3 rows are
        // 330 high and reach only 0.34, so 2 rows win.
        if (scale > best.scale) {
            best = {perRow, rows, scale};
        } else if (span(rows, cellHeight) * best.scale > BOX_HEIGHT) {
            break; // more rows only shrink the block further
        }
    }
    return best;
}

void RewardRow::show(std::vector<std::shared_ptr<plat::DisplayObject>> icons, double stageWidth, double y,
                     std::function<void(std::size_t index)> onArrive)
{
    // Null icons go before anything is counted, so the index given to onArrive refers to the icons
    // that remain.
    std::erase(icons, nullptr);
    double cellWidth = 0;
    double cellHeight = 0;
    for (const auto& icon : icons) {
        cellWidth = std::max(cellWidth, icon->width());
        cellHeight = std::max(cellHeight, icon->height());
    }
    const int count = static_cast<int>(icons.size());
    _fit = fit(count, cellWidth, cellHeight);
    if (count == 0) {
        return;
    }
    const double widest = span(_fit.perRow, cellWidth);
    setScale(_fit.scale);
    setX((stageWidth - widest * _fit.scale) / 2);
    setY(y);

    for (int i = 0; i < count; ++i) {
        const int row = i / _fit.perRow;
        // The last row may be shorter and is centred under the widest one: 9 icons of width 100
        // make rows of 5 and 4, and the second starts (560 - 445) / 2 = 57.5 further in.
        const int inRow = std::min(_fit.perRow, count - row * _fit.perRow);
        const double restX = (widest - span(inRow, cellWidth)) / 2 + (i % _fit.perRow) * (cellWidth + GAP);
        const std::shared_ptr<plat::DisplayObject>& icon = icons[static_cast<std::size_t>(i)];
        icon->setX(restX + SLIDE_X);
        icon->setY(row * (cellHeight + GAP));
        icon->setAlpha(0);
        addChild(icon);
        auto slide = plat::TweenRunner::main().tween(icon, SLIDE_SECONDS);
        slide->to(plat::TweenProp::X, restX).fadeTo(1).setDelay(i * STAGGER);
        if (onArrive) {
            slide->onComplete(_owner.bind(
                std::function<void()>([onArrive, index = static_cast<std::size_t>(i)] { onArrive(index); })));
        }
    }
}

void RewardRow::dispose()
{
    _owner.reset();
    for (const auto& child : children()) {
        plat::TweenRunner::main().removeTweens(child);
    }
    Sprite::dispose();
}

} // namespace vk::mobile::elements
