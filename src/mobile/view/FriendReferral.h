// The panel where the player names, once, the player who brought them to the game: the id typed,
// the card of the player found, and Send reports the referral. The help page is the friend
// entry's ("AddFriend").
//
// Symbol "Panel.FriendReferral": FriendIdPanel's children and tfDesc, posIcon (the friendship
// scroll the referral brings).
#pragma once

#include "mobile/view/FriendIdPanel.h"

namespace vk::mobile::view {

class FriendReferral : public FriendIdPanel
{
public:
    static constexpr const char* VIEW_NAME = "FriendReferral";
    static constexpr const char* LAYOUT = "Panel.FriendReferral";
    static constexpr int SCROLL = 1900059;

    static const utils::AssetManifest& assets();

    FriendReferral();

protected:
    void uiReady() override;
    void onRequestTriggered(int id) override;
};

} // namespace vk::mobile::view
