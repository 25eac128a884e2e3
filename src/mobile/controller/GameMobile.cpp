// The start-up loader: view registrations, the cache-first common asset set and the movies.
#include "mobile/controller/GameMobile.h"

#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/controller/StorageManager.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/PlaceholderView.h"
#include "mobile/view/PopupView.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/io/BulkLoader.h"
#include "platform/io/Zlib.h"
#include "platform/movie/MovieLibrary.h"
#include "utils/Logger.h"

#include <pugixml.hpp>

#include <cmath>
#include <stdexcept>

namespace vk::mobile::controller {

using data::Config;
using vk::controller::GameManager;
using vk::utils::Logger;

namespace {
constexpr const char* SOURCE = "GameMobile";

std::unique_ptr<GameMobile>& instance()
{
    static std::unique_ptr<GameMobile> one;
    return one;
}

bool isAbsolute(const std::string& path)
{
    return path.find("http") != std::string::npos || path.find(":/") != std::string::npos;
}
} // namespace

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
    if (_assets && vk::mobile::utils::CommonAssets::get() == _assets) {
        vk::mobile::utils::CommonAssets::set(nullptr);
    }
}

void GameMobile::registerViews()
{
    plat::ClassRegistry& registry = plat::ClassRegistry::instance();
    for (const char* name : VIEW_CLASSES) {
        const std::string qualified = std::string(view::GameStage::VIEW_PACKAGE) + name;
        if (registry.contains(qualified)) {
            continue;
        }
        const std::string viewName = name;
        if (data::SceneData::isScene(viewName)) {
            registry.add<plat::DisplayObject>(qualified, [viewName] {
                return std::static_pointer_cast<plat::DisplayObject>(
                    std::make_shared<view::PlaceholderScene>(viewName));
            });
        } else {
            registry.add<plat::DisplayObject>(qualified, [viewName] {
                return std::static_pointer_cast<plat::DisplayObject>(
                    std::make_shared<view::PlaceholderPanel>(viewName));
            });
        }
        Logger::info(SOURCE, "registerViews :: not built yet, a placeholder stands in >> %s", viewName);
    }
}

std::unique_ptr<vk::controller::IStorageManager> GameMobile::createStorage()
{
    if (Config::GAME_TYPE == Config::GAME_WEB) {
        return vk::controller::IStorageManager::create();
    }
    StorageManager::Options options;
    options.hooks.reloadCommonAssets = [](vk::controller::IStorageManager::Callback done) {
        GameMobile::i().loadAssets(std::move(done));
    };
    return std::make_unique<StorageManager>(std::move(options));
}

void GameMobile::init(view::GameStage& gameStage)
{
    Config::SOURCE_PACKAGE = SOURCE_PACKAGE;
    if (GameManager* hub = GameManager::i()) {
        hub->gameStage = &gameStage;
        hub->hooks.loadAssets = [] { GameMobile::i().loadAssets(); };
    }
    vk::controller::Popup::getInstance().setView(view::PopupView::create(gameStage));
}

int GameMobile::commonPercent(double ratio)
{
    return static_cast<int>(std::floor(ratio * 4.0 / 5.0 * 100.0 + 1e-9));
}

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

std::optional<GameMobile::CachedAsset> GameMobile::createAssetFromCache(const std::string& path)
{
    GameManager* hub = GameManager::i();
    if (!hub || !hub->storageManager) {
        return std::nullopt;
    }
    std::optional<vk::controller::CachedAssetRow> row = hub->storageManager->getAsset(path);
    if (!row) {
        return std::nullopt;
    }
    Logger::debug(SOURCE, "createAssetFromCache :: using database asset ... path >> %s", path);
    CachedAsset asset;
    if (row->type == "png" || row->type == "jpg") {
        std::vector<std::uint8_t> argb = plat::Zlib::uncompress(row->rawdata);
        const std::size_t size =
            static_cast<std::size_t>(row->width) * static_cast<std::size_t>(row->height) * 4;
        if (row->width <= 0 || row->height <= 0 || argb.size() != size) {
            throw std::runtime_error("GameMobile::createAssetFromCache :: pixels do not fit the size >> " +
                                     path);
        }
        // The cache keeps alpha first; textures take red first.
        for (std::size_t i = 0; i < size; i += 4) {
            const std::uint8_t a = argb[i];
            argb[i] = argb[i + 1];
            argb[i + 1] = argb[i + 2];
            argb[i + 2] = argb[i + 3];
            argb[i + 3] = a;
        }
        asset.texture = plat::Texture::fromPixels(row->width, row->height, std::move(argb));
    } else if (row->type == "atf") {
        asset.texture = plat::Texture::fromBytes(plat::Zlib::uncompress(row->rawdata));
    } else if (row->type == "xml") {
        auto xml = std::make_shared<pugi::xml_document>();
        pugi::xml_parse_result parsed = xml->load_buffer(row->rawdata.data(), row->rawdata.size());
        if (!parsed) {
            throw std::runtime_error("GameMobile::createAssetFromCache :: XML does not parse >> " + path);
        }
        asset.xml = std::move(xml);
    } else {
        return std::nullopt;
    }
    return asset;
}

