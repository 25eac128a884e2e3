/*
 * Checks PathFinder's walks against hand-made fields and against a plain breadth-first search on
 * random maps. A walk is a list of tiles that includes both ends, so its step count is its size
 * less one. The start may stand on a blocked tile but must be on the map, while the end must be
 * walkable, and the reference search keeps the same rule. Finders are reused from one search to
 * the next, so the tests also cover state carried over. The last test ties stepsFrom to findPath,
 * tile by tile.
 */
#include "platform/path/PathFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

using plat::Path;
using plat::PathFinder;
using plat::Tile;
using plat::TileMap;

namespace {

// Steps of the shortest orthogonal walk by breadth-first search; -1 when there is none.
int referenceSteps(const TileMap& map, Tile start, Tile end)
{
    // The start only has to be on the map, since a unit blocks the tile it stands on.
    if (!map.contains(start) || !map.isWalkable(end)) {
        return -1;
    }
    // The -1 also marks a tile as not visited yet.
    std::vector<int> steps(static_cast<std::size_t>(map.width() * map.height()), -1);
    std::deque<Tile> queue{start};
    steps[map.index(start)] = 0;
    while (!queue.empty()) {
        Tile t = queue.front();
        queue.pop_front();
        // Tiles leave the queue in order of their steps, so the first time the end comes up its
        // count is the smallest. With start equal to end this returns 0.
        if (t == end) {
            return steps[map.index(t)];
        }
        for (Tile n : {Tile{t.x + 1, t.y}, Tile{t.x - 1, t.y}, Tile{t.x, t.y + 1}, Tile{t.x, t.y - 1}}) {
            // Neighbours can lie off the map, so isWalkable is asked before index is used on them.
            if (map.isWalkable(n) && steps[map.index(n)] < 0) {
                // The count is set when the tile is queued, not when it is taken out, so no tile
                // is queued twice.
                steps[map.index(n)] = steps[map.index(t)] + 1;
                queue.push_back(n);
            }
        }
    }
    return -1;
}

// A walk from start to end over walkable tiles (the start excepted) in orthogonal unit steps.
void expectValidWalk(const TileMap& map, const Path& path, Tile start, Tile end)
{
    // Guards front and back against an empty path. A failure here leaves only this helper, and the
    // calling test goes on.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), start);
    EXPECT_EQ(path.back(), end);
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_TRUE(map.isWalkable(path[i]));
        // A sum of exactly 1 rules out diagonal steps, jumps and standing still.
        EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1);
    }
}

TileMap battleField()
{
    return TileMap(9, 5);
}

} // namespace

TEST(PathFinderTest, WalksAroundBlockersFromABlockedStart)
{
    TileMap map = battleField();
    map.setWalkable({2, 2}, false); // the walking unit's own tile
    map.setWalkable({3, 2}, false); // a blocking unit in the way
    PathFinder finder;
    // One shortest detour goes by {2, 1}, {3, 1} and {4, 1} to {4, 2}, which with the start makes
    // 5 tiles.
    auto path = finder.findPath(map, {2, 2}, {4, 2});
    ASSERT_TRUE(path);
    expectValidWalk(map, *path, {2, 2}, {4, 2});
    EXPECT_EQ(path->size(), 5u) << "a detour of 4 steps for a distance of 2";

    auto straight = finder.findPath(map, {2, 2}, {2, 0});
    ASSERT_TRUE(straight);
    EXPECT_EQ(*straight, (Path{{2, 2}, {2, 1}, {2, 0}}));
    EXPECT_EQ(finder.findPath(map, {2, 2}, {2, 0}), straight) << "the same walk every time";
}

TEST(PathFinderTest, AnswersNotFound)
{
    TileMap boxed = battleField();
    // The unit's tile and its four neighbours, which closes every way out.
    for (Tile t : {Tile{4, 2}, Tile{3, 2}, Tile{5, 2}, Tile{4, 1}, Tile{4, 3}}) {
        boxed.setWalkable(t, false);
    }
    TileMap wall = battleField();
    for (int y = 0; y < 5; ++y) {
        wall.setWalkable({4, y}, false);
    }
    struct Case
    {
        // A reference, so both maps have to outlive the table of cases.
        const TileMap& map;
        Tile start, end;
    };
    const Case cases[] = {
        {boxed, {4, 2}, {0, 0}}, // a unit boxed in
        {boxed, {4, 2}, {4, 2}}, // its own blocked tile is no destination
        {wall, {0, 0}, {8, 4}},  // beyond a wall across every row
        {wall, {0, 0}, {4, 0}},  // onto a blocked tile
        {wall, {0, 0}, {9, 0}},  // off the field
        {wall, {-1, 0}, {1, 0}},
    };
    PathFinder finder;
    for (const Case& c : cases) {
        EXPECT_FALSE(finder.findPath(c.map, c.start, c.end))
            << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y;
    }
    // On a walkable tile, a walk to itself is found and holds that one tile, with zero steps.
    auto self = finder.findPath(battleField(), {3, 3}, {3, 3});
    ASSERT_TRUE(self);
    EXPECT_EQ(*self, (Path{{3, 3}}));
}

