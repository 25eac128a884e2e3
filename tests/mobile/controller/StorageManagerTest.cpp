// The device storage against real SQLite files in a temporary folder, and its asset update
// against a local HTTP server: tables, version wipe, clean-up, sealed secret, damaged cache,
// outside input checks, the daily drop and the per-frame download store.
#include "mobile/controller/StorageManager.h"

#include "data/Config.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/LocalHttpServer.h"
#include "platform/io/Zlib.h"
#include "platform/services/CredentialStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "utils/TimeUtil.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

using io_test::LocalHttpServer;
using io_test::pumpUntil;
using nlohmann::json;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestClock;
using vk::controller::AssetUpdate;
using vk::controller::StorageError;
using vk::data::Config;
using vk::mobile::controller::StorageManager;

namespace {

// Puts back the configuration a test changes.
struct ConfigGuard
{
    // Copied when the guard is made. As a member of the fixture that happens before SetUp writes
    // its own values, and the destructor runs after the test body even if an ASSERT left it early.
    std::string version = Config::VERSION, assetVersion = Config::ASSET_VERSION, appId = Config::APP_ID,
                storage = Config::APP_STORAGE, os = Config::OS, server = Config::ASSET_SERVER;
    ~ConfigGuard()
    {
        Config::VERSION = version;
        Config::ASSET_VERSION = assetVersion;
        Config::APP_ID = appId;
        Config::APP_STORAGE = storage;
        Config::OS = os;
        Config::ASSET_SERVER = server;
    }
};

// Reads the raw bytes, so the tests can look for a text anywhere in a database file and not just
// in its rows. A file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Encodes a tiny picture with two different pixels, so that a swapped colour channel or a lost
// alpha value shows in the stored bytes.
std::vector<std::uint8_t> pngBytes()
{
    // 2 x 1: an opaque red pixel and a half-transparent blue one.
    plat::RgbaImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    return plat::ImageCodec::encodePng(image);
}

// Runs the storage on real files below one temporary folder. Files and the HTTP client are lent to
// the manager as plain pointers; they are members here, so they outlive the managers a test
// creates. The hooks write into the lists below, which the tests then compare.
class StorageManagerTest : public ::testing::Test
{
protected:
    TestClock clock;
    ConfigGuard config;
    TempDir temp;
    plat::Files files;
    plat::HttpClient http;
    // The client open() hands over. The download tests point it at their own before they open a
    // storage.
    plat::HttpClient* client = &http;
    // Texts of the loading overlay in the order shown, built by the getLang hook below.
    std::vector<std::string> overlay;
    // Texts the game was stopped with; empty as long as no update has failed.
    std::vector<std::string> stops;
    int reloads = 0;
    fs::path key; // the key file of open(); empty: keyFile()

    void SetUp() override
    {
        files.setStorageDirectory(temp / "storage");
        files.setCacheDirectory(temp / "cache");
        Config::VERSION = "1.0.0";
        Config::ASSET_VERSION = "1.0.0";
        Config::APP_ID = "test.app";
        Config::APP_STORAGE = "";
        Config::OS = "";
        // Some tests place a database file here before open(), so the folder has to exist already.
        fs::create_directories(storageDir());
    }

    fs::path storageDir() const { return temp / "storage"; }
    // Lies outside the storage folder, so its clean-up does not come across the key. One test
    // moves the key inside on purpose.
    fs::path keyFile() const { return temp / "config" / "credentials.key"; }

    // Builds a new manager on the same folders. Calling it again therefore acts as a restart: what
    // the second manager knows, it has read from the files.
    std::unique_ptr<StorageManager> open()
    {
        StorageManager::Options options;
        options.files = &files;
        options.http = client;
        options.credentialKeyFile = key.empty() ? keyFile() : key;
        options.hooks.showLoading = [this](const std::string& text) { overlay.push_back(text); };
        options.hooks.stopGame = [this](const std::string& text) { stops.push_back(text); };
        // Gives back the key and the arguments joined by spaces, so a test sees which text was
        // asked for with which numbers: loading6 with 1 and 5 becomes "loading6 1 5".
        options.hooks.getLang = [](const std::string& key, const std::vector<std::string>& args) {
            std::string text = key;
            for (const std::string& arg : args) {
                text += " " + arg;
            }
            return text;
        };
        // Counts before it calls done, so the count is already right for whoever continues in that
        // callback.
        options.hooks.reloadCommonAssets = [this](std::function<void()> done) {
            ++reloads;
            done();
        };
        return std::make_unique<StorageManager>(std::move(options));
    }

    // A second connection to a database file, for looking at what the storage wrote.
    plat::Database inspect(const char* name) const { return plat::Database((storageDir() / name).string()); }

    // Counts over a connection of its own, so it sees what has been committed to the file. The
    // table name is put into the text because SQL cannot bind a name.
    int count(const char* name, const std::string& table) const
    {
        plat::Database db = inspect(name);
        plat::Statement st = db.prepare("SELECT count(*) FROM " + table);
        st.step();
        return st.columnInt(0);
    }

