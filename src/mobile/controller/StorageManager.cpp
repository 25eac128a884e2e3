/*
 * Keeps the mobile build's local data in two SQLite databases and a folder of plain files.
 * Construction creates the tables, empties the asset cache when the game version has changed and
 * starts a clean-up of the storage folder. Database work runs through withAccountDb or
 * withAssetDb, which supply a pooled connection and turn SqlError into StorageError; the asset
 * side also replaces a damaged file with an empty one and tries once more. saveCacheFile downloads
 * a batch, stores it file by file and ends in finishDownload or failDownload; downloadAssets
 * builds on it and records the new version only after the whole batch is stored.
 */
#include "mobile/controller/StorageManager.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "mobile/utils/FrameThread.h"
#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/db/Database.h"
#include "platform/db/SqlError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/io/BulkLoader.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/Json.h"
#include "platform/io/Zlib.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace vk::mobile::controller {

using data::Config;
using nlohmann::json;
using plat::Database;
using plat::SqlError;
using plat::Statement;
using vk::controller::CachedAssetRow;
using vk::controller::StorageError;
using vk::controller::StoredAccount;
using vk::controller::UILayoutRow;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "StorageManager";

constexpr const char* ACCOUNT_TABLE =
    "CREATE TABLE IF NOT EXISTS account (id INTEGER PRIMARY KEY, secret TEXT, facebook INTEGER)";
// Holds a single row with id 1. loadSettings creates the table, and saveSettings relies on it
// being there, so the load comes first.
constexpr const char* SETTINGS_TABLE =
    "CREATE TABLE IF NOT EXISTS settings (id INTEGER PRIMARY KEY, settings TEXT)";
// game_version holds one row with id 1, while asset_data gains a row per update and the highest id
// is the current one. The text primary keys make INSERT OR REPLACE overwrite the entry of the same
// path, key or layout name.
constexpr const char* ASSET_TABLES =
    "CREATE TABLE IF NOT EXISTS game_version (id INTEGER PRIMARY KEY, version TEXT);"
    "CREATE TABLE IF NOT EXISTS asset_data (id INTEGER PRIMARY KEY, version TEXT);"
    "CREATE TABLE IF NOT EXISTS assets (path TEXT PRIMARY KEY, type TEXT, version TEXT, rawdata BLOB,"
    " width INTEGER, height INTEGER);"
    "CREATE TABLE IF NOT EXISTS system_data (keyname TEXT PRIMARY KEY, rawdata TEXT);"
    "CREATE TABLE IF NOT EXISTS ui_layout (uiName TEXT PRIMARY KEY, version INTEGER, layout TEXT)";
// Not part of ASSET_TABLES, so a rebuilt asset database lacks it; loading and saving the help
// status therefore each create it first.
constexpr const char* HELP_TABLE =
    "CREATE TABLE IF NOT EXISTS help_status (id INTEGER PRIMARY KEY, status TEXT)";

constexpr const char* CACHE_DATE = "cacheDate";
constexpr const char* CACHE_VERSION = "cacheVersion";
constexpr const char* CORRUPT_SUFFIX = ".corrupt";
// Files SQLite keeps beside an open database (rollback journal, write-ahead log and its index).
constexpr const char* COMPANION_SUFFIXES[] = {"-journal", "-wal", "-shm"};

// SQLite's primary result codes for a file that is damaged, foreign or cannot be opened.
constexpr int SQLITE_CANTOPEN_CODE = 14;
constexpr int SQLITE_CORRUPT_CODE = 11;
constexpr int SQLITE_NOTADB_CODE = 26;

// Looks for ":/" anywhere in the text, so "assets/a.png" is relative while anything with a scheme
// is taken as a full URL and left to HttpClient::checkUrl to judge.
bool isFullUrl(const std::string& path)
{
    return path.find(":/") != std::string::npos;
}

