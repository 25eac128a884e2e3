/*
 * Looks up tasks by kind and step, then rewrites their descriptions through text lines and checks
 * that nothing else moves. The two paths count differently: a lookup starts at 1, while a text
 * line gives positions from 0 as strings. Writes land in a table shared by the tests, so the
 * fixture resets it after each one.
 */
#include "data/TaskData.h"

#include <gtest/gtest.h>

using vk::data::TaskData;
using vk::data::TaskRow;

class TaskDataTest : public ::testing::Test
{
protected:
    void TearDown() override { TaskData::reset(); }
};

TEST_F(TaskDataTest, SearchTaskByKindAndStep)
{
    struct Case
    {
        int kind, step, amount, reward;
        const char* desc;
    };
    const std::vector<Case> found = {
        {1, 1, 5, 1200010, "Reach Level 5"},
        {1, 5, 100, 1200030, "Reach Level 100"},
        {2, 3, 40, 1200010, "Complete 40 New Quests"},
        {2, 5, 250, 1200030, "Complete 250 New Quests"},
        {3, 1, 1, 1200010, "Learn a new skill"},
        {3, 5, 10, 1200030, "Upgrade one skill to Level 10"},
        {4, 1, 1, 1200010, "Extract a Tama from a single gear"},
        {4, 5, 5, 1200020, "Extract 5 Tama from a single gear"},
        {5, 4, 120, 1200010, "Send a gift request to 120 friends"},
        {5, 5, 500, 1200030, "Send a gift request to 500 friends"},
    };
    for (const auto& c : found) {
        const TaskRow* row = TaskData::searchTask(c.kind, c.step);
        // A missing row ends the test here, before the checks below read through the pointer.
        ASSERT_NE(row, nullptr) << c.kind << "-" << c.step;
        EXPECT_EQ(row->amount, c.amount) << c.kind << "-" << c.step;
        EXPECT_EQ(row->reward, c.reward) << c.kind << "-" << c.step;
        EXPECT_EQ(row->desc, c.desc);
    }
    // One past the last kind, one past the last step, zero in either place, and negatives: each
    // must give null instead of a neighbouring row.
    for (const auto& [kind, step] :
         std::vector<std::pair<int, int>>{{6, 1}, {1, 6}, {0, 1}, {1, 0}, {-1, -1}}) {
        EXPECT_EQ(TaskData::searchTask(kind, step), nullptr) << kind << "-" << step;
    }
    // Steps 1 to 4 of every kind give 10 jade; targets rise step by step.
    for (int kind = 1; kind <= TaskData::KINDS; ++kind) {
        for (int step = 1; step <= 4; ++step) {
            EXPECT_EQ(TaskData::searchTask(kind, step)->reward, 1200010) << kind << "-" << step;
            // At step 4 this compares with step 5, so the rise is checked across the whole kind,
            // while the reward check stops at 4 because the samples show step 5 paying more.
            EXPECT_LT(TaskData::searchTask(kind, step)->amount, TaskData::searchTask(kind, step + 1)->amount);
        }
    }
}

TEST_F(TaskDataTest, LanguageLinesWriteOnlyTheDescription)
{
    // Positions count from 0: kind 1, step 5 is "0", "4".
    EXPECT_TRUE(TaskData::setText("0", "4", "desc", "Level 100!"));
    EXPECT_EQ(TaskData::searchTask(1, 5)->desc, "Level 100!");
    // Positions are read as numbers, so "04" and "00" mean 4 and 0, which the lookup knows as kind
    // 5, step 1.
    EXPECT_TRUE(TaskData::setText("04", "00", "desc", "Leading zeros"));
    EXPECT_EQ(TaskData::searchTask(5, 1)->desc, "Leading zeros");

    struct Refused
    {
        const char *kind, *step, *field, *error;
    };
    // The first rows fail on their position: one past the end, not a number, empty, or with a
    // trailing space. The others use the valid position 0-0, so only the field name can be the
    // reason.
    const std::vector<Refused> refused = {
        {"5", "0", "desc", "no task row >> 5-0"},
        {"0", "5", "desc", "no task row >> 0-5"},
        {"x", "0", "desc", "no task row"},
        {"", "0", "desc", "no task row"},
        {"1 ", "0", "desc", "no task row"},
        {"0", "0", "amount", "not a text field >> amount"},
        {"0", "0", "reward", "not a text field >> reward"},
        {"0", "0", "name", "not a text field >> name"},
    };
    for (const auto& r : refused) {
        const auto write = TaskData::setText(r.kind, r.step, r.field, "999");
        EXPECT_FALSE(write) << r.kind << "-" << r.step << "-" << r.field;
        EXPECT_NE(write.error.find(r.error), std::string::npos) << write.error;
    }
    EXPECT_EQ(TaskData::searchTask(1, 1)->amount, 5);
    EXPECT_EQ(TaskData::searchTask(1, 1)->reward, 1200010);
    // The accepted writes went to 1-5 and 5-1, so this row must still hold its first text.
    EXPECT_EQ(TaskData::searchTask(1, 1)->desc, "Reach Level 5");
}
