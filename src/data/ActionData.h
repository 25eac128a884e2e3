// The swoosh animation and sound that go with each melee attack animation.
#pragma once

#include <map>
#include <string>

namespace vk::data {

struct ActionRow
{
    // Name of the swoosh animation and sound.
    std::string effect;
};

class ActionData
{
public:
    ActionData() = delete;

    // Attack animation name to row, built at the first read.
    static const std::map<std::string, ActionRow>& DATA();

    // The row of an attack animation, or nullptr when it plays no swoosh (a normal answer for
    // non-melee actions, so nothing is logged).
    static const ActionRow* get(const std::string& action);
};

} // namespace vk::data