    // Runs the queued file operations (listing, deletes, writes) of the storage.
    void settleFiles()
    {
        // The manager queues its file work and the clock carries it out, so the folder may be
        // looked at only once the queue is empty.
        ASSERT_TRUE(clock.until([this] { return files.pendingOperations() == 0; }, 10));
    }
};

using Column = std::tuple<std::string, std::string, int>; // name, type, part of the key

std::vector<Column> columnsOf(plat::Database& db, const std::string& table)
{
    std::vector<Column> columns;
    // pk is 0 for a plain column and otherwise the position within the primary key, counted from
    // 1.
    plat::Statement st = db.prepare("SELECT name, type, pk FROM pragma_table_info(:table)");
    st.bind(":table", table);
    while (st.step()) {
        columns.emplace_back(st.columnText(0), st.columnText(1), st.columnInt(2));
    }
    return columns;
}

} // namespace

TEST_F(StorageManagerTest, BuildsBothDatabasesWithTheirTables)
{
    auto storage = open();
    // Both connections stay open while the storage makes further tables; the later queries on them
    // see the new tables.
    plat::Database account = inspect("ts.db");
    plat::Database asset = inspect("ts_asset.db");
    EXPECT_TRUE(columnsOf(account, "settings").empty()) << "settings is made by the first load";
    EXPECT_TRUE(columnsOf(asset, "help_status").empty()) << "help_status is made by the first load";
    storage->loadSettings();
    storage->loadHelpStatus();

    // Each entry names the database a table must be in, so a table made in the wrong file fails as
    // well as one with wrong columns.
    const struct
    {
        plat::Database& db;
        std::string table;
        std::vector<Column> columns;
    } expected[] = {
        {account, "account", {{"id", "INTEGER", 1}, {"secret", "TEXT", 0}, {"facebook", "INTEGER", 0}}},
        {account, "settings", {{"id", "INTEGER", 1}, {"settings", "TEXT", 0}}},
        {asset, "game_version", {{"id", "INTEGER", 1}, {"version", "TEXT", 0}}},
        {asset, "asset_data", {{"id", "INTEGER", 1}, {"version", "TEXT", 0}}},
        {asset,
         "assets",
         {{"path", "TEXT", 1},
          {"type", "TEXT", 0},
          {"version", "TEXT", 0},
          {"rawdata", "BLOB", 0},
          {"width", "INTEGER", 0},
          {"height", "INTEGER", 0}}},
        {asset, "system_data", {{"keyname", "TEXT", 1}, {"rawdata", "TEXT", 0}}},
        {asset, "ui_layout", {{"uiName", "TEXT", 1}, {"version", "INTEGER", 0}, {"layout", "TEXT", 0}}},
        {asset, "help_status", {{"id", "INTEGER", 1}, {"status", "TEXT", 0}}},
    };
    for (const auto& table : expected) {
        EXPECT_EQ(columnsOf(table.db, table.table), table.columns) << table.table;
    }
}

TEST_F(StorageManagerTest, OnIosTheAssetDatabaseLivesInTheCacheFolderOutOfBackups)
{
    // Set before open(), because the place of the asset database is chosen when the storage is
    // built.
    Config::OS = Config::OS_IOS;
    LogCapture log;
    auto storage = open();
    const fs::path asset = temp / "cache" / "ts_asset.db";
    EXPECT_EQ(storage->databasePath(Config::DB_ASSET), asset);
    EXPECT_TRUE(fs::exists(asset));
    // The downloads can be fetched again, so the file is marked to stay out of the backups.
    EXPECT_TRUE(files.preventBackup(asset));
    EXPECT_TRUE(fs::exists(storageDir() / "ts.db")) << "the account stays in the storage folder";
    // The line says false because the file is looked for before the database is made.
    EXPECT_TRUE(log.contains("file >> " + asset.string() + " :: exists >> false"));
}

TEST_F(StorageManagerTest, AssetVersionFollowsTheNewestAppliedUpdate)
{
    auto storage = open();
    EXPECT_EQ(storage->getAssetVersion(), "1.0.0") << "no update applied: the application version";
    storage->saveAssetData("5");
    // A second update is added after the first, and the newest one counts. Config follows, so code
    // that reads the version there gets the same answer.
    storage->saveAssetData("6");
    EXPECT_EQ(storage->getAssetVersion(), "6");
    EXPECT_EQ(Config::ASSET_VERSION, "6");
}