void GameMobile::processXmls(std::vector<std::shared_ptr<pugi::xml_document>>& xmls)
{
    // Atlases first, so that every atlas is made before an unknown description stops the start.
    std::stable_partition(xmls.begin(), xmls.end(), [](const auto& xml) {
        return std::string(xml->document_element().name()) == "TextureAtlas";
    });
    for (auto& xml : xmls) {
        pugi::xml_node root = xml->document_element();
        const std::string rootName = root.name();
        if (rootName != "TextureAtlas") {
            throw std::runtime_error("XML contents not recognized: " + rootName);
        }
        const std::string name = plat::AssetSet::getName(root.attribute("imagePath").as_string());
        std::shared_ptr<plat::Texture> texture = _assets->getTexture(name);
        if (!texture) {
            // The image is not cached: the atlas cannot be made from the cache.
            Logger::error(SOURCE, "loadAssets :: cached atlas without its texture >> %s", name);
            continue;
        }
        _assets->addTextureAtlas(name, std::make_shared<plat::TextureAtlas>(texture, root));
        _assets->removeTexture(name, false);
        xml.reset();
    }
    xmls.clear();
}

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
    vk::mobile::utils::CommonAssets::set(_assets);

    std::vector<std::shared_ptr<pugi::xml_document>> xmls;
    std::vector<std::string> toLoad;
    for (const char* path : COMMON_FILES) {
        std::optional<CachedAsset> cached = createAssetFromCache(path);
        if (!cached) {
            toLoad.emplace_back(path);
        } else if (cached->texture) {
            _assets->addTexture(plat::AssetSet::getName(path), cached->texture);
        } else if (cached->xml) {
            xmls.push_back(cached->xml);
        }
    }
    processXmls(xmls);

    for (const std::string& path : toLoad) {
        _assets->enqueue(isAbsolute(path) ? path : Config::STATIC_SERVER + path);
    }
    if (_assets->numQueuedAssets() == 0) {
        commonProgress(1.0, callback);
        return;
    }
    std::weak_ptr<plat::AssetSet> loading = _assets;
    _assets->loadQueue(_owner.bind(std::function<void(double)>([this, loading, callback](double ratio) {
        // A report of a set that a later loadAssets replaced is not ours any more.
        if (loading.lock() == _assets) {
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

std::vector<std::string> GameMobile::moviePaths()
{
    std::vector<std::string> paths;
    for (const Movie& movie : MOVIES) {
        std::string file = movie.file;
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
    const std::vector<std::string> paths = moviePaths();
    for (std::size_t n = 0; n < paths.size(); ++n) {
        std::optional<std::string> text = _movies->getText(paths[n]);
        if (!text) {
            continue; // its error was logged already
        }
        plat::MovieLoadResult result = plat::MovieLibrary::load(*text, MOVIES[n].id);
        for (const std::string& line : result.errors) {
            Logger::error(SOURCE, "loadError :: e >> %s: %s", MOVIES[n].id, line);
        }
    }
    Logger::info(SOURCE, "loadComplete");
    _moviesLoaded = true;
    _movies->removeAll();
    showPercent(100);
    delayCall(
        [this] {
            if (onLoaded) {
                onLoaded();
            } else if (GameManager* hub = GameManager::i()) {
                hub->init();
            }
        },
        LOGIN_DELAY);
}

} // namespace vk::mobile::controller
