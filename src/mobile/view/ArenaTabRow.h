// The row of four tabs that joins the arena's home, challenge list and reward exchange: every
// tab labelled, the own one faded, a tap on another one opening its panel.
//
// Children read in the panel's layout: "btnTagArena", "btnTagChallenge", "btnTagReward",
// "btnTagLeaderboard".
#pragma once

#include <array>
#include <string>
#include <vector>

namespace plat {
class Sprite;
}

namespace vk::mobile::view {

class ArenaTabRow
{
public:
    ArenaTabRow() = delete;

    struct Tab
    {
        const char* button;
        const char* label;
        const char* panel;
    };
    static constexpr std::array<Tab, 4> TABS{{{"btnTagArena", "word13", "ArenaPanel"},
                                              {"btnTagChallenge", "btn47", "ArenaChallenge"},
                                              {"btnTagReward", "word4", "ArenaReward"},
                                              {"btnTagLeaderboard", "btn48", "LeaderboardPanel"}}};
    static constexpr double OWN_ALPHA = 0.3;

    static std::vector<std::string> buttons();
    static std::vector<std::string> langKeys();

    // Labels the four tabs of layout and fades the one of ownPanel.
    static void setUp(plat::Sprite& layout, const std::string& ownPanel);
    // Whether button is one of the tabs; a tab of another panel opens that panel (the panel
    // manager closes the current one), the own tab does nothing.
    static bool navigate(const std::string& button, const std::string& ownPanel);
};

} // namespace vk::mobile::view
