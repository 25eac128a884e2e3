/*
 * Keeps the web build's account, settings and help status in a local key-value store that is
 * opened on first use. Loads treat a refused store or an entry that is not an object as absent,
 * and saves pass through write(), which turns store errors into StorageError. The account also
 * lives in memory, and Config::OS decides which source getAccount() answers from and whether
 * insertAccount() writes to the store. The asset, file, system and UI layout calls at the end keep
 * nothing in the store and answer at once.
 */
#include "web/controller/StorageManager.h"

#include "data/Config.h"
#include "platform/db/KeyValueStore.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::web::controller {

using data::Config;
using nlohmann::json;
using vk::controller::CachedAssetRow;
using vk::controller::StorageError;
using vk::controller::StoredAccount;
using vk::controller::UILayoutRow;
using vk::utils::Logger;

namespace {
constexpr const char* SOURCE = "StorageManager";
constexpr const char* STORE_NAME = "ts.db";
constexpr const char* ACCOUNT = "account";
constexpr const char* SETTINGS = "settings";
constexpr const char* HELP_STATUS = "help_status";
} // namespace

StorageManager::StorageManager() : StorageManager(Options{}) {}

// The seal reads the key file from the _options member because the parameter has been moved from;
// _options must stay declared before _seal, as members are initialised in declaration order.
StorageManager::StorageManager(Options options)
    : _options(std::move(options)), _seal(_options.credentialKeyFile)
{
}

StorageManager::~StorageManager() = default;

// Returns a pointer the manager still owns, or null when the store cannot be opened. A failed open
// is tried again at the next call, but logged only the first time.
plat::KeyValueStore* StorageManager::getSharedObject()
{
    if (!_store) {
        const std::filesystem::path folder =
            _options.folder.empty() ? plat::Files::instance().storageDirectory() : _options.folder;
        _store = plat::KeyValueStore::open(folder, STORE_NAME);
        if (!_store && !_refusalLogged) {
            _refusalLogged = true;
            Logger::error(SOURCE, "getSharedObject :: the local store is refused >> %s", folder.string());
        }
    }
    return _store.get();
}

// Does nothing without a store, so a caller gets no sign that the value was not kept. A failed set
// throws, with method naming the public call in the message.
void StorageManager::write(const char* method, const std::string& key, const json& value)
{
    plat::KeyValueStore* store = getSharedObject();
    if (!store) {
        return;
    }
    try {
        store->set(key, value);
    } catch (const plat::KeyValueStoreError& e) {
        throw StorageError(std::string("StorageManager::") + method + " :: " + e.what());
    }
}

// ---- account ----

void StorageManager::setAccount(int id, const std::string& secret, int facebook)
{
    _account = StoredAccount{id, secret, facebook, std::nullopt};
}

// The account in memory is set for every platform and before the write, so it stays set even if
// sealing or storing throws. Only WEB_DEV goes on to store a record, and that record holds the
// sealed secret, not the plain one.
void StorageManager::insertAccount(int id, const std::string& secret, int facebook)
{
    setAccount(id, secret, facebook);
    if (Config::OS != Config::WEB_DEV) {
        return;
    }
    const std::string sealed = _seal.seal("insertAccount", secret);
    write("insertAccount", ACCOUNT, json{{"id", id}, {"secret", sealed}, {"facebook", facebook}});
}

std::optional<StoredAccount> StorageManager::getAccount()
{
    // On this platform the account carries just the access token; the other fields keep their
    // defaults and _account is not consulted.
    if (Config::OS == Config::WEB_FACEBOOK) {
        StoredAccount account;
        account.accessToken = accessToken;
        return account;
    }
    if (Config::OS == Config::WEB_DEV) {
        // Empty until setAccount() or insertAccount() has run: the stored record is read by
        // getCachedAccount(), which does not fill _account.
        return _account;
    }
    return std::nullopt;
}