// The lower-case extension of a URL's path, read before any query or fragment.
std::string extensionOf(const std::string& url)
{
    // When neither mark occurs, find_first_of gives npos and the whole text is kept.
    // "img/a.PNG?v=1.2" becomes "img/a.PNG" and ends as "png"; without the cut the last dot would
    // be the one in the query.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a host or folder name: "v1.2/readme" has no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool hasControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes of UTF-8 text are negative and would all pass the test below
        // 0x20; the cast keeps such text allowed.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// True for an empty text, so the callers test for emptiness themselves.
bool onlyCharacters(const std::string& text, std::string_view extra)
{
    return std::all_of(text.begin(), text.end(), [extra](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || extra.find(c) != std::string_view::npos;
    });
}

// Today's UTC date as the number yyyymmdd.
int utcDateNumber(std::int64_t ms)
{
    // Division truncates towards zero, so a negative remainder takes one second off: -1 ms gives
    // second -1, on the day before the epoch, instead of second 0.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    std::tm date{};
    gmtime_r(&seconds, &date);
    // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 5 give 2024 * 10000 + 3 * 100 + 5 =
    // 20240305.
    return (date.tm_year + 1900) * 10000 + (date.tm_mon + 1) * 100 + date.tm_mday;
}

// The whole text must be the number: "12a", " 12", an empty text and a value too large for int all
// give the fallback.
int parseInt(const std::string& text, int fallback)
{
    int value = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

bool isDamage(const SqlError& error, const fs::path& file)
{
    // SQLite's extended codes carry the primary code in the low byte: 267 & 0xFF is 11, the
    // corrupt code.
    const int primary = error.code() & 0xFF;
    if (primary == SQLITE_CORRUPT_CODE || primary == SQLITE_NOTADB_CODE) {
        return true;
    }
    std::error_code ec;
    // Failing to open counts as damage only when something already stands at the path. If nothing
    // does, setting a file aside could not help, and the error goes to the caller.
    return primary == SQLITE_CANTOPEN_CODE && fs::exists(file, ec);
}

// Resolves links in the part of the path that exists, so that two spellings of one place compare
// equal. If that fails, the path is only tidied as text.
fs::path normalised(const fs::path& path)
{
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return (ec ? path : canonical).lexically_normal();
}

// True when path is the file itself or a folder that holds it.
bool holds(const fs::path& path, const fs::path& file)
{
    // For the file "/s/keys/k", the folder "/s/keys" gives "k" and the file itself gives ".", both
    // true; "/s/old" gives "../keys/k", which is false.
    const fs::path relative = normalised(file).lexically_relative(normalised(path));
    return !relative.empty() && *relative.begin() != "..";
}

std::span<const std::uint8_t> byteSpan(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.data(), bytes.size()};
}

// A decoded picture as the asset table keeps it: alpha, red, green, blue per pixel, deflated.
std::optional<CachedAssetRow> pictureRow(const std::vector<std::uint8_t>& bytes)
{
    plat::RgbaImage image = plat::ImageCodec::decode(byteSpan(bytes));
    std::vector<std::uint8_t>& pixels = image.pixels;
    // Rotating by three moves the last byte of each pixel to the front: 10 20 30 255 becomes 255
    // 10 20 30. The i + 3 bound leaves an incomplete last pixel alone instead of reading past the
    // end.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        std::rotate(pixels.begin() + static_cast<std::ptrdiff_t>(i),
                    pixels.begin() + static_cast<std::ptrdiff_t>(i + 3),
                    pixels.begin() + static_cast<std::ptrdiff_t>(i + 4));
    }
    // Only the picture's own fields are set; storeDownloaded adds path, type and version.
    CachedAssetRow row;
    row.rawdata = plat::Zlib::compress(byteSpan(pixels));
    row.width = image.width;
    row.height = image.height;
    return row;
}

} // namespace

// One run of saveCacheFile: the loader while files download, then the queue that stores them.
struct StorageManager::Download
{
    // path is the key in the assets table and url is what gets fetched. Refused items stay in the
    // list so that the count shown to the player still covers every requested file.
    struct Item
    {
        std::string path;
        std::string url;
        std::string extension;
        bool refused = false;
    };

    std::vector<Item> items;
    // Kept until the batch is released, because storeDownloaded reads the fetched bytes out of it.
    std::unique_ptr<plat::BulkLoader> loader;
    std::unique_ptr<utils::FrameThread> thread;
    Callback onComplete;
    ProgressCallback onProgress;
    ErrorCallback onError;
    SaveCallback onSave;
    // Counts the files handled, including those that could not be stored; the latter are also
    // listed in unstored.
    int saved = 0;
    std::vector<std::string> unstored;
    // Set once, when the batch finishes or fails. The object lives on until a later clock call,
    // and events arriving in between check this flag and do nothing.
    bool over = false;
};

// ---- connections ----

fs::path StorageManager::databasePath(const std::string& name) const
{
    // On iOS the asset database goes to the cache folder when there is one; the account database
    // stays in the storage folder on every platform.
    if (name == Config::DB_ASSET && Config::OS == Config::OS_IOS) {
        if (std::optional<fs::path> cache = _files.cacheDirectory()) {
            return *cache / name;
        }
    }
    return _files.storageDirectory() / name;
}

fs::path StorageManager::cacheFolder() const
{
    if (!Config::APP_STORAGE.empty()) {
        return fs::path(Config::APP_STORAGE);
    }
    return fs::path(Config::cacheFolder(_files.cacheDirectory(), _files.storageDirectory()));
}

// Opens a database on first use and keeps it in _pool. The reference holds only until the entry is
// erased, which a rebuild of the asset database does, so callers fetch it afresh for each piece of
// work.
Database& StorageManager::getConnection(const std::string& name)
{
    // An unknown name is a programming error: logic_error passes through the SqlError handlers of
    // withAccountDb and withAssetDb.
    if (name != Config::DB_ACCOUNT && name != Config::DB_ASSET) {
        throw std::logic_error("StorageManager::getConnection :: unknown database >> " + name);
    }
    if (auto it = _pool.find(name); it != _pool.end()) {
        if (it->second->isOpen()) {
            return *it->second;
        }
        _pool.erase(it);
    }
    const fs::path path = databasePath(name);
    if (name == Config::DB_ASSET) {
        const bool exists = _files.exists(path);
        Logger::debug(SOURCE, "file >> %s :: exists >> %s", path.string(), exists);
        if (Config::OS == Config::OS_IOS) {
            std::error_code ec;
            // SQLite creates a missing database file but not its folder.
            fs::create_directories(path.parent_path(), ec);
            _files.setPreventBackup(path, true);
        }
    }
    auto db = std::make_unique<Database>(path.string());
    if (name == Config::DB_ACCOUNT) {
        // Overwritten and deleted rows are zeroed, so a secret replaced by its sealed form leaves
        // nothing readable behind in the file.
        db->exec("PRAGMA secure_delete = ON");
    }
    Database& opened = *db;
    _pool[name] = std::move(db);
    return opened;
}

