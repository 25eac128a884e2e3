// The 25 task rows.
#include "data/TaskData.h"

namespace vk::data {

namespace {

// Keeps the task targets, rewards and descriptions in one table of kinds by steps. DATA and
// searchTask read it and setText changes descriptions in it, all through table(), so they see the
// same rows. searchTask counts from 1 while setText counts from 0: searchTask(1, 5) and
// setText("0", "4", "desc", ...) both reach "Reach Level 100".
TaskData::Table packagedRows()
{
    constexpr int JADE_10 = 1200010;
    constexpr int JADE_20 = 1200020;
    constexpr int JADE_30 = 1200030;
    // Each std::array takes two braces, one for itself and one for the array inside it; the third
    // opening brace starts the first TaskRow.
    return {{
        {{{5, JADE_10, "Reach Level 5"},
          {10, JADE_10, "Reach Level 10"},
          {30, JADE_10, "Reach Level 30"},
          {50, JADE_10, "Reach Level 50"},
          {100, JADE_30, "Reach Level 100"}}},
        {{{5, JADE_10, "Complete 5 New Quests"},
          {15, JADE_10, "Complete 15 New Quests"},
          {40, JADE_10, "Complete 40 New Quests"},
          {100, JADE_10, "Complete 100 New Quests"},
          {250, JADE_30, "Complete 250 New Quests"}}},
        {{{1, JADE_10, "Learn a new skill"},
          {3, JADE_10, "Upgrade one skill to Level 3"},
          {5, JADE_10, "Upgrade one skill to Level 5"},
          {7, JADE_10, "Upgrade one skill to Level 7"},
          {10, JADE_30, "Upgrade one skill to Level 10"}}},
        {{{1, JADE_10, "Extract a Tama from a single gear"},
          {2, JADE_10, "Extract 2 Tama from a single gear"},
          {3, JADE_10, "Extract 3 Tama from a single gear"},
          {4, JADE_10, "Extract 4 Tama from a single gear"},
          {5, JADE_20, "Extract 5 Tama from a single gear"}}},
        {{{1, JADE_10, "Send a gift request to 1 friend"},
          {10, JADE_10, "Send a gift request to 10 friends"},
          {40, JADE_10, "Send a gift request to 40 friends"},
          {120, JADE_10, "Send a gift request to 120 friends"},
          {500, JADE_30, "Send a gift request to 500 friends"}}},
    }};
}

TaskData::Table& table()
{
    static TaskData::Table rows = packagedRows();
    return rows;
}

} // namespace

const TaskData::Table& TaskData::DATA()
{
    return table();
}

const TaskRow* TaskData::searchTask(int kind, int step)
{
    // The range is tested before the subtraction below, since 0 would become -1 and turn into a
    // huge index once cast to size_t.
    if (kind < 1 || kind > KINDS || step < 1 || step > STEPS) {
        return nullptr;
    }
    return &table()[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(step - 1)];
}

TextWrite TaskData::setText(std::string_view kindIndex, std::string_view stepIndex, std::string_view field,
                            std::string text)
{
    const auto kind = TextWrite::parseIndex(kindIndex);
    const auto step = TextWrite::parseIndex(stepIndex);
    // The optionals are tested first, so neither is dereferenced when empty. Positions run from 0
    // to 4, hence >= here where searchTask uses >.
    if (!kind || !step || *kind >= KINDS || *step >= STEPS) {
        return TextWrite::failed("TaskData::setText :: no task row >> " + std::string(kindIndex) + "-" +
                                 std::string(stepIndex));
    }
    if (field != "desc") {
        return TextWrite::failed("TaskData::setText :: not a text field >> " + std::string(field));
    }
    table()[static_cast<std::size_t>(*kind)][static_cast<std::size_t>(*step)].desc = std::move(text);
    return TextWrite::done();
}

void TaskData::reset()
{
    // Overwrites the rows in place, so pointers from searchTask stay valid but show the packaged
    // descriptions again.
    table() = packagedRows();
}

} // namespace vk::data
