// The asset service: scene sets, keyed groups, the cache lookup and the part movie loaders.
#include "controller/AssetCore.h"

#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/QuestManager.h"
#include "data/Config.h"
#include "platform/core/FrameClock.h"
#include "platform/core/UncaughtError.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/io/Json.h"
#include "platform/io/Zlib.h"
#include "platform/movie/MovieContainer.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <regex>
#include <stdexcept>

namespace vk::controller {

using data::Config;
using utils::Logger;

namespace {

constexpr const char* SOURCE = "AssetCore";

// Returns the slot by reference, so i() can fill it and destroyInstance() can empty it. The
// function-local static is built on the first call, which leaves no start-up order between source
// files to care about.
std::unique_ptr<AssetCore>& instance()
{
    static std::unique_ptr<AssetCore> one;
    return one;
}

// Decides two things: whether loadAssets() goes through getAssets(), and whether clear() leaves
// the finished groups in place.
bool isWeb()
{
    return Config::GAME_TYPE == Config::GAME_WEB;
}

// A URL, or a file of the device named by its full path (the cache folder's baked atlases).
bool isAbsolute(const std::string& path)
{
    // Both searches match at any position, not just the front. ":/" covers URLs of other schemes
    // as well as drive paths such as "C:/cache/a.png".
    return path.find("http") != std::string::npos || path.find(":/") != std::string::npos ||
           path.starts_with('/');
}

bool isAtlas(const pugi::xml_document& xml)
{
    // The string_view makes this a comparison of text rather than of pointers. A document without
    // a root element has an empty name and so counts as not an atlas.
    return std::string_view(xml.document_element().name()) == "TextureAtlas";
}

} // namespace

// The lambda asks for the quest runner each time battleBg is called, so one created after this
// service is still picked up.
AssetCore::AssetCore()
    : battleBg([] { return QuestManager::exists() ? QuestManager::getInstance().battleBg : 1; })
{
}

AssetCore& AssetCore::i()
{
    auto& one = instance();
    if (!one) {
        // The constructor is private, which std::make_unique could not reach, hence the plain new.
        one.reset(new AssetCore());
    }
    return *one;
}

void AssetCore::destroyInstance()
{
    // References obtained earlier from i() dangle after this. The next i() builds a fresh service
    // with no groups, scene set or URL loader.
    instance().reset();
}

// Purges the scene set and both finished and loading groups, because callers may still hold a
// set's shared_ptr and would otherwise keep its contents alive. Waiters are not served here,
// unlike in drop().
AssetCore::~AssetCore()
{
    if (_sceneAssets) {
        _sceneAssets->purge();
    }
    for (auto* map : {&_assetMap, &_loadingMap}) {
        for (auto& [key, group] : *map) {
            group->set->purge();
        }
    }
}

// The URL loader is handed over when the set is made, so a later setUrlLoader() affects only sets
// made after it.
std::shared_ptr<plat::AssetSet> AssetCore::makeSet() const
{
    auto set = std::make_shared<plat::AssetSet>(1.0);
    set->setVerbose(false);
    if (_urlLoader) {
        set->setUrlLoader(_urlLoader);
    }
    return set;
}

// ---- names, paths and the cache ----

std::string AssetCore::getName(const std::string& rawAsset)
{
    // The query goes first so that a slash inside it is not taken for a folder: "a/b.png?x=/c"
    // becomes "a/b.png" and then "b.png". Without a "?", find gives npos and the whole text is
    // kept.
    std::string file = rawAsset.substr(0, rawAsset.find('?'));
    if (std::size_t slash = file.find_last_of("/\\"); slash != std::string::npos) {
        file.erase(0, slash + 1);
    }
    // Static, so the pattern is compiled once. At least one character must stand before the dot:
    // "b.png" and "b.tar.gz" pass, while ".png", "b" and "b.atlas" (five letters) are refused.
    static const std::regex withExtension(R"(^.+\.\w{1,4}$)");
    if (!std::regex_match(file, withExtension)) {
        throw std::invalid_argument("Could not extract name from String '" + rawAsset + "'");
    }
    // The shortened copy served only the check. The name comes from the same function that
    // processXmls() applies to imagePath, so a cached texture and its atlas description meet under
    // one key.
    return plat::AssetSet::getName(rawAsset);
}

std::vector<std::string> AssetCore::resolveLoadingItems(const std::vector<std::string>& items,
                                                        const std::optional<std::string>& server)
{
    // Only a missing server selects STATIC_SERVER; a given empty string stays the root. Root and
    // item are joined as they stand, so the slash between them has to be part of one of the two.
    const std::string root = server.value_or(Config::STATIC_SERVER);
    std::vector<std::string> urls;
    urls.reserve(items.size());
    for (const std::string& item : items) {
        if (item.empty()) {
            // An empty entry would otherwise turn into the bare root and be requested as a file.
            continue;
        }
        urls.push_back(isAbsolute(item) ? item : root + item);
    }
    return urls;
}

std::optional<AssetCore::CachedAsset> AssetCore::createAssetFromCache(const std::string& path)
{
    IStorageManager* storage = GameManager::storageManager.get();
    if (!storage) {
        return std::nullopt;
    }
    std::optional<CachedAssetRow> row = storage->getAsset(path);
    if (!row) {
        return std::nullopt;
    }
    Logger::debug(SOURCE, "createAssetFromCache :: using database asset ... path >> %s", path);
    CachedAsset asset;
    try {
        if (row->type == "png" || row->type == "jpg") {
            std::vector<std::uint8_t> argb = plat::Zlib::uncompress(row->rawdata);
            // Negative sizes are raised to 0 before the cast, since they would wrap to huge
            // unsigned numbers. Four bytes per pixel: 2 x 3 gives 24, and a zero side gives 0,
            // which the next check refuses.
            const std::size_t size = static_cast<std::size_t>(std::max(row->width, 0)) *
                                     static_cast<std::size_t>(std::max(row->height, 0)) * 4;
            // The exact match keeps the four-byte steps of the loop below inside the buffer,
            // whatever the row claims about its size.
            if (size == 0 || argb.size() != size) {
                throw std::runtime_error("pixels do not fit the size " + std::to_string(row->width) + " x " +
                                         std::to_string(row->height));
            }
            // The cache keeps alpha first; textures take red first.
            for (std::size_t i = 0; i < size; i += 4) {
                // Moves the first byte of each pixel to the end: 255, 10, 20, 30 (alpha, red,
                // green, blue) becomes 10, 20, 30, 255.
                std::rotate(argb.begin() + static_cast<std::ptrdiff_t>(i),
                            argb.begin() + static_cast<std::ptrdiff_t>(i + 1),
                            argb.begin() + static_cast<std::ptrdiff_t>(i + 4));
            }
            asset.texture = plat::Texture::fromPixels(row->width, row->height, std::move(argb));
        } else if (row->type == "atf") {
            // Here the unpacked bytes go to the texture as a whole file, and the row's width and
            // height are not consulted.
            asset.texture = plat::Texture::fromBytes(plat::Zlib::uncompress(row->rawdata));
        } else if (row->type == "xml") {
            auto xml = std::make_shared<pugi::xml_document>();
            // Unlike the pictures, XML rows are parsed as stored, without unpacking. load_buffer
            // works on its own copy, so the document outlives the row.
            pugi::xml_parse_result parsed = xml->load_buffer(row->rawdata.data(), row->rawdata.size());
            if (!parsed) {
                throw std::runtime_error(std::string("XML does not parse: ") + parsed.description());
            }
            asset.xml = std::move(xml);
        } else {
            // A type not handled above is an ordinary miss and is not logged as an error; the
            // caller then gets the file from its source.
            return std::nullopt;
        }
    } catch (const std::exception& e) {
        // A damaged row is only a lost copy: the file comes from its source instead.
        Logger::error(SOURCE, "createAssetFromCache :: cached file unreadable >> %s :: %s", path, e.what());
        return std::nullopt;
    }
    return asset;
}

// Hits are added to xmls without clearing it, so fillFromServer() can collect descriptions over
// two passes. It must run before processXmls(), which looks up textures this pass puts into the
// set.
std::vector<std::string> AssetCore::processItems(const std::vector<std::string>& paths, plat::AssetSet& set,
                                                 std::vector<std::shared_ptr<pugi::xml_document>>& xmls)
{
    std::vector<std::string> misses;
    for (const std::string& path : paths) {
        std::optional<CachedAsset> cached = createAssetFromCache(path);
        if (!cached) {
            misses.push_back(path);
        } else if (cached->texture) {
            set.addTexture(getName(path), cached->texture);
        } else if (cached->xml) {
            xmls.push_back(std::move(cached->xml));
        }
    }
    return misses;
}

void AssetCore::processXmls(plat::AssetSet& set, std::vector<std::shared_ptr<pugi::xml_document>>& xmls,
                            bool tolerant)
{
    // Atlases first, so that every atlas is made before another description is met.
    std::stable_partition(xmls.begin(), xmls.end(), [](const auto& xml) { return isAtlas(*xml); });
    // The list is moved out first, so the caller's vector is empty even when the strict case below
    // throws.
    auto pending = std::exchange(xmls, {});
    for (auto& xml : pending) {
        pugi::xml_node root = xml->document_element();
        if (!isAtlas(*xml)) {
            const std::string message = std::string("XML contents not recognized: ") + root.name();
            if (!tolerant) {
                throw std::runtime_error(message);
            }
            Logger::error(SOURCE, "loadAssetFromCache.processXmls %s", message);
            continue;
        }
        // The description names its picture by file, and the lookup goes by base name. An
        // imagePath of "flash.png" gives "flash", the name under which
        // "assets/textures/battle/flash.atf" was added.
        const std::string name = plat::AssetSet::getName(root.attribute("imagePath").as_string());
        std::shared_ptr<plat::Texture> texture = set.getTexture(name);
        // A missing texture is logged and skipped in strict mode too; only an unrecognized root
        // element throws.
        if (!texture) {
            Logger::error(SOURCE, "processXmls :: cached atlas without its texture >> %s", name);
            continue;
        }
        set.addTextureAtlas(name, std::make_shared<plat::TextureAtlas>(texture, root));
        // This follows the building of the atlas, which still needs the texture. From here on the
        // name leads to the atlas and no longer to a plain texture.
        set.removeTexture(name, false);
    }
}

// Failed files do not stop a load: the callers log them here and still hand the set to their
// requesters.
void AssetCore::reportFailures(const plat::AssetSet& set, const char* operation)
{
    for (const std::string& url : set.failedUrls()) {
        Logger::error(SOURCE, "%s :: file not loaded, left out >> %s", operation, url);
    }
}

// ---- scenes ----

std::optional<std::vector<std::string>> AssetCore::sceneFiles(const std::string& sceneName) const
{
    if (sceneName == "LandingScene") {
        return std::vector<std::string>{"assets/textures/landing/inputtextbg.png"};
    }
    if (sceneName == "BattleScene") {
        return std::vector<std::string>{
            "assets/textures/battle/activechar.atf", "assets/textures/battle/activechar.xml",
            "assets/textures/battle/flash.atf",      "assets/textures/battle/flash.xml",
            "assets/sounds/battle/dead.mp3",         "assets/sounds/battle/defeat.mp3",
            "assets/sounds/battle/charge.mp3",       "assets/sounds/battle/battlestart.mp3",
            "assets/sounds/battle/dodge.mp3",        "assets/sounds/battle/bossbgm.mp3",
            "assets/sounds/battle/battlebgm.mp3",    "assets/sounds/battle/bossbattle.mp3"};
    }
    if (sceneName == "MainScene") {
        return std::vector<std::string>{
            "assets/textures/background/village.png", "assets/textures/background/village.xml",
            "assets/textures/village/menubtn.png",    "assets/textures/village/menubtn.xml",
            "assets/sounds/main/Dozov Uziz.mp3",      "assets/sounds/battle/drop.mp3"};
    }
    if (sceneName == "CutScene") {
        // An empty list is not the same as no list. It still gets a set of its own and the delayed
        // callback, whereas nullopt makes preloadScene() call back at once with null.
        return std::vector<std::string>{};
    }
    if (sceneName == "QuestResult" || sceneName == "ArenaResult") {
        // The number is asked for on each call and ends up in the picture's name: 3 gives
        // "bg3.jpg". An unset function falls back to 1.
        const int bg = battleBg ? battleBg() : 1;
        return std::vector<std::string>{"assets/textures/battle/bg" + std::to_string(bg) + ".jpg",
                                        "assets/textures/battle/resultscreen.atf",
                                        "assets/textures/battle/resultscreen.xml",
                                        "assets/sounds/battle/drop.mp3",
                                        "assets/sounds/battle/victory.mp3",
                                        "assets/sounds/battle/levelup.mp3",
                                        "assets/sounds/battle/defeat.mp3"};
    }
    return std::nullopt;
}

void AssetCore::showPercent(double ratio) const
{
    GameManager* hub = GameManager::i();
    // Without a stage there is nowhere to show the overlay, and the load simply goes on without
    // it.
    if (!hub || !hub->gameStage) {
        return;
    }
    // The small addend makes up for binary rounding: 0.29 * 100.0 comes out just under 29 and
    // would be floored to 28. A ratio of 0.999 still shows 99.
    const int percent = static_cast<int>(std::floor(ratio * 100.0 + 1e-9));
    hub->gameStage->showLoading(
        GameManager::languageManager().get("loading2", std::to_string(percent) + "%"));
}

void AssetCore::preloadScene(const std::string& sceneName, SceneCallback callback, bool showLoading,
                             const std::vector<std::string>& items)
{
    Logger::info(SOURCE, "preloadScene");
    // Others may hold the old set, so it is emptied and not merely released. This happens before
    // the new set is made, so the contents of both are not held by this service together.
    if (_sceneAssets) {
        _sceneAssets->purge();
        _sceneAssets->removeAllEventListeners();
        _sceneAssets = nullptr;
    }
    // The closed scene's pending preload and the groups it asked for never call back into it.
    _scene.reset();
    // Must come after the reset above: clear() serves waiters of the finished groups, and the
    // expired tokens make deliver() skip those of the closed scene. Groups still loading are left
    // to finish.
    clear();

    std::optional<std::vector<std::string>> own = sceneFiles(sceneName);
    if (!own) {
        if (callback) {
            // _sceneAssets was set to null above, and this call happens inside preloadScene()
            // itself, with no delay.
            callback(_sceneAssets);
        }
        return;
    }
    std::vector<std::string> files = items;
    // The caller's items come before the scene's own files, in the cache pass as well as in the
    // queue.
    files.insert(files.end(), own->begin(), own->end());
    _sceneAssets = makeSet();
    std::shared_ptr<plat::AssetSet> set = _sceneAssets;

    std::vector<std::shared_ptr<pugi::xml_document>> xmls;
    std::vector<std::string> misses = processItems(files, *set, xmls);
    processXmls(*set, xmls, false);
    for (const std::string& url : resolveLoadingItems(misses)) {
        set->enqueue(url);
    }
    // Taken after _scene was reset, so the token stands for the new scene and expires with the
    // next preload. Binding to _owner covers the other case, the end of the service.
    const plat::OwnerToken scene = _scene.token();
    set->loadQueue(
        _owner.bind(std::function<void(double)>([this, scene, callback, showLoading](double ratio) {
            if (showLoading) {
                showPercent(ratio);
            }
            if (ratio < 1.0) {
                // Ratios below 1.0 are progress only; reaching 1.0 starts the delayed hand-over.
                return;
            }
            if (_sceneAssets) {
                reportFailures(*_sceneAssets, "preloadScene");
            }
            plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this, scene, callback] {
                // The token is tested when the delay has passed, since another preload may have
                // started meanwhile. While it lives, no other preload has replaced _sceneAssets,
                // so the member can be read here directly.
                if (scene.alive() && callback) {
                    callback(_sceneAssets);
                }
            })),
                                               SCENE_DELAY);
        })));
}

