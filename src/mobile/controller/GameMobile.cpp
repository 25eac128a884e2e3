// The start-up loader: view registrations, the cache-first common asset set and the movies.
#include "mobile/controller/GameMobile.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "mobile/controller/StorageManager.h"
#include "mobile/controller/TrackingManagerMobile.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/PopupView.h"
#include "mobile/view/ViewCatalog.h"
#include "net/NetMonitor/NetStatusEvent.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Texture.h"
#include "platform/io/BulkLoader.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieSymbolCache.h"
#include "utils/Logger.h"

#include <pugixml.hpp>

#include <cmath>
#include <stdexcept>

namespace vk::mobile::controller {

using data::Config;
using vk::controller::AssetCore;
using vk::controller::GameManager;
using vk::utils::Logger;

namespace {
constexpr const char* SOURCE = "GameMobile";

// Returned by reference so that i() can fill the slot and destroyInstance() can empty it again.
std::unique_ptr<GameMobile>& instance()
{
    static std::unique_ptr<GameMobile> one;
    return one;
}

} // namespace

// Creates the loader on first use, and a fresh one if called after destroyInstance(). The slot is
// still empty while the constructor runs, so nothing reached from the constructor may call i(); if
// registerViews() throws, the slot stays empty and the next call tries again.
GameMobile& GameMobile::i()
{
    auto& one = instance();
    if (!one) {
        one.reset(new GameMobile());
    }
    return *one;
}

void GameMobile::destroyInstance()
{
    instance().reset();
}

GameMobile::GameMobile()
{
    registerViews();
}

GameMobile::~GameMobile()
{
    // The shared set is cleared only while it is still this loader's own; one put there by other
    // code stays.
    if (_assets && AssetCore::commonAssets == _assets) {
        AssetCore::commonAssets = nullptr;
    }
}

void GameMobile::registerViews(std::span<const char* const> names)
{
    plat::ClassRegistry& registry = plat::ClassRegistry::instance();
    for (const char* name : names) {
        const std::string qualified = std::string(view::GameStage::VIEW_PACKAGE) + name;
        // An earlier registration wins, so a second loader in the same run, or a name listed
        // twice, does no harm.
        if (registry.contains(qualified)) {
            continue;
        }
        const view::ViewCatalog::View* built = view::ViewCatalog::find(name);
        if (!built) {
            // A listed name without a catalog entry stops the start with an exception; names
            // handled before it stay registered.
            throw std::logic_error(std::string("GameMobile::registerViews :: no view >> ") + name);
        }
        if (built->registerAs) {
            built->registerAs(qualified);
        } else {
            registry.add<plat::DisplayObject>(qualified, built->make);
        }
    }
}

std::unique_ptr<vk::controller::IStorageManager> GameMobile::createStorage()
{
    if (Config::GAME_TYPE == Config::GAME_WEB) {
        return vk::controller::IStorageManager::create();
    }
    StorageManager::Options options;
    // The loader is looked up when a reload is asked for, not captured here. Passing done on makes
    // commonProgress() end there, so a storage reload does not load the movies again.
    options.hooks.reloadCommonAssets = [](vk::controller::IStorageManager::Callback done) {
        GameMobile::i().loadAssets(std::move(done));
    };
    return std::make_unique<StorageManager>(std::move(options));
}

std::unique_ptr<vk::controller::ITrackingManager>
GameMobile::createTracker(const std::filesystem::path& storageDirectory)
{
    TrackingManagerMobile::Settings settings;
    settings.hitsFile = TrackingManagerMobile::hitsFile(storageDirectory, Config::VERSION);
    return std::make_unique<TrackingManagerMobile>(std::move(settings));
}

std::unique_ptr<net::NetMonitor::NetStatusMonitor>
GameMobile::startReachability(net::NetMonitor::NetStatusMonitor::Options options)
{
    using net::NetMonitor::NetStatusEvent;
    auto monitor =
        std::make_unique<net::NetMonitor::NetStatusMonitor>(Config::RESTFUL_GATEWAY, std::move(options));
    // The listener lives with the monitor; the server client is looked up at each report.
    monitor->addEventListener(NetStatusEvent::NETWORK_STATUS_CHANGED, [](plat::Event& e) {
        vk::controller::NetManager::getInstance().netStatus(NetStatusEvent::statusOf(e));
    });
    monitor->start();
    return monitor;
}

std::filesystem::path GameMobile::movieCacheFolder(const std::filesystem::path& storageDirectory)
{
    // The version is part of the path, so builds with different versions keep separate movie
    // folders.
    return storageDirectory / Config::VERSION / "movies";
}

// Must run before loadAssets() for progress to show, since showPercent() does nothing without the
// hub's stage. The hub keeps the stage's address, so the stage must outlive its use there. The
// hook passes no callback, which makes that load go on to the movies.
void GameMobile::init(view::GameStage& gameStage)
{
    Config::SOURCE_PACKAGE = SOURCE_PACKAGE;
    if (GameManager* hub = GameManager::i()) {
        hub->gameStage = &gameStage;
        hub->hooks.loadAssets = [] { GameMobile::i().loadAssets(); };
    }
    vk::controller::Popup::getInstance().setView(view::PopupView::create(gameStage));
}

// The common assets fill the first 80 percent: ratio 0.5 gives 40 and 1.0 gives 80. The tiny
// addend keeps a product that rounding left just below a whole number from being floored to one
// less.
int GameMobile::commonPercent(double ratio)
{
    return static_cast<int>(std::floor(ratio * 4.0 / 5.0 * 100.0 + 1e-9));
}

// The movies fill the last fifth: ratio 0 gives 80, 0.5 gives 90 and 1.0 gives 100, so the figure
// carries on where commonPercent() ends.
int GameMobile::moviePercent(double ratio)
{
    return static_cast<int>(std::floor((ratio / 5.0 + 0.8) * 100.0 + 1e-9));
}

void GameMobile::showPercent(int percent) const
{
    GameManager* hub = GameManager::i();
    if (!hub || !hub->gameStage) {
        return;
    }
    hub->gameStage->showLoading(
        GameManager::languageManager().get("loading2", std::to_string(percent) + "%"));
}

void GameMobile::delayCall(std::function<void()> call, double delay)
{
    plat::FrameClock::main().delayCall(_owner.bind(std::move(call)), delay);
}

// Starts over with a new set on each call: what processItems() can supply goes in first, and its
// misses are queued for loading. With a callback the load ends there; without one it continues
// with loadSwf().
void GameMobile::loadAssets(std::function<void()> callback)
{
    if (_assets) {
        _assets->purge();
    }
    _assets = std::make_shared<plat::AssetSet>(1.0);
    _assets->setVerbose(false);
    if (_options.urlLoader) {
        _assets->setUrlLoader(_options.urlLoader);
    }
    // Published before the load ends, so readers of commonAssets can meet a set that is still
    // filling.
    AssetCore::commonAssets = _assets;

    const std::vector<std::string> files(COMMON_FILES.begin(), COMMON_FILES.end());
    std::vector<std::shared_ptr<pugi::xml_document>> xmls;
    const std::vector<std::string> misses = AssetCore::processItems(files, *_assets, xmls);
    AssetCore::processXmls(*_assets, xmls, false);
    for (const std::string& url : AssetCore::resolveLoadingItems(misses)) {
        _assets->enqueue(url);
    }
    // With nothing to queue, the end is reported directly, so the callback or loadSwf() runs
    // inside this call, before loadAssets() returns.
    if (_assets->numQueuedAssets() == 0) {
        commonProgress(1.0, callback);
        return;
    }
    // Held weakly so that the progress handler does not keep a replaced set alive; once that set
    // is gone, lock() gives null and the comparison fails.
    std::weak_ptr<plat::AssetSet> loading = _assets;
    _assets->loadQueue(_owner.bind(std::function<void(double)>([this, loading, callback](double ratio) {
        // A report of a set that a later loadAssets replaced is not ours any more.
        if (loading.lock() == _assets) {
            // Failed files are reported, but progress still goes on, so they do not hold up the
            // start.
            if (ratio >= 1.0) {
                AssetCore::reportFailures(*_assets, "loadAssets");
            }
            commonProgress(ratio, callback);
        }
    })));
}

void GameMobile::commonProgress(double ratio, const std::function<void()>& callback)
{
    showPercent(commonPercent(ratio));
    if (ratio < 1.0) {
        return;
    }
    if (callback) {
        callback();
    } else {
        loadSwf();
    }
}

// Gives one path per MOVIES row, in the same order; moviesComplete() pairs the two by index, so no
// row may be skipped here.
std::vector<std::string> GameMobile::moviePaths()
{
    std::vector<std::string> paths;
    for (const Movie& movie : MOVIES) {
        std::string file = movie.file;
        // Only the file changes; the movie is still loaded under the id of its MOVIES row.
        if (file == "Village" && Config::LANGUAGE == Config::LANG_CN) {
            file = "Village_cn";
        }
        paths.push_back(Config::APP_DIR + MOVIE_FOLDER + file + MOVIE_EXTENSION);
    }
    return paths;
}

void GameMobile::loadSwf()
{
    // The movies' symbols join the program's own class registry; there is no separate sandbox on
    // this platform.
    Logger::debug(SOURCE, "loadSwf :: sandbox >> application");
    _movies = std::make_unique<plat::BulkLoader>("swfLoader", _options.http);
    for (const std::string& path : moviePaths()) {
        _movies->add(path, plat::BulkLoader::Kind::Text);
    }
    // The listeners are added before start() so that no report can be missed.
    _movies->addEventListener(plat::BulkLoader::PROGRESS,
                              _owner.bind(std::function<void(plat::Event&)>([this](plat::Event& e) {
                                  showPercent(moviePercent(e.dataAs<double>()));
                              })));
    _movies->addEventListener(plat::BulkLoader::ERROR,
                              _owner.bind(std::function<void(plat::Event&)>([](plat::Event& e) {
                                  auto error = e.dataAs<plat::BulkLoader::ItemError>();
                                  Logger::error(SOURCE, "loadError :: e >> %s %s", error.url, error.message);
                              })));
    _movies->addEventListener(plat::Event::COMPLETE, _owner.bind(std::function<void(plat::Event&)>(
                                                         [this](plat::Event&) { moviesComplete(); })));
    _movies->start();
}

void GameMobile::moviesComplete()
{
    // The paths are also the keys for getText(), so Config::LANGUAGE must not change between
    // loadSwf() and here, or the village movie's text would not be found.
    const std::vector<std::string> paths = moviePaths();
    std::optional<plat::MovieSymbolCache> cache;
    if (_options.movieCache) {
        cache.emplace(*_options.movieCache, Config::VERSION);
    }
    for (std::size_t n = 0; n < paths.size(); ++n) {
        std::optional<std::string> text = _movies->getText(paths[n]);
        if (!text) {
            continue; // its error was logged already
        }
        plat::MovieLoadResult result = plat::MovieLibrary::load(
            *text, MOVIES[n].id, plat::ClassRegistry::instance(), cache ? &*cache : nullptr);
        // Errors in one movie are logged and the loop moves on to the next.
        for (const std::string& line : result.errors) {
            Logger::error(SOURCE, "loadError :: e >> %s: %s", MOVIES[n].id, line);
        }
    }
    Logger::info(SOURCE, "loadComplete");
    _moviesLoaded = true;
    // Comes after the loop, which still reads the texts from the loader. The loader is emptied
    // rather than destroyed, because this runs inside its own COMPLETE event.
    _movies->removeAll();
    showPercent(100);
    delayCall(
        [this] {
            // Checked when the delay ends, so a handler set in the meantime still counts. It
            // replaces the hub's init(), which is how the popups demo takes the place of the
            // login.
            if (onLoaded) {
                onLoaded();
            } else if (GameManager* hub = GameManager::i()) {
                hub->init();
            }
        },
        LOGIN_DELAY);
}

} // namespace vk::mobile::controller
