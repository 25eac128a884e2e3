// The whole start of the game against the local game server: the start-up loading, a guest's
// first login with its data sets and an asset update, the next start from the stored account and
// the cache, a maintenance stop and a dropped reply resent once.
#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/character/CharacterMain.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/MainScene.h"
#include "platform/io/ImageCodec.h"
#include "support/GameRun.h"
#include "support/LocalServer.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"

#include "TestSwitches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vk::controller::GameManager;
using vk::controller::NetManager;

namespace {

// These three values serve both ends: the server's folder and update list are built from them, and
// the first test looks for the same version and paths in the device's storage.
constexpr const char* UPDATE_VERSION = "1.0.1";
constexpr const char* UPDATE_PNG = "textures/update/badge.png";
constexpr const char* UPDATE_XML = "textures/update/badge.xml";

// The server's line per call, written on its threads and read by the test.
class ServerCalls
{
public:
    void add(const std::string& line)
    {
        std::lock_guard lock(_mutex);
        _lines.push_back(line);
    }
    // The requestId of every call to path, oldest first, each with its outcome.
    std::vector<std::pair<std::string, std::string>> requests(const std::string& path)
    {
        // The lock is held for the whole scan, since server threads may still be adding lines. The
        // result is a copy, which the test can read without the lock.
        std::lock_guard lock(_mutex);
        std::vector<std::pair<std::string, std::string>> out;
        const std::string field = " :: request ";
        for (const std::string& line : _lines) {
            const std::size_t at = line.find(field);
            // A search from position 0 backwards is a test for the line's beginning. The separator
            // is part of it, so a longer path that starts with the same letters does not match.
            // Lines without a request field are skipped.
            if (line.rfind(path + " :: ", 0) != 0 || at == std::string::npos) {
                continue;
            }
            const std::size_t id = at + field.size();
            const std::size_t end = line.find(" :: ", id);
            // A line "character/inventory :: request 7f :: ok" gives the pair 7f and ok; 4 is the
            // length of the separator. If nothing follows the id, end is npos: the oversized
            // length is cut at the end of the line and the outcome is empty.
            out.emplace_back(line.substr(id, end - id), end == std::string::npos ? "" : line.substr(end + 4));
        }
        return out;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

class StartupEndToEndTest : public ::testing::Test
{
protected:
    // Declared before the server, so it is constructed earlier and destroyed later than the server
    // whose log sink writes into it.
    ServerCalls serverCalls;
    testing_support::LogCapture log;
    testing_support::TempDir device{"tessaroc-device"};
    testing_support::LocalServer server{[this](server::ServerOptions& options) {
        const fs::path root = options.dataDir.parent_path() / "served";
        fs::create_directories(root / UPDATE_VERSION / "textures/update");
        // The picture is 2 by 2 pixels with 4 bytes each, hence the 16 bytes. The temporary stream
        // closes at the end of the statement, so the file is complete before the next step.
        std::ofstream(root / UPDATE_VERSION / UPDATE_PNG, std::ios::binary) << [] {
            auto png = plat::ImageCodec::encodePng(plat::RgbaImage{2, 2, std::vector<std::uint8_t>(16, 200)});
            return std::string(png.begin(), png.end());
        }();
        std::ofstream(root / UPDATE_VERSION / UPDATE_XML)
            << R"(<TextureAtlas imagePath="badge.png"><SubTexture name="b" x="0" y="0" width="1" height="1"/></TextureAtlas>)";
        const fs::path update = options.dataDir.parent_path() / "update.json";
        // The result is a JSON object with the version and a list of both files. The paths in it
        // are relative to the version's folder, as they were laid out above.
        std::ofstream(update) << R"({"version": ")" << UPDATE_VERSION << R"(", "files": [")" << UPDATE_PNG
                              << R"(", ")" << UPDATE_XML << R"("]})";
        options.assetsDir = root;
        options.assetUpdateFile = update;
        options.log = true;
        // The dropped-reply test depends on the __test/seed call to mark quests as completed.
        options.testSeedCall = true;
        options.logSink = [this](const std::string& line) { serverCalls.add(line); };
    }};
    // Declared after the server and the device because it is built on both. It stays the same
    // object when a test boots a second time, so the device's stored data is there for the next
    // start.
    testing_support::GameRun run{server, device};
    int completes = 0;
    bool exited = false;

    void SetUp() override
    {
        // The hook is set before boot(), so that the first hub already has its exit handler and
        // its listener when the game starts.
        run.onBoot = [this](GameManager& hub) {
            // Leaving the game only sets a flag; the test process has to go on.
            hub.exitApp = [this] { exited = true; };
            NetManager::getInstance().addEventListener(NetManager::COMPLETE,
                                                       [this](plat::Event&) { ++completes; });
        };
        boot();
    }

    // One run of the game on this device: a new hub, storage, server client and root stage, up
    // to the first login screen.
    void boot() { ASSERT_TRUE(run.boot()) << log.text(); }
    bool pump(const std::function<bool()>& condition) { return run.pump(condition); }

    GameManager& hub() const { return run.hub(); }
    std::string scene() const { return run.scene(); }
    // Both the scene's name and the type of the stage's current scene must agree; the name alone
    // does not show that the scene object is there.
    bool onMainScene() const
    {
        return scene() == "MainScene" &&
               dynamic_cast<vk::mobile::view::MainScene*>(run.headless().gameStage()->curScene());
    }
    std::size_t dataRequests() const
    {
        std::size_t n = 0;
        for (const char* set : NetManager::DATA_SETS) {
            // Requests are counted by their log lines. The space after the set's name keeps it
            // from matching a longer name with the same beginning. Clearing the log starts the
            // count again at 0.
            n += log.count(std::string("serviceAsync :: sname >> ") + set + " ");
        }
        return n;
    }
    // The guest start from the login scene, through to the village.
    void startAsGuest()
    {
        ASSERT_EQ(scene(), "LandingScene");
        NetManager::getInstance().createAccount("Aiko");
        // A stopped game ends the wait too, so a failed start is reported at once and not after
        // the whole budget.
        ASSERT_TRUE(pump([&] { return onMainScene() || hub().stopped(); })) << log.text();
        ASSERT_FALSE(hub().stopped()) << log.text();
    }
    testing::AssertionResult answer(const std::string& button) { return run.answer(button); }
    // Reads the account as the device stored it, with the secret the server helper needs to speak
    // for this player. Without an account the test is marked as failed and an empty player is
    // returned.
    testing_support::LocalServer::Player storedPlayer()
    {
        auto account = hub().storageManager->getAccount();
        EXPECT_TRUE(account);
        testing_support::LocalServer::Player player;
        if (account) {
            player.id = account->id;
            player.secret = account->secret;
        }
        return player;
    }
};

} // namespace