TEST_F(StorageManagerTest, NewGameVersionWipesOnlyTheDownloads)
{
    {
        auto storage = open();
        storage->saveAssetData("5");
        storage->saveSystemData("skills", "[1]");
        storage->saveUIData("UIMain.Village", 2, "[]");
        storage->saveHelpStatus(json{{"QuestPanel", 1}});
        storage->insertAccount(7, "s", 0);
        // Written directly, since the rows of this table otherwise come from a download, which
        // this test does without.
        plat::Database asset = inspect("ts_asset.db");
        asset.exec("INSERT INTO assets (path, type, version, rawdata, width, height)"
                   " VALUES ('a.xml', 'xml', '5', '<a/>', 0, 0)");
    }
    {
        // A restart without a new version must leave the downloads alone; without this step a
        // storage that wiped at every start would pass.
        auto sameVersion = open();
        EXPECT_EQ(count("ts_asset.db", "assets"), 1) << "the same version keeps the downloads";
    }
    // The next open() finds another version in game_version than the running one, and that
    // difference starts the wipe.
    Config::VERSION = "1.1.0";
    auto storage = open();
    EXPECT_EQ(count("ts_asset.db", "assets"), 0);
    EXPECT_EQ(count("ts_asset.db", "asset_data"), 0);
    plat::Database asset = inspect("ts_asset.db");
    // The version is replaced in row 1 and not added, so there is exactly one row to compare with
    // at the next start.
    plat::Statement version = asset.prepare("SELECT id, version FROM game_version");
    ASSERT_TRUE(version.step());
    EXPECT_EQ(version.columnInt(0), 1);
    EXPECT_EQ(version.columnText(1), "1.1.0");
    EXPECT_FALSE(version.step());
    // From here on, what has to survive: static data, layouts, help status and the account do not
    // belong to the downloads.
    EXPECT_EQ(storage->getSystemData("skills"), "[1]");
    EXPECT_TRUE(storage->queryUIData("UIMain.Village"));
    EXPECT_EQ(storage->loadHelpStatus(), json({{"QuestPanel", 1}}));
    EXPECT_EQ(storage->getAccount()->id, 7);
}

TEST_F(StorageManagerTest, AccountIsOneRowAndTheCurrentOneLivesInMemory)
{
    auto storage = open();
    EXPECT_FALSE(storage->getAccount());
    storage->insertAccount(1, "first", 0);
    // The quotes of both kinds show that the secret comes back unchanged whatever characters it
    // holds. The second account also replaces the first, though the ids differ.
    storage->insertAccount(2, "it's \"quoted\"", 1);
    EXPECT_EQ(count("ts.db", "account"), 1);
    auto account = storage->getAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->id, 2);
    EXPECT_EQ(account->secret, "it's \"quoted\"");
    EXPECT_EQ(account->facebook, 1);

    storage->setAccount(9, "memory", 0);
    EXPECT_EQ(storage->getAccount()->id, 9);
    // A second manager has nothing in memory yet and must read the table, where the account with
    // id 2 still stands.
    auto restarted = open();
    EXPECT_EQ(restarted->getAccount()->id, 2) << "setAccount never reaches the table";

    // Clears both places: the manager no longer has an account, and the row is gone.
    restarted->deleteAccount();
    EXPECT_FALSE(restarted->getAccount());
    EXPECT_EQ(count("ts.db", "account"), 0);
}

TEST_F(StorageManagerTest, SecretIsNeverStoredOrLoggedInTheClear)
{
    LogCapture log;
    const std::string secret = "Secret-7f3a9c2e";
    {
        auto storage = open();
        storage->insertAccount(42, secret, 0);
        // Whoever asks the storage gets the plain text; sealing concerns only what is written.
        EXPECT_EQ(storage->getAccount()->secret, secret);
    }
    // The manager is closed by now, so its writes are in the file. The whole file is searched, not
    // just the column.
    EXPECT_EQ(fileBytes(storageDir() / "ts.db").find(secret), std::string::npos);
    plat::Database db = inspect("ts.db");
    plat::Statement st = db.prepare("SELECT secret FROM account");
    ASSERT_TRUE(st.step());
    // Sealed, and not merely absent: an empty or shortened column would also have passed the
    // search above.
    EXPECT_TRUE(plat::CredentialStore::isSealed(st.columnText(0)));
    EXPECT_EQ(open()->getAccount()->secret, secret) << "unsealed after a restart";
    EXPECT_NO_SECRET_IN_LOG(log, secret);
}

TEST_F(StorageManagerTest, SecretFoundInTheClearIsSealedOnRead)
{
    const std::string secret = "Legacy-5b1d77aa";
    {
        // Makes the table by hand, as a file with an unsealed secret has it, and closes the
        // connection at the end of the block so the row is on the disk.
        plat::Database db = inspect("ts.db");
        db.exec("CREATE TABLE account (id INTEGER PRIMARY KEY, secret TEXT, facebook INTEGER)");
        db.prepare("INSERT INTO account (id, secret, facebook) VALUES (3, :secret, 0)")
            .bind(":secret", secret)
            .run();
    }
    // Shows first that the search finds the plain text in this file; only then does not finding it
    // later mean anything.
    ASSERT_NE(fileBytes(storageDir() / "ts.db").find(secret), std::string::npos);
    auto storage = open();
    EXPECT_EQ(storage->getAccount()->secret, secret);
    // SQLite can leave the bytes of an overwritten row in unused parts of a page, so it is not
    // enough that the row itself now holds the sealed text.
    EXPECT_EQ(fileBytes(storageDir() / "ts.db").find(secret), std::string::npos);
    EXPECT_EQ(open()->getAccount()->secret, secret);
}

