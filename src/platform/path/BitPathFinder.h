// Grid A* and bounded reach over a bit tile map, in fixed arrays: a search allocates nothing
// (with a reused path, nothing at all). Its walks are the very ones PathFinder finds on the same
// map, ties included, so either can serve a map that fits.
#pragma once

#include "platform/path/BitTileMap.h"
#include "platform/path/PathFinder.h"

#include <array>
#include <cstdint>

namespace plat {

class BitPathFinder
{
public:
    using Mask = BitTileMap::Mask;

    // The tiles from start to end, both included, written into path (emptied first); false, with
    // path empty, when either tile is off the map, the end is unwalkable or no walk leads there.
    // The start tile may itself be unwalkable.
    bool findPath(const BitTileMap& map, Tile start, Tile end, Path& path);

    // The tiles a walk from start reaches in at most most steps over walkable tiles, the start
    // included (walkable or not); nothing for a start off the map.
    static Mask reach(const BitTileMap& map, Tile start, int most);

    // Tiles taken off the open list by the last findPath, for tests and benchmarks.
    int lastExpansions() const { return _expansions; }

private:
    // The first tile of a search plus four per tile it expands.
    static constexpr int MOST_OPEN = 1 + 4 * BitTileMap::MOST_TILES;
    static constexpr int MOST_H = BitTileMap::MOST_TILES;

    // The open list, taken lowest f first, then the tile nearer the goal, then the one opened
    // first. A step changes h by one, so f grows by 0 or 2 and every open entry has the f being
    // taken or the next one: two levels of first-in first-out lists, one list per h, and a bit per
    // list that holds entries.
    struct Level
    {
        Mask filled = 0;
        std::array<std::uint16_t, MOST_H> head{};
        std::array<std::uint16_t, MOST_H> tail{};
    };
    std::array<Level, 2> _levels{};
    // Per open entry, by opening order: its tile, its cost and the next entry of its list.
    std::array<std::uint8_t, MOST_OPEN> _tile{};
    std::array<std::uint8_t, MOST_OPEN> _entryCost{};
    std::array<std::uint16_t, MOST_OPEN> _next{};
    // Per tile: the cheapest cost found and where it came from.
    std::array<std::uint8_t, BitTileMap::MOST_TILES> _cost{};
    std::array<std::uint8_t, BitTileMap::MOST_TILES> _parent{};
    int _expansions = 0;

    void open(int level, int h, std::uint16_t entry);
};

} // namespace plat
