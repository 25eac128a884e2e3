// A small tile map (at most 64 tiles) whose walkable flags are the bits of one word, so a whole
// row, rectangle or step of a search is a handful of bit operations.
#pragma once

#include "platform/path/TileMap.h"

#include <bit>
#include <cstdint>

namespace plat {

class BitTileMap
{
public:
    // One bit a tile, by index: bit (y * width + x).
    using Mask = std::uint64_t;
    static constexpr int MOST_TILES = 64;

    // A map of width x height tiles, all with the same walkable flag. Negative sizes count as 0;
    // throws std::invalid_argument when the map has more than MOST_TILES tiles.
    constexpr BitTileMap(int width, int height, bool walkable = true)
        : _width(width > 0 ? width : 0), _height(height > 0 ? height : 0),
          _rowShift(_width > 0 ? _width - 1 : 0)
    {
        if (static_cast<long long>(_width) * _height > MOST_TILES) {
            tooLarge(_width, _height);
        }
        const int tiles = _width * _height;
        _all = tiles == MOST_TILES ? ~Mask{0} : (Mask{1} << tiles) - 1;
        for (int y = 0; y < _height; ++y) {
            _firstColumn |= Mask{1} << (y * _width);
            _lastColumn |= Mask{1} << (y * _width + _width - 1);
        }
        _walkable = walkable ? _all : 0;
    }

    int width() const { return _width; }
    int height() const { return _height; }
    bool contains(Tile tile) const
    {
        return tile.x >= 0 && tile.y >= 0 && tile.x < _width && tile.y < _height;
    }
    int index(Tile tile) const { return tile.y * _width + tile.x; }
    Tile tileAt(int index) const { return {index % _width, index / _width}; }
    // The bit of a tile; 0 for a tile off the map.
    Mask bit(Tile tile) const { return contains(tile) ? Mask{1} << index(tile) : 0; }

    // False for a tile off the map.
    bool isWalkable(Tile tile) const { return (_walkable & bit(tile)) != 0; }
    // A tile off the map is ignored.
    void setWalkable(Tile tile, bool walkable)
    {
        _walkable = walkable ? _walkable | bit(tile) : _walkable & ~bit(tile);
    }
    void setAllWalkable(bool walkable) { _walkable = walkable ? _all : 0; }
    // Every walkable tile; bits past the map are always clear.
    Mask walkableTiles() const { return _walkable; }
    void setWalkableTiles(Mask walkable) { _walkable = walkable & _all; }

    // Every tile of the map.
    Mask all() const { return _all; }
    // The tiles of the rectangle from (x0, y0) to (x1, y1), both included, cut at the map's edges.
    Mask rectangle(int x0, int y0, int x1, int y1) const;
    // The tiles within Manhattan distance radius of centre (which may lie off the map).
    Mask diamond(Tile centre, int radius) const;
    // The tiles one orthogonal step from a tile of tiles, those tiles included.
    Mask grow(Mask tiles) const
    {
        // A row is shifted in two parts: a 64 tile wide row would shift by the whole word.
        return tiles | ((tiles & ~_lastColumn) << 1) | ((tiles & ~_firstColumn) >> 1) |
               ((tiles << _rowShift << 1) & _all) | (tiles >> _rowShift >> 1);
    }

private:
    [[noreturn]] static void tooLarge(int width, int height);

    int _width;
    int _height;
    int _rowShift;
    Mask _all = 0;
    Mask _firstColumn = 0;
    Mask _lastColumn = 0;
    Mask _walkable = 0;
};

// Calls visit with the index of each tile of tiles, lowest first (row by row on a map).
template <class Visit> void forEachTile(BitTileMap::Mask tiles, Visit visit)
{
    while (tiles != 0) {
        visit(std::countr_zero(tiles));
        tiles &= tiles - 1;
    }
}

} // namespace plat
