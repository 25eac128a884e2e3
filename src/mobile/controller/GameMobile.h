// The start-up loader of the mobile build: registers the view classes created by name, finishes
// the root stage's setup, loads the common asset set (cache first) and the ten interface and
// action movies while driving the loading overlay from 0 % to 100 %, and then starts the login.
#pragma once

#include "net/NetMonitor/NetStatusMonitor.h"
#include "platform/core/OwnerToken.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class BulkLoader;
class Event;
class HttpClient;
class UrlLoader;
} // namespace plat

namespace vk::mobile::view {
class GameStage;
}

namespace vk::controller {
class IStorageManager;
class ITrackingManager;
} // namespace vk::controller

namespace vk::mobile::controller {

class GameMobile
{
public:
    // One interface or action movie: its file under "assets/swf/" and the id it is kept under.
    struct Movie
    {
        const char* file;
        const char* id;
    };

    // The view classes created by qualified name, in registration order.
    static constexpr std::array<const char*, 37> VIEW_CLASSES = {
        "LandingScene",      "MainScene",         "BattleScene",    "CutScene",         "ArenaResult",
        "BattlePreparation", "SkillPanel",        "ProfilePanel",   "CharacterView",    "QuestPanel",
        "QuestResult",       "GearPanel",         "ItemPanel",      "DialogPanel",      "FriendListPanel",
        "TrapView",          "PaymentPanel",      "OptionPanel",    "MailPanel",        "SendRequestPanel",
        "MarketPanel",       "TaskPanel",         "NewsEventPanel", "NewsPanel",        "GuardianProfile",
        "GuardianPanel",     "AddFriend",         "FriendReferral", "TamaPanel",        "AccountLink",
        "ArenaPanel",        "ArenaChallenge",    "ArenaReward",    "LeaderboardPanel", "ArenaPreparation",
        "EventWorldcup2014", "InventorySelection"};

    // The common files every screen takes from, in load order, relative to the static server.
    static constexpr std::array<const char*, 13> COMMON_FILES = {
        "assets/textures/common/icongroup.atf",  "assets/textures/common/icongroup.xml",
        "assets/textures/common/common.atf",     "assets/textures/common/common.xml",
        "assets/textures/common/bg.atf",         "assets/textures/common/bg.xml",
        "assets/textures/common/connecting.atf", "assets/textures/common/connecting.xml",
        "assets/textures/common/tab.atf",        "assets/textures/common/tab.xml",
        "assets/sounds/common/forbid.mp3",       "assets/sounds/common/select.mp3",
        "assets/sounds/common/start.mp3"};

    static constexpr std::array<Movie, 10> MOVIES = {{{"Village", "Village"},
                                                      {"UIMain", "UIMain"},
                                                      {"InventoryPanel", "SkillPanel"},
                                                      {"ProfilePanel", "ProfilePanel"},
                                                      {"ShopPanel", "ShopPanel"},
                                                      {"QuestPanel", "QuestPanel"},
                                                      {"FriendListPanel", "FriendListPanel"},
                                                      {"PaymentPanel", "PaymentPanel"},
                                                      {"actionbase/ActionBase", "ActionBase"},
                                                      {"EventPanel", "EventPanel"}}};
    static constexpr const char* MOVIE_FOLDER = "assets/swf/";
    static constexpr const char* MOVIE_EXTENSION = ".svg";
    static constexpr const char* SOURCE_PACKAGE = "korvane.vk.mobile.";
    // Seconds between the last movie and the login.
    static constexpr double LOGIN_DELAY = 0.5;

    // Where the loader fetches from. Unset members use the asset set's default loader and the
    // game's HTTP client.
    struct Options
    {
        std::shared_ptr<plat::UrlLoader> urlLoader;
        plat::HttpClient* http = nullptr;
        // Where what parsing the movies found is kept between runs; unset, every start parses them.
        std::optional<std::filesystem::path> movieCache;
    };
    // The movie cache's folder: in the running version's folder of the storage, which the storage
    // clean-up keeps (and drops with the version).
    static std::filesystem::path movieCacheFolder(const std::filesystem::path& storageDirectory);

    // The one loader, made on first use; making it registers the view classes.
    static GameMobile& i();
    static GameMobile& getInstance() { return i(); }
    // Test hook: drops the loader and its movie loads (the view registrations stay).
    static void destroyInstance();

    ~GameMobile();
    GameMobile(const GameMobile&) = delete;
    GameMobile& operator=(const GameMobile&) = delete;

    void setOptions(Options options) { _options = std::move(options); }

    // Once, by the entry with the root stage: the source package, the hub's root stage and start
    // hooks, and the popup view.
    void init(view::GameStage& gameStage);

    // (Re)builds the common asset set, cache first. Without a callback the movies follow; with
    // one, it is called once the set is complete.
    void loadAssets(std::function<void()> callback = {});
    // The common asset set; null before the first loadAssets.
    const std::shared_ptr<plat::AssetSet>& assets() const { return _assets; }

    // Runs call after delay seconds on the frame clock, while this loader lives.
    void delayCall(std::function<void()> call, double delay);

    // What the overlay shows for a progress ratio of the common set (0-80) and the movies (80-100).
    static int commonPercent(double ratio);
    static int moviePercent(double ratio);
    // The movie paths in load order, under the application folder (language "cn" takes the
    // "Village_cn" movie).
    static std::vector<std::string> moviePaths();
    // The storage of this build, its asset update reloading the common set through this loader.
    // Throws vk::controller::StorageError.
    static std::unique_ptr<vk::controller::IStorageManager> createStorage();
    // The analytics tracker of this build; its hits go to the running version's folder under
    // storageDirectory.
    static std::unique_ptr<vk::controller::ITrackingManager>
    createTracker(const std::filesystem::path& storageDirectory);
    // The reachability probe on the game server's gateway, started: every result it reports
    // becomes the server client's network flag. It probes while the returned monitor lives.
    static std::unique_ptr<net::NetMonitor::NetStatusMonitor>
    startReachability(net::NetMonitor::NetStatusMonitor::Options options = {});
    // Registers the view classes not registered yet (by default the game's); a name without a
    // built view throws, so that a start-up never runs with a screen missing.
    static void registerViews(std::span<const char* const> names = VIEW_CLASSES);

    // Called LOGIN_DELAY seconds after the movies; GameManager::init when unset.
    std::function<void()> onLoaded;
    // Whether the movies have finished loading (some may have failed).
    bool moviesLoaded() const { return _moviesLoaded; }

private:
    GameMobile();

    Options _options;
    std::shared_ptr<plat::AssetSet> _assets;
    std::unique_ptr<plat::BulkLoader> _movies;
    bool _moviesLoaded = false;
    plat::Owner _owner;

    void showPercent(int percent) const;
    void commonProgress(double ratio, const std::function<void()>& callback);
    void loadSwf();
    void moviesComplete();
};

} // namespace vk::mobile::controller
