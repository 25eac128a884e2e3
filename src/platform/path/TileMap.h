// A grid of tiles with a walkable flag each, the map the path finder searches.
#pragma once

#include <cstddef>
#include <vector>

namespace plat {

// A tile by column (x) and row (y).
struct Tile
{
    int x = 0;
    int y = 0;
    friend bool operator==(const Tile&, const Tile&) = default;
};

class TileMap
{
public:
    // A map of width x height tiles, all with the same walkable flag. Negative sizes count as 0.
    TileMap(int width, int height, bool walkable = true);

    int width() const { return _width; }
    int height() const { return _height; }
    bool contains(Tile tile) const
    {
        return tile.x >= 0 && tile.y >= 0 && tile.x < _width && tile.y < _height;
    }

    // False for a tile off the map.
    bool isWalkable(Tile tile) const { return contains(tile) && _walkable[index(tile)] != 0; }
    // The flag of the tile at an index, which must be on the map.
    bool isWalkableAt(std::size_t index) const { return _walkable[index] != 0; }
    // A tile off the map is ignored.
    void setWalkable(Tile tile, bool walkable);
    void setAllWalkable(bool walkable);

    std::size_t index(Tile tile) const
    {
        return static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(_width) +
               static_cast<std::size_t>(tile.x);
    }

private:
    int _width;
    int _height;
    // One byte a tile: the searches read it per step, and bit packing costs more than it saves.
    std::vector<unsigned char> _walkable;
};

} // namespace plat
