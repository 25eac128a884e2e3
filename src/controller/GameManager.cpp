/*
 * Runs the game as one hub that keeps the server's records, the settings, the signed-in character
 * and the background music, and reaches other managers through replaceable hooks. The login road
 * goes from init through the server client's COMPLETE event to preload, start and the first scene,
 * after which streamLoginEvents opens the login windows one after another. Asset lookups hand out
 * pointers into the stored records, and a version number changes when those records do. connectNet
 * gives the client and the characters their way back to the hub, and the destructor takes it away.
 */
#include "controller/GameManager.h"

#include "controller/Account.h"
#include "controller/ArenaManager.h"
#include "controller/AssetCore.h"
#include "controller/BattleManager.h"
#include "controller/ErrorManager.h"
#include "controller/EventManager.h"
#include "controller/GameBattleHost.h"
#include "controller/GameCharacterContext.h"
#include "controller/GameNetContext.h"
#include "controller/ISNSManager.h"
#include "controller/IStorageManager.h"
#include "controller/ITrackingManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/QuestManager.h"
#include "controller/SoundLog.h"
#include "controller/TutorialCharacter.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "data/PaymentData.h"
#include "data/SceneData.h"
#include "data/TrapData.h"
#include "mobile/utils/AssetManifest.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/IntHashMap.h"
#include "platform/display/AssetSet.h"
#include "platform/io/Json.h"
#include "plugins/AdMobManager.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"
#include "view/ICharacterView.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace vk::controller {

using nlohmann::json;
using plat::Json;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "GameManager";
// The background music loops this many times.
constexpr int MUSIC_LOOPS = 999;

// The slot is a local static, built at its first use, so it does not depend on the order in which
// other statics start. createInstance, i and destroyInstance share it, and an empty slot means
// there is no hub.
std::unique_ptr<GameManager>& instanceSlot()
{
    static std::unique_ptr<GameManager> instance;
    return instance;
}

// Anything but an array counts as a list with nobody in it, so a friend list that is still null
// excludes no one.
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
    // Entries are checked against the other lists and not against each other, so a duplicate
    // within list stays. With ids 1, 2, 3 and an excluding list holding 2, the result is 1, 3.
    // Null pointers among the excluding lists are passed over.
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

// Copies the entries to the end of out, which has to be an array or null. A list that is not an
// array adds nothing.
void append(json& out, const json& list)
{
    if (list.is_array()) {
        for (const json& entry : list) {
            out.push_back(entry);
        }
    }
}
} // namespace

// The hub holds this through a pointer, so its const methods still reach a non-const Data. That is
// how getAssetData can call mapFor, which is not const itself.
struct GameManager::Data
{
    // Null until something is assigned, and streamLoginEvents opens the news window for a value
    // that is not null.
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
        // The four kinds of gear share one map, so their ids must not overlap, and a search by
        // field for one kind also meets the records of the other three.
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
    // Remembers where in skillData an id was found. It is filled by getSkillData and must be
    // cleared with each new list, or it would lead to the wrong skill.
    mutable std::unordered_map<int, std::size_t> skillPositions;
    json questData = json::array();
    json questEvents = json::array();

    // Both settings count as on until loadSettings has read the stored ones.
    json settings = {{data::Config::SETTING_BGM, 1}, {data::Config::SETTING_SOUND, 1}};
    // The current music, the channel it plays on (none while paused or off) and where it was
    // paused, in milliseconds.
    std::shared_ptr<plat::Sound> music;
    std::shared_ptr<plat::SoundChannel> musicChannel;
    double pausePosition = 0;
    // Sound effects decoded once per loaded sound file, dropped with the file.
    struct DecodedEffect
    {
        // A weak pointer lets the asset set release the file, and its expiry tells playSoundEffect
        // that the decoded sound can go as well.
        std::weak_ptr<const plat::SoundFile> file;
        std::shared_ptr<plat::Sound> sound;
    };
    std::map<const plat::SoundFile*, DecodedEffect> effects;
};

