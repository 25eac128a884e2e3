/*
 * Acts as a social network backed by a local account file. login() defers to finishLogin(), which
 * reads the file, asks the player if a presenter is set and the user is not the remembered one,
 * and ends in completeLogin(). That fills _user, _token and _friends, which requestFriends() and
 * showRequestDialog() draw on and logout() clears. Login outcomes and answers arrive through the
 * frame clock and not inside the call, whereas logout() sends its event at once. init() has to
 * come before a login runs.
 */
#include "platform/services/SocialNetwork.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/HttpClient.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace plat {

using nlohmann::json;

namespace {

constexpr const char* NOT_SIGNED_IN = "not signed in";

// An id from the file as text: a text as it stands, a whole number as its digits.
std::string idText(const json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return value.dump();
    }
    // Other kinds, such as 1.5 or null, give an empty id, which isValidUserId() refuses.
    return {};
}

// A missing key and a value that is not text both give an empty string, so callers have one case
// to test.
std::string textOf(const json& record, const char* key)
{
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// Everything one read of the file yields. It stays apart from the signed-in state until
// completeLogin() copies it over, so a failed or cancelled login leaves the present session as it
// was.
struct SocialNetwork::FileAccount
{
    SocialUser user;
    std::string token;
    std::vector<std::string> declined;
    std::vector<SocialFriend> friends;
};

// Reads the account file; the error text says what is wrong, never what the token is.
std::optional<SocialNetwork::FileAccount> SocialNetwork::readAccount(const std::filesystem::path& file,
                                                                     std::string& error)
{
    if (file.empty()) {
        error = NOT_SIGNED_IN;
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the account file >> " + file.string();
        return std::nullopt;
    }
    // Parsing without exceptions gives a discarded value on bad JSON, which is not an object and
    // so ends in the error below.
    json data = json::parse(in, nullptr, false);
    if (!data.is_object()) {
        error = "the account file is not a JSON object >> " + file.string();
        return std::nullopt;
    }
    FileAccount account;
    const json user = data.value("user", json());
    // value() throws on anything but an object, hence the test first; a "user" of another kind
    // leaves the id empty and is refused below.
    account.user.id = user.is_object() ? idText(user.value("id", json())) : std::string();
    account.user.name = user.is_object() ? textOf(user, "name") : std::string();
    account.token = textOf(data, "accessToken");
    // Without a proper id or token the whole account is refused, unlike a bad friend further down,
    // which costs that one entry.
    if (!SocialNetwork::isValidUserId(account.user.id) || account.token.empty()) {
        error = "the account file has no valid user id and access token >> " + file.string();
        return std::nullopt;
    }
    if (auto declined = data.find("declinedPermissions"); declined != data.end() && declined->is_array()) {
        for (const json& permission : *declined) {
            if (permission.is_string()) {
                account.declined.push_back(permission.get<std::string>());
            }
        }
    }
    if (auto friends = data.find("friends"); friends != data.end() && friends->is_array()) {
        for (const json& entry : *friends) {
            SocialFriend social;
            // An entry that is not an object keeps its empty id and is skipped by the check below.
            if (entry.is_object()) {
                social.id = idText(entry.value("id", json()));
                social.name = textOf(entry, "name");
                auto installed = entry.find("installed");
                // A missing "installed", or one that is not a boolean, counts as not installed.
                social.installed =
                    installed != entry.end() && installed->is_boolean() && installed->get<bool>();
            }
            if (!SocialNetwork::isValidUserId(social.id)) {
                Log::error("SocialNetwork", "login :: friend without a valid id skipped >> %s",
                           file.string());
                continue;
            }
            account.friends.push_back(std::move(social));
        }
    }
    return account;
}

// whoPlay() and toInvite() split the list by the same flag, so a friend is in exactly one of them,
// in the order of the file.
std::vector<SocialFriend> SocialFriendsReply::whoPlay() const
{
    std::vector<SocialFriend> out;
    std::copy_if(friends.begin(), friends.end(), std::back_inserter(out),
                 [](const auto& f) { return f.installed; });
    return out;
}

std::vector<SocialFriend> SocialFriendsReply::toInvite() const
{
    std::vector<SocialFriend> out;
    std::copy_if(friends.begin(), friends.end(), std::back_inserter(out),
                 [](const auto& f) { return !f.installed; });
    return out;
}

SocialNetwork::SocialNetwork(Settings settings, FrameClock& clock)
    : _settings(std::move(settings)), _clock(clock)
{
    // A reference, so the trimming changes the stored setting. pictureUrl() adds its own slash and
    // would otherwise produce a double one.
    std::string& root = _settings.pictureRoot;
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    // A "?" or "#" in the root would turn the path that pictureUrl() appends into a query or a
    // fragment.
    const bool plain = std::none_of(root.begin(), root.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#' || c == '"' || c == '\\' ||
               c > '~';
    });
    if (!HttpClient::checkUrl(root).empty() || !plain) {
        throw std::invalid_argument("SocialNetwork :: picture root must be https (or http on loopback) >> " +
                                    root);
    }
}

