#include "controller/GameManager.h"

#include "controller/Account.h"
#include "controller/ErrorManager.h"
#include "controller/BattleManager.h"
#include "controller/EventManager.h"
#include "controller/GameBattleHost.h"
#include "controller/ISNSManager.h"
#include "controller/IStorageManager.h"
#include "controller/ITrackingManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "data/AssetData.h"
#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "data/SceneData.h"
#include "data/TrapData.h"
#include "platform/core/IntHashMap.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <unordered_map>

namespace vk::controller {

using nlohmann::json;
using plat::Json;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "GameManager";

std::unique_ptr<GameManager>& instanceSlot()
{
    static std::unique_ptr<GameManager> instance;
    return instance;
}

bool containsId(const json& list, const json& id)
{
    if (!list.is_array()) {
        return false;
    }
    for (const json& entry : list) {
        if (Json::looseEquals(Json::field(entry, "id"), id)) {
            return true;
        }
    }
    return false;
}

// The entries of list whose id is not in any of the excluding lists, in order.
json without(const json& list, std::initializer_list<const json*> excluding)
{
    json out = json::array();
    if (!list.is_array()) {
        return out;
    }
    for (const json& entry : list) {
        const json& id = Json::field(entry, "id");
        bool excluded = false;
        for (const json* other : excluding) {
            excluded = excluded || (other && containsId(*other, id));
        }
        if (!excluded) {
            out.push_back(entry);
        }
    }
    return out;
}

void append(json& out, const json& list)
{
    if (list.is_array()) {
        for (const json& entry : list) {
            out.push_back(entry);
        }
    }
}
} // namespace

struct GameManager::Data
{
    json news;
    json paymentBonus;
    json helpData;
    json uiControl;
    json friendData = json::array();
    json friendList = json::array();

    plat::IntHashMap<json> gearData;
    plat::IntHashMap<json> tamaData;
    plat::IntHashMap<json> itemData;
    plat::IntHashMap<json> scrollData;
    plat::IntHashMap<json> guardianData;
    plat::IntHashMap<json> gfoodData;

    // The map that holds records of an asset type, or null for types without one (skills
    // live in their list).
    plat::IntHashMap<json>* mapFor(int type)
    {
        switch (type) {
        case data::AssetData::WEAPON_ID:
        case data::AssetData::CLOTHING_ID:
        case data::AssetData::HEAD_ID:
        case data::AssetData::BACK_ID:
            return &gearData;
        case data::AssetData::TAMA_ID:
            return &tamaData;
        case data::AssetData::ITEM_ID:
            return &itemData;
        case data::AssetData::SCROLL_ID:
            return &scrollData;
        case data::AssetData::GUARDIAN_ID:
            return &guardianData;
        case data::AssetData::GUARDIAN_FOOD:
            return &gfoodData;
        default:
            return nullptr;
        }
    }
    json skillData = json::array();
    mutable std::unordered_map<int, std::size_t> skillPositions;
    json questData = json::array();
    json questEvents = json::array();
};

GameManager::GameManager() : _data(std::make_unique<Data>())
{
    hooks.clearPanels = [] { PanelManager::getInstance().clearPanels(); };
    // The services are set by the entry after the hub exists: read them at each call.
    appFriends = []() -> const json* {
        if (!snsManager) {
            return nullptr;
        }
        const json& list = snsManager->appFriends();
        return list.is_array() ? &list : nullptr;
    };
    hooks.trackScreen = [](const std::string& sceneName) {
        if (trackingManager) {
            trackingManager->trackScreen(sceneName);
        }
    };
    // The event hub and the popups serve these steps; a hub not built yet has no timers to touch.
    hooks.clearSceneTimers = [] {
        if (EventManager::exists()) {
            EventManager::getInstance().clear();
        }
    };
    hooks.stopAllTimers = [] {
        if (EventManager::exists()) {
            EventManager::getInstance().stopAllTimers();
        }
    };
    hooks.showMessage = [](const std::string& text, std::function<void()> onOk) {
        Popup::getInstance().message(text, std::move(onOk));
    };
    hooks.checkNewDate = [] {
        if (EventManager::exists()) {
            EventManager::getInstance().checkNewDate();
        }
    };
    teamSource = [](int side) { return BattleManager::i().getTeam(side); };
    battleHost = std::make_shared<GameBattleHost>();
    BattleManager::i().setHost(battleHost);
}

BattleManager& GameManager::battle()
{
    return BattleManager::i();
}

void GameManager::changeSoundVolume(double volume)
{
    if (hooks.changeSoundVolume) {
        hooks.changeSoundVolume(volume);
    }
}

