// The part of the social network service that does not depend on the network itself: the lists
// of friends asked and invited on the current UTC day, the friend lists the game keeps, and the
// report of finished requests to the game server.
#pragma once

#include "controller/ISNSManager.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

namespace vk::controller {

class ISNSContext;

class SNSManagerCore : public ISNSManager
{
public:
    // The GiftRequestType words sent with every report.
    static constexpr int REQUEST_GIFT = 0;
    static constexpr int REQUEST_INVITE = 1;
    static constexpr int REQUEST_REFERRAL = 2;
    static constexpr int REQUEST_RESURRECTION_STONE = 1900054;
    static constexpr int REQUEST_FRIENDSHIP_SCROLL = 1900059;

    // Without a context there is no character record and no server to report to.
    explicit SNSManagerCore(std::shared_ptr<ISNSContext> context);
    ~SNSManagerCore() override;

    const nlohmann::json& inviteFriends() const override { return _inviteFriends; }
    const nlohmann::json& appFriends() const override { return _appFriends; }
    void setAppFriends(nlohmann::json list) override { _appFriends = std::move(list); }
    // Without a network of its own there is no friend list to wait for: the server is asked
    // while a token is held.
    void fetchAppFriends() override;

    const nlohmann::json& requestSent() override { return readDaily(_requestSent, "request"); }
    const nlohmann::json& inviteSent() override { return readDaily(_inviteSent, "invite"); }
    void insertRequestSent(const nlohmann::json& ids) override { insertDaily(_requestSent, "request", ids); }
    void insertInviteSent(const nlohmann::json& ids) override { insertDaily(_inviteSent, "invite", ids); }

protected:
    ISNSContext* context() const { return _context.get(); }

    // Appends one network friend to the friends to invite (never emptied).
    void addInviteFriend(const std::string& id, const std::string& name);

    // Reports the recipients of a finished request dialog: type 1 with the network ids as they
    // came, every other type with the game ids of the app friends whose uid was a recipient.
    void reportRequest(const std::vector<std::string>& to, int type);

private:
    // One asked-today list: the game's copy, and the day it belongs to when the character
    // record has none to keep it.
    struct DailyList
    {
        nlohmann::json ids = nlohmann::json::array();
        bool loaded = false;
        std::int64_t date = 0; // Unix seconds
    };

    std::shared_ptr<ISNSContext> _context;
    nlohmann::json _inviteFriends = nlohmann::json::array();
    nlohmann::json _appFriends = nlohmann::json::array();
    DailyList _requestSent;
    DailyList _inviteSent;

    const nlohmann::json& readDaily(DailyList& list, const char* key);
    void insertDaily(DailyList& list, const char* key, const nlohmann::json& ids);
};

} // namespace vk::controller