// Runs work once. Damage to the account database is only reported as a StorageError; its file is
// never set aside or replaced here.
template <class Work> auto StorageManager::withAccountDb(const char* method, Work&& work)
{
    try {
        return work(getConnection(Config::DB_ACCOUNT));
    } catch (const SqlError& e) {
        throw StorageError(std::string("StorageManager::") + method + " :: " + Config::DB_ACCOUNT +
                           " failed >> " + e.what());
    }
}

// After a rebuild work runs a second time, on empty tables, so it must be repeatable: it must not
// move captured values away or count on the first run's effects.
template <class Work> auto StorageManager::withAssetDb(const char* method, Work&& work)
{
    const auto failure = [method](const SqlError& e) {
        return StorageError(std::string("StorageManager::") + method + " :: " + Config::DB_ASSET +
                            " failed >> " + e.what());
    };
    try {
        return work(getConnection(Config::DB_ASSET));
    } catch (const SqlError& e) {
        // Other errors, such as a locked database or a full disk, leave the file and its contents
        // alone.
        if (!isDamage(e, databasePath(Config::DB_ASSET))) {
            throw failure(e);
        }
        rebuildAssetDatabase(e.what());
    }
    // The second attempt is final: damage reported again here is thrown, so a rebuild cannot loop.
    try {
        return work(getConnection(Config::DB_ASSET));
    } catch (const SqlError& e) {
        throw failure(e);
    }
}

void StorageManager::rebuildAssetDatabase(const std::string& reason)
{
    Logger::error(SOURCE, "ts_asset.db is damaged; setting it aside and starting an empty one >> %s", reason);
    // The connection is closed before its file is renamed. The failed work's statements are
    // already gone, destroyed as the exception left it.
    _pool.erase(Config::DB_ASSET);
    const fs::path path = databasePath(Config::DB_ASSET);
    std::vector<std::string> suffixes = {""};
    // The companion files have to move as well: SQLite could otherwise apply an old journal or
    // write-ahead log to the new, empty database.
    suffixes.insert(suffixes.end(), std::begin(COMPANION_SUFFIXES), std::end(COMPANION_SUFFIXES));
    for (const std::string& suffix : suffixes) {
        const fs::path file = path.string() + suffix;
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone is still found and
        // moved out of the way.
        if (!fs::exists(fs::symlink_status(file, ec))) {
            continue;
        }
        const fs::path aside = file.string() + CORRUPT_SUFFIX;
        // Only one set-aside copy is kept per file; the previous one goes first, also because a
        // rename cannot replace a folder that has contents.
        fs::remove_all(aside, ec);
        fs::rename(file, aside, ec);
        if (ec) {
            // A file that cannot be moved is removed: it only held what can be fetched again.
            fs::remove_all(file, ec);
        }
        if (ec) {
            throw StorageError(
                "StorageManager::rebuildAssetDatabase :: cannot set the damaged file aside >> " +
                file.string() + ": " + ec.message());
        }
    }
    try {
        Database& db = getConnection(Config::DB_ASSET);
        createAssetTables(db);
        // Recording the running version lets compareGameVersion find a match, including when the
        // rebuild happened inside it and its work is run again.
        db.prepare("INSERT OR REPLACE INTO game_version (id, version) VALUES (1, :version)")
            .bind(":version", Config::VERSION)
            .run();
    } catch (const SqlError& e) {
        throw StorageError(std::string("StorageManager::rebuildAssetDatabase :: ") + Config::DB_ASSET +
                           " failed >> " + e.what());
    }
}

// ---- start-up ----

StorageManager::StorageManager() : StorageManager(Options{}) {}

StorageManager::StorageManager(Options options)
    : _options(std::move(options)), _files(_options.files ? *_options.files : plat::Files::instance()),
      _http(_options.http ? *_options.http : plat::HttpClient::instance()), _seal(_options.credentialKeyFile)
{
    // The order counts: compareGameVersion reads a table that the step before it creates. The
    // clean-up comes last and goes on after the constructor has returned, since the folder is
    // listed asynchronously.
    createAccountTable();
    withAssetDb("StorageManager", [this](Database& db) { createAssetTables(db); });
    compareGameVersion();
    cleanupStorage();
}

// Defined here because Download is only declared in the header, and destroying the list of
// downloads needs the complete type.
StorageManager::~StorageManager() = default;

void StorageManager::createAccountTable()
{
    withAccountDb("StorageManager", [](Database& db) { db.exec(ACCOUNT_TABLE); });
}

void StorageManager::createAssetTables(Database& db)
{
    db.exec(ASSET_TABLES);
}

