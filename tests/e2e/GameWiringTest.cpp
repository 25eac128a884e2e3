// The game's own seams as the running game installs them, against the local server: rewards and
// spends of the signed-in character reach the account, the character model's calls reach the
// server client and the hub, the social network service's friends query and gift requests reach
// the server, and the arena's panel hook opens the panel on the stage.
#include "controller/Account.h"
#include "controller/ArenaManager.h"
#include "controller/EventManager.h"
#include "controller/GameCharacterContext.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "mobile/controller/SNSManager.h"
#include "mobile/view/GameStage.h"
#include "platform/display/DisplayObject.h"
#include "platform/io/Json.h"
#include "support/GameRun.h"
#include "support/LocalServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "view/IPanelCore.h"

#include "Database.h"
#include "Statement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using nlohmann::json;
using vk::controller::Account;
using vk::controller::EventManager;
using vk::controller::GameCharacterContext;
using vk::controller::GameManager;
using vk::controller::NetManager;
using vk::controller::character::CharacterCore;
using vk::controller::character::CharacterMain;
using vk::controller::character::Player;
using vk::data::AssetData;

namespace {

// Ben's token stands both in the server's user file and in his device's social file; the two must
// match for the server to know him.
const std::string BEN_TOKEN = "ben-social-token-0001";
const std::string AIKO_TOKEN = "aiko-social-token-002";

// Runs the real game against a local server, with Ben playing and Aiko as a second account. Aiko
// serves as his friend and also reads his record from the server, so a test can compare what the
// client believes with what was stored.
class GameWiringTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse. The run uses the server and the
    // device, so both must be declared before it, and the log comes first to catch what the others
    // write.
    testing_support::LogCapture log;
    testing_support::TempDir device{"tessaroc-device"};
    testing_support::LocalServer server{[](server::ServerOptions& options) {
        const fs::path users = options.dataDir.parent_path() / "social_users.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the server is given its path.
        std::ofstream(users)
            << json{{"users",
                     {{{"uid", "fb5001"}, {"name", "Ben Ito"}, {"accessToken", BEN_TOKEN}},
                      {{"uid", "fb5002"}, {"name", "Aiko Mori"}, {"accessToken", AIKO_TOKEN}}}}}
                   .dump();
        options.socialFile = users;
        options.log = false;
    }};
    testing_support::LocalServer::Player aiko = server.newPlayer("Aiko");
    testing_support::GameRun run{server, device};

    void SetUp() override
    {
        // Aiko plays and has linked the social network account that is Ben's friend.
        server.call(aiko, "account/facebook/connect", {{"accessToken", AIKO_TOKEN}});

        // The entry's steps, with the social network of Ben's device, up to Ben's guest start.
        run.onBoot = [this](GameManager&) {
            plat::SocialNetwork::Settings social;
            // Of the two friends only fb5002 is marked as having the game installed; fb5003 is
            // there to be left out.
            social.dataFile =
                device.write("social.json", json{{"user", {{"id", "fb5001"}, {"name", "Ben"}}},
                                                 {"accessToken", BEN_TOKEN},
                                                 {"friends",
                                                  {{{"id", "fb5002"}, {"name", "Aiko"}, {"installed", true}},
                                                   {{"id", "fb5003"}, {"name", "Chie"}}}}}
                                                .dump());
            // Replaces the hub's social service during boot, before the guest start, so the whole
            // session uses Ben's social file.
            GameManager::snsManager = vk::mobile::controller::SNSManager::createForGame("Linux", social);
        };
        ASSERT_TRUE(run.boot()) << log.text();
        ASSERT_TRUE(run.startAsGuest("Ben")) << log.text();
        ASSERT_TRUE(hub().mainChar);
        // Calls begun by the sign-in are answered before a test starts, so a late reply can't
        // change a balance halfway through.
        ASSERT_TRUE(settle());
    }

    GameManager& hub() const { return run.hub(); }
    bool pump(const std::function<bool()>& condition) { return run.pump(condition); }
    // Waits until every call made so far has been answered.
    bool settle() { return run.settle(); }
    // Valid only after the sign-in, which gives the account its id.
    std::int64_t me() const { return Account::getInstance().id; }
    // Ben's record as the server keeps it, read by Aiko.
    json serverRecord() { return server.call(aiko, "character/get/" + std::to_string(me()))["character"]; }
};

} // namespace