std::optional<StoredAccount> StorageManager::getCachedAccount()
{
    plat::KeyValueStore* store = getSharedObject();
    if (!store || !store->get(ACCOUNT).is_object()) {
        return std::nullopt;
    }
    const json& entry = store->get(ACCOUNT);
    StoredAccount account;
    account.id = plat::Json::toInt(plat::Json::field(entry, "id"));
    account.facebook = plat::Json::toInt(plat::Json::field(entry, "facebook"));
    // The id is read first because opening the secret needs it. The callback takes a newly sealed
    // secret and stores it in a copy of the record, so the other fields are kept; a failed write
    // there throws StorageError out of this read.
    std::optional<std::string> secret =
        _seal.open("getCachedAccount", account.id, plat::Json::textField(entry, "secret"),
                   [&](const std::string& sealed) {
                       json resealed = entry;
                       resealed["secret"] = sealed;
                       write("getCachedAccount", ACCOUNT, resealed);
                   });
    // A secret that cannot be opened counts as no cached account, though the record stays in the
    // store.
    if (!secret) {
        return std::nullopt;
    }
    account.secret = std::move(*secret);
    return account;
}

void StorageManager::deleteAccount()
{
    Logger::info(SOURCE, "deleteAccount");
    // Memory is cleared first, so the account is gone for this session even when removing the
    // record throws.
    _account.reset();
    plat::KeyValueStore* store = getSharedObject();
    if (!store || !store->has(ACCOUNT)) {
        return;
    }
    try {
        store->remove(ACCOUNT);
    } catch (const plat::KeyValueStoreError& e) {
        throw StorageError(std::string("StorageManager::deleteAccount :: ") + e.what());
    }
}

// ---- settings and help status ----

json StorageManager::loadSettings()
{
    plat::KeyValueStore* store = getSharedObject();
    if (!store || !store->get(SETTINGS).is_object()) {
        // Null tells the caller that no settings were saved, whereas loadHelpStatus() returns an
        // empty object that can be read straight away.
        return nullptr;
    }
    return store->get(SETTINGS);
}

void StorageManager::saveSettings(const json& settings)
{
    write("saveSettings", SETTINGS, settings);
}

json StorageManager::loadHelpStatus()
{
    plat::KeyValueStore* store = getSharedObject();
    if (!store || !store->get(HELP_STATUS).is_object()) {
        return json::object();
    }
    return store->get(HELP_STATUS);
}

void StorageManager::saveHelpStatus(const json& status)
{
    write("saveHelpStatus", HELP_STATUS, status);
}

// ---- what the web build does not keep ----

void StorageManager::setAssetData(std::optional<vk::controller::AssetUpdate> update)
{
    _assetData = std::move(update);
}

std::string StorageManager::getAssetVersion()
{
    return Config::ASSET_VERSION;
}

// Nothing is downloaded; the callback runs before this returns, so the caller must be ready for it
// at the time of the call.
void StorageManager::downloadAssets(Callback callback)
{
    if (callback) {
        callback();
    }
}

std::optional<CachedAssetRow> StorageManager::getAsset(const std::string&)
{
    return std::nullopt;
}

void StorageManager::saveFile(const std::string&, std::string_view) {}

// None of the callbacks is called, so a caller must not wait for one.
void StorageManager::saveCacheFile(const std::vector<std::string>&, const std::string&, Callback,
                                   ProgressCallback, ErrorCallback, SaveCallback)
{
}

void StorageManager::checkSystemData() {}

std::optional<std::string> StorageManager::getSystemData(const std::string&)
{
    return std::nullopt;
}

void StorageManager::saveSystemData(const std::string&, const std::string&) {}

void StorageManager::deleteSystemData() {}

void StorageManager::saveUIData(const std::string&, int, const std::string&) {}

std::optional<UILayoutRow> StorageManager::queryUIData(const std::string&)
{
    return std::nullopt;
}

} // namespace vk::web::controller
