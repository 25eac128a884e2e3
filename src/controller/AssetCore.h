// The one service that turns file paths into textures, texture atlases and sounds: the common set,
// the current scene's set and keyed groups shared by every requester, each file taken from the
// asset database first; and the loaders of the character part movies.
#pragma once

#include "loader/AssetLoader.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/AssetSet.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class MovieContainer;
class Texture;
class UrlLoader;
} // namespace plat

namespace pugi {
class xml_document;
}

namespace vk::controller {

class AssetCore
{
public:
    // The part kinds.
    static constexpr const char* TYPE_WEAPON = "weapon";
    static constexpr const char* TYPE_CLOTHING = "clothing";
    static constexpr const char* TYPE_HEAD = "head";
    static constexpr const char* TYPE_SKILL = "skill";
    // Downloads from the asset server per group fill.
    static constexpr int MAX_RETRY = 1;
    // Seconds from a loaded scene set to its callback, and from a request for a finished group
    // to its callback.
    static constexpr double SCENE_DELAY = 0.5;
    static constexpr double GROUP_DELAY = 0.001;

    // Receives the scene set, or null for a scene without a file list.
    using SceneCallback = std::function<void(const std::shared_ptr<plat::AssetSet>& sceneAssets)>;
    // Receives the group's set, from which the caller takes textures, atlases and sounds by name.
    // A group destroyed before its requesters were served hands them its emptied set.
    using GroupCallback = std::function<void(const std::shared_ptr<plat::AssetSet>& group)>;
    using PartCallback = loader::AssetLoader::Callback;

    // The one service, made on first use.
    static AssetCore& i();
    static AssetCore& getInstance() { return i(); }
    // Test hook: drops the service with its scene set and groups; nothing pending calls back.
    static void destroyInstance();

    ~AssetCore();
    AssetCore(const AssetCore&) = delete;
    AssetCore& operator=(const AssetCore&) = delete;

    // The common set of the whole run; the start-up loader assigns it, this service never does.
    static inline std::shared_ptr<plat::AssetSet> commonAssets;
    // The set of the current scene; null before the first scene preload and for scenes without
    // a file list.
    const std::shared_ptr<plat::AssetSet>& sceneAssets() const { return _sceneAssets; }

    // The loader of the sets this service makes; unset: the asset sets' default loader.
    void setUrlLoader(std::shared_ptr<plat::UrlLoader> loader) { _urlLoader = std::move(loader); }
    // The battle background number for the result scenes' picture: the quest runner's, 1 without
    // a quest runner or when unset.
    std::function<int()> battleBg;

    // The files of a scene in load order, or none for a name without a list.
    std::optional<std::vector<std::string>> sceneFiles(const std::string& sceneName) const;

    // Frees the previous scene set and (mobile build) every finished group, then loads items and
    // the scene's own files as the new scene set, cache first, the rest from the package, with
    // the loading overlay's percentage while showLoading holds. callback gets the set 0.5 s after
    // it loaded, or at once with null for a scene without a list. Whatever an earlier scene still
    // waits for (its preload, groups it asked for without an owner) never calls back. Throws
    // std::runtime_error for a cached XML that is not a texture atlas.
    void preloadScene(const std::string& sceneName, SceneCallback callback, bool showLoading = true,
                      const std::vector<std::string>& items = {});

    // The group under id: a finished one is handed over on a later frame, one under way is
    // joined (its joiners are served before its first requester), an absent one is made from
    // the asset database and then the package (or the URLs given). A callback runs only while
    // owner lives; without an owner it belongs to the current scene, and the next scene preload
    // drops it. A group this call starts makes its pictures into textures, or keeps them as raw
    // bytes for a caller that decodes them under caps of its own (Raw). Throws
    // std::runtime_error for a cached XML that is not a texture atlas.
    void getAssets(const std::string& id, const std::vector<std::string>& items, GroupCallback callback,
                   std::optional<plat::OwnerToken> owner = std::nullopt,
                   plat::AssetSet::PictureMode pictures = plat::AssetSet::PictureMode::Decode);
    // The same, but what the asset database lacks is fetched once from the asset server into
    // the database and taken from there; the package is never read. What the server cannot give
    // is left out. The web build hands the call to getAssets.
    void loadAssets(const std::string& id, const std::vector<std::string>& items, GroupCallback callback,
                    std::optional<plat::OwnerToken> owner = std::nullopt);
    // Frees and forgets the finished group under key; requesters still waiting for it get its
    // emptied set. A key that is loading or absent is not touched.
    void destroyAsset(const std::string& key);