// ---- groups ----

bool AssetCore::join(const std::string& id, Waiter waiter)
{
    if (auto found = _assetMap.find(id); found != _assetMap.end()) {
        found->second->waiters.push_back(std::move(waiter));
        // The weak pointer keeps a pending call from prolonging the life of a destroyed group,
        // whose waiters drop() has already served. If several requests come in before the delay
        // ends, the first call serves them all and the later ones find an empty list.
        std::weak_ptr<Group> group = found->second;
        plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this, group, id] {
            if (auto alive = group.lock()) {
                deliver(*alive, id);
            }
        })),
                                           GROUP_DELAY);
        return true;
    }
    if (auto found = _loadingMap.find(id); found != _loadingMap.end()) {
        // No call is scheduled here, because finishGroup() serves this waiter when the load ends.
        found->second->waiters.push_back(std::move(waiter));
        return true;
    }
    return false;
}

// Registers the group before any file is requested, so later requests for the id join it and do
// not load the files again. Call it only after join() returned false, or the entry of a group
// under way would be overwritten.
std::shared_ptr<AssetCore::Group> AssetCore::startGroup(const std::string& id)
{
    auto group = std::make_shared<Group>();
    group->set = makeSet();
    _loadingMap[id] = group;
    return group;
}

void AssetCore::getAssets(const std::string& id, const std::vector<std::string>& items,
                          GroupCallback callback, std::optional<plat::OwnerToken> owner,
                          plat::AssetSet::PictureMode pictures)
{
    // The default owner is the scene current at the time of the request, not at the time of
    // delivery.
    Waiter first{std::move(callback), owner.value_or(_scene.token())};
    // Passes a copy, since first is needed again below. When the group exists, items and pictures
    // of this request are ignored: whoever started the group settled its contents.
    if (join(id, first)) {
        return;
    }
    std::shared_ptr<Group> group = startGroup(id);
    // Set before anything is queued, so that it holds for every file this group loads.
    group->set->setPictureMode(pictures);
    std::vector<std::string> misses;
    try {
        std::vector<std::shared_ptr<pugi::xml_document>> xmls;
        misses = processItems(items, *group->set, xmls);
        processXmls(*group->set, xmls, false);
    } catch (...) {
        // Nobody can have joined yet; the key stays free for a later request.
        _loadingMap.erase(id);
        group->set->purge();
        throw;
    }
    for (const std::string& url : resolveLoadingItems(misses)) {
        group->set->enqueue(url);
    }
    // The first requester travels in the lambda and not in the waiter list, which lets
    // finishGroup() put it behind the joiners. Progress below 1.0 is ignored.
    group->set->loadQueue(_owner.bind(std::function<void(double)>([this, id, group, first](double ratio) {
        if (ratio >= 1.0) {
            reportFailures(*group->set, "getAssets");
            finishGroup(id, group, first);
        }
    })));
}

