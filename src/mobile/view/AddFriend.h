// The panel where the player types another player's id, sees that player's card and sends a
// friend request (refused for a player already a friend, in the game or on the social network).
//
// Symbol "Panel.AddFriend"; the children are FriendIdPanel's.
#pragma once

#include "mobile/view/FriendIdPanel.h"

namespace vk::mobile::view {

class AddFriend : public FriendIdPanel
{
public:
    static constexpr const char* VIEW_NAME = "AddFriend";
    static constexpr const char* LAYOUT = "Panel.AddFriend";

    static const utils::AssetManifest& assets();
    // Whether the player of that id is already a friend: an in-game friend or a social friend
    // who plays.
    static bool isFriend(int id);

    AddFriend();

protected:
    void onRequestTriggered(int id) override;
};

} // namespace vk::mobile::view
