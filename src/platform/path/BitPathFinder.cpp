// Grid A* over fixed arrays, taking tiles in PathFinder's order, and reach by growing a bit mask.
#include "platform/path/BitPathFinder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace plat {

// Appends an entry to the list for h in one level. The filled bit alone tells whether head and
// tail mean anything, so an empty list may hold old values there. The _next of a tail entry is not
// set either, which is why findPath compares with tail before following it.
void BitPathFinder::open(int level, int h, std::uint16_t entry)
{
    Level& list = _levels[static_cast<std::size_t>(level)];
    const Mask bit = Mask{1} << h;
    const auto at = static_cast<std::size_t>(h);
    if ((list.filled & bit) == 0) {
        list.filled |= bit;
        list.head[at] = entry;
    } else {
        _next[list.tail[at]] = entry;
    }
    list.tail[at] = entry;
}

bool BitPathFinder::findPath(const BitTileMap& map, Tile start, Tile end, Path& path)
{
    _expansions = 0;
    path.clear();
    if (!map.contains(start) || !map.isWalkable(end)) {
        return false;
    }
    const int width = map.width();
    const int height = map.height();
    const Mask walkable = map.walkableTiles();
    const int startIndex = map.index(start);
    const int endIndex = map.index(end);

    // Clearing the two masks empties every list, so the arrays need no reset between searches.
    _levels[0].filled = 0;
    _levels[1].filled = 0;
    int level = 0; // the level of the f being taken; the other holds f + 2
    // A tile's _cost and _parent count only once its opened bit is set; until then they may be
    // left from an earlier search.
    Mask opened = Mask{1} << startIndex;
    Mask closed = 0;
    _cost[static_cast<std::size_t>(startIndex)] = 0;
    _parent[static_cast<std::size_t>(startIndex)] = static_cast<std::uint8_t>(startIndex);
    _tile[0] = static_cast<std::uint8_t>(startIndex);
    _entryCost[0] = 0;
    // With at most 64 tiles the distance is at most 63, as on a 64 x 1 map, so h always fits a bit
    // of the mask.
    open(level, std::abs(start.x - end.x) + std::abs(start.y - end.y), 0);
    std::uint16_t entries = 1;

    for (;;) {
        Level* taking = &_levels[static_cast<std::size_t>(level)];
        if (taking->filled == 0) {
            // The level of the current f has run out, so the other one, holding f + 2, becomes
            // current and the emptied one collects the next f. With both empty, every tile that
            // can be reached has been expanded.
            level ^= 1;
            taking = &_levels[static_cast<std::size_t>(level)];
            if (taking->filled == 0) {
                return false;
            }
        }
        // The lowest set bit is the smallest h, the tie-break towards the goal; taking from the
        // head of its list keeps opening order.
        const int h = std::countr_zero(taking->filled);
        const auto at = static_cast<std::size_t>(h);
        const std::uint16_t entry = taking->head[at];
        if (entry == taking->tail[at]) {
            taking->filled &= taking->filled - 1;
        } else {
            taking->head[at] = _next[entry];
        }
        const int index = _tile[entry];
        const Mask here = Mask{1} << index;
        if ((closed & here) != 0 || _entryCost[entry] != _cost[static_cast<std::size_t>(index)]) {
            continue; // a stale entry: the tile was reached more cheaply since
        }
        closed |= here;
        ++_expansions;
        if (index == endIndex) {
            // The walk is followed backwards through the parents, then reversed. The start is its
            // own parent, so the test on startIndex is what ends the loop.
            for (int tile = endIndex;; tile = _parent[static_cast<std::size_t>(tile)]) {
                path.push_back(map.tileAt(tile));
                if (tile == startIndex) {
                    break;
                }
            }
            std::reverse(path.begin(), path.end());
            return true;
        }
        const int x = index % width;
        const int y = index / width;
        const int cost = _cost[static_cast<std::size_t>(index)] + 1;
        // A step nearer the goal keeps f and joins this level one h lower; a step away adds 2 to
        // f and waits in the other level, one h higher.
        const auto consider = [&](int nextIndex, bool nearer) {
            const Mask there = Mask{1} << nextIndex;
            if ((walkable & there) == 0) {
                return;
            }
            const auto slot = static_cast<std::size_t>(nextIndex);
            // An equal cost does not replace the parent, so the first of several equally short
            // ways in wins.
            if ((opened & there) != 0 && ((closed & there) != 0 || _cost[slot] <= cost)) {
                return;
            }
            opened |= there;
            _cost[slot] = static_cast<std::uint8_t>(cost);
            _parent[slot] = static_cast<std::uint8_t>(index);
            _tile[entries] = static_cast<std::uint8_t>(nextIndex);
            _entryCost[entries] = static_cast<std::uint8_t>(cost);
            // From (0, 0) to (2, 0), h is 2 and f is 2. The step east has cost 1 and h 1, so f
            // stays 2; the step south has cost 1 and h 3, so f is 4 and it goes to the other
            // level.
            open(nearer ? level : level ^ 1, nearer ? h - 1 : h + 1, entries++);
        };
        // East, west, south, north: the order ties are opened in.
        if (x + 1 < width) {
            consider(index + 1, x < end.x);
        }
        if (x > 0) {
            consider(index - 1, x > end.x);
        }
        if (y + 1 < height) {
            consider(index + width, y < end.y);
        }
        if (y > 0) {
            consider(index - width, y > end.y);
        }
    }
}

// Each round adds the walkable tiles one step further out. The start is kept by the OR with
// reached, not by the walkable mask, so it stays in even when unwalkable. With most at 0 or below,
// the result is the start alone.
BitPathFinder::Mask BitPathFinder::reach(const BitTileMap& map, Tile start, int most)
{
    if (!map.contains(start)) {
        return 0;
    }
    const Mask walkable = map.walkableTiles();
    Mask reached = map.bit(start);
    for (int step = 0; step < most; ++step) {
        const Mask grown = reached | (map.grow(reached) & walkable);
        // Nothing new was reached, so later rounds could add nothing and a large most costs no
        // extra work.
        if (grown == reached) {
            break;
        }
        reached = grown;
    }
    return reached;
}

} // namespace plat