void AssetCore::loadAssets(const std::string& id, const std::vector<std::string>& items,
                           GroupCallback callback, std::optional<plat::OwnerToken> owner)
{
    if (isWeb()) {
        getAssets(id, items, std::move(callback), owner);
        return;
    }
    Waiter first{std::move(callback), owner.value_or(_scene.token())};
    if (join(id, first)) {
        return;
    }
    std::shared_ptr<Group> group = startGroup(id);
    // The list of descriptions is shared because it has to survive from the first cache pass to
    // the one after the download, which runs in a later callback.
    fillFromServer(id, group, items, 0, std::make_shared<std::vector<std::shared_ptr<pugi::xml_document>>>(),
                   first);
}

// Takes what the database has, downloads the rest into it and calls itself for those files only.
// With a, b, c and b absent, the first pass takes a and c and requests b; the second looks up b
// alone. Then downloads is 1, MAX_RETRY is reached and the group finishes with or without b.
void AssetCore::fillFromServer(const std::string& id, const std::shared_ptr<Group>& group,
                               const std::vector<std::string>& items, int downloads,
                               const std::shared_ptr<std::vector<std::shared_ptr<pugi::xml_document>>>& xmls,
                               const Waiter& first)
{
    std::vector<std::string> misses = processItems(items, *group->set, *xmls);
    IStorageManager* storage = GameManager::storageManager.get();
    if (!misses.empty() && downloads < MAX_RETRY && storage) {
        // The server root goes separately and misses keeps the paths as requested, because the
        // next pass looks up the rows by these same strings.
        const std::string root = Config::ASSET_SERVER + Config::ASSET_VERSION + Config::VERSION_SUFFIX + "/";
        storage->saveCacheFile(
            misses, root,
            _owner.bind(std::function<void()>([this, id, group, misses, xmls, first, downloads] {
                // Passing misses instead of items keeps the textures and descriptions already
                // taken from being added a second time.
                fillFromServer(id, group, misses, downloads + 1, xmls, first);
            })));
        return;
    }
    // Left until the last pass, because a description found in the first one may need a texture
    // that only the download brings. Tolerant, so an unknown description does not cost the
    // requesters the rest of the group.
    processXmls(*group->set, *xmls, true);
    // A count above 0 means this pass runs in the storage's callback, so the group can be finished
    // directly.
    if (downloads > 0) {
        finishGroup(id, group, first);
        return;
    }
    // Everything came from the database (or nothing could be fetched): still never inside the
    // request itself.
    plat::FrameClock::main().delayCall(
        _owner.bind(std::function<void()>([this, id, group, first] { finishGroup(id, group, first); })), 0.0);
}