void SocialNetwork::init(const std::string& appId)
{
    _appId = appId;
}

// Binding to _owner ties the call to this object's life, which is what lets the callbacks passed
// in capture this.
void SocialNetwork::later(std::function<void()> fn)
{
    _clock.delayCall(_owner.bind(std::move(fn)), 0);
}

void SocialNetwork::login(const std::vector<std::string>& permissions)
{
    later([this, permissions] { finishLogin(permissions); });
}

void SocialNetwork::finishLogin(const std::vector<std::string>& permissions)
{
    std::string error;
    std::optional<FileAccount> account;
    // Tested when the deferred call runs and not in login(), so an init() made right after login()
    // still counts.
    if (!initialised()) {
        error = "the social network was not initialised";
    } else {
        account = readAccount(_settings.dataFile, error);
    }
    if (!account) {
        SocialLoginResult result;
        result.message = error;
        result.code = 1;
        Log::debug("SocialNetwork", "login failed >> %s", error);
        dispatchEventWith(LOGIN_FAILED, false, result);
        return;
    }
    // No question is asked without a presenter, or when the session file names this same user.
    // Another user in the account file brings the question back.
    if (!_loginPresenter || rememberedUser() == account->user.id) {
        completeLogin(*account, permissions);
        return;
    }
    // Only the answer to the latest question counts (a question the game took off its screen
    // unanswered is replaced by the next login's), once, while this service lives; it lands on a
    // later frame like every outcome.
    const std::uint64_t question = ++_loginQuestion;
    // Shared, because copies of the answer function must agree on whether it was used.
    auto answered = std::make_shared<bool>(false);
    // The account is copied in, as the local one is gone by the time the player answers.
    _loginPresenter(account->user, [this, token = _owner.token(), question, answered, account = *account,
                                    permissions](bool allow) {
        // The order matters: _loginQuestion belongs to this object and may be read only after the
        // token has shown that it still lives.
        if (*answered || !token.alive() || question != _loginQuestion) {
            return;
        }
        *answered = true;
        later([this, allow, account, permissions] {
            if (allow) {
                completeLogin(account, permissions);
                return;
            }
            Log::debug("SocialNetwork", "login cancelled by the player");
            dispatchEventWith(LOGIN_CANCEL, false, SocialLoginResult{});
        });
    });
}

// Sorts the requested permissions by the file's declined list: with "email" declined, a request
// for "email" and "friends" gives declined "email" and granted "friends". A permission the file
// does not mention counts as granted.
void SocialNetwork::completeLogin(const FileAccount& account, const std::vector<std::string>& permissions)
{
    SocialLoginResult result;
    for (const std::string& permission : permissions) {
        const bool declined =
            std::find(account.declined.begin(), account.declined.end(), permission) != account.declined.end();
        (declined ? result.declined : result.granted).push_back(permission);
    }
    // The state is set before the event goes out, so a listener already finds the new user and
    // friends.
    _user = account.user;
    _token = account.token;
    _friends = account.friends;
    rememberUser(_user->id);
    Log::debug("SocialNetwork", "signed in >> %s", _user->id);
    dispatchEventWith(LOGIN_SUCCESS, false, result);
}

// Gives an empty text when there is no session file, or when its first line is not a valid id.
// That never equals the id of an accepted account, so the question is asked.
std::string SocialNetwork::rememberedUser() const
{
    if (_settings.sessionFile.empty()) {
        return {};
    }
    std::ifstream in(_settings.sessionFile, std::ios::binary);
    std::string id;
    std::getline(in, id);
    return isValidUserId(id) ? id : std::string();
}

// An empty id forgets the session by removing the file.
void SocialNetwork::rememberUser(const std::string& userId) const
{
    if (_settings.sessionFile.empty()) {
        return;
    }
    try {
        if (userId.empty()) {
            std::error_code ignored;
            std::filesystem::remove(_settings.sessionFile, ignored);
        } else {
            AtomicFile::write(_settings.sessionFile, userId + "\n", 0600);
        }
    } catch (const std::exception& e) {
        // Only a question more at the next sign-in.
        Log::error("SocialNetwork", "the session could not be kept >> %s", e.what());
    }
}