void StorageManager::compareGameVersion()
{
    Logger::info(SOURCE, "compareGameVersion");
    withAssetDb("compareGameVersion", [](Database& db) {
        std::optional<std::string> stored;
        {
            // The inner block ends the SELECT before anything is written; VACUUM fails while
            // another statement is still active.
            Statement read = db.prepare("SELECT version FROM game_version WHERE id = 1");
            if (read.step()) {
                stored = read.columnText(0);
            }
        }
        if (stored == Config::VERSION) {
            return;
        }
        Statement insert =
            db.prepare("INSERT OR REPLACE INTO game_version (id, version) VALUES (1, :version)");
        insert.bind(":version", Config::VERSION);
        // On a first start there is no earlier version and nothing to clear, so only the version
        // is recorded.
        if (!stored) {
            insert.run();
            return;
        }
        Logger::debug(SOURCE, "compareGameVersion :: client is updated, clearing all asset data");
        {
            // Deleting and recording the version succeed together. If the game stops halfway, the
            // old version is still stored and the next start clears again. VACUUM has to wait for
            // the commit because it cannot run inside a transaction. The system_data, ui_layout
            // and help_status tables are not touched.
            plat::Transaction transaction(db);
            db.exec("DELETE FROM asset_data; DELETE FROM assets; DELETE FROM game_version");
            insert.run();
            transaction.commit();
        }
        // Hands the pages of the dropped files back to the file system.
        db.exec("VACUUM");
    });
}

void StorageManager::cleanupStorage()
{
    // Without a version the running version's own folder could not be told from old ones and would
    // be deleted with them.
    if (Config::VERSION.empty()) {
        Logger::error(SOURCE,
                      "cleanupStorage :: no application version; the storage folder is left as it is");
        return;
    }
    std::optional<fs::path> keyFile;
    try {
        keyFile = _seal.keyFile();
    } catch (const StorageError& e) {
        Logger::error(SOURCE, "cleanupStorage :: %s", e.what());
    }
    const fs::path folder = _files.storageDirectory();
    _files.listDirectory(
        folder,
        [this, folder, keyFile](const std::vector<plat::FileEntry>& entries, const plat::FileResult& result) {
            if (!result.ok()) {
                Logger::error(SOURCE, "cleanupStorage :: %s", result.error);
                return;
            }
            for (const plat::FileEntry& entry : entries) {
                Logger::debug(SOURCE, "checking storage file >> %s", entry.name);
                const fs::path path = folder / entry.name;
                // The path may be the key file or a folder above it. Losing the key would make the
                // stored account secret unreadable.
                if (keyFile && holds(path, *keyFile)) {
                    continue; // the key that seals the account secret
                }
                const auto reportFailure = [](const plat::FileResult& done) {
                    if (!done.ok()) {
                        Logger::error(SOURCE, "cleanupStorage :: %s", done.error);
                    }
                };
                if (entry.isDirectory) {
                    // Of the folders, the running version's, "backup" and one holding the key
                    // stay; all others go.
                    if (entry.name != Config::VERSION && entry.name != "backup") {
                        _files.deleteDirectory(path, reportFailure);
                    }
                    continue;
                }
                Logger::debug(SOURCE, "file size >> %s bytes", entry.size);
                // Databases are kept with their companion files, as a journal may still be needed
                // to recover them. A name ending in ".corrupt" does not match, so a copy set aside
                // in this folder goes at the next start.
                if (!isDatabaseFile(entry.name)) {
                    _files.deleteFile(path, reportFailure);
                }
            }
        },
        _owner.token());
}

bool StorageManager::isDatabaseFile(const std::string& name)
{
    for (const std::string database : {Config::DB_ACCOUNT, Config::DB_ASSET}) {
        if (name == database) {
            return true;
        }
        for (const char* suffix : COMPANION_SUFFIXES) {
            if (name == database + suffix) {
                return true;
            }
        }
    }
    return false;
}

// ---- account ----

void StorageManager::setAccount(int id, const std::string& secret, int facebook)
{
    // Held in memory only; insertAccount is what writes to the database. getAccount returns this
    // value without reading the stored row.
    _account = StoredAccount{id, secret, facebook, std::nullopt};
}

void StorageManager::insertAccount(int id, const std::string& secret, int facebook)
{
    // The remembered account is dropped first, so whether the insert succeeds or fails, getAccount
    // reads what the database really holds.
    _account.reset();
    // Sealed before the transaction opens: if sealing throws, the old row has not been touched.
    const std::string sealed = _seal.seal("insertAccount", secret);
    withAccountDb("insertAccount", [&](Database& db) {
        // The old account goes only together with the new one's arrival.
        plat::Transaction transaction(db);
        Logger::info(SOURCE, "deleteAccount");
        db.exec("DELETE FROM account");
        db.prepare("INSERT INTO account (id, secret, facebook) VALUES (:id, :secret, :facebook)")
            .bind(":id", id)
            .bind(":secret", sealed)
            .bind(":facebook", facebook)
            .run();
        transaction.commit();
    });
}

// Returns the remembered account or reads the stored one and remembers it. No row and a secret
// that cannot be opened both give nullopt; in the second case the row stays in the table.
std::optional<StoredAccount> StorageManager::getAccount()
{
    if (_account) {
        return _account;
    }
    withAccountDb("getAccount", [this](Database& db) {
        StoredAccount account;
        std::string stored;
        {
            // The block closes the SELECT before the secret is opened, because the callback given
            // to open() may update this same row.
            Statement read = db.prepare("SELECT id, secret, facebook FROM account LIMIT 1");
            if (!read.step()) {
                return;
            }
            account.id = read.columnInt(0);
            stored = read.columnText(1);
            account.facebook = read.columnInt(2);
        }
        std::optional<std::string> secret =
            _seal.open("getAccount", account.id, stored, [&db, &account](const std::string& sealed) {
                db.prepare("UPDATE account SET secret = :secret WHERE id = :id")
                    .bind(":secret", sealed)
                    .bind(":id", account.id)
                    .run();
            });
        if (!secret) {
            return;
        }
        account.secret = std::move(*secret);
        _account = std::move(account);
    });
    return _account;
}

