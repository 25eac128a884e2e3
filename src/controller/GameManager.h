// The hub of the game: made once at start, reached through GameManager::i(). It hands out the
// managers, holds the state that belongs to no single screen (root stage, current scene, the
// login reply's data, the static data maps), and owns the scene switch and the fatal stop.
#pragma once

#include "controller/character/IUnitContext.h"
#include "data/PaymentData.h"
#include "platform/core/IntHashMap.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vk::data {
struct AttributeRecord;
struct EnemyRow;
struct NPCRow;
struct TrapRow;
} // namespace vk::data

namespace vk::view {
class IGameStage;
}

namespace plat {
class AssetSet;
class Sound;
class SoundChannel;
} // namespace plat

namespace vk::controller {
namespace character {
class CharacterMain;
}

class Account;
class ArenaManager;
class AssetCore;
class IStorageManager;
class ErrorManager;
class BattleManager;
class EventManager;
class GameBattleHost;
class ISNSManager;
class ITrackingManager;
class LanguageManager;
class NetManager;
class PanelManager;
class Popup;
class QuestManager;
class TutorialManager;

class GameManager : public character::IUnitContext
{
public:
    // Creates the one instance; throws "createInstance :: instance already existed" after that.
    static GameManager& createInstance();
    // The instance, or null before createInstance.
    static GameManager* i();
    static GameManager* getInstance() { return i(); }
    // Test hook: forgets the instance so the next test can create a fresh one.
    static void destroyInstance();

    static LanguageManager& languageManager();
    static PanelManager& panelManager();
    static TutorialManager& tutorial();
    static ErrorManager& errorManager();
    // The battle engine.
    static BattleManager& battle();
    static NetManager& netManager();
    static EventManager& eventManager();
    static Account& account();
    static Popup& popup();
    static ArenaManager& arenaManager();
    // The asset service.
    static AssetCore& assets();
    // The quest runner.
    static QuestManager& questManager();
    // The build kind: "mobile" stores baked atlases and layouts on the device, "web" does not.
    static bool isMobile();
    static bool isWeb();
    // The platform-bound services, written once by the application entry. The hub's friend
    // lists read the social network's app friends, and the scene switch reports each scene to
    // the tracker; both skip a service that is not set.
    static inline std::shared_ptr<ISNSManager> snsManager;
    static inline std::shared_ptr<ITrackingManager> trackingManager;
    // The device storage (accounts, settings, downloads, help status); null until made.
    static inline std::shared_ptr<IStorageManager> storageManager;

    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The text of a language key, or the key itself.
    std::string getLang(const std::string& key) const;

    // The root stage; set by the start-up loader.
    view::IGameStage* gameStage = nullptr;
    // Exits the application; set by the entry. The fatal stop's OK calls it.
    std::function<void()> exitApp;

    // The scene switch: only the seven names of SceneData::ALL_SCENES are accepted
    // ("Scene name is not allowed" otherwise, with nothing changed).
    void changeScene(const std::string& sceneName, std::optional<std::string> sceneAction = std::nullopt);
    const std::optional<std::string>& stateScene() const { return _stateScene; }
    const std::optional<std::string>& sceneAction() const { return _sceneAction; }

    // The language table loads, then the start-up loader's common assets.
    void startLoading();

    // Gives the server client the hub's character and social hooks and the storage above (none
    // when unset) behind its seams, and gives the character model the hub, the account and the
    // server client behind its own. The entry calls it once the storage exists.
    void connectNet();

    // Starts a login: clears the event hub's listeners, waits for the server client's
    // "complete", reads the settings and the stored account and chooses the login path. Runs
    // after the start-up loading and again after a logout or a new day.
    void init();
    // The server client's login with the stored account (the login scene's Start).
    void loginAccount();
    // The settings read by the last init.
    const nlohmann::json& settings() const;

    // The signed-in character; null before the first login and after a fatal stop.
    std::shared_ptr<character::CharacterMain> mainChar;
    // Replaces the signed-in character with one made from a CharacterRecord, sets the account's
    // gold and starts the stamina countdown.
    void setMainChar(const nlohmann::json& record);
    // The login-stream counter: steps of the once-per-run panel stream, -9 once it has ended.
    int loginStreamStep() const { return _loginStream; }
    // Opens the friend-request panel when it applies; true when it opened it or waits for the
    // friend list.
    bool sendFriendRequest();

    // The application came to the front again (sound resumes, the event hub looks for a new
    // UTC day), or went to the back (sound pauses). The entry calls them after restarting, or
    // before stopping, the frame clock.
    void appActivated();
    void appDeactivated();