void AssetCore::finishGroup(const std::string& id, const std::shared_ptr<Group>& group, const Waiter& first)
{
    // The comparison makes sure that only this group's own entry is moved, not another group
    // registered under the same id.
    if (auto found = _loadingMap.find(id); found != _loadingMap.end() && found->second == group) {
        _loadingMap.erase(found);
        // Stored before the waiters are served, so a callback can already find the group with
        // getGroup() or free it with destroyAsset().
        _assetMap[id] = group;
    }
    // The first requester is served after everyone who joined while it loaded.
    group->waiters.push_back(first);
    deliver(*group, id);
}

void AssetCore::deliver(Group& group, const std::string& id)
{
    // The list is taken out before the first call, because a callback may request the same id
    // again and append to group.waiters during the loop. Such a request is served by the delayed
    // call that join() schedules.
    std::vector<Waiter> waiters = std::exchange(group.waiters, {});
    // Kept alive through the callbacks, which may destroy the group.
    std::shared_ptr<plat::AssetSet> set = group.set;
    for (Waiter& waiter : waiters) {
        if (!waiter.callback) {
            continue;
        }
        // Tested right before each call and not once up front, since an earlier callback in this
        // loop may have ended a later requester's owner.
        if (!waiter.owner.alive()) {
            Logger::debug(SOURCE, "deliver :: requester gone, skipped >> %s", id);
            continue;
        }
        // One requester's fault must not keep the others waiting.
        plat::runGuarded([&] { waiter.callback(set); });
    }
}