TEST_F(GameWiringTest, TheSignedInCharactersBalancesAreTheAccounts)
{
    CharacterMain& ben = *hub().mainChar;
    Account& account = Account::getInstance();
    // The default of -1 makes a missing field fail instead of passing as an empty balance.
    EXPECT_EQ(account.gold(), serverRecord().value("gold", -1)) << "the sign-in set the account's gold";
    int statusUpdates = 0;
    EventManager::getInstance().addEventListener(EventManager::STATUS_UPDATE,
                                                 [&](plat::Event&) { ++statusUpdates; });

    const int gold = account.gold();
    const int jade = account.jade();
    // The reward id carries the amount: 1100000 + 75 is 75 gold, and 1200000 + 4 is 4 jade. One is
    // passed as a record and the other as a bare id, so both forms are covered.
    ben.addReward(json{{"id", 1100000 + 75}});
    ben.addReward(1200000 + 4);
    EXPECT_EQ(account.gold(), gold + 75);
    EXPECT_EQ(account.jade(), jade + 4);
    // A lower bound, since other events may refresh the status bar as well.
    EXPECT_GE(statusUpdates, 2) << "the status bar hears of each change";
}

TEST_F(GameWiringTest, ASkillLearnedThroughTheCharacterSpendsTheAccountsGoldAsTheServerDoes)
{
    constexpr int SKILL = 2100108; // 100 gold and one scroll 1900001
    {
        // The server hands Ben the scroll; the next sign-in brings it.
        server::Database db((server.dir().path() / "state" / "server.db").string());
        // The path $.inv[#] appends at the end of the array, and json(:item) stores the bound text
        // as an object rather than a quoted string. The enclosing block closes this connection
        // before the game signs in again.
        db.prepare("UPDATE characters SET record = json_insert(record, '$.inv[#]', json(:item)) "
                   "WHERE account_id = :id")
            .bind(":item", json{{"id", 1900001}, {"u", "scroll1"}}.dump())
            .bind(":id", me())
            .run();
    }
    // The client still holds the inventory from its first sign-in, so the scroll written straight
    // to the database is unknown to it until this one.
    hub().loginAccount();
    ASSERT_TRUE(pump([&] { return hub().mainChar && hub().mainChar->countItem(1900001) == 1; }))
        << log.text();
    ASSERT_TRUE(settle());

    // Taken only after the second sign-in has settled, so the reference is to the character the
    // hub holds from then on.
    CharacterMain& ben = *hub().mainChar;
    Account& account = Account::getInstance();
    ASSERT_TRUE(ben.isTrainable(SKILL)) << "gold " << account.gold();
    // Read just before the training, so the difference of 100 can come only from the skill's
    // price.
    const int gold = account.gold();
    ben.trainSkill(SKILL);
    // Checked before settle, so it proves that the client spends at once and does not wait for the
    // server's answer.
    EXPECT_EQ(account.gold(), gold - 100) << "spent from the account at once";
    ASSERT_TRUE(settle());
    const json kept = serverRecord();
    EXPECT_EQ(kept.value("gold", -1), account.gold()) << "the server spent the same";
    EXPECT_NE(std::find(kept["inv_skill"].begin(), kept["inv_skill"].end(), json(SKILL)),
              kept["inv_skill"].end());
}

TEST_F(GameWiringTest, TheCharacterModelReachesTheHubAndTheServerClient)
{
    CharacterMain& ben = *hub().mainChar;
    // Units read the hub's asset records and share its id counter.
    const int weapon = plat::Json::intField(ben.record()["weapon"], "id");
    // Must come before the next check, which two null pointers would also pass.
    ASSERT_NE(hub().getAssetData(weapon), nullptr) << "the data sets are loaded";
    EXPECT_EQ(CharacterCore::context().getAssetData(weapon), hub().getAssetData(weapon));
    // The second number is drawn through the other path. With separate counters it would not
    // follow directly on this one.
    const int first = hub().createIdCounter(7);
    EXPECT_EQ(CharacterCore::context().createIdCounter(7), first + 1);

    // The player's own calls go to the server.
    ben.useEquipSet(3);
    // The call is answered later, so the server's record is read only once nothing is pending.
    ASSERT_TRUE(settle());
    EXPECT_EQ(serverRecord().value("curEquipSet", -1), 3);
    ben.changeStamina(-1);
    ASSERT_TRUE(settle());
    // Compares with the server's value instead of the old stamina minus 1, because the server's
    // count is the one that has to win.
    EXPECT_EQ(ben.cur_stamina(), serverRecord().value("cur_stamina", -1)) << "the resync wrote the server's";
}