    // The finished group under key, or null.
    std::shared_ptr<plat::AssetSet> getGroup(const std::string& key) const;
    // Whether the group under key is loading.
    bool isLoading(const std::string& key) const;

    // A cached file as a texture or an XML description.
    struct CachedAsset
    {
        std::shared_ptr<plat::Texture> texture;
        std::shared_ptr<pugi::xml_document> xml;
    };
    // The file of path from the asset database; none without a storage, a row, a known type, or
    // for a row that cannot be decoded (logged: the file then loads from its source).
    static std::optional<CachedAsset> createAssetFromCache(const std::string& path);
    // The cache pass over paths: cached textures join set under their names, cached descriptions
    // are added to xmls; the misses are returned in order.
    static std::vector<std::string> processItems(const std::vector<std::string>& paths, plat::AssetSet& set,
                                                 std::vector<std::shared_ptr<pugi::xml_document>>& xmls);
    // Turns the texture-atlas descriptions into atlases of set (each takes the set's texture of
    // its imagePath, which leaves the plain textures; one without it makes nothing), then meets
    // the others: strict throws "XML contents not recognized: " + root name, tolerant logs it
    // and goes on. xmls is emptied.
    static void processXmls(plat::AssetSet& set, std::vector<std::shared_ptr<pugi::xml_document>>& xmls,
                            bool tolerant);
    // Loadable URLs: empty entries dropped, entries holding "http" or ":/" and full file paths
    // (starting with "/") kept, the others put under server (STATIC_SERVER when none), in the
    // same order.
    static std::vector<std::string>
    resolveLoadingItems(const std::vector<std::string>& items,
                        const std::optional<std::string>& server = std::nullopt);
    // Logs each file the last load of set could not load (the set leaves them out).
    static void reportFailures(const plat::AssetSet& set, const char* operation);
    // The base name of a path: "%20" read as a blank, after the last "/" or "\", without its
    // extension (a "." and 1 to 4 letters, digits or underscores) and query. Throws
    // std::invalid_argument for a text without an extension.
    static std::string getName(const std::string& rawAsset);

    // Adds the hair, back hair, a clothing part or a weapon part of a gear id to holder, from the
    // part movie its asset record names. The callback comes once per call, with displayObj empty
    // when there is no record, the movie name is refused, or the symbol or movie is missing.
    void getHair(std::shared_ptr<plat::MovieContainer> holder, int id, PartCallback callback = {});
    void getBackHair(std::shared_ptr<plat::MovieContainer> holder, int id, PartCallback callback = {});
    void getClothing(std::shared_ptr<plat::MovieContainer> holder, int id, const std::string& part,
                     PartCallback callback = {});
    void getWeapon(std::shared_ptr<plat::MovieContainer> holder, int id, const std::string& part,
                   PartCallback callback = {});

private:
    AssetCore();

    struct Waiter
    {
        GroupCallback callback;
        plat::OwnerToken owner;
    };
    struct Group
    {
        std::shared_ptr<plat::AssetSet> set;
        std::vector<Waiter> waiters;
    };

    std::shared_ptr<plat::AssetSet> _sceneAssets;
    std::map<std::string, std::shared_ptr<Group>> _assetMap;
    std::map<std::string, std::shared_ptr<Group>> _loadingMap;
    std::shared_ptr<plat::UrlLoader> _urlLoader;
    // Expires at every scene preload: what the closed scene waits for is skipped.
    plat::Owner _scene;
    // Expires with the service.
    plat::Owner _owner;

    std::shared_ptr<plat::AssetSet> makeSet() const;
    void showPercent(double ratio) const;
    // Serves a finished or loading group; false when id is absent.
    bool join(const std::string& id, Waiter waiter);
    std::shared_ptr<Group> startGroup(const std::string& id);
    void fillFromServer(const std::string& id, const std::shared_ptr<Group>& group,
                        const std::vector<std::string>& items, int downloads,
                        const std::shared_ptr<std::vector<std::shared_ptr<pugi::xml_document>>>& xmls,
                        const Waiter& first);
    void finishGroup(const std::string& id, const std::shared_ptr<Group>& group, const Waiter& first);
    // Calls every waiter (whose owner lives) once with the group's set.
    void deliver(Group& group, const std::string& id);
    // Empties a group taken out of the finished ones and serves its waiters with the empty set.
    void drop(Group& group, const std::string& id);
    // Frees the finished groups (mobile build).
    void clear();
    void loadPart(const char* operation, const char* folder, const char* prefix, int id,
                  const std::string& part, std::shared_ptr<plat::MovieContainer> holder,
                  PartCallback callback);
};

} // namespace vk::controller