// Also forgets the remembered user, so the next login asks again if a presenter is set. The event
// is sent even when nobody was signed in.
void SocialNetwork::logout()
{
    rememberUser("");
    _user.reset();
    _token.clear();
    _friends.clear();
    dispatchEventWith(LOGOUT, false, SocialLoginResult{});
}

// The sign-in is tested when the deferred call runs, so a logout() made right after the request
// still gives a failed reply.
void SocialNetwork::requestFriends(std::function<void(const SocialFriendsReply&)> done)
{
    later([this, done = std::move(done)] {
        SocialFriendsReply reply;
        if (!isAuthenticated()) {
            reply.message = NOT_SIGNED_IN;
        } else {
            reply.ok = true;
            reply.friends = _friends;
        }
        if (done) {
            done(reply);
        }
    });
}

void SocialNetwork::showRequestDialog(const SocialRequestDialog& dialog,
                                      std::function<void(const SocialDialogResult&)> done)
{
    // The chooser may answer after this service is gone: the answer then touches nothing.
    auto deliver = [token = _owner.token(), &clock = _clock,
                    done = std::move(done)](SocialDialogResult result) {
        if (!token.alive()) {
            return;
        }
        // The token is tested when the answer comes and again when the delayed call runs, since
        // the service may go away in between. The clock is captured by itself so that this is not
        // needed.
        clock.delayCall(
            [token, done, result = std::move(result)] {
                if (token.alive() && done) {
                    done(result);
                }
            },
            0);
    };
    if (!isAuthenticated()) {
        deliver({SocialDialogResult::Outcome::Failed, {}, NOT_SIGNED_IN});
        return;
    }

    // Who may receive this request: friends that pass the filter, narrowed to the offered ones.
    std::vector<SocialFriend> candidates;
    // A filter word other than these two lets every friend through.
    for (const SocialFriend& social : _friends) {
        const bool passes = dialog.filter == "app_users"       ? social.installed
                            : dialog.filter == "app_non_users" ? !social.installed
                                                               : true;
        // An empty recipients list means no narrowing, not that nobody is offered.
        const bool offered = dialog.recipients.empty() ||
                             std::find(dialog.recipients.begin(), dialog.recipients.end(), social.id) !=
                                 dialog.recipients.end();
        if (passes && offered) {
            candidates.push_back(social);
        }
    }

    // Shared between copies of the answer function, so a second call through a copy is ignored
    // too.
    auto answered = std::make_shared<bool>(false);
    DialogAnswer answer = [deliver, candidates, answered](std::optional<std::vector<std::string>> picked) {
        if (*answered) {
            return; // a dialog closes once
        }
        *answered = true;
        SocialDialogResult result;
        if (picked) {
            // The picked ids are checked again, as the presenter may return anything. With
            // candidates a and b, picking b, b, x leaves just b.
            for (const std::string& id : *picked) {
                const bool isCandidate = std::any_of(candidates.begin(), candidates.end(),
                                                     [&](const SocialFriend& f) { return f.id == id; });
                const bool repeated = std::find(result.recipients.begin(), result.recipients.end(), id) !=
                                      result.recipients.end();
                if (isCandidate && !repeated) {
                    result.recipients.push_back(id);
                }
            }
        }
        // No answer, an empty choice and a choice of unknown ids all end as Cancelled, so Finished
        // comes with at least one recipient.
        result.outcome = result.recipients.empty() ? SocialDialogResult::Outcome::Cancelled
                                                   : SocialDialogResult::Outcome::Finished;
        deliver(std::move(result));
    };

    if (_presenter) {
        _presenter(dialog, candidates, std::move(answer));
        return;
    }
    // Without a presenter all candidates count as picked. If there are none, the empty list ends
    // as Cancelled.
    std::vector<std::string> everyone;
    for (const SocialFriend& social : candidates) {
        everyone.push_back(social.id);
    }
    answer(std::move(everyone));
}

// The ids end up in a web address and as a line of the session file, so characters with a meaning
// in either, such as "/", "?" or a line break, are refused.
bool SocialNetwork::isValidUserId(std::string_view id)
{
    return !id.empty() && id.size() <= MAX_ID_LENGTH && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

std::string SocialNetwork::pictureUrl(const std::string& userId) const
{
    // A valid id needs no escaping in the address below; for any other the caller gets an empty
    // text.
    if (!isValidUserId(userId)) {
        Log::error("SocialNetwork", "pictureUrl :: not a user id >> %s", userId);
        return {};
    }
    return _settings.pictureRoot + "/" + userId + "/picture?type=square";
}

} // namespace plat
