// Grid A*: the shortest walk between two tiles of a tile map in orthogonal unit steps over
// walkable tiles. The start tile may itself be unwalkable (a unit stands on its own blocked
// tile); the end tile must be walkable. Searches reuse the finder's buffers, so once a finder has
// searched a map of a size it allocates nothing more (with a reused path, nothing at all).
#pragma once

#include "platform/path/TileMap.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace plat {

using Path = std::vector<Tile>;

class PathFinder
{
public:
    // The tiles from start to end, both included (a start equal to the end gives that one tile);
    // nothing when either tile is off the map, the end is unwalkable or no walk leads there.
    // Among equally short walks the result is always the same one for the same map.
    std::optional<Path> findPath(const TileMap& map, Tile start, Tile end);
    // The same walk written into path (emptied first); false, with path empty, when none.
    bool findPath(const TileMap& map, Tile start, Tile end, Path& path);

    // The fewest steps of a walk from start to each tile, by TileMap::index, written into steps
    // (resized to the map): 0 for the start tile, NO_WALK where no walk leads. The lengths
    // findPath's walks have, all from one search. With most, the search stops there: a tile
    // farther than most steps counts as NO_WALK.
    static constexpr int NO_WALK = -1;
    void stepsFrom(const TileMap& map, Tile start, std::vector<int>& steps,
                   int most = std::numeric_limits<int>::max());

    // Tiles taken off the open list by the last search, for tests and benchmarks.
    int lastExpansions() const { return _expansions; }

private:
    struct Node
    {
        int f;
        int h;
        std::uint32_t order;
        std::uint32_t index;
    };

    // Sizes the per-tile buffers to the map and starts a new search stamp.
    void beginSearch(const TileMap& map);

    // Per-tile search state, kept between searches to spare allocations; a tile's entries are
    // valid only when its stamp equals the current search's.
    std::vector<std::uint32_t> _stamp;
    std::vector<int> _cost;
    std::vector<std::uint32_t> _parent;
    std::vector<std::uint8_t> _closed;
    std::vector<Node> _open;
    std::vector<std::uint32_t> _frontier;
    std::uint32_t _search = 0;
    int _expansions = 0;
};

} // namespace plat