TEST_F(StorageManagerTest, SecretThatCannotBeUnsealedGivesNoAccountAndKeepsTheRow)
{
    // The manager lives for this one statement. It makes the key, seals the secret and closes the
    // file.
    open()->insertAccount(5, "x", 0);
    // Without the key the sealed text can no longer be read. The account then counts as absent,
    // but its row is kept and not deleted.
    fs::remove(keyFile());
    LogCapture log;
    EXPECT_FALSE(open()->getAccount());
    EXPECT_TRUE(log.contains("cannot be unsealed"));
    EXPECT_EQ(count("ts.db", "account"), 1);
}

TEST_F(StorageManagerTest, FailedAccountReplaceKeepsTheOldAccount)
{
    auto storage = open();
    storage->insertAccount(1, "old", 0);
    // The trigger makes SQLite refuse the new row. Whatever the replace has already done to the
    // old row must be undone with it.
    inspect("ts.db").exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON account BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(storage->insertAccount(2, "new", 0), StorageError);
    // Read by a new manager, so the answer comes from the table and not from what the first one
    // had in memory.
    auto restarted = open();
    ASSERT_TRUE(restarted->getAccount());
    EXPECT_EQ(restarted->getAccount()->id, 1);
}

TEST_F(StorageManagerTest, DamagedAccountDatabaseIsAClearError)
{
    // Not a valid SQLite header. The stream closes at the end of the statement, so the words are
    // in the file before open().
    std::ofstream(storageDir() / "ts.db") << "this is not a database, just some words of text to fill a page";
    try {
        // The account cannot be fetched again like an asset, so its damaged file is reported with
        // its name and not replaced by an empty one.
        open();
        FAIL() << "no error";
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("ts.db"), std::string::npos) << e.what();
    }
}

TEST_F(StorageManagerTest, DamagedAssetDatabaseIsSetAsideAndRebuilt)
{
    fs::create_directories(storageDir());
    const std::string garbage(4096, 'x');
    std::ofstream(storageDir() / "ts_asset.db") << garbage;
    auto storage = open();
    // The damaged file is moved aside byte for byte under a new name, and an empty database takes
    // its place.
    EXPECT_EQ(fileBytes(storageDir() / "ts_asset.db.corrupt"), garbage);
    EXPECT_EQ(storage->getAssetVersion(), "1.0.0");
    storage->saveSystemData("k", "v");
    EXPECT_EQ(storage->getSystemData("k"), "v");

    // Damage while running: the next operation rebuilds and answers from the new file.
    storage->getConnection(Config::DB_ASSET).close();
    std::ofstream(storageDir() / "ts_asset.db", std::ios::trunc) << garbage;
    // The call does not fail; it answers with nothing, because the value stored before went with
    // the old file.
    EXPECT_FALSE(storage->getSystemData("k"));
    // The rebuilt file has its version row again, without which the next start could not compare
    // versions.
    EXPECT_EQ(count("ts_asset.db", "game_version"), 1);
    storage->saveUIData("UIMain.X", 2, "[]");
    EXPECT_TRUE(storage->queryUIData("UIMain.X"));
}

TEST_F(StorageManagerTest, ClosedConnectionIsOpenedAgain)
{
    auto storage = open();
    storage->insertAccount(1, "s", 0);
    // Stands for a connection lost behind the manager's back; the next operation has to open it
    // again by itself.
    storage->getConnection(Config::DB_ACCOUNT).close();
    EXPECT_NO_THROW(storage->deleteAccount());
    EXPECT_EQ(count("ts.db", "account"), 0);
}

TEST_F(StorageManagerTest, CleanupKeepsTheVersionFolderBackupDatabasesAndKey)
{
    // A configuration that puts the key into the storage folder must not lose it either.
    key = storageDir() / "keys" / "credentials.key";
    open()->insertAccount(1, "s", 0); // makes the key; gone before its clean-up ran
    ASSERT_TRUE(fs::exists(key));
    temp.write("storage/1.0.0/atlas.png", "keep");
    temp.write("storage/backup/b", "keep");
    temp.write("storage/0.9.0/atlas.png", "drop");
    temp.write("storage/old.txt", "drop");
    // Begins with the name of a database but is none of its files, so a test for the beginning of
    // the name would keep it by mistake.
    temp.write("storage/ts.db.bak", "drop");
    temp.write("cache/test.app/0.9.0/old.png", "another folder: untouched");

    LogCapture log;
    auto storage = open();
    // Names of the side files SQLite keeps next to a database. Deleting one can lose committed
    // data or the means to roll back, so the clean-up has to spare them. They are made after
    // open() and before the queued listing runs.
    temp.write("storage/ts_asset.db-wal", "");
    temp.write("storage/ts.db-journal", "");
    settleFiles();

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(storageDir())) {
        left.insert(entry.path().filename().string());
    }
    // Compared as a whole set: the old version folder, old.txt and ts.db.bak are gone, and nothing
    // else is.
    EXPECT_EQ(left, (std::set<std::string>{"1.0.0", "backup", "keys", "ts.db", "ts_asset.db",
                                           "ts_asset.db-wal", "ts.db-journal"}));
    EXPECT_TRUE(fs::exists(storageDir() / "1.0.0" / "atlas.png"));
    EXPECT_TRUE(fs::exists(temp / "cache" / "test.app" / "0.9.0" / "old.png"));
    EXPECT_TRUE(fs::exists(key));
    // The key is not just present but still opens the secret sealed before the clean-up.
    EXPECT_EQ(storage->getAccount()->secret, "s");
    EXPECT_TRUE(log.contains("checking storage file >> old.txt"));
    EXPECT_TRUE(log.contains("file size >> 4 bytes"));
}

