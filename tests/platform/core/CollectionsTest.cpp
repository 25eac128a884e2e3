/*
 * Checks the list helpers that take a key, given either as a member pointer such as &Friend::id or
 * as a callable. The sample lists hold repeated ids and tied distances on purpose, so the
 * expectations pin which of two equal elements is kept. Each test builds its own lists, so they
 * can run in any order.
 */
#include "platform/core/Collections.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
struct Friend
{
    int id;
    std::string name;
    int distance;
};
} // namespace

TEST(CollectionsTest, PluckTakesOneFieldOfEach)
{
    const std::vector<Friend> friends = {{3, "a", 0}, {1, "b", 0}};
    EXPECT_EQ(plat::pluck(friends, &Friend::id), (std::vector<int>{3, 1}));
    EXPECT_EQ(plat::pluck(friends, [](const Friend& f) { return f.name + "!"; }),
              (std::vector<std::string>{"a!", "b!"}));
    EXPECT_TRUE(plat::pluck(std::vector<Friend>{}, &Friend::id).empty());
}

TEST(CollectionsTest, UniqueKeepsFirstOccurrencesInOrder)
{
    EXPECT_EQ(plat::unique(std::vector<int>{3, 1, 3, 2, 1, 2}), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(plat::unique(std::vector<std::string>{"b", "a", "b"}), (std::vector<std::string>{"b", "a"}));

    // The ids 7, 2, 7 reduce to 7, 2. The names differ so that the kept record can be told from
    // the dropped one.
    const std::vector<Friend> merged = {{7, "social", 0}, {2, "offer", 0}, {7, "in-game", 0}};
    auto byId = plat::uniqueBy(merged, &Friend::id);
    ASSERT_EQ(byId.size(), 2u);
    EXPECT_EQ(byId[0].name, "social") << "the first record of an id wins";

    // A key without a hash takes the linear path.
    auto byPair = plat::uniqueBy(std::vector<std::pair<int, int>>{{1, 2}, {1, 2}, {2, 1}}, std::identity{});
    EXPECT_EQ(byPair, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
}

TEST(CollectionsTest, MinByGivesTheFirstLeast)
{
    std::vector<Friend> units = {{1, "far", 5}, {2, "near", 1}, {3, "also near", 1}};
    Friend* nearest = plat::minBy(units, &Friend::distance);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->id, 2) << "a tie goes to the earlier element";
    // Writing 9 through the pointer turns the distances into 5, 9, 1, so the next search must move
    // on to id 3. Had minBy returned a copy, id 2 would win the tie again.
    nearest->distance = 9;
    EXPECT_EQ(plat::minBy(units, &Friend::distance)->id, 3) << "points into the list itself";

    std::vector<Friend> none;
    EXPECT_EQ(plat::minBy(none, &Friend::distance), nullptr);
}
