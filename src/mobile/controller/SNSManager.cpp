/*
 * Signs the player in on the social network, passes the access token to whoever asked for it, and
 * feeds the friend list and the sent requests to the game server's side. Login is asynchronous:
 * getAccessToken parks one callback in _pending, and the success, cancel or failure listener set
 * up by the constructor answers it. A login or a token request also starts the friends query,
 * until one good reply has been stored; that reply supplies friends() and the invite list. Calls
 * that sign in, query friends or open a dialog do nothing while _active is false.
 */
#include "mobile/controller/SNSManager.h"

#include "controller/GameSNSContext.h"
#include "controller/ISNSContext.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "utils/Logger.h"

#include <algorithm>

namespace vk::mobile::controller {

using plat::SocialDialogResult;
using plat::SocialNetwork;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "SNSManager";
constexpr const char* START_AUTHENTICATION = "FB Login (Start authentication)";
// Passed to every login; the success listener logs whether each of the two was granted, and a
// refusal does not stop the login.
const std::vector<std::string> PERMISSIONS = {"email", "user_friends"};

// The separator goes in front of a part only once there is text before it, so {"a", "b"} gives
// "a,b", an empty list gives an empty string, and a leading empty part leaves no stray separator.
std::string join(const std::vector<std::string>& parts, const char* separator = ",")
{
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : separator) + part;
    }
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

} // namespace

SNSManager::SNSManager(std::string manufacturer, std::shared_ptr<SocialNetwork> network,
                       std::shared_ptr<vk::controller::ISNSContext> context)
    : SNSManagerCore(std::move(context)), _network(std::move(network))
{
    // Both early returns leave _active false and _listeners empty. The other methods test _active
    // before they touch _network, so a null network is never dereferenced.
    if (manufacturer.find("Macintosh") != std::string::npos) {
        return;
    }
    if (!_network || !SocialNetwork::isSupported()) {
        Logger::info(SOURCE, "the social network works only on mobile devices");
        return;
    }
    _active = true;
    _network->init(FACEBOOK_APP_ID);
    Logger::info(SOURCE, "social network initialised >> %s", FACEBOOK_APP_ID);

    // The listeners capture this directly and the network is shared, so it may outlive this
    // object. Each id is kept for the destructor to remove.
    _listeners.push_back(_network->addEventListener(SocialNetwork::LOGIN_SUCCESS, [this](plat::Event& e) {
        const auto result = e.dataAs<plat::SocialLoginResult>();
        Logger::debug(SOURCE, "login :: declined >> %s :: email >> %s :: user_friends >> %s",
                      join(result.declined), contains(result.granted, "email"),
                      contains(result.granted, "user_friends"));
        const std::string& token = _network->accessToken();
        // An empty token counts as none, so the waiting caller gets nullopt rather than an empty
        // string. It is answered before the friends query starts and does not wait for that reply.
        answerPending(token.empty() ? std::nullopt : std::optional<std::string>(token));
        if (!hasFriendsReply()) {
            queryFriends();
        }
    }));
    _listeners.push_back(_network->addEventListener(
        SocialNetwork::LOGOUT, [](plat::Event&) { Logger::debug(SOURCE, "logged out"); }));
    // Cancel and failure answer with nullopt as well; without that, the caller of getAccessToken
    // would wait for ever.
    _listeners.push_back(_network->addEventListener(SocialNetwork::LOGIN_CANCEL, [this](plat::Event&) {
        Logger::debug(SOURCE, "login cancelled");
        answerPending(std::nullopt);
    }));
    _listeners.push_back(_network->addEventListener(SocialNetwork::LOGIN_FAILED, [this](plat::Event& e) {
        const auto result = e.dataAs<plat::SocialLoginResult>();
        Logger::debug(SOURCE, "login failed >> %s :: code >> %s", result.message, result.code);
        answerPending(std::nullopt);
    }));
}