namespace {

// Asset record versions are drawn from one sequence, so a new hub never repeats an old one's.
std::uint64_t nextAssetRecordsVersion()
{
    // The first version handed out is 1, so 0 never stands for a real state of the records.
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

// Fills the hooks with their usual targets. Callers test and call a hook at the moment they need
// it, so one replaced later takes effect at once. createInstance fills the slot after this
// constructor has returned, so code run from here still gets null from i().
GameManager::GameManager() : _data(std::make_unique<Data>()), _assetRecordsVersion(nextAssetRecordsVersion())
{
    hooks.clearPanels = [] { PanelManager::getInstance().clearPanels(); };
    hooks.showAds = [] { showAds(); };
    // The services are set by the entry after the hub exists: read them at each call.
    appFriends = []() -> const json* {
        if (!snsManager) {
            return nullptr;
        }
        const json& list = snsManager->appFriends();
        // Null and an empty array mean different things to the readers: null says the list is not
        // known yet, which sendFriendRequest waits for, while an empty array says it is known and
        // has nobody in it.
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
    hooks.resumeSound = [this] { resumeSound(); };
    hooks.pauseSound = [this] { pauseSound(); };
    hooks.checkNewDate = [] {
        if (EventManager::exists()) {
            EventManager::getInstance().checkNewDate();
        }
    };
    hooks.dropMainCharacter = [this] { mainChar.reset(); };
    hooks.dropCharacterAnimations = [this] { dropMainCharAnimations(); };
    hooks.initMainChar = [this](std::function<void()> ready) { initMainChar(std::move(ready)); };
    // The unfinished quest of the login resumes on the quest runner with the ally found again.
    hooks.restartQuest = [](int questId, const json& friends) {
        QuestManager& quests = questManager();
        // The ally is chosen before the restart, so that the quest begins with it.
        quests.selectFriend(friends);
        quests.restartQuest(questId);
    };
    hooks.friendSearch = [](int friendId, std::function<void(const json&)> done) {
        netManager().friendSearch(friendId, std::move(done));
    };
    // The login road's social steps go to the social network service while one is set; without
    // one the network counts as not signed in.
    hooks.socialEnabled = [] { return snsManager && snsManager->isEnabled(); };
    hooks.socialLogout = [] {
        if (snsManager) {
            snsManager->logout();
        }
    };
    hooks.getAccessToken = [](std::function<void(std::optional<std::string>)> done) {
        if (!snsManager) {
            // The callback is answered even without a service. The login waits for it, and an
            // empty token lets it go on.
            done(std::nullopt);
            return;
        }
        snsManager->getAccessToken([done](const std::optional<std::string>& token) { done(token); });
    };
    hooks.fetchSocialFriends = [] {
        if (snsManager) {
            snsManager->fetchAppFriends();
        }
    };
    hooks.requestsSentToday = []() -> int {
        if (!snsManager) {
            return 0;
        }
        const json& sent = snsManager->requestSent();
        // The json library gives a number or a text the size 1, which would count as one request
        // sent. That is why the size is taken from arrays and objects alone.
        return sent.is_array() || sent.is_object() ? static_cast<int>(sent.size()) : 0;
    };
    battleHost = std::make_shared<GameBattleHost>();
    // The engine fights with the hub's signed-in character and its bag (the revive stone).
    battleHost->hooks.mainChar = [this] { return std::shared_ptr<character::CharacterDisplay>(mainChar); };
    // Without a character the bag counts as empty, so the engine is told there is none of the
    // item.
    battleHost->hooks.countItem = [this](int id) { return mainChar ? mainChar->countItem(id) : 0; };
    battleHost->hooks.useItem = [this](int id) {
        if (mainChar) {
            mainChar->useItem(id);
        }
    };
    BattleManager::i().setHost(battleHost);
}

BattleManager& GameManager::battle()
{
    return BattleManager::i();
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

// Undoes connectNet, and does so just for a hub that ran it; another hub leaves the installed
// links alone. The exists test keeps this from building a server client merely to clear it.
GameManager::~GameManager()
{
    // The server client outlives the hub in tests; it must not keep seams into a dead hub.
    if (_netSeams && NetManager::exists()) {
        NetManager::getInstance().setContext(nullptr);
        NetManager::getInstance().setStorage(nullptr);
    }
    if (_netSeams) {
        GameCharacterContext::uninstall();
    }
}

// Set storageManager before this call, because the client is handed it here. GameNetContext is
// given a reference to this hub, so the link has to be cut before the hub is gone, and _netSeams
// tells the destructor to do it.
void GameManager::connectNet()
{
    NetManager& net = netManager();
    net.setContext(std::make_shared<GameNetContext>(*this));
    net.setStorage(storageManager);
    // The characters reach the hub, the account and the server client the same way.
    GameCharacterContext::install();
    _netSeams = true;
}

GameManager& GameManager::createInstance()
{
    // A second hub would pull the first away from under those using it, so the caller has to run
    // destroyInstance first.
    if (instanceSlot()) {
        throw std::logic_error("createInstance :: instance already existed");
    }
    instanceSlot().reset(new GameManager());
    return *instanceSlot();
}

// Callers must test the result: it is null before createInstance and after destroyInstance.
GameManager* GameManager::i()
{
    return instanceSlot().get();
}

void GameManager::destroyInstance()
{
    // The reset empties the slot before it deletes the hub, so i() already answers null while the
    // destructor runs. With no hub this does nothing.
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

// The language table comes first and the asset loader follows from its callback. loadAssets is
// looked up when the table is in, so it may still be set after this call. The callback holds this,
// so the hub has to outlive the loading.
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

// Resuming does nothing when music is already playing, so a repeated activation starts no second
// channel. The date check catches a day that changed while the app was away.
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

ArenaManager& GameManager::arenaManager()
{
    return ArenaManager::getInstance();
}

AssetCore& GameManager::assets()
{
    return AssetCore::getInstance();
}

bool GameManager::isMobile()
{
    return data::Config::GAME_TYPE == data::Config::GAME_MOBILE;
}

bool GameManager::isWeb()
{
    return data::Config::GAME_TYPE == data::Config::GAME_WEB;
}

QuestManager& GameManager::questManager()
{
    return QuestManager::getInstance();
}

std::string GameManager::getLang(const std::string& key) const
{
    return languageManager().get(key);
}

// The name is checked before anything is cleared, so a wrong one throws and leaves the current
// scene as it was.
void GameManager::changeScene(const std::string& sceneName, std::optional<std::string> sceneAction)
{
    if (!data::SceneData::isScene(sceneName)) {
        throw std::invalid_argument("Scene name is not allowed");
    }
    // The old scene's animations, panels and timers go before addScene. Clearing afterwards would
    // also take away what the new scene had just opened or started.
    if (hooks.dropCharacterAnimations) {
        hooks.dropCharacterAnimations();
    }
    if (hooks.clearPanels) {
        hooks.clearPanels();
    }
    if (hooks.clearSceneTimers) {
        hooks.clearSceneTimers();
    }
    // Stored before the stage builds the scene, so code that asks isBattleScene during the
    // building gets the answer for the new one.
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

// Ends the run with a message. The timers stop before the character is dropped, so none of them
// finds it missing in between, and the app closes when the player confirms the text.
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
    // A given text is shown as it is, even an empty one; error2 from the language table stands in
    // when none was given.
    const std::string text = msg ? *msg : getLang("error2");
    if (hooks.showMessage) {
        hooks.showMessage(text, [this] {
            // exitApp is read when the player confirms, so it may be set after the message has
            // opened.
            if (exitApp) {
                exitApp();
            }
        });
    }
    // A scene change or request may have left input disabled, and then the player could not
    // confirm the message.
    enableInput();
}

void GameManager::debug(const std::string& msg)
{
    if (gameStage) {
        gameStage->debug(msg);
    }
}

// These accessors return the stored value itself, so assigning through them replaces it in the
// hub. Nothing checks the shape here; the readers further down test for an array.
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

// Joins the social friends with the game's own list, and a person in both keeps the social entry.
// With social ids 1, 2 and own ids 2, 3 the result is 1, 2, 3, where 2 is the social one. Without
// a social list the own list is returned.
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

// Here friendList wins over the other two sources. Social ids 1, 2 with friendData 2, 3 and
// friendList 3, 4 first give 1, 2, 3; 3 is then removed and 3, 4 appended from friendList. Without
// a social list the order turns round: friendList comes first, giving 3, 4, 2.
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

// The type is worked out from the id and picks the map, or the list for skills. Null means an
// unknown type or id. The pointer leads into the stored record, so look it up again once the
// version has changed.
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
    // Guardian food is left out on purpose and ends in the same error as an unknown type. For the
    // rest, the first match in the map's own order is returned, so the value should be one that a
    // single record has.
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

// Tries the remembered position first and scans the list when there is none, storing what it
// finds. If two skills share an id, the first is returned. A missing id is not remembered, so each
// request for it scans and logs again.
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

// Looks the other way round from getSkillData: it finds the first skill whose dependency is id.
// Null means no skill names it, and nothing is logged.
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

// Event quests have their own list and are not found through getQuestData, nor the other way
// round.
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

// One counter serves all prefixes, so numbers are not reused between them: prefix 2 and then
// prefix 3 give 20001 and 30002. The prefix can be read from the id while the count stays below
// 10000.
int GameManager::createIdCounter(int prefix)
{
    ++_idCounter;
    return prefix * 10000 + _idCounter;
}

// An existing record with the same id is replaced. Skills and unknown types have no map, so they
// are dropped without a log line and the version stays as it was.
void GameManager::putAssetRecord(int typePrefix, int id, json record)
{
    if (plat::IntHashMap<json>* map = _data->mapFor(typePrefix)) {
        (*map)[id] = std::move(record);
        _assetRecordsVersion = nextAssetRecordsVersion();
    }
}

// A value that is not an array becomes an empty list, so the searches can loop without a test.
// Pointers from getSkillData end here, which the new version makes known, and the remembered
// positions belong to the old list.
void GameManager::setSkillData(json skills)
{
    _data->skillData = skills.is_array() ? std::move(skills) : json::array();
    _data->skillPositions.clear();
    _assetRecordsVersion = nextAssetRecordsVersion();
}

// Quests are not asset records, so the version does not change here, and pointers to earlier
// quests get no such signal.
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

const plat::IntHashMap<json>& GameManager::guardianData() const
{
    return _data->guardianData;
}

bool GameManager::isBattleScene() const
{
    // Before the first changeScene there is no scene name, and the answer is false.
    return _stateScene && *_stateScene == data::SceneData::BATTLE;
}

std::vector<character::CharacterCore*> GameManager::getTeam(int side) const
{
    // A teamSource that is set takes the place of the battle engine; collectTeam makes the same
    // choice, so both report one team.
    return teamSource ? teamSource(side) : BattleManager::i().getTeam(side);
}

void GameManager::collectTeam(int side, std::vector<character::CharacterCore*>& team) const
{
    if (teamSource) {
        // The assignment replaces what the vector held, as a caller reusing it expects.
        team = teamSource(side);
    } else {
        BattleManager::i().collectTeam(side, team);
    }
}

// ---------------------------------------------------------------------------------------------
// Rewards, stamina and bonus windows

void GameManager::addReward(const json& rewards)
{
    // The other overload rewrites entries in place, so it is given a copy and the caller's rewards
    // stay unchanged.
    json copy = rewards;
    addReward(copy);
}

// Takes a bare id, one record or an array of both. From [5, {"id": 7}, null] the 5 becomes {"id":
// 5} in the caller's own json, the null is skipped, and one window shows both rewards. Null as a
// whole means no reward and is not logged.
void GameManager::addReward(json& rewards)
{
    if (rewards.is_null()) {
        return;
    }
    if (!mainChar) {
        Logger::error(SOURCE, "addReward :: no main character >> %s", rewards);
        return;
    }
    Popup& popup = Popup::getInstance();
    if (rewards.is_number()) {
        const int id = Json::toInt(rewards);
        json record = {{"id", id}};
        mainChar->addReward(record);
        // Pal points are told as a message with their amount and open no reward window.
        if (getAssetType(id) == data::AssetData::PAL_POINT) {
            popup.message(languageManager().get("s18", data::AssetData::palAmount(id)));
        } else {
            popup.showReward(json::array({record}));
        }
        return;
    }
    if (rewards.is_object()) {
        mainChar->addReward(rewards);
        popup.showReward(json::array({rewards}));
        return;
    }
    if (!rewards.is_array()) {
        Logger::error(SOURCE, "addReward :: not a reward >> %s", rewards);
        return;
    }
    json shown = json::array();
    for (json& entry : rewards) {
        if (entry.is_number()) {
            entry = json{{"id", Json::toInt(entry)}};
        }
        if (!entry.is_object()) {
            continue; // empty entries are skipped
        }
        mainChar->addReward(entry);
        shown.push_back(entry);
    }
    if (!shown.empty()) {
        popup.showReward(shown);
    }
}

// A full bar ends the call with a message. Otherwise a pill in the bag is offered before jade is.
// The callback runs after the recovery request has been made, so a refused question never reaches
// it.
void GameManager::restoreStamina(std::function<void()> callback)
{
    if (!mainChar) {
        Logger::error(SOURCE, "restoreStamina :: no main character");
        return;
    }
    Popup& popup = Popup::getInstance();
    if (mainChar->cur_stamina() >= mainChar->max_stamina()) {
        popup.message(getLang("s15"));
        return;
    }
    if (mainChar->countItem(data::AssetData::STAMINA_PILL) > 0) {
        popup.confirm(
            getLang("s13"),
            [this, callback] {
                // The bag may have changed while the question was open: the pill is looked for
                // again, and a missing one is only told to the player.
                if (!mainChar || mainChar->countItem(data::AssetData::STAMINA_PILL) <= 0) {
                    Logger::error(SOURCE, "restoreStamina :: the stamina pill is gone >> %s",
                                  data::AssetData::STAMINA_PILL);
                    Popup::getInstance().message(getLang("stamina_pill_gone"));
                    return;
                }
                // The pill leaves the bag at once, and the record taken out is what the server is
                // told was used.
                const json pill = mainChar->removeMaterial(data::AssetData::STAMINA_PILL);
                netManager().recoverStamina(pill);
                if (callback) {
                    callback();
                }
            },
            nullptr);
        return;
    }
    if (account().jade() < data::PaymentData::STAMINA_JADE) {
        return;
    }
    popup.confirmJade(
        getLang("s12"), data::PaymentData::STAMINA_JADE,
        [this, callback] {
            // Jade spent elsewhere while the question was open must not take the balance below 0.
            Account& wallet = account();
            if (wallet.jade() < data::PaymentData::STAMINA_JADE) {
                Logger::error(SOURCE, "restoreStamina :: not enough jade >> %s", wallet.jade());
                Popup::getInstance().message(languageManager().get("pp1", data::PaymentData::STAMINA_JADE));
                return;
            }
            // The balance drops here without waiting for the server. The request carries no pill
            // record, unlike the one above.
            wallet.setJade(wallet.jade() - data::PaymentData::STAMINA_JADE);
            netManager().recoverStamina();
            if (callback) {
                callback();
            }
        },
        nullptr);
}

// Merges the running offers for one product, and an empty object means there is none. A later
// entry overwrites an earlier one field by field, but 0 overwrites nothing: discount 10, bonus 0,
// text A followed by discount 0, bonus 5, text B gives discount 10, bonus 5, text B.
json GameManager::getPaymentBonus(const json& pid) const
{
    json result = json::object();
    const json& entries = _data->paymentBonus;
    if (!entries.is_array()) {
        return result;
    }
    for (const json& entry : entries) {
        const auto start = static_cast<std::int64_t>(Json::numberField(entry, "start"));
        const auto end = static_cast<std::int64_t>(Json::numberField(entry, "end"));
        if (!utils::TimeUtil::checkTimeRange(start, end) ||
            !Json::looseEquals(Json::field(entry, "id"), pid)) {
            continue;
        }
        if (const int discount = Json::intField(entry, "discount"); discount > 0) {
            result["discount"] = discount;
        }
        if (const int bonus = Json::intField(entry, "bonus"); bonus > 0) {
            result["bonus"] = bonus;
        }
        result["text"] = Json::toText(Json::field(entry, "text"));
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Music, sound effects and settings

void GameManager::playSound(std::shared_ptr<plat::Sound> sound)
{
    // The old channel has to stop before its music is replaced, or it would play on beside the new
    // one.
    stopSound();
    _data->music = std::move(sound);
    // Without this the new music would start where the last one was paused. With the music setting
    // off, the sound is still remembered and starts when changeSetting turns it on.
    _data->pausePosition = 0;
    if (_data->music) {
        resumeSound();
    }
}

// Unlike a pause this forgets the music, so resumeSound has nothing to play until the next
// playSound.
void GameManager::stopSound()
{
    _data->music.reset();
    if (_data->musicChannel) {
        _data->musicChannel->stop();
        _data->musicChannel.reset();
    }
}

void GameManager::pauseSound()
{
    // A second pause in a row ends here and so keeps the position saved by the first.
    if (!_data->musicChannel) {
        return;
    }
    _data->pausePosition = _data->musicChannel->position();
    _data->musicChannel->stop();
    _data->musicChannel.reset();
}

void GameManager::resumeSound()
{
    // Does nothing without music, while a channel is playing or with the setting off, so callers
    // need not check first. After a pause at 42000 ms the new channel starts from 42000.
    if (!_data->music || isPlayingSound() || getSetting(data::Config::SETTING_BGM) != 1) {
        return;
    }
    _data->musicChannel = _data->music->playMusic(_data->pausePosition, MUSIC_LOOPS);
    SoundLog::musicPlayed(_data->music->name());
}

bool GameManager::isPlayingSound() const
{
    // A channel that has played to its end is still held but does not count as playing, so
    // resumeSound may replace it.
    return _data->musicChannel && _data->musicChannel->playing();
}

const std::shared_ptr<plat::SoundChannel>& GameManager::musicChannel() const
{
    return _data->musicChannel;
}

void GameManager::changeSoundVolume(double volume)
{
    if (_data->musicChannel) {
        _data->musicChannel->setVolume(volume);
    }
    if (hooks.changeSoundVolume) {
        hooks.changeSoundVolume(volume);
    }
}

std::shared_ptr<plat::SoundChannel> GameManager::playSoundEffect(const plat::AssetSet& assets,
                                                                 const std::string& name, int loop)
{
    // Noted before the setting is read, so the manifest lists the name even when effects are off.
    mobile::utils::AssetManifest::note(mobile::utils::AssetManifest::Kind::Sound, name);
    if (getSetting(data::Config::SETTING_SOUND) != 1) {
        return nullptr;
    }
    const std::shared_ptr<const plat::SoundFile> file = assets.getSound(name);
    if (!file) {
        return nullptr;
    }
    auto& effects = _data->effects;
    // Expired files go before the search. The map is keyed by address, and a new file could be
    // given the address of a released one and would then find the wrong sound.
    std::erase_if(effects, [](const auto& entry) { return entry.second.file.expired(); });
    auto it = effects.find(file.get());
    if (it == effects.end()) {
        auto sound = plat::Sound::fromBytes(file->bytes, file->url.empty() ? name : file->url);
        if (!sound) {
            return nullptr; // not a sound: skipped like a missing one (the decoder logged why)
        }
        it = effects.emplace(file.get(), Data::DecodedEffect{file, std::move(sound)}).first;
    }
    SoundLog::effectPlayed(name);
    // A loop count of 0 or less is raised to 1, so a plain request is still heard.
    return it->second.sound->play(0, std::max(loop, 1));
}

int GameManager::getSetting(const std::string& key) const
{
    return Json::intField(_data->settings, key);
}

void GameManager::changeSetting(const std::string& key, int value)
{
    // Any value other than 0 and 1 is stored as on, so 5 becomes 1.
    const int stored = (value == 0 || value == 1) ? value : 1;
    _data->settings[key] = stored;
    // The new value has to be stored by now, since resumeSound reads it and would refuse to start.
    // Effects need no such step, because playSoundEffect reads its setting at each call.
    if (key == data::Config::SETTING_BGM) {
        if (stored == 1) {
            resumeSound();
        } else {
            pauseSound();
        }
    }
    if (!storageManager) {
        Logger::error(SOURCE, "changeSetting :: no storage, the setting lasts this run only >> %s", key);
        return;
    }
    try {
        storageManager->saveSettings(_data->settings);
    } catch (const StorageError& e) {
        // The change still holds for this run; only its saving failed.
        Logger::error(SOURCE, "changeSetting :: settings not saved >> %s", e.what());
    }
}

void GameManager::loadSettings()
{
    json stored = storageManager ? storageManager->loadSettings() : json(nullptr);
    json settings = json::object();
    for (const char* key : {data::Config::SETTING_BGM, data::Config::SETTING_SOUND}) {
        // Only a stored 0 turns a setting off: 0 stays 0, 7 becomes 1 and a missing key becomes 1.
        // Other stored keys are left out of the new settings.
        settings[key] = Json::has(stored, key) && Json::toInt(Json::field(stored, key), 1) == 0 ? 0 : 1;
    }
    _data->settings = std::move(settings);
    // With nothing usable stored, the defaults are written back, so the next run finds an object.
    if (!stored.is_object() && storageManager) {
        storageManager->saveSettings(_data->settings);
    }
}

// ---- the login road ----

const json& GameManager::settings() const
{
    return _data->settings;
}

void GameManager::showAds()
{
    Logger::debug(SOURCE, "showAds");
    plugins::AdMobManager& adverts = plugins::AdMobManager::getInstance();
    if (adverts.isSupported()) {
        adverts.showAdBottomCenter();
        adverts.hideAd();
    }
}

// Starts the login, and starts it again when the event hub asks through restartLogin, so each step
// has to bear repeating. What follows depends on the game type, the stored account and the region:
// a login request or a first scene. A login that succeeds comes back through the COMPLETE
// listener.
void GameManager::init()
{
    if (hooks.showAds) {
        hooks.showAds();
    }
    EventManager& events = eventManager();
    events.removeAllEventListeners();
    // A refresh hook that is already set is kept, while restartLogin below is set anew at each
    // run.
    if (!events.hooks.refreshTimerQuests) {
        events.hooks.refreshTimerQuests = [] { questManager().refreshTimerQuests(); };
    }
    events.hooks.restartLogin = [] {
        if (GameManager* game = i()) {
            game->init();
        }
    };
    // removeAllEventListeners has just removed these three, so their ids are stale; 0 stands for
    // no listener.
    _sceneReadyListener = _panelClosedListener = _friendUpdateListener = 0;
    NetManager& net = netManager();
    // The server client keeps its listeners over a new login. Without the removal, one COMPLETE
    // would run preload twice.
    net.removeEventListener(_completeListener);
    _completeListener = net.addEventListener(NetManager::COMPLETE, [this](plat::Event&) { preload(); });

    std::optional<StoredAccount> stored;
    loadSettings();
    if (storageManager) {
        storageManager->checkSystemData();
        stored = storageManager->getAccount();
    }

    if (data::Config::GAME_TYPE == data::Config::GAME_WEB) {
        if (data::Config::OS == "Facebook") {
            net.loginWithFacebook(stored ? stored->accessToken : std::nullopt);
        } else if (data::Config::OS == "WEBDEV") {
            if (!stored) {
                changeScene(std::string(data::SceneData::ACCOUNT_LINK));
            } else {
                net.login();
            }
        }
        return;
    }
    if (!stored) {
        Logger::debug(SOURCE, "account is new");
        changeScene(std::string(data::SceneData::LANDING));
        return;
    }
    // This region logs in with the stored account and never reaches the Facebook steps below.
    if (data::Config::REGION == data::Config::REGION_CHINA) {
        loginAccount();
        return;
    }
    if (stored->facebook == 0) {
        Logger::debug(SOURCE, "account exists, but not connected to Facebook");
        // The stored account is not linked, so a social session still open is ended before the
        // landing scene is shown.
        if (hooks.socialLogout) {
            hooks.socialLogout();
        }
        changeScene(std::string(data::SceneData::LANDING));
    } else if (stored->facebook == 1) {
        Logger::debug(SOURCE, "account exists, connected to facebook, auto login");
        auto login = [](std::optional<std::string> token) { netManager().loginWithFacebook(token); };
        if (hooks.getAccessToken) {
            hooks.getAccessToken(login);
        } else {
            // Without a token hook the login still goes out, with an empty token.
            login(std::nullopt);
        }
    }
}

void GameManager::loginAccount()
{
    netManager().login();
}

void GameManager::setMainChar(const json& record)
{
    // If the hub held the last reference, the old character is destroyed here, before the new one
    // is built. The assignment alone would destroy it afterwards.
    mainChar.reset();
    // The character gets its own copy of the record. A missing id counts as 0, but a record that
    // is not an object, or an id stored as text, makes the json library throw.
    mainChar =
        std::make_shared<character::CharacterMain>(record.value("id", 0), std::make_shared<json>(record));
    account().setGold(record.value("gold", 0));
    // The tutorial outlives this hub: it reads the character and the quest runner when it asks.
    tutorial().setSource(std::make_shared<TutorialCharacter>(
        []() -> const character::CharacterMain* {
            const GameManager* game = i();
            return game ? game->mainChar.get() : nullptr;
        },
        [] { return QuestManager::exists() ? QuestManager::getInstance().curQuest() : 0; }));
    EventManager& hub = eventManager();
    // The event hub may outlive this hub: its hooks look the hub up when they run.
    hub.hooks.nextStamina = [] {
        const GameManager* game = i();
        return game && game->mainChar ? game->mainChar->next_stamina() : 0;
    };
    // Started last, when the hook above can already answer for the new character.
    hub.startStaminaTimer();
}

void GameManager::preload()
{
    // The listener serves one login. Left in place, a later COMPLETE would download the assets and
    // start the game again.
    netManager().removeEventListener(_completeListener);
    _completeListener = 0;
    if (!storageManager) {
        start();
        return;
    }
    storageManager->downloadAssets([this] { start(); });
}

// Everything after the character is drawn sits in ready, which initMainChar calls at once or when
// the view reports. It fetches the friends and timer quests and then goes to the main scene or to
// the question about an unfinished quest.
void GameManager::start()
{
    Logger::debug(SOURCE, "start");
    auto ready = [this] {
        Logger::debug(SOURCE, "start :: mainChar initialized");
        const bool social = hooks.socialEnabled && hooks.socialEnabled();
        const json* friends = appFriends ? appFriends() : nullptr;
        if (social && (!friends || friends->empty()) && hooks.fetchSocialFriends) {
            // The login's token is in now: a fetch that came before it, or failed, is made here.
            hooks.fetchSocialFriends();
        }
        NetManager& net = netManager();
        net.getFriendList();
        net.getTimerQuests();
        // A player at the first tutorial step goes straight to the main scene, with no login
        // windows and no quest question.
        if (tutorial().getStep() == std::optional<std::string>(TutorialManager::STEP_1)) {
            changeScene(std::string(data::SceneData::MAIN));
            return;
        }
        // Listeners of an earlier start would run streamLoginEvents twice for one event and skip a
        // window.
        removeStreamListeners();
        EventManager& hub = eventManager();
        // Both listeners must be in place before changeScene below, or the first SCENE_READY would
        // be missed and no window would open.
        _sceneReadyListener =
            hub.addEventListener(EventManager::SCENE_READY, [this](plat::Event&) { streamLoginEvents(); });
        _panelClosedListener =
            hub.addEventListener(EventManager::PANEL_CLOSED, [this](plat::Event&) { streamLoginEvents(); });
        if (mainChar && mainChar->quest().is_object() && mainChar->quest().contains("id")) {
            offerQuestResume();
        } else {
            changeScene(std::string(data::SceneData::MAIN));
        }
    };
    if (hooks.initMainChar) {
        hooks.initMainChar(ready);
    } else {
        ready();
    }
}

// Runs ready at once when there is no character, when its init throws, when it was drawn before or
// when it has no view. Otherwise ready waits for the view to complete.
void GameManager::initMainChar(std::function<void()> ready)
{
    if (!mainChar) {
        ready();
        return;
    }
    // A character drawn already prepared its idle loop when its view was made: nothing to wait for.
    const bool drawn = mainChar->view() != nullptr;
    try {
        mainChar->init();
    } catch (const std::exception& e) {
        // A character that cannot be drawn does not stop the login, which goes on without its
        // view.
        Logger::error(SOURCE, "start :: main character has no view >> %s", e.what());
        ready();
        return;
    }
    view::ICharacterView* view = mainChar->view();
    if (drawn || !view) {
        ready();
        return;
    }
    // The view reports once; a character replaced meanwhile (a new login) no longer starts anything.
    std::weak_ptr<character::CharacterMain> waiting = mainChar;
    // The callback sits in shared storage so that copies of the handler see the same one and
    // emptying it counts for all. The handler holds the character weakly, since a full reference
    // would keep it alive through its own view.
    auto pending = std::make_shared<std::function<void()>>(std::move(ready));
    view->setEventListener(view::ICharacterView::EVT_COMPLETE, this, [this, waiting, pending] {
        auto character = waiting.lock();
        if (!*pending || !character || character != mainChar) {
            return;
        }
        // Taken out and emptied before it runs, because it changes the scene and the view might
        // report again meanwhile. A moved-from function is in no promised state, so it is set to
        // null explicitly.
        auto go = std::move(*pending);
        *pending = nullptr;
        go();
    });
}

void GameManager::dropMainCharAnimations()
{
    if (mainChar && mainChar->view()) {
        mainChar->view()->destroyActionList();
    }
}

// Asks whether to go on with the unfinished quest before any scene of the new login has opened.
// Yes leads to the quest runner, with the old ally if one is found; no ends the quest on the
// server and opens the main scene.
void GameManager::offerQuestResume()
{
    // The question comes up while the login may still have input disabled, and it could not be
    // answered then.
    enableInput();
    popup().confirm(
        getLang("s10"),
        [this] {
            const json quest = mainChar ? mainChar->quest() : json();
            // Ids are read by value: the server may have stored them as decimal texts.
            const int questId = Json::intField(quest, "id");
            int fid = 0;
            for (const json& entry : Json::arrayField(quest, "friends")) {
                // The last positive id wins: friends with ids 0, 12 and 15 give 15. With none, fid
                // stays 0 and no search is made.
                if (const int id = Json::intField(entry, "id"); id > 0) {
                    fid = id;
                }
            }
            // Both ways below end here. It keeps the quest id by value, because the friend search
            // may answer after the popup's callback has returned.
            auto restart = [this, questId](const json& friends) {
                if (gameStage) {
                    gameStage->closeLoading(true);
                }
                if (hooks.restartQuest) {
                    hooks.restartQuest(questId, friends);
                } else {
                    Logger::error(SOURCE, "start :: no quest runner to restart quest >> %s", questId);
                    changeScene(std::string(data::SceneData::MAIN));
                }
            };
            if (fid > 0 && hooks.friendSearch) {
                // A friend nobody has any more is no ally: the quest resumes without one.
                hooks.friendSearch(fid, [restart](const json& found) {
                    restart(found.is_object() ? json::array({found}) : json::array());
                });
            } else {
                restart(json::array());
            }
        },
        [this] {
            netManager().completeQuest(0);
            changeScene(std::string(data::SceneData::MAIN));
        });
}

// Safe to repeat in order of login: the ids are set to 0, so a later call does not remove a
// listener by an old id.
void GameManager::removeStreamListeners()
{
    EventManager& hub = eventManager();
    hub.removeEventListener(_sceneReadyListener);
    hub.removeEventListener(_panelClosedListener);
    _sceneReadyListener = _panelClosedListener = 0;
}

// Moves one step with each ready scene or closed panel. Counting from 0 with news present, the
// first event gives 1 and opens the news, and closing it gives 2 and tries the friend request.
// Without news, step 1 falls through to step 2 in the same call. A step that opens a window
// returns, and its closing brings the next call.
void GameManager::streamLoginEvents()
{
    // A running tutorial holds the stream where it is without counting the event. A negative count
    // means it has finished.
    if (tutorial().getStep() || _loginStream < 0) {
        return;
    }
    ++_loginStream;
    if (_loginStream == 1) {
        if (!_data->news.is_null()) {
            panelManager().showPanel(data::Config::REGION == data::Config::REGION_CHINA ? "NewsPanel"
                                                                                        : "NewsEventPanel");
            return;
        }
        ++_loginStream;
    }
    if (_loginStream == 2) {
        if (sendFriendRequest()) {
            return;
        }
        ++_loginStream;
    }
    removeStreamListeners();
    // A negative value keeps later calls out even if an event still arrives.
    _loginStream = -9;
}

// Returns true when the stream has to wait, either for a window it opened or for the friend list,
// and false when there is nothing to ask.
bool GameManager::sendFriendRequest()
{
    const bool social = hooks.socialEnabled && hooks.socialEnabled();
    const json* friends = appFriends ? appFriends() : nullptr;
    EventManager& hub = eventManager();
    if (social && !friends) {
        // The test keeps it to one listener, however often the stream comes by before the list
        // arrives.
        if (!_friendUpdateListener) {
            _friendUpdateListener = hub.addEventListener(EventManager::FRIEND_UPDATE,
                                                         [this](plat::Event&) { sendFriendRequest(); });
        }
        return true;
    }
    hub.removeEventListener(_friendUpdateListener);
    _friendUpdateListener = 0;
    const int sent = hooks.requestsSentToday ? hooks.requestsSentToday() : 0;
    const int appFriendCount = friends && friends->is_array() ? static_cast<int>(friends->size()) : 0;
    // The window needs level 3, fewer than 10 requests today and a friend not yet covered by them.
    // With 4 app friends, 3 sent goes on and 4 sent returns false.
    if (!social || !mainChar || mainChar->level() < 3 || sent >= 10 || sent >= appFriendCount) {
        return false;
    }
    const json& asked = mainChar->lv_up_request();
    // With three or more entries already in lv_up_request the window opens in its plain form; with
    // fewer, or no array at all, it opens for the item set below.
    if (asked.is_array() && asked.size() >= 3) {
        panelManager().showPanel("SendRequestPanel");
    } else {
        panelManager().data() = 1900054; // the request window reads the bare item id
        panelManager().showPanel("SendRequestPanel", "item");
    }
    return true;
}

} // namespace vk::controller