TEST_F(StorageManagerTest, OutsideInputChecks)
{
    // A path must stay below the server folder, or be a full https address; plain http passes for
    // the local machine only. Parent steps, a leading slash, backslashes, control characters and
    // other schemes are refused. A query is allowed.
    const struct
    {
        std::string path;
        bool allowed;
    } paths[] = {
        {"img/a.png", true},
        {"img/a.png?v=3", true},
        {"https://cdn.example.com/news/a.jpg", true},
        {"http://127.0.0.1:8080/a.png", true},
        {"", false},
        {"../a.png", false},
        {"img/../../a.png", false},
        {"/etc/passwd", false},
        {"//evil.example.com/a.png", false},
        {"img\\a.png", false},
        {"img/a.png\n", false},
        {"http://cdn.example.com/a.png", false},
        {"file:///etc/passwd", false},
        {"ftp://cdn.example.com/a.png", false},
    };
    for (const auto& c : paths) {
        EXPECT_EQ(StorageManager::isAllowedAssetPath(c.path), c.allowed) << c.path;
    }
    // The version becomes one step of the download address, so it may not hold a separator, a
    // parent step, a query mark or a percent escape. The last entry has 65 characters and is too
    // long.
    const struct
    {
        std::string version;
        bool allowed;
    } versions[] = {{"6", true},
                    {"1.2.3-beta_4", true},
                    {"", false},
                    {"..", false},
                    {"../x", false},
                    {"1/2", false},
                    {"1 2", false},
                    {"v%2e", false},
                    {"a?b", false},
                    {"1\\2", false},
                    {std::string(65, '1'), false}};
    for (const auto& c : versions) {
        EXPECT_EQ(StorageManager::isAllowedAssetVersion(c.version), c.allowed) << c.version;
    }
    // A name has to stay a single file in the cache folder, so separators, a leading dot and an
    // empty name are refused. Dots and underscores inside are fine, as the second entry shows; 256
    // characters are too many.
    const struct
    {
        std::string name;
        bool allowed;
    } names[] = {{"UIMainVillage.png", true},
                 {"attack_1300001_1400001_1500001_0.5.xml", true},
                 {"", false},
                 {".hidden", false},
                 {"..", false},
                 {"../escape.png", false},
                 {"a/b.png", false},
                 {"a\\b.png", false},
                 {"/abs.png", false},
                 {std::string(256, 'a'), false}};
    for (const auto& c : names) {
        EXPECT_EQ(StorageManager::isAllowedFileName(c.name), c.allowed) << c.name;
    }
}