void StorageManager::deleteAccount()
{
    Logger::info(SOURCE, "deleteAccount");
    _account.reset();
    withAccountDb("deleteAccount", [](Database& db) { db.exec("DELETE FROM account"); });
}

// ---- settings ----

json StorageManager::loadSettings()
{
    const std::optional<std::string> text = withAccountDb("loadSettings", [](Database& db) {
        db.exec(SETTINGS_TABLE);
        Statement read = db.prepare("SELECT settings FROM settings WHERE id = 1");
        return read.step() ? std::optional<std::string>(read.columnText(0)) : std::nullopt;
    });
    json settings;
    // A missing row, unreadable text and JSON that is not an object all come back as JSON null,
    // unlike loadHelpStatus, which gives an empty object.
    if (!text || !plat::Json::parse(*text, settings) || !settings.is_object()) {
        return nullptr;
    }
    return settings;
}

void StorageManager::saveSettings(const json& settings)
{
    // Turned into text before the database is used, so an exception from dump(), for instance on
    // invalid UTF-8, leaves the stored settings as they were.
    const std::string text = settings.dump();
    withAccountDb("saveSettings", [&text](Database& db) {
        db.prepare("INSERT OR REPLACE INTO settings (id, settings) VALUES (1, :settings)")
            .bind(":settings", text)
            .run();
    });
}

// ---- asset versions and the asset update ----

void StorageManager::setAssetData(std::optional<vk::controller::AssetUpdate> update)
{
    _assetData = std::move(update);
}

// Finding a valid stored version also writes it to Config::ASSET_VERSION, the value stamped on
// rows stored later. With no row, or one that is refused, the configured version is returned
// unchanged.
std::string StorageManager::getAssetVersion()
{
    const std::optional<std::string> newest = withAssetDb("getAssetVersion", [](Database& db) {
        Statement read = db.prepare("SELECT version FROM asset_data ORDER BY id DESC LIMIT 1");
        return read.step() ? std::optional<std::string>(read.columnText(0)) : std::nullopt;
    });
    if (!newest) {
        return Config::ASSET_VERSION;
    }
    if (!isAllowedAssetVersion(*newest)) {
        Logger::error(SOURCE, "getAssetVersion :: stored asset version refused >> %s", *newest);
        return Config::ASSET_VERSION;
    }
    Config::ASSET_VERSION = *newest;
    return *newest;
}

void StorageManager::saveAssetData(const std::string& version)
{
    withAssetDb("saveAssetData", [&version](Database& db) {
        // Each call appends a row; SQLite gives it an id above the highest in the table, which is
        // how getAssetVersion finds the newest.
        db.prepare("INSERT INTO asset_data (version) VALUES (:version)").bind(":version", version).run();
    });
}

void StorageManager::downloadAssets(Callback callback)
{
    // With no complete update pending, the callback still runs, at once and inside this call, so
    // start-up can go on.
    if (!_assetData || !_assetData->version || !_assetData->files) {
        if (callback) {
            callback();
        }
        return;
    }
    // Copied because setAssetData may replace the pending update while the download is running.
    const std::string version = *_assetData->version;
    const std::vector<std::string> files = *_assetData->files;
    const auto fail = [this](const std::string& error) {
        Logger::error(SOURCE, "downloadAssets :: %s", error);
        stopGame(lang("error1", {}));
    };
    // The version becomes a folder in the download URL, so it is checked before the URL is put
    // together.
    if (!isAllowedAssetVersion(version)) {
        fail("asset version refused >> " + version);
        return;
    }
    const std::string total = std::to_string(files.size());
    saveCacheFile(
        files, Config::ASSET_SERVER + version + "/",
        [this, version, callback, fail] {
            // The version is recorded before the pending update is dropped and the common assets
            // are reloaded. If it cannot be saved, the update stays pending and the game is
            // stopped.
            try {
                saveAssetData(version);
            } catch (const StorageError& e) {
                fail(e.what());
                return;
            }
            _assetData.reset();
            const Callback done = callback ? callback : [] {};
            if (_options.hooks.reloadCommonAssets) {
                _options.hooks.reloadCommonAssets(done);
            } else {
                done();
            }
        },
        [this](double ratio) {
            // Rounds to the nearest whole percent: a ratio of 0.456 gives floor(46.1), shown as
            // 46.
            showLoading(
                lang("loading5", {std::to_string(static_cast<int>(std::floor(ratio * 100.0 + 0.5)))}));
        },
        fail,
        [this, total](int saved) {
            showLoading(lang("loading6", {std::to_string(saved), total}));
        });
}

// ---- download and store ----

bool StorageManager::isAllowedAssetPath(const std::string& path)
{
    if (path.empty() || path.size() > 2048 || hasControlCharacter(path)) {
        return false;
    }
    // checkUrl answers with the reason for a refusal, so an empty text means the URL is accepted.
    if (isFullUrl(path)) {
        return plat::HttpClient::checkUrl(path).empty();
    }
    // A relative path must stay below the server folder it is appended to. The test for ".." is
    // plain text, so "a..b.png" is refused along with "../b.png".
    return path.front() != '/' && path.find('\\') == std::string::npos &&
           path.find("..") == std::string::npos;
}

