// The social network service of the device build, on the platform's social provider: sign-in
// with the game's permissions, the access token for the game server's social login, the friends
// who play and those to invite, and the game-request dialogs whose recipients are reported to
// the game server. Inactive on a desktop whose maker string names "Macintosh".
#pragma once

#include "controller/SNSManagerCore.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/OwnerToken.h"
#include "platform/services/SocialNetwork.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk::mobile::controller {

class SNSManager : public vk::controller::SNSManagerCore
{
public:
    // The game's application id on the social network (a deployment setting).
    static inline std::string FACEBOOK_APP_ID = "tessaroc-local";

    static constexpr const char* INVITE_MESSAGE = "Join my Ninja force! Let's team up and fight together!";
    static constexpr const char* INVITE_TITLE = "Join my team at Tessaroc!";
    // The sign-in question of the local provider, {0} = the network user's name.
    static constexpr const char* SIGN_IN_QUESTION = "sns1";
    // The local provider's request dialog, {0} = its title, {1} = the friends it goes to.
    static constexpr const char* REQUEST_QUESTION = "sns2";

    // network: the platform's social provider, or null where the device has none. The service
    // is inactive when manufacturer contains "Macintosh": the provider is then never used.
    SNSManager(std::string manufacturer, std::shared_ptr<plat::SocialNetwork> network,
               std::shared_ptr<vk::controller::ISNSContext> context);
    // The service of the running game: a local provider with these settings that asks the
    // player through the game's yes/no popup before it signs in and before a request dialog
    // goes out, and the hub's signed-in
    // character and the server client behind the service's seam.
    static std::shared_ptr<SNSManager> createForGame(std::string manufacturer,
                                                     plat::SocialNetwork::Settings settings = {});
    ~SNSManager() override;

    bool isEnabled() const override;
    std::vector<std::string> friends() const override;
    void getAccessToken(TokenCallback callback) override;
    void fetchAppFriends() override;
    void invite() override;
    void sendRequest(const std::string& title, const std::string& message,
                     const std::vector<std::string>& uids = {}, int type = 0,
                     SentCallback onSent = {}) override;
    void logout() override;
    std::string pictureUrl(const std::string& uid) const override;

    // False on a "Macintosh" desktop and where the device has no social provider.
    bool active() const { return _active; }
    // Whether a friends reply has come (the friends query then never runs again).
    bool hasFriendsReply() const { return _friendsWhoPlay.has_value(); }

private:
    std::shared_ptr<plat::SocialNetwork> _network;
    bool _active = false;
    TokenCallback _pending;
    // The friends who play as network records; none until the first friends reply.
    std::optional<std::vector<plat::SocialFriend>> _friendsWhoPlay;
    bool _friendsQueryRunning = false;
    std::vector<plat::ListenerId> _listeners;
    plat::Owner _owner;

    void startLogin(TokenCallback callback);
    void queryFriends();
    void onFriends(const plat::SocialFriendsReply& reply);
    void answerPending(const std::optional<std::string>& token);
};

} // namespace vk::mobile::controller
