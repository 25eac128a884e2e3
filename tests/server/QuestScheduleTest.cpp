/*
 * Checks which quests are on offer and what stamina they cost at given moments. Each test builds
 * one QuestSchedule from a small JSON schedule and runs a table of cases through it. The time is
 * passed in as seconds, so no result depends on the real clock.
 */
#include "QuestSchedule.h"

#include <gtest/gtest.h>

using nlohmann::json;
using server::QuestSchedule;

namespace {

// A midnight, so adding hours * 3600 gives that hour of the day, and adding 3 * 86400 gives
// Sunday.
constexpr std::int64_t THURSDAY = 1767225600; // 2026-01-01 00:00 UTC

TEST(QuestScheduleTest, QuestsAreOnOfferByVendorWeekdayTimerWindowOrStory)
{
    json schedule = {{"timer", {{{"questId", 9}, {"startHour", 20}, {"endHour", 22}}}}};
    QuestSchedule rules(schedule);
    struct Case
    {
        json quest;
        std::int64_t at;
        bool open;
    };
    const Case cases[] = {
        {{{"id", 1}, {"vendor", 1}}, THURSDAY, true},
        {{{"id", 2}, {"vendor", 0}, {"weekday", 5}}, THURSDAY, true},  // 5 = Thursday
        {{{"id", 2}, {"vendor", 0}, {"weekday", 1}}, THURSDAY, false}, // 1 = Sunday
        {{{"id", 2}, {"vendor", 0}, {"weekday", 1}}, THURSDAY + 3 * 86400, true},
        {{{"id", 9}, {"vendor", 0}}, THURSDAY + 19 * 3600, false},
        {{{"id", 9}, {"vendor", 0}}, THURSDAY + 20 * 3600, true},
        {{{"id", 9}, {"vendor", 0}}, THURSDAY + 22 * 3600 + 299, true}, // grace after the window
        {{{"id", 9}, {"vendor", 0}}, THURSDAY + 22 * 3600 + 300, false},
        {{{"id", 3}, {"vendor", 0}, {"type", 5}}, THURSDAY, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.isOnOffer(c.quest, c.at), c.open) << c.quest << " at " << c.at;
    }
}

// Half of 5 rounds up to 3, and 1 stays 1. The end hour is outside the window: 21:59:59 costs 3,
// 22:00 costs 5. Weekday 0 sets no limit, so quest 5 is halved on a Thursday. Type 2 leaves the
// stamina cost alone, and a window from 22 to 2 gives no discount at 23:00.
TEST(QuestScheduleTest, BonusType1HalvesTheCostRoundedUpInsideItsHoursAndWeekday)
{
    json schedule = {
        {"bonus",
         {{{"questId", 5}, {"bonusType", 1}, {"startTime", 18}, {"endTime", 22}, {"weekday", 0}, {"days", 2}},
          {{"questId", 6}, {"bonusType", 1}, {"startTime", 0}, {"endTime", 24}, {"weekday", 1}, {"days", 7}},
          {{"questId", 7}, {"bonusType", 2}, {"startTime", 0}, {"endTime", 24}, {"weekday", 0}, {"days", 7}},
          {{"questId", 8},
           {"bonusType", 1},
           {"startTime", 22},
           {"endTime", 2},
           {"weekday", 0},
           {"days", 7}}}}};
    QuestSchedule rules(schedule);
    struct Case
    {
        std::int64_t quest, stamina, at, cost;
    };
    const Case cases[] = {
        {5, 5, THURSDAY + 18 * 3600, 3},        {5, 1, THURSDAY + 18 * 3600, 1},
        {5, 5, THURSDAY + 21 * 3600 + 3599, 3}, {5, 5, THURSDAY + 22 * 3600, 5},
        {5, 5, THURSDAY + 17 * 3600, 5},        {6, 4, THURSDAY, 4},
        {6, 4, THURSDAY + 3 * 86400, 2},        {7, 4, THURSDAY, 4},
        {8, 4, THURSDAY + 23 * 3600, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.staminaCost({{"id", c.quest}, {"stamina", c.stamina}}, c.at), c.cost)
            << "quest " << c.quest << " at " << c.at;
    }
}

} // namespace
