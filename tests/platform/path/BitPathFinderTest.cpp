// The bit-mask search must walk exactly as PathFinder does (the battle's records depend on which
// of several shortest walks is taken) and reach exactly the tiles PathFinder's step counts give.
#include "platform/path/BitPathFinder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

using plat::BitPathFinder;
using plat::BitTileMap;
using plat::Path;
using plat::PathFinder;
using plat::Tile;
using plat::TileMap;

namespace {

// The same random walls on both kinds of map.
struct Maps
{
    TileMap tiles;
    BitTileMap bits;
};

// Each wall is drawn once and written to both maps, so a difference between the searches can't
// come from different maps. At 30 percent, draws of 0 to 29 block a tile and 30 to 99 leave it
// open.
Maps randomMaps(std::mt19937& random, int width, int height, int blockedPercent)
{
    Maps maps{TileMap(width, height), BitTileMap(width, height)};
    std::uniform_int_distribution<int> coin(0, 99);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool walkable = coin(random) >= blockedPercent;
            maps.tiles.setWalkable({x, y}, walkable);
            maps.bits.setWalkable({x, y}, walkable);
        }
    }
    return maps;
}

} // namespace

TEST(BitPathFinderTest, WalksAsPathFinderDoesOnRandomMaps)
{
    // Mostly the 9 x 5 battle field; other shapes up to 64 tiles keep the packing honest.
    const Tile shapes[] = {{9, 5}, {9, 5}, {9, 5}, {8, 8}, {1, 64}, {64, 1}, {3, 7}};
    // A fixed seed makes a failing round come up again in the next run.
    std::mt19937 random(20261228);
    // Both finders and both paths are reused through all rounds, so anything left over from a map
    // of another shape would show up as a difference.
    PathFinder reference;
    BitPathFinder finder;
    Path expected;
    Path walk;
    int found = 0;
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        const Tile shape = shapes[static_cast<std::size_t>(round) % std::size(shapes)];
        Maps maps = randomMaps(random, shape.x, shape.y, static_cast<int>(random() % 45));
        // The start of most searches stands on a blocked tile, as a unit does.
        for (int pair = 0; pair < 8; ++pair) {
            // The column runs from 0 to the width, so a start may lie one past the right edge. The
            // last pair shifts it by one to cover -1 as well: on a map 3 wide, 0 to 3 becomes -1
            // to 2.
            const Tile start{static_cast<int>(random() % (shape.x + 1)) - (pair == 7 ? 1 : 0),
                             static_cast<int>(random() % shape.y)};
            const Tile end{static_cast<int>(random() % shape.x), static_cast<int>(random() % shape.y)};
            // A blocked start stays blocked for the later pairs of the round, in both maps alike.
            if (pair % 2 == 0) {
                maps.tiles.setWalkable(start, false);
                maps.bits.setWalkable(start, false);
            }
            const bool had = reference.findPath(maps.tiles, start, end, expected);
            ASSERT_EQ(finder.findPath(maps.bits, start, end, walk), had) << "round " << round;
            ASSERT_EQ(walk, expected) << "round " << round << " pair " << pair;
            // Equal expansion counts show that the two searches did the same amount of work, not
            // just that they ended with the same walk.
            EXPECT_EQ(finder.lastExpansions(), reference.lastExpansions()) << "round " << round;
            found += had ? 1 : 0;
            ++compared;
        }
    }
    // 3000 rounds of 8 pairs make 24000 comparisons, so more than 8000 must have a walk. Otherwise
    // the test would mostly compare failures.
    EXPECT_GT(found, compared / 3) << "the maps must leave enough walks to compare";
}

TEST(BitPathFinderTest, ReachIsEveryTileWithinTheStepsPathFinderCounts)
{
    std::mt19937 random(20261229);
    PathFinder reference;
    std::vector<int> steps;
    for (int round = 0; round < 1000; ++round) {
        const int width = round % 4 == 0 ? 8 : 9;
        const int height = round % 4 == 0 ? 8 : 5;
        Maps maps = randomMaps(random, width, height, static_cast<int>(random() % 50));
        const Tile start{static_cast<int>(random() % (width + 1)), static_cast<int>(random() % height)};
        // Every seventh round searches without a limit and the others stop after 0 to 5 steps.
        // Round 6 is unlimited, while round 10 stops at 4.
        const int most = round % 7 == 6 ? std::numeric_limits<int>::max() : round % 6;
        reference.stepsFrom(maps.tiles, start, steps, most);
        BitTileMap::Mask expected = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] != PathFinder::NO_WALK) {
                // Bit i of a mask stands for the tile whose step count is at index i.
                expected |= BitTileMap::Mask{1} << i;
            }
        }
        ASSERT_EQ(BitPathFinder::reach(maps.bits, start, most), expected) << "round " << round;
    }
}

TEST(BitPathFinderTest, ShapesAreCutAtTheEdgesAndTooLargeMapsRefused)
{
    const BitTileMap map(9, 5);
    struct Case
    {
        BitTileMap::Mask got;
        std::vector<Tile> tiles;
    };
    // Rectangles are given by two corners, both included: columns 7 to 9 and rows 3 to 6 are cut
    // to 7 to 8 and 3 to 4, and a left edge past the right one gives nothing. Growing keeps the
    // tile itself and must not wrap from the end of one row into the next.
    const Case cases[] = {
        {map.rectangle(7, 3, 9, 6), {{7, 3}, {8, 3}, {7, 4}, {8, 4}}},
        {map.rectangle(-1, -1, 0, 0), {{0, 0}}},
        {map.rectangle(4, 2, 3, 2), {}},
        {map.grow(map.bit({8, 0})), {{7, 0}, {8, 0}, {8, 1}}},
        {map.grow(map.bit({0, 4})), {{0, 3}, {0, 4}, {1, 4}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        BitTileMap::Mask expected = 0;
        for (Tile tile : cases[i].tiles) {
            expected |= map.bit(tile);
        }
        EXPECT_EQ(cases[i].got, expected) << "case " << i;
    }
    // Diamonds around tiles on and off the map, against the distance of every tile.
    for (int cy = -2; cy <= 6; ++cy) {
        for (int cx = -2; cx <= 10; ++cx) {
            for (int radius = -1; radius <= 14; ++radius) {
                // A tile belongs to the diamond when its column and row distances add up to at
                // most the radius. Around (-2, -2) radius 4 takes in (0, 0) alone, and radius -1
                // is always empty.
                BitTileMap::Mask expected = 0;
                for (int y = 0; y < 5; ++y) {
                    for (int x = 0; x < 9; ++x) {
                        if (std::abs(x - cx) + std::abs(y - cy) <= radius) {
                            expected |= map.bit({x, y});
                        }
                    }
                }
                ASSERT_EQ(map.diamond({cx, cy}, radius), expected) << cx << "," << cy << " r " << radius;
            }
        }
    }
    EXPECT_EQ(map.diamond({4, 2}, 1000), map.all());
    EXPECT_EQ(std::popcount(map.all()), 45);
    // 64 tiles use every bit of the mask. This is the edge case for building it, since shifting a
    // 64-bit value by 64 is undefined.
    EXPECT_EQ(BitTileMap(8, 8).all(), ~BitTileMap::Mask{0});
    // 13 x 5 is 65 tiles, one more than the mask has bits.
    EXPECT_THROW(BitTileMap(13, 5), std::invalid_argument);
}
