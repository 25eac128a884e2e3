// The social network as the rest of the game sees it: the sign-in and its access token, the
// friends who play and those to invite, the request dialogs, and the lists of friends asked and
// invited on the current UTC day.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk::controller {

class ISNSManager
{
public:
    // Receives the access token, or nothing when the sign-in was cancelled, failed or is not
    // possible on this device.
    using TokenCallback = std::function<void(const std::optional<std::string>& token)>;

    virtual ~ISNSManager() = default;

    // The network friends who do not play, each {id: network id, name}, in the order of the
    // friends reply.
    virtual const nlohmann::json& inviteFriends() const = 0;
    // True while the network sign-in is authenticated.
    virtual bool isEnabled() const = 0;
    // The network ids of the friends who play; empty until the friends reply has come.
    virtual std::vector<std::string> friends() const = 0;
    // The friend records of the friends who play, as the game server maps them (each with its
    // network id in uid); an empty list at start.
    virtual const nlohmann::json& appFriends() const = 0;
    virtual void setAppFriends(nlohmann::json list) = 0;
    // Has the game server map the friends who play into appFriends (the server client's
    // "character/friends", then "FriendUpdate"): at once while the network's friend list is in
    // and a login token is held; a friend list that is not in (never asked for, or its last query
    // failed) is asked for first, and mapped when it comes while a token is held.
    virtual void fetchAppFriends() = 0;
    // Gives the access token to callback, signing in first when needed.
    virtual void getAccessToken(TokenCallback callback) = 0;
    // Opens the game-request dialog to invite any friends.
    virtual void invite() = 0;
    // Game character ids of the friends asked today; a read on a later UTC day empties it.
    virtual const nlohmann::json& requestSent() = 0;
    // Network ids of the friends invited today; a read on a later UTC day empties it.
    virtual const nlohmann::json& inviteSent() = 0;
    // Receives the network ids a finished request dialog went to.
    using SentCallback = std::function<void(const std::vector<std::string>& recipients)>;

    // Opens the game-request dialog for the given network users and reports the recipients of
    // a finished request to the game server with its GiftRequestType; onSent then gets them. A
    // cancelled or failed dialog calls nothing.
    virtual void sendRequest(const std::string& title, const std::string& message,
                             const std::vector<std::string>& uids = {}, int type = 0,
                             SentCallback onSent = {}) = 0;
    // Adds game ids to the asked-today list, and network ids to the invited-today list.
    virtual void insertRequestSent(const nlohmann::json& ids) = 0;
    virtual void insertInviteSent(const nlohmann::json& ids) = 0;
    // Signs out of the network.
    virtual void logout() = 0;

    // The address of a network user's square profile picture; empty for a text that is not a
    // network user id, so that outside text never shapes the address.
    virtual std::string pictureUrl(const std::string& uid) const = 0;
};

} // namespace vk::controller