view::IBattleScene* GameManager::battleScene() const
{
    return BattleManager::i().scene();
}

void GameManager::battleActionComplete()
{
    BattleManager::i().actionComplete();
}

void GameManager::battleEffectHit()
{
    BattleManager::i().effectHit();
}

GameManager::~GameManager() = default;

GameManager& GameManager::createInstance()
{
    if (instanceSlot()) {
        throw std::logic_error("createInstance :: instance already existed");
    }
    instanceSlot().reset(new GameManager());
    return *instanceSlot();
}

GameManager* GameManager::i()
{
    return instanceSlot().get();
}

void GameManager::destroyInstance()
{
    instanceSlot().reset();
}

LanguageManager& GameManager::languageManager()
{
    return LanguageManager::getInstance();
}

PanelManager& GameManager::panelManager()
{
    return PanelManager::getInstance();
}

TutorialManager& GameManager::tutorial()
{
    return TutorialManager::getInstance();
}

ErrorManager& GameManager::errorManager()
{
    return ErrorManager::getInstance();
}

void GameManager::startLoading()
{
    std::function<void()> onComplete = [this] {
        if (hooks.loadAssets) {
            hooks.loadAssets();
        } else {
            Logger::info(SOURCE, "startLoading :: language table loaded, no start-up loader to go on with");
        }
    };
    if (hooks.loadLanguage) {
        hooks.loadLanguage(std::move(onComplete));
    } else {
        languageManager().init(std::move(onComplete));
    }
}

void GameManager::appActivated()
{
    if (hooks.resumeSound) {
        hooks.resumeSound();
    }
    if (hooks.checkNewDate) {
        hooks.checkNewDate();
    }
}

void GameManager::appDeactivated()
{
    if (hooks.pauseSound) {
        hooks.pauseSound();
    }
}

NetManager& GameManager::netManager()
{
    return NetManager::getInstance();
}

EventManager& GameManager::eventManager()
{
    return EventManager::getInstance();
}

Account& GameManager::account()
{
    return Account::getInstance();
}

Popup& GameManager::popup()
{
    return Popup::getInstance();
}

std::string GameManager::getLang(const std::string& key) const
{
    return languageManager().get(key);
}

void GameManager::changeScene(const std::string& sceneName, std::optional<std::string> sceneAction)
{
    if (!data::SceneData::isScene(sceneName)) {
        throw std::invalid_argument("Scene name is not allowed");
    }
    if (hooks.dropCharacterAnimations) {
        hooks.dropCharacterAnimations();
    }
    if (hooks.clearPanels) {
        hooks.clearPanels();
    }
    if (hooks.clearSceneTimers) {
        hooks.clearSceneTimers();
    }
    _stateScene = sceneName;
    _sceneAction = std::move(sceneAction);
    if (!gameStage) {
        throw std::logic_error("GameManager::changeScene :: no root stage");
    }
    gameStage->addScene(sceneName);
    if (hooks.trackScreen) {
        hooks.trackScreen(sceneName);
    }
}

void GameManager::enableInput()
{
    if (gameStage) {
        gameStage->enableInput();
    }
}

void GameManager::disableInput()
{
    if (gameStage) {
        gameStage->disableInput();
    }
}

void GameManager::stopGame(std::optional<std::string> msg)
{
    Logger::error(SOURCE, "stopGame :: stopping game...");
    _stopped = true;
    if (gameStage) {
        gameStage->closeLoading(true);
    }
    if (hooks.stopAllTimers) {
        hooks.stopAllTimers();
    }
    if (hooks.dropMainCharacter) {
        hooks.dropMainCharacter();
    }
    const std::string text = msg ? *msg : getLang("error2");
    if (hooks.showMessage) {
        hooks.showMessage(text, [this] {
            if (exitApp) {
                exitApp();
            }
        });
    }
    enableInput();
}

void GameManager::debug(const std::string& msg)
{
    if (gameStage) {
        gameStage->debug(msg);
    }
}

json& GameManager::news()
{
    return _data->news;
}
json& GameManager::paymentBonus()
{
    return _data->paymentBonus;
}
json& GameManager::helpData()
{
    return _data->helpData;
}
json& GameManager::uiControl()
{
    return _data->uiControl;
}
json& GameManager::friendData()
{
    return _data->friendData;
}
json& GameManager::friendList()
{
    return _data->friendList;
}