// "1.2_a-3" passes. The names "." and ".." consist of allowed characters but would change the
// folder in the URL, so they are excluded by name.
bool StorageManager::isAllowedAssetVersion(const std::string& version)
{
    return !version.empty() && version.size() <= 64 && version != "." && version != ".." &&
           onlyCharacters(version, "._-");
}

// No slash is allowed and the first character may not be a dot, so the name always means a file
// directly inside the cache folder.
bool StorageManager::isAllowedFileName(const std::string& name)
{
    return !name.empty() && name.size() <= 255 && name.front() != '.' && onlyCharacters(name, "._-");
}

// Behaviour depends on onError. With it, a refused path ends the batch before anything is fetched,
// and the first load error or a file left unstored ends it as failed. Without it, such files are
// logged and skipped, the rest are stored and onComplete still runs.
void StorageManager::saveCacheFile(const std::vector<std::string>& files, const std::string& server,
                                   Callback onComplete, ProgressCallback onProgress, ErrorCallback onError,
                                   SaveCallback onSave)
{
    auto owned = std::make_unique<Download>();
    // Stays valid when the owner moves into _downloads, because only the pointer moves. The
    // callbacks below hold this reference until releaseDownload drops the object.
    Download& download = *owned;
    download.onComplete = std::move(onComplete);
    download.onProgress = std::move(onProgress);
    download.onError = std::move(onError);
    download.onSave = std::move(onSave);
    std::string firstRefused;
    for (const std::string& path : files) {
        Download::Item item;
        item.path = path;
        item.url = isFullUrl(path) ? path : server + path;
        item.extension = extensionOf(item.url);
        // Checks the path as given and then the finished URL, so an unusable server address is
        // caught here too.
        std::string refusal =
            isAllowedAssetPath(path) ? plat::HttpClient::checkUrl(item.url) : "not a plain path";
        if (!refusal.empty()) {
            Logger::error(SOURCE, "saveCacheFile :: path refused >> %s :: %s", path, refusal);
            item.refused = true;
            if (firstRefused.empty()) {
                firstRefused = path;
            }
        }
        download.items.push_back(std::move(item));
    }
    _downloads.push_back(std::move(owned));

    if (!firstRefused.empty() && download.onError) {
        // Reported from the clock like every other outcome, never from inside this call.
        plat::FrameClock::main().delayCall(
            [this, token = _owner.token(), &download, firstRefused] {
                if (token.alive()) {
                    failDownload(download,
                                 "StorageManager::saveCacheFile :: path refused >> " + firstRefused);
                }
            },
            0.0);
        return;
    }

    download.loader = std::make_unique<plat::BulkLoader>("saveCacheFile", &_http);
    for (const Download::Item& item : download.items) {
        if (!item.refused) {
            // XML is parsed by the loader, which lets storeDownloaded refuse a document that did
            // not parse.
            download.loader->add(item.url, item.extension == "xml" ? plat::BulkLoader::Kind::Xml
                                                                   : plat::BulkLoader::Kind::Bytes);
        }
    }
    download.loader->addEventListener(plat::BulkLoader::PROGRESS, [&download](plat::Event& event) {
        if (download.onProgress && !download.over) {
            download.onProgress(event.dataAs<double>(0.0));
        }
    });
    download.loader->addEventListener(plat::BulkLoader::ERROR, [this, &download](plat::Event& event) {
        const auto error = event.dataAs<plat::BulkLoader::ItemError>();
        Logger::error(SOURCE, "saveCacheFile :: load failed >> %s", error.message);
        // Without an onError the loader carries on with the other files, and the failed one is
        // counted as unstored when its turn comes.
        if (download.onError && !download.over) {
            download.loader->removeAll();
            failDownload(download, error.message);
        }
    });
    download.loader->addEventListener(plat::Event::COMPLETE, [this, &download](plat::Event&) {
        if (download.over) {
            return;
        }
        if (download.onProgress) {
            download.onProgress(1.0);
        }
        download.thread = std::make_unique<utils::FrameThread>(false);
        download.thread->name = "t" + std::to_string(vk::utils::TimeUtil::nowMs());
        // One process per file, so decoding, compressing and writing are queued as separate steps.
        // The index is captured by value, and items no longer changes from here on.
        for (std::size_t i = 0; i < download.items.size(); ++i) {
            download.thread->addProcess([this, &download, i] { storeDownloaded(download, i); });
        }
        download.thread->addEventListener(plat::Event::COMPLETE,
                                          [this, &download](plat::Event&) { finishDownload(download); });
        download.thread->start();
    });
    download.loader->start();
}