void AssetCore::drop(Group& group, const std::string& id)
{
    // Listeners go first, so nothing raised by the purge can reach them.
    group.set->removeAllEventListeners();
    group.set->purge();
    deliver(group, id);
}

void AssetCore::destroyAsset(const std::string& key)
{
    auto found = _assetMap.find(key);
    if (found == _assetMap.end()) {
        return;
    }
    // Holds the group past the erase, which drops the map's reference. Erasing before drop()
    // matters as well: a callback that requests the key again starts a new group and does not join
    // the emptied one.
    std::shared_ptr<Group> group = found->second;
    _assetMap.erase(found);
    drop(*group, key);
}

void AssetCore::clear()
{
    Logger::info(SOURCE, "clear");
    if (isWeb()) {
        Logger::info(SOURCE, "give up to destroy assets in web version");
        return;
    }
    // The whole map is swapped out before the loop, so callbacks run by drop() can add or remove
    // groups in _assetMap without disturbing the iteration.
    for (auto& [key, group] : std::exchange(_assetMap, {})) {
        drop(*group, key);
    }
}

std::shared_ptr<plat::AssetSet> AssetCore::getGroup(const std::string& key) const
{
    auto found = _assetMap.find(key);
    return found == _assetMap.end() ? nullptr : found->second->set;
}