TEST_F(GameWiringTest, TheSocialServiceAsksTheServerForFriendsAndSendsGiftRequests)
{
    auto& sns = *GameManager::snsManager;
    int friendUpdates = 0;
    EventManager::getInstance().addEventListener(EventManager::FRIEND_UPDATE,
                                                 [&](plat::Event&) { ++friendUpdates; });
    std::optional<std::string> token;
    // Waits for the loading overlay to go, so the question raised by the next call can be
    // answered.
    ASSERT_TRUE(pump([&] { return !run.headless().gameStage()->loadingOverlay(); })) << "the village is up";
    sns.getAccessToken([&](const std::optional<std::string>& t) { token = t; });
    // The local network asks the player before it signs in.
    ASSERT_TRUE(run.answer("Yes"));
    ASSERT_TRUE(pump([&] { return friendUpdates > 0; })) << log.text();
    EXPECT_EQ(token, BEN_TOKEN);
    // Two friends are in the social file, but only Aiko has the game.
    ASSERT_EQ(sns.appFriends().size(), 1u) << sns.appFriends();
    // The id is her game account's, not fb5002. The server can map it because SetUp linked her
    // social account.
    EXPECT_EQ(sns.appFriends()[0].value("id", 0), aiko.id) << "the server mapped the friend who plays";
    EXPECT_EQ(hub().mergedFrdList()[0].value("id", 0), aiko.id);

    const int pal = hub().mainChar->pal();
    // Recipients are given by their social network id, unlike the game ids in the friend list.
    sns.sendRequest("Gift", "A gift for you", {"fb5002"});
    // The local network asks the player before the request goes out, naming the friends.
    ASSERT_TRUE(pump([&] { return !run.popupText().empty(); }));
    EXPECT_NE(run.popupText().find("Gift"), std::string::npos) << run.popupText();
    ASSERT_TRUE(run.answer("Yes"));
    // Waits for any change in pal points, so a wrong amount fails on the exact check below instead
    // of running into the wait's limit.
    ASSERT_TRUE(pump([&] { return hub().mainChar->pal() != pal; })) << log.text();
    EXPECT_EQ(hub().mainChar->pal(), pal + 20) << "the request's pal points were credited";
    ASSERT_TRUE(settle());
    json mails = server.call(aiko, "character/mail/load")["mail"];
    int gifts = 0;
    for (const json& mail : mails) {
        // Counts only mail sent by Ben, as Aiko's box may hold other letters.
        gifts += mail.value("sender", 0) == me() ? 1 : 0;
    }
    EXPECT_EQ(gifts, 1) << mails;
    EXPECT_NO_SECRET_IN_LOG(log, BEN_TOKEN);
}

TEST_F(GameWiringTest, TheArenaOpensItsPanelOnTheStage)
{
    vk::controller::ArenaManager::getInstance().showPanel("ArenaChallenge");
    // The panel manager hands out the panel by its interface. The cast reaches its display side
    // and gives null if no panel is open or it is not a display object.
    auto* panel =
        dynamic_cast<plat::DisplayObject*>(vk::controller::PanelManager::getInstance().curPanel().get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "ArenaChallenge");
    // Having a parent is not enough: the panel must hang in the stage's panel layer itself.
    EXPECT_EQ(panel->parent(), run.headless().gameStage()->layer("PanelLayer").get());
}

// Needs no server or signed-in player, so it stands outside the fixture and handles the hub's
// lifetime itself.
TEST(GameWiringSeamsTest, TheHubPutsTheDefaultsBackWhenItGoes)
{
    // Clears a hub left by an earlier test, so the contexts seen below come from the one created
    // here.
    GameManager::destroyInstance();
    GameManager& hub = GameManager::createInstance();
    hub.connectNet();
    // The cast tells by type whether the game's own context is installed. The character core, the
    // player's net calls and the main character each have their own slot, so each is checked.
    EXPECT_NE(dynamic_cast<GameCharacterContext*>(&CharacterCore::context()), nullptr);
    EXPECT_NE(dynamic_cast<GameCharacterContext*>(&Player::net()), nullptr);
    EXPECT_NE(dynamic_cast<GameCharacterContext*>(&CharacterMain::mainContext()), nullptr);
    GameManager::destroyInstance();
    NetManager::destroyInstance();
    // The slots outlive the hub. If one kept the game's context, characters used later would call
    // into a hub that no longer exists.
    EXPECT_EQ(dynamic_cast<GameCharacterContext*>(&CharacterCore::context()), nullptr);
    EXPECT_EQ(dynamic_cast<GameCharacterContext*>(&Player::net()), nullptr);
    EXPECT_EQ(dynamic_cast<GameCharacterContext*>(&CharacterMain::mainContext()), nullptr);
}
