// The friend request by id.
#include "mobile/view/AddFriend.h"

#include "controller/GameManager.h"
#include "controller/ISNSManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "mobile/utils/AssetManifest.h"
#include "platform/io/Json.h"

#include <algorithm>

namespace vk::mobile::view {

using controller::GameManager;
using controller::Popup;
using nlohmann::json;
using plat::Json;
using vk::controller::lang;

namespace {

constexpr FriendIdPanel::Texts TEXTS_OF_ADD = {"fh23", "fh25", "fh24", "fh21", "btn2", "af2"};
constexpr const char* ALREADY_FRIENDS = "s9";
constexpr const char* REQUEST_SENT = "s7";

// An entry may be a bare id or an object carrying one, so 7 is found in both [7] and [{"id": 7}].
// A list that is not an array counts as holding no one.
bool listed(const json& list, int id)
{
    return list.is_array() && std::any_of(list.begin(), list.end(), [id](const json& entry) {
               return (entry.is_number() ? entry.get<int>() : Json::intField(entry, "id")) == id;
           });
}

} // namespace

// Built once, on the first call: the shared list from FriendIdPanel plus the two messages that
// this panel alone shows.
const utils::AssetManifest& AddFriend::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made = sharedAssets(VIEW_NAME, LAYOUT, TEXTS_OF_ADD);
        made.langKeys.insert(made.langKeys.end(), {ALREADY_FRIENDS, REQUEST_SENT});
        return made;
    }();
    return list;
}

bool AddFriend::isFriend(int id)
{
    GameManager* hub = GameManager::i();
    // A missing hub or no match in the game's list does not settle the answer; the social list is
    // still searched below.
    if (hub && listed(hub->friendList(), id)) {
        return true;
    }
    return GameManager::snsManager && listed(GameManager::snsManager->appFriends(), id);
}

AddFriend::AddFriend() : FriendIdPanel(VIEW_NAME, LAYOUT, TEXTS_OF_ADD) {}

void AddFriend::onRequestTriggered(int id)
{
    // Checked before anything is sent, so a player already a friend costs no request.
    if (isFriend(id)) {
        Popup::getInstance().message(lang(ALREADY_FRIENDS));
        return;
    }
    // The confirmation is shown by the callback given to friendRequest, not straight after the
    // call.
    controller::NetManager::getInstance().friendRequest(
        id, owner().bind(std::function<void()>([] { Popup::getInstance().message(lang(REQUEST_SENT)); })));
}

} // namespace vk::mobile::view
