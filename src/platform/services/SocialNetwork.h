// The social network of the desktop build: a local provider that signs in the account described
// by a JSON file (after a sign-in question the game may supply), lists its friends (who play and
// who do not), and runs request dialogs through a chooser that the game supplies. With no file
// configured nobody is signed in.
//
// The file (path from the settings):
//   { "user": {"id": "100001", "name": "Aiko"},
//     "accessToken": "...",                        a secret of that account: never logged
//     "declinedPermissions": ["email"],            optional
//     "friends": [{"id": "100002", "name": "Ben", "installed": true}, ...] }
// Ids are texts of letters, digits, "_" and "-" (numbers are read as their digits).
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct SocialUser
{
    std::string id;
    std::string name;
};

struct SocialFriend
{
    std::string id;
    std::string name;
    bool installed = false; // plays the game
};

// The data of the four login events.
struct SocialLoginResult
{
    std::vector<std::string> granted;
    std::vector<std::string> declined;
    std::string message; // why a login failed
    int code = 0;
};

struct SocialFriendsReply
{
    bool ok = false;
    std::string message; // why it failed
    std::vector<SocialFriend> friends;

    std::vector<SocialFriend> whoPlay() const;
    std::vector<SocialFriend> toInvite() const;
};

// A game-request dialog: the message, the title, a data word, a recipient filter ("app_users",
// "app_non_users" or empty for any friend), the recipients offered (empty: the player picks) and
// a closing word.
struct SocialRequestDialog
{
    std::string message;
    std::string title;
    std::string data;
    std::string filter;
    std::vector<std::string> recipients;
    std::string closing;
};

struct SocialDialogResult
{
    enum class Outcome
    {
        Finished,
        Cancelled,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    std::vector<std::string> recipients; // who the request went to
    std::string message;                 // why it failed
};

class SocialNetwork : public EventDispatcher
{
public:
    static constexpr const char* LOGIN_SUCCESS = "loginSuccess";
    static constexpr const char* LOGIN_CANCEL = "loginCancel";
    static constexpr const char* LOGIN_FAILED = "loginFailed";
    static constexpr const char* LOGOUT = "logout";
    static constexpr std::size_t MAX_ID_LENGTH = 64;

    struct Settings
    {
        std::filesystem::path dataFile; // empty: nobody is signed in
        // Root of the profile pictures: https, or http on a loopback host.
        std::string pictureRoot = "https://graph.social.localhost";
        // Where the provider remembers the user the player last let sign in, so that a later run
        // signs that user in again without asking (as a device keeps a network session); empty:
        // the question comes at every sign-in. A logout forgets it.
        std::filesystem::path sessionFile;
    };

    // Shows a dialog to the player with the friends that may be picked, and answers once with
    // the ids picked, or nothing when the player cancels.
    using DialogAnswer = std::function<void(std::optional<std::vector<std::string>> picked)>;
    using DialogPresenter = std::function<void(
        const SocialRequestDialog& dialog, const std::vector<SocialFriend>& candidates, DialogAnswer answer)>;
    // Asks the player whether to sign in as user, and answers once: true signs in, false cancels.
    using LoginAnswer = std::function<void(bool allow)>;
    using LoginPresenter = std::function<void(const SocialUser& user, LoginAnswer answer)>;

    // Throws std::invalid_argument for a picture root that is not https (or http on loopback).
    explicit SocialNetwork(Settings settings, FrameClock& clock = FrameClock::main());

    // The desktop always has this (local) service.
    static bool isSupported() { return true; }

    // Readies the service for the application; logins before it fail.
    void init(const std::string& appId);
    bool initialised() const { return !_appId.empty(); }

    // Signs in with the asked permissions; the outcome comes on a later frame as LOGIN_SUCCESS,
    // LOGIN_CANCEL (the player said no) or LOGIN_FAILED, with a SocialLoginResult as the event
    // data.
    void login(const std::vector<std::string>& permissions);
    // Signs out at once and sends LOGOUT.
    void logout();

    bool isAuthenticated() const { return _user.has_value(); }
    // The access token of the signed-in account, empty when nobody is signed in.
    const std::string& accessToken() const { return _token; }
    const std::optional<SocialUser>& user() const { return _user; }

    // The friends of the signed-in account, on a later frame.
    void requestFriends(std::function<void(const SocialFriendsReply&)> done);

    // Opens a request dialog; done gets the outcome once, on a later frame. Recipients that are
    // not friends passing the filter are dropped; nobody picked counts as a cancel.
    void showRequestDialog(const SocialRequestDialog& dialog,
                           std::function<void(const SocialDialogResult&)> done);
    // The game's chooser; without one every offered friend is picked.
    void setDialogPresenter(DialogPresenter presenter) { _presenter = std::move(presenter); }
    // The game's sign-in question, asked before a login completes unless the session file names
    // the file's user; without one the account of the file signs in at once.
    void setLoginPresenter(LoginPresenter presenter) { _loginPresenter = std::move(presenter); }

    // The square profile picture of a user; empty (with an error line) for an id that is not one.
    std::string pictureUrl(const std::string& userId) const;
    static bool isValidUserId(std::string_view id);

private:
    Settings _settings;
    FrameClock& _clock;
    Owner _owner;
    std::string _appId;
    std::optional<SocialUser> _user;
    std::string _token;
    std::vector<SocialFriend> _friends;
    DialogPresenter _presenter;
    LoginPresenter _loginPresenter;
    std::uint64_t _loginQuestion = 0;

    // Runs fn on the next frame, unless this service is gone by then.
    void later(std::function<void()> fn);
    // The account of the file: the user, the token, the permissions declined and the friends.
    struct FileAccount;
    static std::optional<FileAccount> readAccount(const std::filesystem::path& file, std::string& error);
    void finishLogin(const std::vector<std::string>& permissions);
    void completeLogin(const FileAccount& account, const std::vector<std::string>& permissions);
    // The user id the session file holds, or "" when there is none.
    std::string rememberedUser() const;
    void rememberUser(const std::string& userId) const;
};

} // namespace plat
