// Everything the game keeps beyond one run, behind one interface: the account, the settings, the
// downloaded asset files and versions, the static-data and layout caches and the help status.
// The mobile build keeps them in two SQLite databases, the web build in a key-value store.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vk::controller {

// The one account kept on the device.
struct StoredAccount
{
    int id = 0;
    std::string secret;
    // 1 when the account is linked to the social network, else 0.
    int facebook = 0;
    // Only the web build inside the social network gives this, and then nothing else.
    std::optional<std::string> accessToken;
};

// One downloaded file as the asset database keeps it.
struct CachedAssetRow
{
    // As listed: relative to the asset server folder, or a full URL.
    std::string path;
    // "png", "jpg", "atf" or "xml".
    std::string type;
    std::string version;
    // png, jpg: zlib-compressed pixels, 4 bytes each in the order alpha, red, green, blue, row by
    // row from the top; atf: the zlib-compressed file; xml: the document text.
    std::vector<std::uint8_t> rawdata;
    int width = 0;
    int height = 0;
};

// One cached screen layout.
struct UILayoutRow
{
    std::string uiName;
    int version = 0;
    std::string layout;
};

// The asset update of a login reply: a version and the files that came with it.
struct AssetUpdate
{
    std::optional<std::string> version;
    std::optional<std::vector<std::string>> files;

    // Reads the "assets" record of a login reply; none for null or anything but an object. A
    // numeric version is taken as its text; a file entry that is not a text becomes "", which
    // the download refuses.
    static std::optional<AssetUpdate> fromJson(const nlohmann::json& assets);
};

// A storage operation failed (the database could not be opened, a statement failed, a secret
// could not be sealed). The text names the operation and the cause, never a secret.
class StorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class IStorageManager
{
public:
    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(double ratio)>;
    using ErrorCallback = std::function<void(const std::string& error)>;
    using SaveCallback = std::function<void(int saved)>;

    virtual ~IStorageManager() = default;

    // The storage of this build: the web variant when Config::GAME_TYPE is "web", else the
    // mobile databases (which builds the tables and starts the clean-up). Throws StorageError.
    static std::unique_ptr<IStorageManager> create();

    // The asset update of the last login reply, kept until downloadAssets applies it.
    virtual void setAssetData(std::optional<AssetUpdate> update) = 0;

    // Makes this the current account for the rest of the run without storing it.
    virtual void setAccount(int id, const std::string& secret, int facebook) = 0;
    // Stores this as the one account, replacing any other.
    virtual void insertAccount(int id, const std::string& secret, int facebook) = 0;
    // The current account, or none.
    virtual std::optional<StoredAccount> getAccount() = 0;
    // Forgets the current account and deletes the stored one.
    virtual void deleteAccount() = 0;
    // The account last kept in the web build's local store, which its account screen starts
    // from; none in the other builds.
    virtual std::optional<StoredAccount> getCachedAccount() { return std::nullopt; }

    // The stored settings object, or a null value when there is none.
    virtual nlohmann::json loadSettings() = 0;
    virtual void saveSettings(const nlohmann::json& settings) = 0;

    // The newest applied asset version, else Config::ASSET_VERSION.
    virtual std::string getAssetVersion() = 0;
    // Applies the pending asset update, then calls back (at once when there is none).
    virtual void downloadAssets(Callback callback) = 0;
    // One cached downloaded file, or none.
    virtual std::optional<CachedAssetRow> getAsset(const std::string& path) = 0;
    // Writes a file into the per-version cache folder unless it exists; reports nothing.
    virtual void saveFile(const std::string& name, std::string_view bytes) = 0;
    void saveFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        saveFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Which help pages were already shown: an object (empty when none is stored).
    virtual nlohmann::json loadHelpStatus() = 0;
    virtual void saveHelpStatus(const nlohmann::json& status) = 0;

    // Downloads each listed file (from server + path, or from the path itself when it is a full
    // URL) and stores it in the asset cache, one file per frame. With onError, the first failure
    // ends the download and onComplete never comes; without it, failed files are left out.
    virtual void saveCacheFile(const std::vector<std::string>& files, const std::string& server,
                               Callback onComplete = {}, ProgressCallback onProgress = {},
                               ErrorCallback onError = {}, SaveCallback onSave = {}) = 0;

    // Drops the static-data cache once a day (UTC).
    virtual void checkSystemData() = 0;
    virtual std::optional<std::string> getSystemData(const std::string& key) = 0;
    virtual void saveSystemData(const std::string& key, const std::string& text) = 0;
    // Drops every cached text but "cacheDate" and "cacheVersion".
    virtual void deleteSystemData() = 0;

    virtual void saveUIData(const std::string& uiName, int version, const std::string& layout) = 0;
    virtual std::optional<UILayoutRow> queryUIData(const std::string& uiName) = 0;
};

} // namespace vk::controller
