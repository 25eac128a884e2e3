// The analytics words of the quest events.
#pragma once

namespace vk::data {

struct TrackData
{
    static constexpr const char* ACTION_QUEST = "Quest";
    static constexpr const char* ACTION_QUEST_START = "QuestStart";
    static constexpr const char* ACTION_QUEST_END = "QuestEnd";
};

} // namespace vk::data