    // The touch gate of the whole stage.
    void enableInput();
    void disableInput();

    // The fatal stop: overlay closed at once, timers stopped, main character dropped, the
    // message (default "error2") shown with an OK that exits.
    void stopGame(std::optional<std::string> msg = std::nullopt);
    bool stopped() const { return _stopped; }

    // Adds a line to the root stage's on-screen debug text.
    void debug(const std::string& msg);

    // Steps of the scene switch and the fatal stop that belong to managers built later; each is
    // wired by the manager's own start-up. Unset hooks are skipped.
    struct Hooks
    {
        std::function<void()> dropCharacterAnimations;       // changeScene step 2
        std::function<void()> clearPanels;                   // changeScene step 3
        std::function<void()> clearSceneTimers;              // changeScene step 4
        std::function<void(const std::string&)> trackScreen; // changeScene step 7
        std::function<void()> stopAllTimers;                 // stopGame step 3
        std::function<void()> dropMainCharacter;             // stopGame step 4
        std::function<void(const std::string& text, std::function<void()> onOk)> showMessage; // stopGame 6
        // startLoading: the language load (LanguageManager::init when unset), then the loader's
        // common assets as its completion.
        std::function<void(std::function<void()> onComplete)> loadLanguage;
        std::function<void()> loadAssets;
        std::function<void()> resumeSound;                    // appActivated
        std::function<void()> checkNewDate;                   // appActivated, after the sound
        std::function<void()> pauseSound;                     // appDeactivated
        std::function<void(double volume)> changeSoundVolume; // told of each music volume change
        // The login road. The advert banner, prepared and hidden (init step 1).
        std::function<void()> showAds;
        // The social network: whether it is signed in, its logout, its access token and the
        // friends asked today for a gift. Unset: not signed in, no token, nobody asked.
        std::function<bool()> socialEnabled;
        std::function<void()> socialLogout;
        std::function<void(std::function<void(std::optional<std::string>)>)> getAccessToken;
        std::function<int()> requestsSentToday;
        // The game start's fetch of the social friends who play, when their list is empty (the
        // social network service maps them through the server client; none when unset).
        std::function<void()> fetchSocialFriends;
        // Makes the main character's view and calls ready once its idle animation is prepared
        // (ready at once when unset). The hub's own waits for the view's "complete".
        std::function<void(std::function<void()> ready)> initMainChar;
        // Restarts the unfinished quest with the chosen allies (the quest runner).
        std::function<void(int questId, const nlohmann::json& friends)> restartQuest;
        // Looks a friend up on the server for the resumed quest.
        std::function<void(int friendId, std::function<void(const nlohmann::json& friendRecord)>)>
            friendSearch;
    };
    Hooks hooks;

    // ---- login reply data ----
    nlohmann::json& news();
    nlohmann::json& paymentBonus();
    nlohmann::json& helpData();
    nlohmann::json& uiControl();
    nlohmann::json& friendData();
    nlohmann::json& friendList();

    // The friends from the social network who play the game; null when the network has none.
    std::function<const nlohmann::json*()> appFriends;
    // App friends, then the in-game friends that are not app friends. Reads the lists only.
    nlohmann::json mergedFrdList() const;
    // App friends and login friends that are not in-game friends, then the in-game friends;
    // an app friend wins over the same login friend. Reads the lists only.
    nlohmann::json allFriendData() const;

    // ---- rewards, stamina and bonus windows ----
    // Credits an asset id, a reward record or a list of both to the main character and shows
    // them: a single pal-point id as the "s18" message, everything else in the reward popup.
    // Bare ids in a list are replaced in the list itself by their records {id}.
    void addReward(nlohmann::json& rewards);
    void addReward(const nlohmann::json& rewards);
    // Offers to refill the stamina with a stamina pill, or else for 10 jade; callback runs after
    // an accepted refill.
    void restoreStamina(std::function<void()> callback = {});
    // {discount?, bonus?, text?} of the bonus windows open now for a treasure box or shop row.
    nlohmann::json getPaymentBonus(const nlohmann::json& pid) const;