TEST_F(StartupEndToEndTest, GuestFirstStartThenStoredAccountFromTheCache)
{
    EXPECT_TRUE(log.contains("loadComplete"));
    EXPECT_TRUE(log.contains("account is new"));
    startAsGuest();
    EXPECT_EQ(completes, 1);
    ASSERT_TRUE(hub().mainChar);
    EXPECT_EQ(hub().mainChar->name(), "Aiko");
    EXPECT_EQ(dataRequests(), 4u);
    for (const char* set : NetManager::DATA_SETS) {
        EXPECT_TRUE(hub().storageManager->getSystemData(set)) << set << " is cached";
    }
    EXPECT_EQ(hub().storageManager->getAssetVersion(), UPDATE_VERSION);
    EXPECT_TRUE(hub().storageManager->getAsset(UPDATE_PNG));
    EXPECT_TRUE(hub().storageManager->getAsset(UPDATE_XML));
    // The player and the token are taken from the first run, before boot() replaces the hub, so
    // that the second run can be compared with them.
    const auto player = storedPlayer();
    const std::string token = NetManager::getInstance().createObject()["authToken"];

    // The next run: the stored guest account, the login scene's Start, no data request.
    log.clear();
    // The log was cleared just before, so the request count and the secret check below cover this
    // second run alone.
    boot();
    EXPECT_TRUE(log.contains("account exists, but not connected to Facebook"));
    ASSERT_EQ(scene(), "LandingScene");
    hub().loginAccount();
    ASSERT_TRUE(pump([&] { return onMainScene() || hub().stopped(); })) << log.text();
    EXPECT_FALSE(hub().stopped());
    EXPECT_EQ(dataRequests(), 0u) << "the data sets come from the cache";
    EXPECT_EQ(vk::controller::Account::getInstance().id, player.id);
    EXPECT_NO_SECRET_IN_LOG(log, player.secret, token);
}

