// What the developer switches (--demo) do to their new guest so that the village leaves their
// screen alone: the game's side takes the player as past the lessons. Never part of a player's game.
#pragma once

#include "controller/character/CharacterMain.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view::demo_player {

// The lessons' quests, in the order the tutorial completes them, and one after them.
inline const nlohmann::json& lessonsDone()
{
    static const nlohmann::json done = nlohmann::json::array({2, 3, 4, 1, 5});
    return done;
}

// The village's tutorial then finds no step to run: no first quest, no arrows. The server still
// holds a new guest; the demos only look at screens on the game's side.
inline void passLessons(controller::character::CharacterMain& player)
{
    player.record()["completed"] = lessonsDone();
}

} // namespace vk::mobile::view::demo_player
