// Grid A*: the shortest walk between two tiles of a tile map in orthogonal unit steps over
// walkable tiles. The start tile may itself be unwalkable (a unit stands on its own blocked
// tile); the end tile must be walkable.
#pragma once

#include "platform/path/TileMap.h"

#include <cstdint>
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

    // Per-tile search state, kept between searches to spare allocations; a tile's entries are
    // valid only when its stamp equals the current search's.
    std::vector<std::uint32_t> _stamp;
    std::vector<int> _cost;
    std::vector<std::uint32_t> _parent;
    std::vector<bool> _closed;
    std::vector<Node> _open;
    std::uint32_t _search = 0;
    int _expansions = 0;
};

} // namespace plat
