// The tasks (achievements): five kinds of five steps, each with its target and jade reward.
// The descriptions are English defaults that the language file replaces.
#pragma once

#include "data/TextWrite.h"

#include <array>
#include <string>
#include <string_view>

namespace vk::data {

struct TaskRow
{
    // Target value of the step.
    int amount = 0;
    // Jade reward as an asset id (1200000 + amount).
    int reward = 0;
    std::string desc;
};

class TaskData
{
public:
    TaskData() = delete;

    static constexpr int KINDS = 5;
    static constexpr int STEPS = 5;
    using Table = std::array<std::array<TaskRow, STEPS>, KINDS>;

    // Kind by kind (position kind - 1), step by step (position step - 1); built at the first read
    // and the same lists afterwards.
    static const Table& DATA();

    // The row of a task kind and step, both counted from 1; nullptr outside 1 to 5 (callers probe
    // past the last step, so nothing is logged).
    static const TaskRow* searchTask(int kind, int step);

    // Writes a text field of a row from the language file: positions counted from 0, as decimal
    // text. Only `desc` is a text; `amount` and `reward` are refused, so a language line can
    // never change a target or a reward.
    static TextWrite setText(std::string_view kindIndex, std::string_view stepIndex, std::string_view field,
                             std::string text);

    // Test hook: puts every row back to its packaged state, in place.
    static void reset();
};

} // namespace vk::data