TEST(PathFinderTest, ShortestOnRandomMaps)
{
    std::mt19937 random(20240107);
    PathFinder finder;
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        // Mostly the battle field, some larger maps to exercise the reused buffers.
        const int width = round % 5 == 0 ? 20 : 9;
        // The sizes alternate between 20 x 12 and 9 x 5, so a small map is searched with buffers
        // that a larger one has used.
        const int height = round % 5 == 0 ? 12 : 5;
        TileMap map(width, height);
        std::uniform_int_distribution<int> coin(0, 99);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                map.setWalkable({x, y}, coin(random) >= 30);
            }
        }
        Tile start{static_cast<int>(random() % width), static_cast<int>(random() % height)};
        Tile end{static_cast<int>(random() % width), static_cast<int>(random() % height)};
        const int expected = referenceSteps(map, start, end);
        auto path = finder.findPath(map, start, end);
        // Must be an assertion: past this point the path is read only when there is one, and its
        // length is compared with a valid count.
        ASSERT_EQ(path.has_value(), expected >= 0) << "round " << round;
        if (path) {
            ++found;
            expectValidWalk(map, *path, start, end);
            EXPECT_EQ(static_cast<int>(path->size()) - 1, expected) << "round " << round;
            if (width == 9) {
                // The field has 9 x 5 = 45 tiles, and a search may not expand more than that.
                EXPECT_LE(finder.lastExpansions(), 45);
            }
        }
    }
    EXPECT_GT(found, 100) << "the maps must leave enough walks to test";
}

TEST(PathFinderTest, StepsFromOneSearchAreTheLengthsOfEveryWalk)
{
    std::mt19937 random(20240108);
    PathFinder finder;
    std::vector<int> steps;
    plat::Path path;
    for (int round = 0; round < 100; ++round) {
        const int width = round % 4 == 0 ? 13 : 9;
        const int height = round % 4 == 0 ? 7 : 5;
        TileMap map(width, height);
        std::uniform_int_distribution<int> coin(0, 99);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                map.setWalkable({x, y}, coin(random) >= 30);
            }
        }
        // The start may stand on a blocked tile, as a unit does.
        const Tile start{static_cast<int>(random() % width), static_cast<int>(random() % height)};
        finder.stepsFrom(map, start, steps);
        // The vector is resized for each map, to 91 entries for 13 x 7 and 45 for 9 x 5.
        ASSERT_EQ(steps.size(), static_cast<std::size_t>(width * height));
        // A search cut at a reach gives the same lengths up to it and nothing past it.
        const int most = round % 5;
        std::vector<int> near;
        // With a reach of 0 only the start keeps a length.
        finder.stepsFrom(map, start, near, most);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(near[i], steps[i] <= most ? steps[i] : PathFinder::NO_WALK)
                << "round " << round << " reach " << most << " tile " << i;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Tile end{x, y};
                // This overload writes into a path that is reused and reports success by its
                // result, so the path is read only when it returns true.
                const bool found = finder.findPath(map, start, end, path);
                const int expected = found ? static_cast<int>(path.size()) - 1 : PathFinder::NO_WALK;
                // The start counts as reached, walkable or not; findPath needs a walkable end.
                const int got =
                    end == start && !map.isWalkable(end) ? PathFinder::NO_WALK : steps[map.index(end)];
                EXPECT_EQ(got, expected) << "round " << round << " to " << x << "," << y;
            }
        }
    }
    // The vector still holds the last map's counts, so this also shows that old values are
    // overwritten.
    finder.stepsFrom(TileMap(9, 5), {-1, 2}, steps);
    EXPECT_TRUE(std::all_of(steps.begin(), steps.end(), [](int s) { return s == PathFinder::NO_WALK; }))
        << "a start off the map reaches nothing";
}