void StorageManager::storeDownloaded(Download& download, std::size_t index)
{
    const Download::Item& item = download.items[index];
    // Counted before anything can go wrong, so the number shown reaches the total even when some
    // files are not stored.
    ++download.saved;
    if (download.onSave) {
        download.onSave(download.saved);
    }
    Logger::debug(SOURCE, "saveCacheFile :: save path >> %s", item.path);
    if (item.refused) {
        download.unstored.push_back(item.path);
        return;
    }

    std::optional<CachedAssetRow> row;
    try {
        const std::vector<std::uint8_t>* bytes = download.loader->getBytes(item.url);
        // The extension decides the stored form: png and jpg as deflated pixels, atf as its
        // deflated file bytes, xml as it came. Missing bytes, an xml that is empty or did not
        // parse, and other extensions such as mp3 give no row, and the file is listed as unstored.
        if (bytes && (item.extension == "png" || item.extension == "jpg")) {
            row = pictureRow(*bytes);
        } else if (bytes && item.extension == "atf") {
            row.emplace();
            row->rawdata = plat::Zlib::compress(byteSpan(*bytes));
        } else if (bytes && item.extension == "xml" && download.loader->getXml(item.url) && !bytes->empty()) {
            row.emplace();
            row->rawdata = *bytes;
        }
    } catch (const std::exception& e) {
        // A file that cannot be decoded costs only itself; an exception leaving this step would
        // cut the queue short.
        Logger::error(SOURCE, "saveCacheFile :: file not stored >> %s :: %s", item.path, e.what());
        row.reset();
    }
    if (!row) {
        Logger::error(SOURCE, "saveCacheFile :: nothing to store >> %s", item.path);
        download.unstored.push_back(item.path);
        return;
    }
    // Stored under the path as requested, not the URL, since getAsset looks it up by that path.
    row->path = item.path;
    row->type = item.extension;
    row->version = Config::ASSET_VERSION;
    try {
        withAssetDb("saveCacheFile", [&row](Database& db) {
            Statement insert =
                db.prepare("INSERT OR REPLACE INTO assets (path, type, version, rawdata, width, height)"
                           " VALUES (:path, :type, :version, :rawdata, :width, :height)");
            insert.bind(":path", row->path)
                .bind(":type", row->type)
                .bind(":version", row->version)
                .bind(":width", row->width)
                .bind(":height", row->height);
            // XML is bound as text and everything else as a blob, so the bytes of pictures and
            // textures are never treated as characters.
            if (row->type == "xml") {
                insert.bind(":rawdata", std::string_view(reinterpret_cast<const char*>(row->rawdata.data()),
                                                         row->rawdata.size()));
            } else {
                insert.bindBlob(":rawdata", row->rawdata);
            }
            insert.run();
        });
    } catch (const StorageError& e) {
        Logger::error(SOURCE, "saveCacheFile :: %s", e.what());
        // A database failure is noted like any other unstored file, and finishDownload decides
        // what it means for the batch.
        download.unstored.push_back(item.path);
    }
}

void StorageManager::finishDownload(Download& download)
{
    download.over = true;
    // The callbacks are copied out and run last, after the batch is marked over and queued for
    // removal, so they may start a new download.
    const Callback onComplete = download.onComplete;
    const ErrorCallback onError = download.onError;
    std::string unstored;
    for (const std::string& path : download.unstored) {
        unstored += (unstored.empty() ? "" : ", ") + path;
    }
    releaseDownload(&download);
    if (onError && !unstored.empty()) {
        // An update is recorded only when every file of it is in the cache.
        onError("StorageManager::saveCacheFile :: files not stored >> " + unstored);
    } else if (onComplete) {
        onComplete();
    }
}

void StorageManager::failDownload(Download& download, const std::string& error)
{
    // Only the first failure is reported; later ones find the batch already over.
    if (download.over) {
        return;
    }
    download.over = true;
    const ErrorCallback onError = download.onError;
    releaseDownload(&download);
    if (onError) {
        onError(error);
    }
}

void StorageManager::releaseDownload(Download* download)
{
    // The loader or the queue may be inside its own dispatch: it goes on the next frame.
    plat::FrameClock::main().delayCall(
        [this, token = _owner.token(), download] {
            // The manager may be gone by the time the clock runs this, so the token is tested
            // before _downloads is touched.
            if (token.alive()) {
                _downloads.remove_if(
                    [download](const std::unique_ptr<Download>& d) { return d.get() == download; });
            }
        },
        0.0);
}

// Returns nullopt when the path is not cached. rawdata comes back as stored, still deflated for
// pictures and atf files, and the row's version is handed over without being compared.
std::optional<CachedAssetRow> StorageManager::getAsset(const std::string& path)
{
    return withAssetDb("getAsset", [&path](Database& db) -> std::optional<CachedAssetRow> {
        Statement read =
            db.prepare("SELECT path, type, version, rawdata, width, height FROM assets WHERE path = :path");
        read.bind(":path", path);
        if (!read.step()) {
            return std::nullopt;
        }
        CachedAssetRow row;
        row.path = read.columnText(0);
        row.type = read.columnText(1);
        row.version = read.columnText(2);
        row.rawdata = read.columnBlob(3);
        row.width = read.columnInt(4);
        row.height = read.columnInt(5);
        return row;
    });
}

// ---- files of the per-version cache folder ----

void StorageManager::saveFile(const std::string& name, std::string_view bytes)
{
    if (!isAllowedFileName(name)) {
        Logger::error(SOURCE, "saveFile :: file name refused >> %s", name);
        return;
    }
    const fs::path file = cacheFolder() / name;
    Logger::debug(SOURCE, "saveFile :: file >> %s", file.string());
    const std::string key = file.string();
    // A file that exists is never overwritten. The pending set covers the time before a write
    // finishes, when a second save of the same name would not find the file yet.
    if (_files.exists(file) || _pendingWrites.count(key)) {
        return;
    }
    _pendingWrites.insert(key);
    // The bytes are copied into a string because the write finishes later, when the memory behind
    // the view may be gone.
    _files.writeFile(
        file, std::string(bytes),
        [this, key](const plat::FileResult& result) {
            // Removed after a failure too, so that a later save can try again.
            _pendingWrites.erase(key);
            if (!result.ok()) {
                Logger::error(SOURCE, "saveFile :: %s", result.error);
            }
        },
        _owner.token());
}