// Both presenters are installed before the constructor below initialises the network. They capture
// nothing of the manager, so they stay valid whatever its lifetime.
std::shared_ptr<SNSManager> SNSManager::createForGame(std::string manufacturer,
                                                      SocialNetwork::Settings settings)
{
    auto network = std::make_shared<SocialNetwork>(std::move(settings));
    network->setLoginPresenter([](const plat::SocialUser& user, SocialNetwork::LoginAnswer answer) {
        // The user's name comes from outside: it fills the placeholder as plain text.
        vk::controller::Popup::getInstance().confirm(
            vk::controller::LanguageManager::getInstance().get(SIGN_IN_QUESTION, user.name),
            [answer] { answer(true); }, [answer] { answer(false); });
    });
    network->setDialogPresenter([](const plat::SocialRequestDialog& dialog,
                                   const std::vector<plat::SocialFriend>& candidates,
                                   SocialNetwork::DialogAnswer answer) {
        std::vector<std::string> ids;
        std::vector<std::string> names;
        for (const plat::SocialFriend& candidate : candidates) {
            ids.push_back(candidate.id);
            names.push_back(candidate.name);
        }
        // With nobody to send to, the dialog is answered as declined at once and no popup appears.
        // Otherwise a yes returns the whole candidate list; the button's callback holds its own
        // copy of the ids, independent of the candidates reference.
        if (ids.empty()) {
            answer(std::nullopt);
            return;
        }
        // The names come from the network: they fill the placeholder as plain text.
        vk::controller::Popup::getInstance().confirm(
            vk::controller::LanguageManager::getInstance().get(REQUEST_QUESTION, dialog.title,
                                                               join(names, ", ")),
            [answer, ids] { answer(ids); }, [answer] { answer(std::nullopt); });
    });
    return std::make_shared<SNSManager>(std::move(manufacturer), std::move(network),
                                        std::make_shared<vk::controller::GameSNSContext>());
}

// An inactive service has registered nothing, so the loop is empty then. Friends replies and
// dialog results are not listed here: they are bound through _owner instead.
SNSManager::~SNSManager()
{
    if (_network) {
        for (plat::ListenerId id : _listeners) {
            _network->removeEventListener(id);
        }
    }
}

// The order matters: _active is true only when the constructor found a network, so the second test
// can dereference it.
bool SNSManager::isEnabled() const
{
    return _active && _network->isAuthenticated();
}

// The list is empty both before the first reply and when no friend plays; hasFriendsReply() tells
// the two apart.
std::vector<std::string> SNSManager::friends() const
{
    std::vector<std::string> ids;
    if (_friendsWhoPlay) {
        for (const plat::SocialFriend& social : *_friendsWhoPlay) {
            ids.push_back(social.id);
        }
    }
    return ids;
}

// Answers in one of three ways: nullopt at once when inactive, the token at once when signed in,
// or later from a login event. The callback can therefore run before this call returns, and
// callers must be ready for that.
void SNSManager::getAccessToken(TokenCallback callback)
{
    if (!_active) {
        if (callback) {
            callback(std::nullopt);
        }
        return;
    }
    if (!_network->isAuthenticated()) {
        startLogin(std::move(callback));
        return;
    }
    if (callback) {
        callback(_network->accessToken());
    }
    if (!hasFriendsReply()) {
        queryFriends();
    }
}

// The first call only queries the network, and onFriends then asks the server. Once a reply is
// stored, later calls go straight to the server, and do nothing while it is not connected.
void SNSManager::fetchAppFriends()
{
    if (!_active) {
        return;
    }
    if (!hasFriendsReply()) {
        queryFriends(); // its reply asks the server while a token is held
        return;
    }
    if (context() && context()->isConnected()) {
        context()->getFriends();
    }
}

void SNSManager::startLogin(TokenCallback callback)
{
    // Stored before login() is called, so that an event raised inside that call already finds the
    // callback.
    _pending = std::move(callback);
    Logger::info(SOURCE, START_AUTHENTICATION);
    _network->login(PERMISSIONS);
}

void SNSManager::answerPending(const std::optional<std::string>& token)
{
    // Taken out first: the callback may ask for a token again.
    TokenCallback pending = std::move(_pending);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; otherwise
    // a later login event could call the old callback again.
    _pending = nullptr;
    if (pending) {
        pending(token);
    }
}

