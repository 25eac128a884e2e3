// The device storage: "ts.db" (the account, sealed, and the settings) and "ts_asset.db" (what
// can be fetched again: downloaded files, asset versions, static data, layouts, help status),
// the per-version cache folder and the tidying of the storage folder at start.
#pragma once

#include "controller/AccountSeal.h"
#include "controller/IStorageManager.h"
#include "platform/core/OwnerToken.h"

#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <set>

namespace plat {
class Database;
class Files;
class HttpClient;
} // namespace plat

namespace vk::mobile::controller {

class StorageManager : public vk::controller::IStorageManager
{
public:
    // What the asset update needs of the rest of the game. An unset hook falls back to the game
    // hub (overlay text, fatal stop) and the language table; an unset reloadCommonAssets calls
    // its callback at once.
    struct Hooks
    {
        // Shows a text on the loading overlay.
        std::function<void(const std::string& text)> showLoading;
        // Stops the game with a message the player confirms.
        std::function<void(const std::string& text)> stopGame;
        // The language text of a key with its "{0}" arguments.
        std::function<std::string(const std::string& key, const std::vector<std::string>& args)> getLang;
        // Loads the common asset set again, cache first, and calls back once it is complete.
        std::function<void(Callback done)> reloadCommonAssets;
    };

    struct Options
    {
        // Defaults: the application's file system and HTTP client.
        plat::Files* files = nullptr;
        plat::HttpClient* http = nullptr;
        // Where the key that seals the account secret lives; by default the user's config
        // folder (never the storage folder, which the start-up clean-up empties).
        std::filesystem::path credentialKeyFile;
        Hooks hooks;
    };

    // Builds the tables, compares the game version (wiping the downloads on a change) and starts
    // the clean-up of the storage folder, which ends on a later frame. Throws StorageError when
    // "ts.db" cannot be opened or written; a damaged "ts_asset.db" is set aside and rebuilt.
    StorageManager();
    explicit StorageManager(Options options);
    ~StorageManager() override;
    StorageManager(const StorageManager&) = delete;
    StorageManager& operator=(const StorageManager&) = delete;

    void setAssetData(std::optional<vk::controller::AssetUpdate> update) override;
    const std::optional<vk::controller::AssetUpdate>& assetData() const { return _assetData; }

    void setAccount(int id, const std::string& secret, int facebook) override;
    void insertAccount(int id, const std::string& secret, int facebook) override;
    std::optional<vk::controller::StoredAccount> getAccount() override;
    void deleteAccount() override;

    nlohmann::json loadSettings() override;
    void saveSettings(const nlohmann::json& settings) override;

    std::string getAssetVersion() override;
    // Records an applied asset update.
    void saveAssetData(const std::string& version);
    void downloadAssets(Callback callback) override;
    std::optional<vk::controller::CachedAssetRow> getAsset(const std::string& path) override;
    using IStorageManager::saveFile;
    void saveFile(const std::string& name, std::string_view bytes) override;

    nlohmann::json loadHelpStatus() override;
    void saveHelpStatus(const nlohmann::json& status) override;

    void saveCacheFile(const std::vector<std::string>& files, const std::string& server,
                       Callback onComplete = {}, ProgressCallback onProgress = {}, ErrorCallback onError = {},
                       SaveCallback onSave = {}) override;

    void checkSystemData() override;
    std::optional<std::string> getSystemData(const std::string& key) override;
    void saveSystemData(const std::string& key, const std::string& text) override;
    void deleteSystemData() override;

    void saveUIData(const std::string& uiName, int version, const std::string& layout) override;
    std::optional<vk::controller::UILayoutRow> queryUIData(const std::string& uiName) override;

    // The pooled connection of "ts.db" or "ts_asset.db", opened (again) when needed.
    plat::Database& getConnection(const std::string& name);
    // Where a database file lives, and the per-version cache folder that saveFile writes into.
    std::filesystem::path databasePath(const std::string& name) const;
    std::filesystem::path cacheFolder() const;

    // The checks applied to outside input: an asset path (relative, or an allowed full URL), an
    // asset version text and a file name for saveFile.
    static bool isAllowedAssetPath(const std::string& path);
    static bool isAllowedAssetVersion(const std::string& version);
    static bool isAllowedFileName(const std::string& name);
    // Whether a name of the storage folder is kept by the clean-up: the two databases and the
    // files SQLite keeps beside them.
    static bool isDatabaseFile(const std::string& name);

private:
    struct Download;

    Options _options;
    plat::Files& _files;
    plat::HttpClient& _http;
    std::map<std::string, std::unique_ptr<plat::Database>> _pool;
    vk::controller::AccountSeal _seal;
    std::optional<vk::controller::StoredAccount> _account;
    std::optional<vk::controller::AssetUpdate> _assetData;
    std::list<std::unique_ptr<Download>> _downloads;
    std::set<std::string> _pendingWrites;
    plat::Owner _owner;

    void createAccountTable();
    void createAssetTables(plat::Database& db);
    void compareGameVersion();
    void cleanupStorage();

    // Runs work on "ts_asset.db". A damaged file is set aside and rebuilt, and the work runs once
    // more on the new one; any other database error becomes a StorageError naming the method.
    template <class Work> auto withAssetDb(const char* method, Work&& work);
    // Runs work on "ts.db"; a database error becomes a StorageError naming the method. The
    // account is never set aside: it cannot be fetched again.
    template <class Work> auto withAccountDb(const char* method, Work&& work);
    void rebuildAssetDatabase(const std::string& reason);

    std::string lang(const std::string& key, const std::vector<std::string>& args) const;
    void showLoading(const std::string& text) const;
    void stopGame(const std::string& text) const;

    void storeDownloaded(Download& download, std::size_t index);
    void finishDownload(Download& download);
    void failDownload(Download& download, const std::string& error);
    void releaseDownload(Download* download);
};

} // namespace vk::mobile::controller