    // ---- music, sound effects and settings ----
    // Makes sound the background music and plays it from its start (while the music setting
    // is on); none stops the music.
    void playSound(std::shared_ptr<plat::Sound> sound);
    // Stops the music and forgets it.
    void stopSound();
    // Remembers where the music is and stops it; it stays the current music.
    void pauseSound();
    // Plays the current music from where it was paused, unless it plays or the music is off.
    void resumeSound();
    bool isPlayingSound() const;
    // The channel the music plays on, or null while none plays.
    const std::shared_ptr<plat::SoundChannel>& musicChannel() const;
    // Plays the sound name of the asset set loop times in a row while sound effects are on; a
    // name the set does not hold is skipped. The channel it plays on, or null when skipped.
    // Every effect and every start of the music is told to SoundLog as it plays.
    std::shared_ptr<plat::SoundChannel> playSoundEffect(const plat::AssetSet& assets, const std::string& name,
                                                        int loop = 1);
    // The value 0 or 1 of "SettingBGM" or "SettingSound".
    int getSetting(const std::string& key) const;
    // Stores a setting (anything but 0 and 1 counts as 1), applies it and saves the settings.
    void changeSetting(const std::string& key, int value);
    // The settings step of init: the stored settings, or the defaults (both on) stored when
    // there are none.
    void loadSettings();

    // ---- static data maps and lookups ----
    static int getAssetType(int id) { return id / 100000; }
    // The static record of an asset id, or null (gold, jade, pal points and unknown ids).
    const nlohmann::json* getAssetData(int id) const override;
    // Changes with every asset or skill record put in, and no two hubs share one.
    std::optional<std::uint64_t> assetRecordsVersion() const override { return _assetRecordsVersion; }
    // The first record of a type's map whose field loosely equals value; throws for skills.
    const nlohmann::json* getAssetByField(int type, const std::string& field,
                                          const nlohmann::json& value) const;
    const nlohmann::json* getSkillData(int id) const;
    const nlohmann::json* getSkillByDep(int id) const;
    const nlohmann::json* getQuestData(int id) const;
    const nlohmann::json* getEventQuest(int id) const;
    const data::NPCRow* getNPCData(int id) const;
    const data::EnemyRow* getEnemyData(int id) const;
    const data::TrapRow* getTrapData(int id) const;
    data::AttributeRecord& getAttributeData(int n) const;
    // The next battle unit id of a prefix: prefix x 10000 + a counter shared by all prefixes.
    int createIdCounter(int prefix) override;

    // Filling, used by the static data download.
    void putAssetRecord(int typePrefix, int id, nlohmann::json record);
    void setSkillData(nlohmann::json skills);
    void setQuestData(nlohmann::json quests, nlohmann::json questEvents);
    const nlohmann::json& skillData() const;
    const nlohmann::json& questData() const;
    const nlohmann::json& questEvents() const;
    // Every guardian record of the game by id (the gallery and the fusion pages walk it).
    const plat::IntHashMap<nlohmann::json>& guardianData() const;
    // The treasure shop's boxes in shop order.
    static const data::PaymentData::TreasureList& treasureData()
    {
        return data::PaymentData::TREASURE_DATA();
    }

    // The battle-unit context.
    bool isBattleScene() const override;
    std::vector<character::CharacterCore*> getTeam(int side) const override;
    void collectTeam(int side, std::vector<character::CharacterCore*>& team) const override;
    // The teams of the running battle; unset, the battle engine's.
    std::function<std::vector<character::CharacterCore*>(int side)> teamSource;
    // The battle engine's host in the game; the managers of the main character, events, popups,
    // sounds and payments fill its hooks. Installed on the engine when the hub is made.
    std::shared_ptr<GameBattleHost> battleHost;
    // The volume (0 to 1) of the music that plays: the battle lowers it while a unit acts.
    void changeSoundVolume(double volume) override;
    // The battle reports of the units, forwarded to the battle engine.
    view::IBattleScene* battleScene() const override;
    void battleActionComplete() override;
    void battleEffectHit() override;

private:
    GameManager();

    // init step 1: the advert banner requested at the bottom centre and hidden at once, so that
    // the service is ready for later adverts (where adverts are supported).
    static void showAds();

    struct Data;
    std::unique_ptr<Data> _data;
    std::optional<std::string> _stateScene;
    std::optional<std::string> _sceneAction;
    int _idCounter = 0;
    std::uint64_t _assetRecordsVersion;
    bool _stopped = false;
    int _loginStream = 0;
    bool _netSeams = false;
    std::uint64_t _completeListener = 0;
    std::uint64_t _sceneReadyListener = 0;
    std::uint64_t _panelClosedListener = 0;
    std::uint64_t _friendUpdateListener = 0;

    void preload();
    void start();
    void streamLoginEvents();
    void removeStreamListeners();
    void offerQuestResume();
    // The default hooks of the start and the scene switch: the main character's view made and
    // its "complete" awaited; its built animations dropped.
    void initMainChar(std::function<void()> ready);
    void dropMainCharAnimations();
};

} // namespace vk::controller