bool AssetCore::isLoading(const std::string& key) const
{
    return _loadingMap.contains(key);
}

// ---- character part movies ----

void AssetCore::loadPart(const char* operation, const char* folder, const char* prefix, int id,
                         const std::string& part, std::shared_ptr<plat::MovieContainer> holder,
                         PartCallback callback)
{
    const GameManager* hub = GameManager::i();
    // A missing hub and a missing record both end as an empty movie name, handled once below.
    const nlohmann::json* record = hub ? hub->getAssetData(id) : nullptr;
    const std::string swf = record ? plat::Json::textField(*record, "swf") : "";
    if (swf.empty()) {
        Logger::error(SOURCE, "%s :: no part movie for gear >> %s", operation, id);
        // Goes through the loader even without a movie, so that the requester's callback is still
        // answered.
        loader::AssetLoader::empty(std::move(holder), "", std::move(callback));
        return;
    }
    // Derives the symbol's number from the movie name: "wpn_12" with prefix "wpn_" leaves "12",
    // and part "x" makes the symbol "12_x". A name without the prefix is converted whole.
    std::string number = swf;
    if (std::size_t at = number.find(prefix); at != std::string::npos) {
        number.erase(at, std::char_traits<char>::length(prefix));
    }
    const int n = plat::Json::toInt(nlohmann::json(number));
    // The movie is still opened by its full name from the record; the stripped number only goes
    // into the symbol.
    loader::AssetLoader::createPart(folder, swf, std::move(holder), std::to_string(n) + "_" + part,
                                    std::move(callback));
}