void SNSManager::queryFriends()
{
    if (!_active || _friendsQueryRunning) {
        return; // a second reply would list the friends to invite twice
    }
    // Signs in without a waiting callback; the success listener calls this method again.
    // _friendsQueryRunning is still false on this path, because a raised flag would make that
    // second call return without a query.
    if (!_network->isAuthenticated()) {
        Logger::info(SOURCE, START_AUTHENTICATION);
        _network->login(PERMISSIONS);
        return;
    }
    // Raised before the request: if the reply came inside requestFriends, setting it afterwards
    // would leave it true and block every later query.
    _friendsQueryRunning = true;
    _network->requestFriends(_owner.bind(std::function<void(const plat::SocialFriendsReply&)>(
        [this](const plat::SocialFriendsReply& reply) { onFriends(reply); })));
}

void SNSManager::onFriends(const plat::SocialFriendsReply& reply)
{
    // Lowered on failure too. A failed reply also leaves _friendsWhoPlay unset, so the next token
    // request or fetchAppFriends tries again.
    _friendsQueryRunning = false;
    if (!reply.ok) {
        Logger::error(SOURCE, "friends request failed:%s", reply.message);
        return;
    }
    // An empty list still counts as a reply, since the optional then holds a value, and the query
    // does not run again.
    _friendsWhoPlay = reply.whoPlay();
    for (const plat::SocialFriend& social : reply.toInvite()) {
        addInviteFriend(social.id, social.name);
    }
    if (context() && context()->isConnected()) {
        context()->getFriends();
    } else {
        // The game's start asks again once the login has brought a token.
        Logger::debug(SOURCE, "friends :: no login token yet, the server is asked at the game's start");
    }
}

void SNSManager::invite()
{
    if (!_active) {
        return;
    }
    plat::SocialRequestDialog dialog{INVITE_MESSAGE, INVITE_TITLE, "turn", "", {}, ""};
    // The outcome is only logged: unlike sendRequest, nothing is reported to the game server and
    // no caller is told.
    _network->showRequestDialog(
        dialog,
        _owner.bind(std::function<void(const SocialDialogResult&)>([](const SocialDialogResult& result) {
            switch (result.outcome) {
            case SocialDialogResult::Outcome::Cancelled:
                Logger::debug(SOURCE, "The Request Dialog was canceled.");
                break;
            case SocialDialogResult::Outcome::Failed:
                Logger::debug(SOURCE, "The Request Dialog has failed:%s", result.message);
                break;
            case SocialDialogResult::Outcome::Finished:
                Logger::debug(SOURCE, "These ids were invited:%s", join(result.recipients));
                break;
            }
        })));
}

// onSent runs only when the dialog finishes. A cancelled or failed dialog, or an inactive service,
// drops it without a call, so callers must not wait on it.
void SNSManager::sendRequest(const std::string& title, const std::string& message,
                             const std::vector<std::string>& uids, int type, SentCallback onSent)
{
    if (!_active) {
        return;
    }
    // Invitations go to friends who do not play yet: the players' filter would drop them all.
    const char* filter = type == REQUEST_INVITE ? "app_non_users" : "app_users";
    plat::SocialRequestDialog dialog{message, title, "", filter, uids, "turn"};
    _network->showRequestDialog(
        dialog, _owner.bind(std::function<void(const SocialDialogResult&)>(
                    [this, type, onSent = std::move(onSent)](const SocialDialogResult& result) {
                        switch (result.outcome) {
                        case SocialDialogResult::Outcome::Cancelled:
                            Logger::debug(SOURCE, "The sendRequest Dialog was canceled.");
                            break;
                        case SocialDialogResult::Outcome::Failed:
                            Logger::debug(SOURCE, "The sendRequest Dialog has failed:%s", result.message);
                            break;
                        case SocialDialogResult::Outcome::Finished:
                            Logger::debug(SOURCE, "These ids were sent:%s", join(result.recipients));
                            // Reported before the caller hears of it. The ids are those the dialog
                            // returned, which need not equal the uids asked for.
                            reportRequest(result.recipients, type);
                            if (onSent) {
                                onSent(result.recipients);
                            }
                            break;
                        }
                    })));
}

void SNSManager::logout()
{
    if (_active) {
        _network->logout();
    }
}

std::string SNSManager::pictureUrl(const std::string& uid) const
{
    // Tests the network rather than _active, and asks for no sign-in, so a picture address can be
    // had before any login.
    if (!_network) {
        Logger::error(SOURCE, "pictureUrl :: no social network");
        return {};
    }
    return _network->pictureUrl(uid);
}

} // namespace vk::mobile::controller