TEST_F(StartupEndToEndTest, MaintenanceStopsTheGameWithItsText)
{
    testing_support::ScreenHarness screen(run);
    server::Switch down = server::TestSwitches::parse("maintenance:account/create:1");
    // The text is set on the parsed switch, since the parsed string names just the kind, the call
    // and the count.
    down.text = "Back at noon";
    // Other switches are removed first, so this one alone decides how the server answers.
    server.server().switches().clear();
    server.server().switches().add(down);
    NetManager::getInstance().createAccount("Aiko");
    ASSERT_TRUE(pump([&] { return hub().stopped(); })) << log.text();
    EXPECT_NE(scene(), "MainScene");
    // A search and not a comparison, because the popup may put other words around the server's
    // text.
    EXPECT_NE(screen.text("PopupLayer/**/txt").find("Back at noon"), std::string::npos);
    // The exit comes from the player's answer: the game is already stopped at this point, but the
    // flag is checked after OK has been tapped.
    ASSERT_TRUE(screen.answer("OK"));
    EXPECT_TRUE(exited);
    EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"select"}));
}

TEST_F(StartupEndToEndTest, ADroppedReplyIsResentOnceAfterTheNetworkPrompt)
{
    startAsGuest();
    auto player = storedPlayer();
    // The balance before the purchase, the base for the single charge checked at the end.
    const std::int64_t jadeBefore = server.jade(player);
    // Past the tutorial, so that the village does not start the first quest over the prompt.
    ASSERT_TRUE(server.post("__test/seed", {{"account", player.id}, {"completed", {1, 2, 3, 4}}})
                    .envelope.contains("data"));
    // The fresh login above renewed the token: sign the client in again.
    log.clear();
    boot();
    hub().loginAccount();
    ASSERT_TRUE(pump([&] { return onMainScene(); })) << log.text();

    // Added after the login and for one call, so the first inventory call loses its reply and the
    // resend gets through.
    server.server().switches().add(server::TestSwitches::parse("drop:character/inventory:1"));
    NetManager::getInstance().upgradeInvSize();
    ASSERT_TRUE(pump([&] { return run.headless().find("PopupLayer/**/OK") != nullptr; })) << log.text();
    const std::string prompt = vk::controller::LanguageManager::getInstance().get("net1");
    // The prompt has to survive 60 more frames. If the client resent by itself or closed the
    // popup, the checks below would notice.
    run.clock().frames(60);
    EXPECT_EQ(run.headless().text("PopupLayer/**/txt"), prompt);
    EXPECT_EQ(NetManager::getInstance().awaitingRetry(), 1u) << "held for the resend";
    ASSERT_TRUE(answer("OK"));
    // Calls held for a resend are counted apart from the queue and from the one in flight, so all
    // three must be empty before the purchase is really finished.
    ASSERT_TRUE(pump([&] {
        return !NetManager::getInstance().serialInFlight() && NetManager::getInstance().queued() == 0 &&
               NetManager::getInstance().awaitingRetry() == 0;
    }));
    EXPECT_FALSE(hub().stopped());
    // The server saw the first send (applied, reply lost) and the resend with the same requestId,
    // answered with the first answer.
    const auto sends = serverCalls.requests("character/inventory");
    // Exactly two lines: one would mean that nothing was resent, three that the client repeated
    // itself.
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_FALSE(sends[0].first.empty());
    EXPECT_EQ(sends[1].first, sends[0].first) << "resent with the same requestId";
    EXPECT_EQ(sends[0].second, "ok");
    EXPECT_EQ(sends[1].second, "repeat: answered with the first answer");
    // The charge is 10, so a resend that was applied again would leave the balance 20 lower.
    EXPECT_EQ(server.jade(player), jadeBefore - 10) << "applied once";
    const std::string token = NetManager::getInstance().createObject()["authToken"];
    EXPECT_NO_SECRET_IN_LOG(log, player.secret, token);
}
