// Grid A* and the step counts of a breadth-first walk, over reused buffers.
#include "platform/path/PathFinder.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {

// Steps are orthogonal and cost 1, so this never exceeds the true remaining distance and changes
// by exactly 1 per step. That is why the first time findPath takes the end tile, its walk is a
// shortest one.
int manhattan(Tile a, Tile b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// East, west, south, north. The order decides which of several equally short walks is found, and
// BitPathFinder opens its neighbours in the same one; changing it here alone would make their
// walks differ.
constexpr int STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

} // namespace

// Makes the buffers ready without clearing them: a tile's cost, parent and closed flag count only
// while its stamp equals _search, so raising _search by one forgets the whole previous search.
void PathFinder::beginSearch(const TileMap& map)
{
    const std::size_t size = static_cast<std::size_t>(map.width()) * static_cast<std::size_t>(map.height());
    // Only the tile count matters. A 4 x 6 map can follow a 6 x 4 one in the same buffers, since
    // the old stamps no longer match.
    if (_stamp.size() != size) {
        _stamp.assign(size, 0);
        _cost.assign(size, 0);
        _parent.assign(size, 0);
        _closed.assign(size, 0);
        _search = 0;
    }
    // Stamp 0 is kept for tiles never opened, so a search must not run with the number 0.
    if (++_search == 0) { // the stamp wrapped: forget every old entry
        std::fill(_stamp.begin(), _stamp.end(), 0);
        _search = 1;
    }
}

std::optional<Path> PathFinder::findPath(const TileMap& map, Tile start, Tile end)
{
    Path path;
    if (!findPath(map, start, end, path)) {
        return std::nullopt;
    }
    return path;
}

bool PathFinder::findPath(const TileMap& map, Tile start, Tile end, Path& path)
{
    _expansions = 0;
    path.clear();
    if (!map.contains(start) || !map.isWalkable(end)) {
        return false;
    }
    beginSearch(map);
    _open.clear();

    // Heap order: the lowest f first, then the tile nearer the goal, then the one opened first.
    const auto later = [](const Node& a, const Node& b) {
        if (a.f != b.f) {
            return a.f > b.f;
        }
        if (a.h != b.h) {
            return a.h > b.h;
        }
        return a.order > b.order;
    };

    const auto width = static_cast<std::uint32_t>(map.width());
    auto tileAt = [width](std::uint32_t index) {
        return Tile{static_cast<int>(index % width), static_cast<int>(index / width)};
    };
    // Also called again for a tile already open when a cheaper way to it turns up. The older heap
    // entry stays where it is and is dropped when taken.
    auto open = [&](std::uint32_t index, int cost, std::uint32_t parent, std::uint32_t order) {
        _stamp[index] = _search;
        _cost[index] = cost;
        _parent[index] = parent;
        _closed[index] = 0;
        int h = manhattan(tileAt(index), end);
        _open.push_back({cost + h, h, order, index});
        std::push_heap(_open.begin(), _open.end(), later);
    };

    const auto startIndex = static_cast<std::uint32_t>(map.index(start));
    const auto endIndex = static_cast<std::uint32_t>(map.index(end));
    std::uint32_t order = 0;
    open(startIndex, 0, startIndex, order++);

    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), later);
        const Node node = _open.back();
        _open.pop_back();
        // f - h gives back the cost the entry was pushed with. A tile pushed at cost 5 and later
        // at cost 3 has _cost 3, so the entry with 5 is skipped.
        if (_closed[node.index] != 0 || node.f - node.h != _cost[node.index]) {
            continue; // a stale entry: the tile was reached more cheaply since
        }
        _closed[node.index] = 1;
        ++_expansions;
        if (node.index == endIndex) {
            // The start was opened as its own parent, so the loop has to stop on its index.
            for (std::uint32_t at = endIndex;; at = _parent[at]) {
                path.push_back(tileAt(at));
                if (at == startIndex) {
                    break;
                }
            }
            std::reverse(path.begin(), path.end());
            return true;
        }
        const Tile here = tileAt(node.index);
        const int cost = _cost[node.index] + 1;
        for (const auto& step : STEPS) {
            const Tile next{here.x + step[0], here.y + step[1]};
            if (!map.isWalkable(next)) {
                continue;
            }
            const auto nextIndex = static_cast<std::uint32_t>(map.index(next));
            // The stamp is tested first because the closed flag and cost of an unstamped tile
            // belong to an earlier search. An equal cost is skipped too, which keeps the parent
            // found first.
            if (_stamp[nextIndex] == _search && (_closed[nextIndex] != 0 || _cost[nextIndex] <= cost)) {
                continue;
            }
            open(nextIndex, cost, node.index, order++);
        }
    }
    return false;
}

// Uses neither stamps nor the heap: a tile still at NO_WALK in steps is one not visited yet. A
// start off the map leaves every tile at NO_WALK, while a start on it gets 0 whether walkable or
// not.
void PathFinder::stepsFrom(const TileMap& map, Tile start, std::vector<int>& steps, int most)
{
    _expansions = 0;
    const int width = map.width();
    const int height = map.height();
    steps.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), NO_WALK);
    if (!map.contains(start)) {
        return;
    }
    _frontier.clear();
    const auto startIndex = static_cast<std::uint32_t>(map.index(start));
    steps[startIndex] = 0;
    _frontier.push_back(startIndex);
    // Breadth first: every tile is first reached by a shortest walk, the length A* finds.
    const auto columns = static_cast<std::uint32_t>(width);
    // One past the highest index, used below to mean that there is no neighbour on that side. On a
    // map 4 wide, tile 3 is in the last column, so its east neighbour becomes last instead of tile
    // 4 in the next row.
    const auto last = static_cast<std::uint32_t>(width * height);
    // The vector serves as a queue that is read by position and never popped. Pushing may move its
    // storage, so the loop holds an index and copies the tile out rather than keeping iterators or
    // references.
    for (std::size_t head = 0; head < _frontier.size(); ++head) {
        const std::uint32_t index = _frontier[head];
        ++_expansions;
        const std::uint32_t column = index % columns;
        // A tile at the limit keeps its count but is not walked on from, so no count goes above
        // most, save the start's 0 when most is negative.
        if (steps[index] >= most) {
            continue;
        }
        const int next = steps[index] + 1;
        const std::uint32_t neighbours[4] = {
            column + 1 < columns ? index + 1 : last,
            column > 0 ? index - 1 : last,
            index + columns < last ? index + columns : last,
            index >= columns ? index - columns : last,
        };
        for (const std::uint32_t neighbour : neighbours) {
            if (neighbour != last && steps[neighbour] == NO_WALK && map.isWalkableAt(neighbour)) {
                // Set when the tile is queued, not when it is taken, so a tile with two neighbours
                // in the frontier is queued once.
                steps[neighbour] = next;
                _frontier.push_back(neighbour);
            }
        }
    }
}

} // namespace plat
