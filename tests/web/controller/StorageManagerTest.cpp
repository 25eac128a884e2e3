// The web build's storage on the key-value store: the developers' account with its sealed
// secret, log-out, the build inside the social network, settings and help status, a refused
// store, and the build switch that picks the variant.
#include "web/controller/StorageManager.h"

#include "data/Config.h"
#include "mobile/controller/StorageManager.h"
#include "platform/db/KeyValueStore.h"
#include "platform/io/Files.h"
#include "platform/services/CredentialStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;

using nlohmann::json;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestClock;
using vk::controller::IStorageManager;
using vk::data::Config;
using vk::web::controller::StorageManager;

namespace {

// Reads the raw bytes, so the tests can judge what is really on disk rather than what the manager
// reports.
std::string fileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Config::OS and Config::GAME_TYPE are global and decide how storage behaves, so their values are
// saved when the fixture is built and put back in TearDown, which runs even after a failed ASSERT.
// Without that, one test's build setting would leak into the next.
class WebStorageManagerTest : public ::testing::Test
{
protected:
    TestClock clock;
    TempDir temp;
    std::string os = Config::OS;
    std::string gameType = Config::GAME_TYPE;

    void SetUp() override { Config::OS = Config::WEB_DEV; }
    void TearDown() override
    {
        Config::OS = os;
        Config::GAME_TYPE = gameType;
    }

    fs::path storeFile() const { return temp / "store" / "ts.db.json"; }

    // Each call builds a new manager. Calling it again with the default folder stands for a
    // restart of the program, since only what was written to disk can carry over.
    std::unique_ptr<StorageManager> open(fs::path folder = {})
    {
        StorageManager::Options options;
        options.folder = folder.empty() ? temp / "store" : folder;
        // The key file lies outside the store folder and has the same path for every manager, so a
        // later one can unseal what an earlier one sealed.
        options.credentialKeyFile = temp / "config" / "credentials.key";
        return std::make_unique<StorageManager>(options);
    }
};

} // namespace

TEST_F(WebStorageManagerTest, DevelopersAccountSurvivesOnlyAsTheCachedOneAndIsSealed)
{
    LogCapture log;
    const std::string secret = "Web-Secret-91c4e0";
    auto storage = open();
    EXPECT_FALSE(storage->getCachedAccount());
    storage->insertAccount(12, secret, 0);
    ASSERT_TRUE(storage->getAccount());
    EXPECT_EQ(storage->getAccount()->secret, secret);
    // The plain secret must not occur anywhere in the store file, even though the running manager
    // still returns it.
    EXPECT_EQ(fileBytes(storeFile()).find(secret), std::string::npos);

    // The first manager is still alive here, so the account has to be on disk already, not written
    // when the manager is destroyed.
    auto restarted = open();
    EXPECT_FALSE(restarted->getAccount()) << "the current account lives for one run";
    auto cached = restarted->getCachedAccount();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->id, 12);
    EXPECT_EQ(cached->secret, secret);
    EXPECT_EQ(cached->facebook, 0);
    EXPECT_NO_SECRET_IN_LOG(log, secret);
}

TEST_F(WebStorageManagerTest, LogoutDeletesTheStoredIdAndSecret)
{
    auto storage = open();
    storage->insertAccount(12, "gone-after-logout", 0);
    storage->deleteAccount();
    EXPECT_FALSE(storage->getAccount());
    EXPECT_FALSE(storage->getCachedAccount());
    // A new manager is asked too, because clearing only the copy in memory would pass the two
    // checks above.
    EXPECT_FALSE(open()->getCachedAccount());
    EXPECT_EQ(fileBytes(storeFile()).find("\"account\""), std::string::npos);
}

TEST_F(WebStorageManagerTest, SecretFoundInTheClearIsSealedOnRead)
{
    {
        // Writes the account directly through the key-value store, past the manager's sealing. The
        // inner scope releases this store before the manager opens the same file.
        auto store = plat::KeyValueStore::open(temp / "store", "ts.db");
        store->set("account", json{{"id", 4}, {"secret", "Clear-0d9e"}, {"facebook", 0}});
    }
    // This read returns the clear secret and also rewrites the stored one sealed, which the next
    // lines confirm on disk.
    EXPECT_EQ(open()->getCachedAccount()->secret, "Clear-0d9e");
    const json stored = json::parse(fileBytes(storeFile()));
    EXPECT_TRUE(plat::CredentialStore::isSealed(stored["account"]["secret"].get<std::string>()));
    // Reads once more, now from the sealed form, to show that sealing on read lost nothing.
    EXPECT_EQ(open()->getCachedAccount()->secret, "Clear-0d9e");
}

