// The character model's seams served by the hub, the account, the event hub and the server client.
#include "controller/GameCharacterContext.h"

#include "controller/Account.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/ISNSManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"

namespace vk::controller {

using character::CharacterCore;
using character::CharacterMain;
using character::Player;
using nlohmann::json;

// One adapter object serves all three roles, so the fallback id counter is shared whichever role a
// caller comes through. The local pointer ends with this call, and the three holders keep the
// adapter alive from then on.
void GameCharacterContext::install()
{
    auto adapter = std::make_shared<GameCharacterContext>();
    CharacterCore::setContext(adapter);
    Player::setNet(adapter);
    CharacterMain::setMainContext(adapter);
}

// Each holder is tested by itself, because a test may have replaced just one of them. The cast
// asks for the type, not for one object, so an adapter from an earlier install call is taken out
// too.
void GameCharacterContext::uninstall()
{
    // A test may have put its own in place since: that one stays.
    if (dynamic_cast<GameCharacterContext*>(&CharacterCore::context())) {
        // A null pointer asks for the default context, so context() still has something to refer
        // to afterwards.
        CharacterCore::setContext(nullptr);
    }
    if (dynamic_cast<GameCharacterContext*>(&Player::net())) {
        Player::setNet(nullptr);
    }
    if (dynamic_cast<GameCharacterContext*>(&CharacterMain::mainContext())) {
        CharacterMain::setMainContext(nullptr);
    }
}

// ---- every unit ----

const json* GameCharacterContext::getAssetData(int id) const
{
    // The hub is null before createInstance and again once destroyInstance has begun, so a unit
    // living longer than the hub gets a null record here instead of reaching a dead object.
    const GameManager* hub = GameManager::i();
    return hub ? hub->getAssetData(id) : nullptr;
}

std::optional<std::uint64_t> GameCharacterContext::assetRecordsVersion() const
{
    // An empty answer means there is no hub, which no version number can be mistaken for.
    const GameManager* hub = GameManager::i();
    return hub ? hub->assetRecordsVersion() : std::nullopt;
}

bool GameCharacterContext::isBattleScene() const
{
    const GameManager* hub = GameManager::i();
    return hub && hub->isBattleScene();
}

std::vector<CharacterCore*> GameCharacterContext::getTeam(int side) const
{
    const GameManager* hub = GameManager::i();
    return hub ? hub->getTeam(side) : std::vector<CharacterCore*>{};
}

void GameCharacterContext::collectTeam(int side, std::vector<CharacterCore*>& team) const
{
    if (const GameManager* hub = GameManager::i()) {
        hub->collectTeam(side, team);
    } else {
        // Callers may reuse one vector between calls. Without the clearing, pointers to units of
        // an earlier battle would stay in it.
        team.clear();
    }
}

int GameCharacterContext::createIdCounter(int prefix)
{
    GameManager* hub = GameManager::i();
    // Both ways build the same form of id. With prefix 3 and no hub, the first unit gets 3 * 10000
    // + 1 = 30001 and the next 30002.
    return hub ? hub->createIdCounter(prefix) : prefix * 10000 + ++_fallbackCounter;
}

void GameCharacterContext::changeSoundVolume(double volume)
{
    if (GameManager* hub = GameManager::i()) {
        hub->changeSoundVolume(volume);
    }
}

view::IBattleScene* GameCharacterContext::battleScene() const
{
    const GameManager* hub = GameManager::i();
    return hub ? hub->battleScene() : nullptr;
}

void GameCharacterContext::battleActionComplete()
{
    if (GameManager* hub = GameManager::i()) {
        hub->battleActionComplete();
    }
}

void GameCharacterContext::battleEffectHit()
{
    if (GameManager* hub = GameManager::i()) {
        hub->battleEffectHit();
    }
}

// ---- the signed-in character ----

int GameCharacterContext::gold() const
{
    // The balance belongs to the account, which is its own singleton, so gold and jade need no hub
    // and no null test.
    return Account::getInstance().gold();
}

void GameCharacterContext::setGold(int value)
{
    Account::getInstance().setGold(value);
}

int GameCharacterContext::jade() const
{
    return Account::getInstance().jade();
}

void GameCharacterContext::setJade(int value)
{
    Account::getInstance().setJade(value);
}

void GameCharacterContext::dispatchStatusUpdate()
{
    EventManager::getInstance().dispatchEventWith(EventManager::STATUS_UPDATE);
}

void GameCharacterContext::setStaSyncTime(std::int64_t unixSeconds)
{
    // This writes the field and nothing more; the timer is started by the separate
    // startStaminaTimer call.
    EventManager::getInstance().staSyncTime = unixSeconds;
}

void GameCharacterContext::startStaminaTimer()
{
    EventManager::getInstance().startStaminaTimer();
}

std::string GameCharacterContext::getLang(const std::string& key, const std::vector<std::string>& args) const
{
    return LanguageManager::getInstance().getWith(key, args);
}

void GameCharacterContext::message(const std::string& text)
{
    Popup::getInstance().message(text);
}

void GameCharacterContext::info(const std::string& text)
{
    Popup::getInstance().info(text);
}

void GameCharacterContext::stopGame(const std::optional<std::string>& msg)
{
    if (GameManager* hub = GameManager::i()) {
        // The hub drops its main character during this call, so a character calling it must not
        // count on being alive afterwards. The hub takes the text by value, so it outlives that
        // drop. Without a hub nothing is shown.
        hub->stopGame(msg);
    }
}

bool GameCharacterContext::isSocialEnabled() const
{
    // The service is a static pointer that the entry sets later, so it is tested at each call;
    // none set counts as not enabled.
    return GameManager::snsManager && GameManager::snsManager->isEnabled();
}

// ---- the player's own server calls ----

void GameCharacterContext::equipSet(int setId)
{
    // The server client does not hang on the hub either, so these calls are passed straight on.
    NetManager::getInstance().equipSet(setId);
}

void GameCharacterContext::updateEquipSet(int setId, const json& setData)
{
    NetManager::getInstance().updateEquipSet(setId, setData);
}

void GameCharacterContext::syncStamina()
{
    NetManager::getInstance().syncStamina();
}

void GameCharacterContext::refreshTask()
{
    NetManager::getInstance().refreshTask();
}

void GameCharacterContext::useItem(const json& item, const json& extra)
{
    NetManager::getInstance().useItem(item, extra);
}

void GameCharacterContext::embed(const json& gear, const json& tama, int slot)
{
    NetManager::getInstance().embed(gear, tama, slot);
}

void GameCharacterContext::trainSkill(int sid, const json& remove)
{
    NetManager::getInstance().trainSkill(sid, remove);
}

void GameCharacterContext::craftGear(const json& gear, int upgradeId, const json& remove,
                                     std::function<void()> onRefused)
{
    NetManager::getInstance().craftGear(gear, upgradeId, remove, std::move(onRefused));
}

} // namespace vk::controller
