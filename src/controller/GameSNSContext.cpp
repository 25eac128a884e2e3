// The social network service's seam served by the hub's character and the server client.
#include "controller/GameSNSContext.h"

#include "controller/GameManager.h"
#include "controller/NetManager.h"
#include "controller/character/CharacterMain.h"

#include <nlohmann/json.hpp>

namespace vk::controller {

namespace {
// Looked up afresh at each call, so a character replaced by a new login is picked up. The hub
// keeps ownership; do not store the pointer.
character::CharacterMain* signedIn()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}
} // namespace

nlohmann::json* GameSNSContext::characterRecord()
{
    character::CharacterMain* main = signedIn();
    // Points into the live character, so writes through it change that character's own record.
    return main ? &main->record() : nullptr;
}

void GameSNSContext::addGift()
{
    if (character::CharacterMain* main = signedIn()) {
        main->setGift(main->gift());
    }
}

bool GameSNSContext::isConnected() const
{
    // exists() is asked first; without a client the test stops there and getInstance() is not
    // called.
    return NetManager::exists() && NetManager::getInstance().isConnected();
}

void GameSNSContext::getFriends()
{
    NetManager::getInstance().getFriends();
}

void GameSNSContext::sendRequestGift(const nlohmann::json& ids, int type)
{
    NetManager::getInstance().sendRequestGift(ids, type);
}

} // namespace vk::controller
