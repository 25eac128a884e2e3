/*
 * Checks the trap table for complete ids and limits that hold in each row, then compares sample
 * rows field by field, then checks the orb list and the lookup's misses. Sample rows are tied into
 * tuples, so one comparison covers a whole row. A miss must return null and leave one log line
 * naming the id.
 */
#include "data/TrapData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <tuple>

using testing_support::LogCapture;
using vk::data::TrapData;
using vk::data::TrapRow;

namespace {

// Gives references into the row, which must outlive the tuple. A new column is compared only once
// it is added here.
auto fields(const TrapRow& r)
{
    return std::tie(r.name, r.type, r.swf, r.persistance, r.visible, r.blockage, r.hp, r.power, r.range,
                    r.effect, r.duration);
}

} // namespace

TEST(TrapDataTest, TwentyRowsWithoutGaps)
{
    const auto& rows = TrapData::DATA();
    ASSERT_EQ(rows.size(), 20u);
    int expected = TrapData::FIRST_ID;
    for (const auto& [id, row] : rows) {
        // Counts up with the rows, so the ids must come in rising order without a gap.
        EXPECT_EQ(id, expected++);
        EXPECT_EQ(row.range, 1) << id;
        EXPECT_GE(row.type, TrapData::OBSTACLE) << id;
        EXPECT_LE(row.type, TrapData::PERSIST) << id;
        EXPECT_NE(row.swf, "trapseffect16") << id;
    }
    EXPECT_EQ(expected - 1, TrapData::LAST_ID);
}

TEST(TrapDataTest, SampleRowsExactly)
{
    // Rows that differ in few fields are chosen on purpose to catch mix-ups: 30007 shares its swf
    // and effect with 30001, but is not visible and has power 300 instead of 1400.
    const std::vector<std::pair<int, TrapRow>> samples = {
        {30001, {"Explosive Trap", 1, "trapseffect1", 0, 1, 0, 1, 1400, 1, 8, 0}},
        {30002, {"Wood Block", 0, "trapseffect2", 1, 1, 1, 1, 0, 1, 0, 0}},
        {30004, {"Water Kekkai", 3, "trapseffect4", 1, 1, 0, 2, 300, 1, 7, 0}},
        {30005, {"Root Trap", 2, "trapseffect5", 0, 1, 0, 1, 0, 1, 9, 1}},
        {30007, {"Hidden Explosive Trap", 1, "trapseffect1", 0, 0, 0, 1, 300, 1, 8, 0}},
        {30009, {"Snake Trap", 2, "trapseffect8", 0, 1, 0, 1, 300, 1, 11, 99}},
        {30012, {"Refresh Orb", 1, "trapseffect11", 0, 1, 0, 1, 100, 1, 14, 0}},
        {30015, {"Bakuda Orb", 2, "trapseffect14", 0, 1, 0, 1, 50, 1, 24, 2}},
        {30020, {"K Terror!", 2, "trapseffect20", 0, 1, 0, 5, 20, 1, 57, 2}},
    };
    for (const auto& [id, expected] : samples) {
        const TrapRow* row = TrapData::get(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(fields(*row), fields(expected)) << id;
    }
}

TEST(TrapDataTest, OrbsAreTheSixOrbRows)
{
    // The list holds bare ids, so each is looked up to prove that it names an existing row and
    // that the row is an orb.
    for (int id : TrapData::ORBS) {
        const TrapRow* row = TrapData::get(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_NE(row->name.find("Orb"), std::string::npos) << id;
    }
    EXPECT_EQ(TrapData::ORBS.front(), 30011);
    EXPECT_EQ(TrapData::ORBS.back(), 30016);
}

TEST(TrapDataTest, UnknownIdIsNullAndLogged)
{
    LogCapture log;
    // 30000 and 30021 lie directly outside the table's ends. Four misses must give exactly four
    // log lines below.
    for (int id : {30000, 30021, 0, -1}) {
        EXPECT_EQ(TrapData::get(id), nullptr) << id;
    }
    EXPECT_EQ(log.count("TrapData :: get :: trap not found >> "), 4u) << log.text();
    EXPECT_TRUE(log.contains("trap not found >> 30021"));
}
