/*
 * Looks up the swoosh effect of each melee attack by its action name and checks that other names
 * give null.
 */
#include "data/ActionData.h"

#include <gtest/gtest.h>

using vk::data::ActionData;

TEST(ActionDataTest, SwooshOfEachMeleeAction)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Attack_1", "a2"}, {"Attack_2", "a2"}, {"Attack_3", "a2"}, {"Attack_4", "a3"}, {"Attack_5", "a3"},
        {"Attack_6", "a3"}, {"Attack_7", "a4"}, {"Attack_8", "a4"}, {"Attack_9", "a1"}, {"Attack_10", "a1"},
    };
    // The equal size rules out extra rows that the loop below would not notice.
    EXPECT_EQ(ActionData::DATA().size(), cases.size());
    for (const auto& [action, effect] : cases) {
        const auto* row = ActionData::get(action);
        ASSERT_NE(row, nullptr) << action;
        EXPECT_EQ(row->effect, effect) << action;
    }
    // Names must match exactly, including case.
    for (const char* action : {"Attack_11", "Charge", "Standby", "", "attack_1"}) {
        EXPECT_EQ(ActionData::get(action), nullptr) << action;
    }
}
