/*
 * Checks the shared table of arena leagues, the price of recruiting allies and the writing of
 * translated texts into the table. Lookups return pointers to rows, while writes return a result
 * that tests as true or false and carries an error text. Since writes change the shared rows, the
 * fixture resets the table after each test.
 */
#include "data/ArenaData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

using testing_support::LogCapture;
using vk::data::ArenaData;
using vk::data::ArenaRankRow;

class ArenaDataTest : public ::testing::Test
{
protected:
    // Without this, a name written by one test would break the check for empty names in another.
    void TearDown() override { ArenaData::reset(); }
};

TEST_F(ArenaDataTest, LeagueRows)
{
    struct Case
    {
        int league, stamina;
        std::vector<int> treasure;
        const char* icon;
    };
    const std::vector<Case> cases = {
        {ArenaData::RANK_BRONZE, 5, {1900099, 1900100, 1900101}, "icon_rank_bronze"},
        {ArenaData::RANK_SILVER, 10, {1900099, 1900100, 1900101, 1900102, 1900103}, "icon_rank_silver"},
        {ArenaData::RANK_GOLD,
         20,
         {1900099, 1900100, 1900101, 1900102, 1900103, 1900104, 1900105},
         "icon_rank_gold"},
        {ArenaData::RANK_FRIEND, 0, {}, "icon_challenge"},
    };
    ASSERT_EQ(ArenaData::DATA().size(), cases.size());
    for (const auto& c : cases) {
        const ArenaRankRow* row = ArenaData::get(c.league);
        ASSERT_NE(row, nullptr) << c.league;
        EXPECT_EQ(row->stamina, c.stamina) << c.league;
        EXPECT_EQ(row->treasure, c.treasure) << c.league;
        EXPECT_EQ(row->icon, c.icon);
        EXPECT_EQ(row->name, "");
        EXPECT_EQ(row->description, "");
    }
    LogCapture log;
    // The master league has a constant, 3, but no row, so asking for it gives null and a log line.
    EXPECT_EQ(ArenaData::get(ArenaData::RANK_MASTER), nullptr);
    EXPECT_TRUE(log.contains("ArenaData :: get :: league not found >> 3")) << log.text();
}

TEST_F(ArenaDataTest, AllyPriceGrowsWithEachRecruitment)
{
    // The steps widen with the count: 7 to 9 adds 2, 9 to 12 adds 3 and 12 to 17 adds 5. A
    // negative count is priced like 0.
    const std::vector<std::pair<int, int>> cases = {{0, 7},  {1, 9},   {2, 12}, {3, 17},
                                                    {4, 22}, {9, 101}, {-3, 7}};
    for (const auto& [times, price] : cases) {
        EXPECT_EQ(ArenaData::allyPrice(times), price) << times;
    }
    EXPECT_EQ(ArenaData::allyPrice(100000), INT_MAX) << "a wild count saturates instead of wrapping";
}

TEST_F(ArenaDataTest, LanguageLinesWriteOnlyNameAndDescription)
{
    EXPECT_TRUE(ArenaData::setText("0", "name", "Bronze League"));
    EXPECT_TRUE(ArenaData::setText("99", "description", "Challenge a friend"));
    EXPECT_EQ(ArenaData::get(0)->name, "Bronze League");
    EXPECT_EQ(ArenaData::get(99)->description, "Challenge a friend");

    // A league without a row, a key that is no number and an empty key are all refused with the
    // same message.
    for (const auto& [league, field] : std::vector<std::pair<const char*, const char*>>{
             {"3", "name"}, {"7", "name"}, {"x", "name"}, {"", "name"}}) {
        const auto write = ArenaData::setText(league, field, "Master");
        EXPECT_FALSE(write) << league;
        EXPECT_NE(write.error.find("no league row"), std::string::npos) << write.error;
    }
    // These go to a league that exists, so the field alone causes the refusal. Field names are
    // case-sensitive, which is why Name fails.
    for (const char* field : {"stamina", "treasure", "icon", "Name"}) {
        const auto write = ArenaData::setText("1", field, "0");
        EXPECT_FALSE(write) << field;
        EXPECT_NE(write.error.find("not a text field"), std::string::npos) << write.error;
    }
    EXPECT_EQ(ArenaData::get(1)->stamina, 10);
    EXPECT_EQ(ArenaData::get(1)->icon, "icon_rank_silver");
    EXPECT_EQ(ArenaData::DATA().size(), 4u) << "a refused line adds no row";
}
