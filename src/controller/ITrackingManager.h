// The analytics tracker as the game sees it: who plays, which screens are shown, and the game's
// own events (quest start and end).
#pragma once

#include <optional>
#include <string>

namespace vk::controller {

class ITrackingManager
{
public:
    // The category of every event of the game.
    static constexpr const char* CATEGORY_GAME_ACTION = "GameAction";

    virtual ~ITrackingManager() = default;

    // Names the player for every later hit.
    virtual void setUserId(const std::string& id) = 0;
    // Records one screen view.
    virtual void trackScreen(const std::string& name) = 0;
    // Records one event of the game; a missing label is sent as none.
    virtual void trackAction(const std::string& action,
                             const std::optional<std::string>& label = std::nullopt, double value = 1) = 0;
};

} // namespace vk::controller