// Hair and back hair share folder and prefix and differ only in the symbol: "head_12" gives
// "12_hair" here and "12_back_hair" in getBackHair().
void AssetCore::getHair(std::shared_ptr<plat::MovieContainer> holder, int id, PartCallback callback)
{
    loadPart("getHair", "assets/swf/head/", "head_", id, "hair", std::move(holder), std::move(callback));
}

void AssetCore::getBackHair(std::shared_ptr<plat::MovieContainer> holder, int id, PartCallback callback)
{
    loadPart("getBackHair", "assets/swf/head/", "head_", id, "back_hair", std::move(holder),
             std::move(callback));
}

// The caller's part goes unchanged into the symbol after the number, so it has to match the
// movie's symbol names exactly.
void AssetCore::getClothing(std::shared_ptr<plat::MovieContainer> holder, int id, const std::string& part,
                            PartCallback callback)
{
    loadPart("getClothing", "assets/swf/clothing/", "clothing_", id, part, std::move(holder),
             std::move(callback));
}

void AssetCore::getWeapon(std::shared_ptr<plat::MovieContainer> holder, int id, const std::string& part,
                          PartCallback callback)
{
    // The prefix is "wpn_" although the folder is "weapon": it has to match the movie names in the
    // asset records, not the folder.
    loadPart("getWeapon", "assets/swf/weapon/", "wpn_", id, part, std::move(holder), std::move(callback));
}

} // namespace vk::controller
