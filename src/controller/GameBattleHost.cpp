// The battle's reach into the running game, through the hub and the hooks of later managers.
#include "controller/GameBattleHost.h"

#include "controller/Account.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "view/IBattleScene.h"
#include "view/IGameStage.h"

namespace vk::controller {

std::optional<std::string> GameBattleHost::stateScene() const
{
    const GameManager* hub = GameManager::i();
    return hub ? hub->stateScene() : std::nullopt;
}

void GameBattleHost::changeScene(const std::string& sceneName)
{
    if (GameManager* hub = GameManager::i()) {
        hub->changeScene(sceneName);
    }
}

// Null without a hub or game stage, and also when the current scene is not a battle scene, because
// the cast then fails. Callers must check the result.
view::IBattleScene* GameBattleHost::currentBattleScene() const
{
    const GameManager* hub = GameManager::i();
    if (hub == nullptr || hub->gameStage == nullptr) {
        return nullptr;
    }
    return dynamic_cast<view::IBattleScene*>(hub->gameStage->curScene());
}

std::string GameBattleHost::getLang(const std::string& key) const
{
    const GameManager* hub = GameManager::i();
    // Without a hub the key itself comes back, so the caller still has a text to show.
    return hub ? hub->getLang(key) : key;
}

std::shared_ptr<character::CharacterDisplay> GameBattleHost::mainChar() const
{
    return hooks.mainChar ? hooks.mainChar() : nullptr;
}

void GameBattleHost::dispatchEvent(const std::string& type)
{
    // A set hook takes the event over completely, and the event hub doesn't see it. The default
    // path builds the event hub if it doesn't exist yet.
    if (hooks.dispatchEvent) {
        hooks.dispatchEvent(type);
    } else {
        EventManager::getInstance().dispatchEventWith(type);
    }
}

void GameBattleHost::message(const std::string& key, const std::vector<std::string>& args)
{
    // The hook receives the untranslated key and arguments; translation happens only on the
    // default path. The same holds for the key in info() and confirm().
    if (hooks.message) {
        hooks.message(key, args);
    } else {
        Popup::getInstance().message(GameManager::languageManager().getWith(key, args));
    }
}

void GameBattleHost::info(const std::string& key)
{
    if (hooks.info) {
        hooks.info(key);
    } else {
        Popup::getInstance().info(getLang(key));
    }
}

void GameBattleHost::confirm(const std::string& key, std::function<void()> onYes, std::function<void()> onNo)
{
    if (hooks.confirm) {
        // Only one branch runs, so each callback is moved once and ends up with a single receiver.
        hooks.confirm(key, std::move(onYes), std::move(onNo));
    } else {
        Popup::getInstance().confirm(getLang(key), std::move(onYes), std::move(onNo));
    }
}

void GameBattleHost::playSound(const std::string& name)
{
    if (hooks.playSound) {
        hooks.playSound(name);
    }
}

int GameBattleHost::countItem(int id) const
{
    // While the hook is unset, each item counts as 0 and useItem() does nothing.
    return hooks.countItem ? hooks.countItem(id) : 0;
}

void GameBattleHost::useItem(int id)
{
    if (hooks.useItem) {
        hooks.useItem(id);
    }
}

int GameBattleHost::jade() const
{
    // This hook and payRevive are independent: replacing only the balance still sends the payment
    // through the net manager.
    return hooks.jade ? hooks.jade() : Account::getInstance().jade();
}

void GameBattleHost::payRevive()
{
    if (hooks.payRevive) {
        hooks.payRevive();
    } else {
        GameManager::netManager().payRevive();
    }
}

} // namespace vk::controller
