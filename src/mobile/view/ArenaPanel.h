// The arena's home tab: the player's arena card (head and level, attributes, league, badge, wins,
// losses, pal points) beside the card of the recruited ally (the same, with the price of
// recruiting it), the arena tab row and the way to recruit an ally. The ally's card is fetched on
// every opening, and the panel takes no tap until it has been shown.
//
// Symbol "Panel.ArenaPanel", children read: "title", per card n (1 own, 2 ally) "cname"n,
// "wontitle"n, "losttitle"n, "paltitle"n, "rating"n, "won"n, "lost"n, "pal"n, "posHead"n,
// "posAttribute"n, "posGroup"n; "btnRecruit", "btnClose", the arena tab row (ArenaTabRow).
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json_fwd.hpp>

namespace vk::controller::character {
class Player;
}

namespace vk::mobile::view {

class ArenaPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "ArenaPanel";

    static const utils::AssetManifest& assets();

    ArenaPanel();
    ~ArenaPanel() override;

protected:
    void uiReady() override;
    void buttonHandler(plat::Event& e) override;

private:
    // Card n of a player: head, attributes and league; false when its league has no table row.
    bool fillPictures(int n, const controller::character::Player& who);
    void onHelperLoaded(const nlohmann::json& reply);
    // The message for a league without a table row or an ally that could not be fetched; the
    // panel answers taps again, so Close works.
    void tell(const char* key);
};

} // namespace vk::mobile::view