TEST_F(WebStorageManagerTest, InsideTheSocialNetworkTheAccountIsTheAccessToken)
{
    Config::OS = Config::WEB_FACEBOOK;
    auto storage = open();
    storage->accessToken = "token";
    storage->insertAccount(3, "s", 1);
    auto account = storage->getAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->accessToken, "token");
    // The id 3 passed to insertAccount doesn't come through: in this build the account carries the
    // access token and its id stays 0.
    EXPECT_EQ(account->id, 0);
    EXPECT_FALSE(storage->getCachedAccount()) << "only the developers' build writes the account";

    Config::OS = "";
    EXPECT_FALSE(open()->getAccount());
}

TEST_F(WebStorageManagerTest, SettingsAndHelpStatusRoundTripAndCachesAreAbsent)
{
    auto storage = open();
    // The two empty answers differ: settings that were never saved read as null, help status as an
    // empty object.
    EXPECT_TRUE(storage->loadSettings().is_null());
    EXPECT_EQ(storage->loadHelpStatus(), json::object());
    storage->saveSettings(json{{"SettingBGM", 0}, {"SettingSound", 1}});
    storage->saveHelpStatus(json{{"QuestPanel", 1}});
    auto restarted = open();
    EXPECT_EQ(restarted->loadSettings(), json({{"SettingBGM", 0}, {"SettingSound", 1}}));
    EXPECT_EQ(restarted->loadHelpStatus(), json({{"QuestPanel", 1}}));

    int calls = 0;
    // The calls from here on must be accepted and do nothing lasting, as the checks after them
    // show: no asset, system data or UI data can be read back, and the asset version is still the
    // configured one.
    restarted->setAssetData(vk::controller::AssetUpdate{"6", std::vector<std::string>{"a.png"}});
    restarted->downloadAssets([&] { ++calls; });
    restarted->saveCacheFile({"a.png"}, "https://assets.example.com/", [&] { ++calls; });
    restarted->saveSystemData("skills", "[]");
    restarted->saveUIData("UIMain.X", 2, "[]");
    restarted->saveFile("a.png", std::string_view("x"));
    // Lets a few frames pass before counting, so a callback that was merely put off would be
    // noticed as well.
    clock.frames(3);
    EXPECT_EQ(calls, 1) << "downloadAssets calls back at once; saveCacheFile never";
    EXPECT_EQ(restarted->getAssetVersion(), Config::ASSET_VERSION);
    EXPECT_FALSE(restarted->getAsset("a.png"));
    EXPECT_FALSE(restarted->getSystemData("skills"));
    EXPECT_FALSE(restarted->queryUIData("UIMain.X"));
}

TEST_F(WebStorageManagerTest, RefusedStoreReadsEmptyAndIgnoresWrites)
{
    // A plain file stands where the store folder should be, so the store can't be opened there.
    const fs::path notAFolder = temp.write("plain-file", "x");
    auto storage = open(notAFolder);
    storage->saveSettings(json{{"SettingBGM", 0}});
    storage->insertAccount(1, "s", 0);
    EXPECT_TRUE(storage->loadSettings().is_null());
    EXPECT_EQ(storage->loadHelpStatus(), json::object());
    EXPECT_FALSE(storage->getCachedAccount());
    // insertAccount keeps the current account in memory apart from the store, so it survives the
    // refused write while the cached one is absent.
    EXPECT_EQ(storage->getAccount()->id, 1) << "the current account still works";
}

TEST_F(WebStorageManagerTest, BuildSwitchPicksTheVariant)
{
    // The mobile variant builds its databases in the application storage folder.
    plat::Files& files = plat::Files::instance();
    files.setStorageDirectory(temp / "mobile");
    files.setCacheDirectory(temp / "cache");
    // The fixture doesn't look after Config::VERSION, so this test saves and restores it itself,
    // along with the default directories.
    const std::string version = Config::VERSION;
    Config::VERSION = "1.0.0";

    Config::GAME_TYPE = Config::GAME_WEB;
    // The temporary returned by create() lives until the end of the full expression, so the cast
    // looks at an object that still exists.
    EXPECT_TRUE(dynamic_cast<StorageManager*>(IStorageManager::create().get()));
    Config::GAME_TYPE = Config::GAME_MOBILE;
    EXPECT_TRUE(dynamic_cast<vk::mobile::controller::StorageManager*>(IStorageManager::create().get()));

    Config::VERSION = version;
    files.useDefaultDirectories();
}
