// The reward window: the rewards' icons fading in one after another in rows of five on the
// popup background, titled "popup1", with an OK button. It takes touches (the icons' tooltips,
// OK) only once the last icon is in; the fade-ins are spread over at most two seconds however
// many rewards there are, and rows beyond what the window holds shrink the icons instead of
// leaving the window.
//
// Children: "posBackground" (holding "popupbg"), "title", "posItem" (the icons), "btnOK".
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>

namespace vk::mobile::view {

class RewardWindow : public plat::Sprite
{
public:
    static constexpr const char* BACKGROUND = "popupbg";
    static constexpr const char* TITLE_KEY = "popup1";
    static constexpr const char* OK_KEY = "btn18";
    static constexpr const char* OK = "btnOK";
    static constexpr const char* ITEMS = "posItem";
    static constexpr const char* DROP_SOUND = "drop";
    static constexpr int PER_ROW = 5;
    static constexpr double COLUMN = 93;
    static constexpr double ROW = 83;
    static constexpr double ITEMS_Y = 120;
    static constexpr double OK_X = 250; // centred across the window once it has its background
    static constexpr double OK_Y = 320;
    // The icons' room: from the item row's top down to 8 above the OK button.
    static constexpr double ITEMS_ROOM = OK_Y - 8 - ITEMS_Y;
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr double STAGGER_SECONDS = 0.2;
    // The last icon has faded in by then at the latest.
    static constexpr double MAX_FADE_TOTAL = 2.0;

    // Builds the window for the reward records (each with an asset id in "id"), centred on the
    // stage, and starts the fade-ins; onOk runs when OK is pressed.
    RewardWindow(const nlohmann::json& rewards, std::function<void()> onOk);

    // The delay between two icons' fade-ins for a number of rewards.
    static double staggerFor(std::size_t count);
    // Whether the window takes touches yet.
    bool takesInput() const { return touchable(); }

    void dispose() override;

private:
    plat::Owner _owner;
    std::shared_ptr<plat::Sprite> _items;

    void startInput();
};

} // namespace vk::mobile::view