json GameManager::mergedFrdList() const
{
    const json* app = appFriends ? appFriends() : nullptr;
    if (!app || !app->is_array()) {
        return _data->friendList.is_array() ? _data->friendList : json::array();
    }
    json out = *app;
    append(out, without(_data->friendList, {app}));
    return out;
}

json GameManager::allFriendData() const
{
    const json* app = appFriends ? appFriends() : nullptr;
    json out = json::array();
    if (app && app->is_array()) {
        json working = *app;
        append(working, without(_data->friendData, {app}));
        out = without(working, {&_data->friendList});
        append(out, _data->friendList);
        return out;
    }
    append(out, _data->friendList);
    append(out, without(_data->friendData, {&_data->friendList}));
    return out;
}

const json* GameManager::getAssetData(int id) const
{
    const int type = getAssetType(id);
    if (type == data::AssetData::SKILL_ID) {
        return getSkillData(id);
    }
    const plat::IntHashMap<json>* map = _data->mapFor(type);
    if (!map) {
        return nullptr;
    }
    auto it = map->find(id);
    return it == map->end() ? nullptr : &it->second;
}

const json* GameManager::getAssetByField(int type, const std::string& field, const json& value) const
{
    if (type == data::AssetData::SKILL_ID) {
        throw std::logic_error("getAssetByField :: cannot get skill data with this function");
    }
    const plat::IntHashMap<json>* map =
        type == data::AssetData::GUARDIAN_FOOD ? nullptr : _data->mapFor(type);
    if (!map) {
        Logger::error(SOURCE, "getAssetByField :: asset type not found");
        return nullptr;
    }
    for (const auto& [id, record] : *map) {
        if (Json::looseEquals(Json::field(record, field), value)) {
            return &record;
        }
    }
    return nullptr;
}

const json* GameManager::getSkillData(int id) const
{
    const json& skills = _data->skillData;
    if (auto it = _data->skillPositions.find(id);
        it != _data->skillPositions.end() && it->second < skills.size()) {
        return &skills[it->second];
    }
    for (std::size_t i = 0; i < skills.size(); ++i) {
        if (Json::intField(skills[i], "id") == id) {
            _data->skillPositions[id] = i;
            return &skills[i];
        }
    }
    Logger::error(SOURCE, "getSkillData :: id >> %s :: skill data not found", id);
    return nullptr;
}

const json* GameManager::getSkillByDep(int id) const
{
    for (const json& skill : _data->skillData) {
        if (Json::intField(skill, "dependency") == id) {
            return &skill;
        }
    }
    return nullptr;
}

const json* GameManager::getQuestData(int id) const
{
    for (const json& quest : _data->questData) {
        if (Json::intField(quest, "id") == id) {
            return &quest;
        }
    }
    return nullptr;
}

const json* GameManager::getEventQuest(int id) const
{
    for (const json& quest : _data->questEvents) {
        if (Json::intField(quest, "id") == id) {
            return &quest;
        }
    }
    return nullptr;
}

const data::NPCRow* GameManager::getNPCData(int id) const
{
    return data::NPCData::get(id);
}

const data::EnemyRow* GameManager::getEnemyData(int id) const
{
    return data::EnemyData::get(id);
}

const data::TrapRow* GameManager::getTrapData(int id) const
{
    return data::TrapData::get(id);
}

data::AttributeRecord& GameManager::getAttributeData(int n) const
{
    return data::AssetData::getAttributeData(n);
}

int GameManager::createIdCounter(int prefix)
{
    ++_idCounter;
    return prefix * 10000 + _idCounter;
}

void GameManager::putAssetRecord(int typePrefix, int id, json record)
{
    if (plat::IntHashMap<json>* map = _data->mapFor(typePrefix)) {
        (*map)[id] = std::move(record);
    }
}

void GameManager::setSkillData(json skills)
{
    _data->skillData = skills.is_array() ? std::move(skills) : json::array();
    _data->skillPositions.clear();
}

void GameManager::setQuestData(json quests, json questEvents)
{
    _data->questData = quests.is_array() ? std::move(quests) : json::array();
    _data->questEvents = questEvents.is_array() ? std::move(questEvents) : json::array();
}

const json& GameManager::skillData() const
{
    return _data->skillData;
}

const json& GameManager::questData() const
{
    return _data->questData;
}

const json& GameManager::questEvents() const
{
    return _data->questEvents;
}

bool GameManager::isBattleScene() const
{
    return _stateScene && *_stateScene == data::SceneData::BATTLE;
}

std::vector<character::CharacterCore*> GameManager::getTeam(int side) const
{
    return teamSource ? teamSource(side) : std::vector<character::CharacterCore*>{};
}

} // namespace vk::controller
