// The web build's storage: the account (developers' build only, its secret sealed), the settings
// and the help status in the local key-value store "ts.db"; every asset and data cache is absent.
#pragma once

#include "controller/AccountSeal.h"
#include "controller/IStorageManager.h"

#include <filesystem>
#include <memory>

namespace plat {
class KeyValueStore;
} // namespace plat

namespace vk::web::controller {

class StorageManager : public vk::controller::IStorageManager
{
public:
    struct Options
    {
        // The folder of the local stores; by default the application storage folder.
        std::filesystem::path folder;
        // Where the key that seals the secret lives; by default the user's config folder.
        std::filesystem::path credentialKeyFile;
    };

    StorageManager();
    explicit StorageManager(Options options);
    ~StorageManager() override;
    StorageManager(const StorageManager&) = delete;
    StorageManager& operator=(const StorageManager&) = delete;

    // The social network's access token of the build inside the network, set by its entry.
    std::string accessToken;

    // The account kept in the store (developers' build), or none; the account screen prefills
    // its fields from it.
    std::optional<vk::controller::StoredAccount> getCachedAccount() override;

    void setAssetData(std::optional<vk::controller::AssetUpdate> update) override;
    void setAccount(int id, const std::string& secret, int facebook) override;
    void insertAccount(int id, const std::string& secret, int facebook) override;
    std::optional<vk::controller::StoredAccount> getAccount() override;
    // Forgets the current account and removes the stored one, id and secret.
    void deleteAccount() override;
    nlohmann::json loadSettings() override;
    void saveSettings(const nlohmann::json& settings) override;
    std::string getAssetVersion() override;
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

private:
    Options _options;
    std::unique_ptr<plat::KeyValueStore> _store;
    vk::controller::AccountSeal _seal;
    std::optional<vk::controller::StoredAccount> _account;
    std::optional<vk::controller::AssetUpdate> _assetData;
    bool _refusalLogged = false;

    // The store, opened on first use; null while the platform refuses it.
    plat::KeyValueStore* getSharedObject();
    // Writes one entry; a failed write raises StorageError naming the method.
    void write(const char* method, const std::string& key, const nlohmann::json& value);
};

} // namespace vk::web::controller