// ---- help status ----

json StorageManager::loadHelpStatus()
{
    const std::optional<std::string> text = withAssetDb("loadHelpStatus", [](Database& db) {
        db.exec(HELP_TABLE);
        Statement read = db.prepare("SELECT status FROM help_status WHERE id = 1");
        return read.step() ? std::optional<std::string>(read.columnText(0)) : std::nullopt;
    });
    json status;
    // Anything missing or unreadable gives an empty object, so callers can look up keys without
    // testing for null.
    if (!text || !plat::Json::parse(*text, status) || !status.is_object()) {
        return json::object();
    }
    return status;
}

void StorageManager::saveHelpStatus(const json& status)
{
    const std::string text = status.dump();
    withAssetDb("saveHelpStatus", [&text](Database& db) {
        db.exec(HELP_TABLE);
        db.prepare("INSERT OR REPLACE INTO help_status (id, status) VALUES (1, :status)")
            .bind(":status", text)
            .run();
    });
}

// ---- static-data cache ----

void StorageManager::checkSystemData()
{
    const std::optional<std::string> stored = getSystemData(CACHE_DATE);
    // A missing or unreadable date becomes -1, which equals no day, so the cache is cleared.
    const int last = stored ? parseInt(*stored, -1) : -1;
    const int today = utcDateNumber(vk::utils::TimeUtil::nowMs());
    // Any difference clears the data, so a clock set back does so as well as a new UTC day.
    if (last != today) {
        // The old date survives the deletion and is replaced afterwards: if the game stops between
        // the two steps, the next check clears again.
        deleteSystemData();
        saveSystemData(CACHE_DATE, std::to_string(today));
    }
}

std::optional<std::string> StorageManager::getSystemData(const std::string& key)
{
    return withAssetDb("getSystemData", [&key](Database& db) {
        Statement read = db.prepare("SELECT rawdata FROM system_data WHERE keyname = :key");
        read.bind(":key", key);
        return read.step() ? std::optional<std::string>(read.columnText(0)) : std::nullopt;
    });
}

void StorageManager::saveSystemData(const std::string& key, const std::string& text)
{
    withAssetDb("saveSystemData", [&](Database& db) {
        db.prepare("INSERT OR REPLACE INTO system_data (keyname, rawdata) VALUES (:key, :text)")
            .bind(":key", key)
            .bind(":text", text)
            .run();
    });
}

void StorageManager::deleteSystemData()
{
    Logger::info(SOURCE, "deleteSystemData");
    withAssetDb("deleteSystemData", [](Database& db) {
        // The two bookkeeping entries stay: the date of the last clearing, which checkSystemData
        // compares, and the cache version.
        db.prepare("DELETE FROM system_data WHERE keyname NOT IN (:date, :version)")
            .bind(":date", CACHE_DATE)
            .bind(":version", CACHE_VERSION)
            .run();
    });
}

// ---- layout cache ----

void StorageManager::saveUIData(const std::string& uiName, int version, const std::string& layout)
{
    // One layout is kept per name and the new one replaces it whatever its version; queryUIData
    // returns the version so that the caller can compare.
    withAssetDb("saveUIData", [&](Database& db) {
        db.prepare("INSERT OR REPLACE INTO ui_layout (uiName, version, layout) VALUES (:uiName, :version, "
                   ":layout)")
            .bind(":uiName", uiName)
            .bind(":version", version)
            .bind(":layout", layout)
            .run();
    });
}

std::optional<UILayoutRow> StorageManager::queryUIData(const std::string& uiName)
{
    return withAssetDb("queryUIData", [&uiName](Database& db) -> std::optional<UILayoutRow> {
        Statement read = db.prepare("SELECT uiName, version, layout FROM ui_layout WHERE uiName = :uiName");
        read.bind(":uiName", uiName);
        if (!read.step()) {
            return std::nullopt;
        }
        return UILayoutRow{read.columnText(0), read.columnInt(1), read.columnText(2)};
    });
}

// ---- the rest of the game ----

std::string StorageManager::lang(const std::string& key, const std::vector<std::string>& args) const
{
    if (_options.hooks.getLang) {
        return _options.hooks.getLang(key, args);
    }
    return vk::controller::LanguageManager::getInstance().getWith(key, args);
}

// Without a hook the text goes to the hub's stage; before there is a hub or a stage it is dropped
// silently.
void StorageManager::showLoading(const std::string& text) const
{
    if (_options.hooks.showLoading) {
        _options.hooks.showLoading(text);
    } else if (auto* hub = vk::controller::GameManager::i(); hub && hub->gameStage) {
        hub->gameStage->showLoading(text);
    }
}

// The hook comes first, then the hub; with neither, the text is at least logged as an error, since
// it tells why the game could not go on.
void StorageManager::stopGame(const std::string& text) const
{
    if (_options.hooks.stopGame) {
        _options.hooks.stopGame(text);
    } else if (auto* hub = vk::controller::GameManager::i()) {
        hub->stopGame(text);
    } else {
        Logger::error(SOURCE, "stopGame :: no game to stop >> %s", text);
    }
}

} // namespace vk::mobile::controller
