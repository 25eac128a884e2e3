// The hub behind the server client's context seam.
#include "controller/GameNetContext.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/ISNSManager.h"
#include "controller/QuestManager.h"
#include "controller/character/CharacterMain.h"

namespace vk::controller {

using nlohmann::json;

// Runs without the null check used by the other character calls, since this is the call that gives
// the hub its character.
void GameNetContext::setMainChar(const json& record)
{
    _hub.setMainChar(record);
}

// Without a signed-in character the record is dropped silently, not kept for later; the other
// character setters here behave the same way, so setMainChar has to come first.
void GameNetContext::setArenaRecord(const json& arenaRecord)
{
    if (_hub.mainChar) {
        _hub.mainChar->setArenaRecord(arenaRecord);
    }
}

// Accepts two shapes of entry, a bare integer or an object with an integer id, and skips the rest:
// [3, {"id": 7}, "x"] gives {3, 7}. No character, or quests that are not an array, gives an empty
// list.
std::vector<int> GameNetContext::completedQuests() const
{
    std::vector<int> ids;
    if (!_hub.mainChar) {
        return ids;
    }
    const json& done = _hub.mainChar->quests();
    if (!done.is_array()) {
        return ids;
    }
    for (const json& entry : done) {
        if (entry.is_number_integer()) {
            ids.push_back(entry.get<int>());
        } else if (entry.is_object() && entry.contains("id") && entry["id"].is_number_integer()) {
            ids.push_back(entry["id"].get<int>());
        }
    }
    return ids;
}

void GameNetContext::setStaminaData(int cur, int next, int max)
{
    if (_hub.mainChar) {
        _hub.mainChar->setStaminaData(cur, next, max);
    }
}

int GameNetContext::maxStamina() const
{
    // 0 stands for no character, so a caller must not take it as a real limit.
    return _hub.mainChar ? _hub.mainChar->max_stamina() : 0;
}

void GameNetContext::upgradeInv()
{
    if (_hub.mainChar) {
        _hub.mainChar->upgradeInv();
    }
}

void GameNetContext::returnInv()
{
    if (_hub.mainChar) {
        _hub.mainChar->returnInv();
    }
}

void GameNetContext::setTask(const json& tasks)
{
    if (_hub.mainChar) {
        _hub.mainChar->setTask(tasks);
    }
}

json GameNetContext::characterSP() const
{
    if (!_hub.mainChar) {
        // nullptr becomes a JSON null, which lets the caller tell a missing character from one
        // whose values are zero.
        return nullptr;
    }
    const character::CharacterMain& c = *_hub.mainChar;
    return json{{"hp", c.hpMax()}, {"cp", c.cpMax()}, {"power", c.power()}, {"agility", c.agility()}};
}

json GameNetContext::characterSummary() const
{
    if (!_hub.mainChar) {
        return nullptr;
    }
    const character::CharacterMain& c = *_hub.mainChar;
    const json& head = c.head();
    // The head is either a record with an id or already the bare value; a value without an id is
    // passed on unchanged.
    json headId = head.is_object() && head.contains("id") ? head["id"] : head;
    // Gold is read from the account, while the other values come from the character.
    return json{
        {"level", c.level()}, {"name", c.name()}, {"head", headId}, {"gold", GameManager::account().gold()}};
}

void GameNetContext::addReward(const json& item)
{
    if (_hub.mainChar) {
        _hub.mainChar->addReward(item);
    }
}

std::vector<std::string> GameNetContext::socialFriends() const
{
    // The social manager may not be there; the empty list then reads the same as having no friends
    // who play.
    return GameManager::snsManager ? GameManager::snsManager->friends() : std::vector<std::string>{};
}

void GameNetContext::setAppFriends(const json& friends)
{
    if (GameManager::snsManager) {
        GameManager::snsManager->setAppFriends(friends);
    }
}

json GameNetContext::questFriends() const
{
    return QuestManager::getInstance().questFriendRefs();
}

void GameNetContext::setQuestStart(const json& rewards, const json& questFlow)
{
    QuestManager::getInstance().setQuestStart(rewards, questFlow);
}

void GameNetContext::setTimerQuests(const json& quests)
{
    QuestManager::getInstance().setTimerQuests(quests);
}

void GameNetContext::setBonusQuests(const json& bonus)
{
    QuestManager::getInstance().setBonusQuests(bonus);
}

void GameNetContext::getAccessToken(std::function<void(std::optional<std::string> token)> done)
{
    if (_hub.hooks.getAccessToken) {
        _hub.hooks.getAccessToken(std::move(done));
    } else {
        // With no hook installed the callback still runs, at once and inside this call, so a
        // caller waiting for the token is not left hanging.
        done(std::nullopt);
    }
}

void GameNetContext::socialLogout()
{
    // The friends are emptied before the hook runs and whether or not one is installed, so the old
    // list does not outlast the logout.
    setAppFriends(json::array());
    if (_hub.hooks.socialLogout) {
        _hub.hooks.socialLogout();
    }
}

void GameNetContext::restartLogin()
{
    _hub.init();
}

} // namespace vk::controller