TEST_F(StorageManagerTest, SaveFileWritesOnceIntoTheVersionFolder)
{
    auto storage = open();
    const fs::path folder = temp / "cache" / "test.app" / "1.0.0";
    // Joining an empty part adds the trailing separator, which cacheFolder() includes.
    EXPECT_EQ(storage->cacheFolder(), folder / "");
    storage->saveFile("UIMainVillage.xml", std::string_view("<first/>"));
    // Asked for while the first write is still queued. The first text must win, so the manager has
    // to know of a pending write and not just look at the disk.
    storage->saveFile("UIMainVillage.xml", std::string_view("<same frame/>"));
    settleFiles();
    // Now the file exists, and a later text under the same name is dropped too.
    storage->saveFile("UIMainVillage.xml", std::string_view("<later/>"));
    for (const char* hostile : {"../escape.png", "/tmp/abs.png", "a/b.png"}) {
        // Refused without an error: the caller hears nothing, and no file or folder appears.
        storage->saveFile(hostile, std::string_view("x"));
    }
    settleFiles();
    EXPECT_EQ(fileBytes(folder / "UIMainVillage.xml"), "<first/>");
    std::vector<std::string> inFolder;
    for (const auto& entry : fs::directory_iterator(folder)) {
        inFolder.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(inFolder, std::vector<std::string>{"UIMainVillage.xml"}) << "no temporary file is left";
    EXPECT_FALSE(fs::exists(temp / "cache" / "test.app" / "escape.png"));
    EXPECT_FALSE(fs::exists(folder / "a"));
}

TEST_F(StorageManagerTest, SettingsHelpStatusAndLayoutRoundTrips)
{
    auto storage = open();
    EXPECT_TRUE(storage->loadSettings().is_null());
    const json settings = {{"SettingBGM", 0}, {"SettingSound", 1}};
    storage->saveSettings(settings);
    EXPECT_EQ(storage->loadSettings(), settings);
    // Breaks the stored text from outside, leaving the row in place but no longer readable as
    // JSON.
    inspect("ts.db").exec("UPDATE settings SET settings = '{broken' WHERE id = 1");
    EXPECT_TRUE(storage->loadSettings().is_null()) << "an unreadable text counts as none";

    // Unlike the settings, a missing help status is an empty object, so callers can look up a
    // panel straight away.
    EXPECT_EQ(storage->loadHelpStatus(), json::object());
    storage->saveHelpStatus(json{{"ShopPanel", 1}});
    EXPECT_EQ(storage->loadHelpStatus(), json({{"ShopPanel", 1}}));

    EXPECT_FALSE(storage->queryUIData("UIMain.Shop"));
    storage->saveUIData("UIMain.Shop", 2, "[{\"a\":1}]");
    // The same name again replaces the row, so the later layout is the one found.
    storage->saveUIData("UIMain.Shop", 2, "[{\"a\":2}]");
    auto row = storage->queryUIData("UIMain.Shop");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->uiName, "UIMain.Shop");
    EXPECT_EQ(row->version, 2);
    EXPECT_EQ(row->layout, "[{\"a\":2}]");
}

TEST_F(StorageManagerTest, StaticDataIsDroppedWhenTheUtcDateChanges)
{
    auto storage = open();
    // This key must outlast each drop; it is looked at again after every step below.
    storage->saveSystemData("cacheVersion", "v1");
    vk::utils::TimeUtil::FixedNow now(0);
    // The steps build on each other, because each check compares with the date the one before it
    // has stored. Comparing the day of the month alone would miss the third entry, and counting 24
    // hours would miss the last, which comes one second after its neighbour.
    const struct
    {
        std::int64_t ms;
        bool drops;
        const char* what;
    } days[] = {
        {1770292800000, true, "5 Feb 2026 12:00 UTC: first check"},
        {1770335999000, false, "5 Feb 2026 23:59:59 UTC: same day"},
        {1772712000000, true, "5 Mar 2026 12:00 UTC: same day of the month, a month later"},
        {1772755199000, false, "5 Mar 2026 23:59:59 UTC"},
        {1772755200000, true, "6 Mar 2026 00:00 UTC"},
    };
    for (const auto& day : days) {
        // Stored anew for each step, so a missing value can only mean that this check dropped it.
        storage->saveSystemData("skills", "[]");
        now.set(day.ms);
        storage->checkSystemData();
        EXPECT_EQ(!storage->getSystemData("skills"), day.drops) << day.what;
        EXPECT_EQ(storage->getSystemData("cacheVersion"), "v1") << day.what;
    }
    // The stored date holds year, month and day in full, which is what tells the same day of two
    // months apart.
    EXPECT_EQ(storage->getSystemData("cacheDate"), "20260306");
}

// ---- the asset update against a local server ----

class StorageDownloadTest : public StorageManagerTest
{
protected:
    LocalHttpServer server;
    // Goes before the server, so that no kept-alive connection holds up the server's stop.
    plat::HttpClient downloadHttp;
    // Counted in the handlers, which run on the server's threads while the test reads the number
    // on its own.
    std::atomic<int> requests{0};
    // The length is given because the text holds a zero byte; without it the string would end
    // after the three letters.
    const std::string atf = std::string("ATF\0\x01\x02", 6);
    const std::string xml = "<TextureAtlas imagePath=\"t.png\"><SubTexture name=\"a\"/></TextureAtlas>";

    void SetUp() override
    {
        // The base sets up the folders and the configuration first; the client and the server
        // address are put in place after it, before any test opens a storage.
        StorageManagerTest::SetUp();
        client = &downloadHttp;
        auto& r = server.routes();
        const auto png = pngBytes();
        const std::string pngText(png.begin(), png.end());
        // Builds a handler that counts the request and sends the body. The body is captured by
        // value, since the handlers are called long after SetUp has returned.
        auto serve = [this](std::string body) {
            return [this, body](const httplib::Request&, httplib::Response& res) {
                ++requests;
                res.set_content(body, "application/octet-stream");
            };
        };
        // The leading 6 is the version that update() announces: an address is made of the server,
        // the version and the listed path.
        r.Get("/6/img/a.png", serve(pngText));
        r.Get("/6/img/q.png", serve(pngText));
        r.Get("/6/t.atf", serve(atf));
        r.Get("/6/t.xml", serve(xml));
        // Answered like any other file, but the body cannot be decoded as the picture its name
        // promises, so the failure comes at storing and not at loading.
        r.Get("/6/fake.png", serve("not a picture"));
        // Outside the version folder, for an entry listed with its full address.
        r.Get("/news/pic.png", serve(pngText));
        r.Get("/6/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = 404;
        });
        // Started before the address is asked for, as the port is part of it.
        server.start();
        Config::ASSET_SERVER = server.url("/");
    }

    // Runs the HTTP client and the clock together until the condition holds; a download needs both
    // to get on.
    bool pump(const std::function<bool()>& condition) { return pumpUntil(downloadHttp, clock, condition); }

    void update(std::vector<std::string> files)
    {
        storageManager->setAssetData(AssetUpdate{"6", std::move(files)});
    }

    // Declared last and so destroyed first, while the client it downloads with still exists.
    std::unique_ptr<StorageManager> storageManager = nullptr;
};

