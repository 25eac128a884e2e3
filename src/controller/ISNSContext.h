// What the social network service reaches outside itself: the signed-in character's record (the
// daily request and invite lists live in it), its friendship-scroll counter, and the server
// calls that fetch the friends who play and report finished requests. The entry installs an
// adapter over the hub's character and the server client; tests install a recorder.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vk::controller {

class ISNSContext
{
public:
    virtual ~ISNSContext() = default;

    // The signed-in character's record, or null before sign-in and after the fatal stop.
    virtual nlohmann::json* characterRecord() = 0;
    // One more friendship-scroll request of the signed-in character (its gift counter).
    virtual void addGift() = 0;

    // The server client holds a login token.
    virtual bool isConnected() const = 0;
    // "character/friends" with the network ids of the friends who play; the reply becomes the
    // service's appFriends and raises "FriendUpdate".
    virtual void getFriends() = 0;
    // "character/request" with the ids and the GiftRequestType; the reply's item is credited.
    virtual void sendRequestGift(const nlohmann::json& ids, int type) = 0;
};

} // namespace vk::controller
