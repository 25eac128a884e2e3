/*
 * Keeps the walkable flags as one flat array, row after row: a 3 x 2 map holds 6 bytes, and tile
 * (1, 1) is byte 1 * 3 + 1 = 4.
 */
#include "platform/path/TileMap.h"

#include <algorithm>

namespace plat {

TileMap::TileMap(int width, int height, bool walkable)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _walkable(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), walkable ? 1 : 0)
{
}

void TileMap::setWalkable(Tile tile, bool walkable)
{
    if (contains(tile)) {
        _walkable[index(tile)] = walkable ? 1 : 0;
    }
}

void TileMap::setAllWalkable(bool walkable)
{
    std::fill(_walkable.begin(), _walkable.end(), walkable ? 1 : 0);
}

} // namespace plat