TEST_F(StorageDownloadTest, AppliesAnUpdateOneStoredFilePerFrame)
{
    storageManager = open();
    const std::string news = server.url("/news/pic.png");
    update({"img/a.png", "img/q.png?v=3", "t.atf", "t.xml", news});
    bool done = false;
    // Begins at a value no count can have, so a callback that never ran cannot look like one that
    // ran before the reload.
    int reloadsAtDone = -1;
    storageManager->downloadAssets([&] {
        done = true;
        reloadsAtDone = reloads;
    });
    ASSERT_TRUE(pump([&] { return done; }));
    EXPECT_EQ(reloadsAtDone, 1) << "the common set is reloaded before the game goes on";
    EXPECT_TRUE(stops.empty());
    EXPECT_EQ(storageManager->getAssetVersion(), "6");
    // The pending update is cleared once it is applied, so it is not fetched again.
    EXPECT_FALSE(storageManager->assetData());

    auto picture = storageManager->getAsset("img/a.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->type, "png");
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 1);
    // The picture is kept as compressed raw pixels with alpha in front: red 255,0,0,255 becomes
    // 255,255,0,0, and the blue pixel becomes 128,0,0,255. Its blue stays 255, so the colours are
    // not multiplied by the alpha.
    EXPECT_EQ(plat::Zlib::uncompress(picture->rawdata),
              (std::vector<std::uint8_t>{255, 255, 0, 0, 128, 0, 0, 255}))
        << "alpha, red, green, blue";
    auto queried = storageManager->getAsset("img/q.png?v=3");
    ASSERT_TRUE(queried) << "stored under the whole listed path";
    // The type comes from the ending before the query, though the query is part of the stored
    // path.
    EXPECT_EQ(queried->type, "png");
    auto texture = storageManager->getAsset("t.atf");
    ASSERT_TRUE(texture);
    // A texture container is compressed as it is and not decoded, and so its row has no size.
    EXPECT_EQ(plat::Zlib::uncompress(texture->rawdata), std::vector<std::uint8_t>(atf.begin(), atf.end()));
    EXPECT_EQ(texture->width, 0);
    auto atlas = storageManager->getAsset("t.xml");
    ASSERT_TRUE(atlas);
    // A description is stored as plain text, without compression.
    EXPECT_EQ(std::string(atlas->rawdata.begin(), atlas->rawdata.end()), xml);
    EXPECT_TRUE(storageManager->getAsset(news)) << "a full URL is fetched from itself and kept under it";

    // The download shows its percentage first; the count of stored files out of five follows and
    // makes up the last texts on the overlay.
    EXPECT_NE(std::find(overlay.begin(), overlay.end(), "loading5 100"), overlay.end());
    const std::vector<std::string> saves(overlay.end() - 5, overlay.end());
    EXPECT_EQ(saves, (std::vector<std::string>{"loading6 1 5", "loading6 2 5", "loading6 3 5", "loading6 4 5",
                                               "loading6 5 5"}));
}

TEST_F(StorageDownloadTest, StoresOneFilePerFrame)
{
    storageManager = open();
    std::vector<double> savedAt;
    bool loaded = false;
    // After the list and the base address come the callbacks: the end, the download ratio, an
    // error, and the number of files stored so far.
    storageManager->saveCacheFile(
        {"img/a.png", "t.atf", "t.xml"}, server.url("/6/"), [] {},
        [&](double ratio) { loaded = loaded || ratio == 1.0; }, [](const std::string&) {},
        [&](int) { savedAt.push_back(clock.clock().elapsed()); });
    ASSERT_TRUE(pump([&] { return savedAt.size() == 3; }));
    ASSERT_TRUE(loaded);
    // The clock moves from frame to frame, so strictly rising times mean that no two files were
    // stored in the same frame.
    EXPECT_LT(savedAt[0], savedAt[1]);
    EXPECT_LT(savedAt[1], savedAt[2]);
}

