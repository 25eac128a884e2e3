/*
 * Builds the tile masks of areas of the map and raises the error for a map that is too large. A
 * rectangle is cut to the map and then made by repeating one row of bits, while a diamond grows
 * step by step from a centre on the map or is put together from one-row rectangles for a centre
 * off it.
 */
#include "platform/path/BitTileMap.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace plat {

namespace {

// The low count bits set; count runs from 0 to 64.
BitTileMap::Mask lowBits(int count)
{
    // Shifting a 64-bit word by 64 is undefined, so the full count is handled apart. A count of 3
    // gives binary 111.
    return count >= BitTileMap::MOST_TILES ? ~BitTileMap::Mask{0} : (BitTileMap::Mask{1} << count) - 1;
}

} // namespace

void BitTileMap::tooLarge(int width, int height)
{
    throw std::invalid_argument("BitTileMap :: more than " + std::to_string(MOST_TILES) + " tiles >> " +
                                std::to_string(width) + " x " + std::to_string(height));
}

BitTileMap::Mask BitTileMap::rectangle(int x0, int y0, int x1, int y1) const
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width - 1);
    y1 = std::min(y1, _height - 1);
    if (x0 > x1 || y0 > y1) {
        return 0;
    }
    // On a map 8 wide, x from 2 to 4 gives binary 11100, which row 1 then shifts up by 8.
    const Mask row = lowBits(x1 - x0 + 1) << x0;
    Mask tiles = 0;
    for (int y = y0; y <= y1; ++y) {
        tiles |= row << (y * _width);
    }
    return tiles;
}

BitTileMap::Mask BitTileMap::diamond(Tile centre, int radius) const
{
    radius = std::min(radius, _width + _height); // farther reaches nothing more
    if (radius < 0) {
        return 0;
    }
    if (contains(centre)) {
        // On a map without holes every tile within the distance is that many steps away.
        Mask tiles = bit(centre);
        for (int step = 0; step < radius; ++step) {
            tiles = grow(tiles);
        }
        return tiles;
    }
    Mask tiles = 0;
    for (int y = std::max(centre.y - radius, 0); y <= std::min(centre.y + radius, _height - 1); ++y) {
        const int across = radius - std::abs(y - centre.y);
        tiles |= rectangle(centre.x - across, y, centre.x + across, y);
    }
    return tiles;
}

} // namespace plat