TEST_F(StorageDownloadTest, OneFailingFileStopsTheGameAndRecordsNothing)
{
    storageManager = open();
    // The failing file stands between two good ones, so both an earlier and a later success are
    // present when the update is given up.
    update({"img/a.png", "missing.png", "t.atf"});
    bool done = false;
    storageManager->downloadAssets([&] { done = true; });
    ASSERT_TRUE(pump([&] { return !stops.empty(); }));
    // Further frames, in which a file stored late or a late callback would show up.
    clock.frames(10);
    EXPECT_FALSE(done);
    EXPECT_EQ(stops, std::vector<std::string>{"error1"});
    EXPECT_EQ(storageManager->getAssetVersion(), "1.0.0");
    EXPECT_TRUE(storageManager->assetData()) << "kept for the next start";
    // Not even the files that loaded well are stored: storing starts only after the whole list has
    // arrived.
    EXPECT_EQ(count("ts_asset.db", "assets"), 0);
}

TEST_F(StorageDownloadTest, FileThatStoresNothingIsAFailedUpdate)
{
    storageManager = open();
    // Both files load, but the second cannot be turned into a row. The version must stay as it
    // was, or the file would be taken for present from then on.
    update({"img/a.png", "fake.png"});
    bool done = false;
    storageManager->downloadAssets([&] { done = true; });
    ASSERT_TRUE(pump([&] { return !stops.empty(); }));
    EXPECT_FALSE(done);
    EXPECT_EQ(storageManager->getAssetVersion(), "1.0.0");

    // Without an error callback the rest is stored and the caller hears the end.
    bool completed = false;
    // No error callback is passed here, and that is what changes the outcome: the bad file is
    // skipped and the end is still reported.
    storageManager->saveCacheFile({"fake.png", "t.xml"}, server.url("/6/"), [&] { completed = true; });
    ASSERT_TRUE(pump([&] { return completed; }));
    EXPECT_FALSE(storageManager->getAsset("fake.png"));
    EXPECT_TRUE(storageManager->getAsset("t.xml"));
}

TEST_F(StorageDownloadTest, RefusedInputFetchesNothing)
{
    storageManager = open();
    // A bad path alone, one behind a good path, and a local file address. A single refused entry
    // turns down the whole update.
    for (const std::vector<std::string>& files :
         {std::vector<std::string>{"../t.xml"}, std::vector<std::string>{"t.xml", "/t.xml"},
          std::vector<std::string>{"file:///etc/passwd"}}) {
        stops.clear();
        update(files);
        storageManager->downloadAssets([] { FAIL() << "a refused update went on"; });
        ASSERT_TRUE(pump([&] { return !stops.empty(); })) << files.back();
    }
    // The paths are fine here and the version is not; this is refused inside the call, so no
    // pumping is needed.
    storageManager->setAssetData(AssetUpdate{"../6", std::vector<std::string>{"t.xml"}});
    stops.clear();
    storageManager->downloadAssets([] { FAIL() << "a refused version went on"; });
    EXPECT_EQ(stops, std::vector<std::string>{"error1"});
    clock.frames(5);
    // Nothing was requested, not even the good t.xml listed before a refused path, so the whole
    // list is checked before the first request.
    EXPECT_EQ(requests.load(), 0);

    // Without an error callback a refused path is left out and the others are stored.
    bool completed = false;
    std::vector<int> saves;
    storageManager->saveCacheFile(
        {"../t.xml", "t.xml"}, server.url("/6/"), [&] { completed = true; }, {}, {},
        [&](int saved) { saves.push_back(saved); });
    ASSERT_TRUE(pump([&] { return completed; }));
    EXPECT_EQ(requests.load(), 1);
    // The refused path still counts as one of the two, so the count reaches the length of the list
    // although one file was fetched.
    EXPECT_EQ(saves, (std::vector<int>{1, 2}));
    EXPECT_TRUE(storageManager->getAsset("t.xml"));
    EXPECT_FALSE(storageManager->getAsset("../t.xml"));
}

TEST_F(StorageDownloadTest, NoUpdateCallsBackAtOnce)
{
    storageManager = open();
    int calls = 0;
    // First no update at all, then one without a version, then one without a file list. None of
    // them is an update to apply, so the game goes on straight away.
    storageManager->downloadAssets([&] { ++calls; });
    storageManager->setAssetData(AssetUpdate{std::nullopt, std::vector<std::string>{"t.xml"}});
    storageManager->downloadAssets([&] { ++calls; });
    storageManager->setAssetData(AssetUpdate::fromJson(json{{"version", 6}}));
    storageManager->downloadAssets([&] { ++calls; });
    EXPECT_EQ(calls, 3);

    // An empty list is applied: nothing to fetch, the version is recorded.
    storageManager->setAssetData(AssetUpdate::fromJson(json{{"version", 6}, {"files", json::array()}}));
    bool done = false;
    storageManager->downloadAssets([&] { done = true; });
    ASSERT_TRUE(pump([&] { return done; }));
    EXPECT_EQ(storageManager->getAssetVersion(), "6");
}
