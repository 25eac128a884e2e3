// Roads of the social, arena and market calls between the client and the real local server: two
// players become friends and exchange a gift and a mail attachment, an arena fight is drawn,
// fought and reported, and a purchase the server refuses leaves a balance the next login
// corrects. The client is the signed-in player; the other player talks to the server directly.
#include "ServedNetFixture.h"

#include "controller/ArenaManager.h"
#include "controller/IArenaBattle.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/IMainCharContext.h"
#include "data/AssetData.h"
#include "server/ServerState.h"
#include "support/AccountMainContext.h"

using namespace net_test;
using testing_support::LocalServer;
using vk::controller::Account;
using vk::controller::ArenaManager;
using vk::controller::EventManager;
using vk::controller::IArenaBattle;
using vk::controller::NetManager;
using vk::controller::character::CharacterMain;
using vk::controller::character::Player;

namespace {

using AccountContext = testing_support::AccountMainContext;

// The server client's receivers on a real signed-in character, as the hub's login builds it:
// the character from the record, its arena record, and the account's gold from the record.
class SignedInContext : public FakeContext
{
public:
    // The fake's own bookkeeping runs first, then the hub gets a real character. Each call builds
    // a new CharacterMain, so a reference to the hub's character taken before a login does not
    // follow it to the new one.
    void setMainChar(const json& record) override
    {
        FakeContext::setMainChar(record);
        auto* hub = vk::controller::GameManager::i();
        hub->mainChar = std::make_shared<CharacterMain>(plat::Json::intField(record, "id"),
                                                        std::make_shared<json>(record));
        // Gold is kept by the Account and not by the character, which is why the tests compare
        // balances through Account::gold().
        Account::getInstance().setGold(plat::Json::intField(record, "gold"));
    }
    // The hub's character is used without a check, so setMainChar must have run before the first
    // arena record comes in.
    void setArenaRecord(const json& record) override
    {
        FakeContext::setArenaRecord(record);
        vk::controller::GameManager::i()->mainChar->setArenaRecord(record);
    }
    // The base class holds the credited list that the tests inspect; the real character takes the
    // same item, so its counts can be compared with the server's.
    void addReward(const json& item) override
    {
        FakeContext::addReward(item);
        vk::controller::GameManager::i()->mainChar->addReward(item);
    }
    void setStaminaData(int cur, int next, int max) override
    {
        FakeContext::setStaminaData(cur, next, max);
        vk::controller::GameManager::i()->mainChar->setStaminaData(cur, next, max);
    }
};

// Takes the place of the battle in the arena test: nothing is fought. The test sets outcome itself
// and then dispatches BATTLE_END, and winner() hands that value back.
class FakeBattle : public IArenaBattle
{
public:
    // The units in the order they joined, each with its team; the last two arguments of joinBattle
    // are dropped.
    std::vector<std::pair<UnitPtr, int>> joined;
    int shows = 0;
    int outcome = 0;
    void joinBattle(const UnitPtr& unit, int team, int, int) override { joined.emplace_back(unit, team); }
    void show() override { ++shows; }
    int winner() const override { return outcome; }
};

class SocialArenaMarketTest : public ServedNetFixture
{
protected:
    // The server belongs to the base class, so it is already constructed when this initializer
    // asks it for a second player.
    LocalServer::Player other = server.newPlayer("Aiko");
    std::shared_ptr<SignedInContext> signedIn = std::make_shared<SignedInContext>();
    std::shared_ptr<AccountContext> balances = std::make_shared<AccountContext>();
    // Logins finished so far. SetUp ends with 1, so a test that signs in again waits for 2.
    int completes = 0;

    void SetUp() override
    {
        ServedNetFixture::SetUp();
        // Just the two texts these tests compare word for word are loaded. {0} takes the number of
        // points, so 20 gives "You got 20 pal points."
        vk::controller::LanguageManager::getInstance().parse(
            "s18|You got {0} pal points.\ns20|Not enough gold.");
        // This replaces the server client, so it has to come before the first call made through
        // net().
        connectToServer();
        net().setContext(signedIn);
        net().addEventListener(NetManager::COMPLETE, [this](plat::Event&) { ++completes; });
        CharacterMain::setMainContext(balances);
        // The game hub serves the units' asset records; the server client their own calls.
        vk::controller::character::CharacterCore::setContext(
            std::shared_ptr<vk::controller::character::IUnitContext>(hub, [](auto*) {}));
        // The empty deleter makes this a pointer without ownership: dropping it leaves the
        // NetManager alone.
        Player::setNet(std::shared_ptr<vk::controller::ICharacterNet>(&net(), [](auto*) {}));

        net().createAccount("Ben");
        // A message ends the wait as well as a finished login, so a refused account fails at once
        // with its text and does not use up the frame budget.
        ASSERT_TRUE(pump([&] { return completes == 1 || !view->messages.empty(); })) << log.text();
        ASSERT_TRUE(view->messages.empty()) << view->texts().front();
        ASSERT_NE(hub->mainChar, nullptr);
    }
    // The static pointers set in SetUp outlive a single test. They are cleared here so that the
    // next test does not start with contexts from this one.
    void TearDown() override
    {
        ServedNetFixture::TearDown();
        Player::setNet(nullptr);
        vk::controller::character::CharacterCore::setContext(nullptr);
        CharacterMain::setMainContext(nullptr);
    }

    int me() const { return Account::getInstance().id; }
    // The client player's record as the server keeps it, read by the other player.
    json serverRecord() { return server.call(other, "character/get/" + std::to_string(me()))["character"]; }
    // The inventory has one entry per copy, so copies are counted as entries: ids 5, 7, 5 give 2
    // for id 5. An entry without an id counts as id 0.
    static int count(const json& inv, int id)
    {
        int n = 0;
        for (const json& item : inv) {
            n += item.value("id", 0) == id ? 1 : 0;
        }
        return n;
    }
    json mailOfType(const std::string& type)
    {
        // Null means that no reply has come yet. A reply without a matching mail sets an empty
        // object, so the wait ends in both cases and the caller tells them apart by looking for
        // the mail's fields.
        json found;
        net().loadMail([&](const json& mails) {
            for (const json& mail : mails) {
                // The sender is compared too, so a mail of the same type from anyone else is
                // passed over. The first match wins.
                if (mail.value("type", "") == type && mail.value("sender", 0) == other.id) {
                    found = mail;
                    return;
                }
            }
            found = json::object();
        });
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(pump([&] { return !found.is_null(); }));
        return found;
    }
};

} // namespace

TEST_F(SocialArenaMarketTest, TwoPlayersBecomeFriendsAndAGiftMailCreditsOnce)
{
    server.call(other, "friends/request/" + std::to_string(me()));
    const json request = mailOfType("request");
    ASSERT_TRUE(request.contains("id")) << "the friend request arrives as mail";
    bool read = false;
    net().readMail(request["id"].get<std::string>(), [&] { read = true; });
    ASSERT_TRUE(pump([&] { return read; }));
    net().getFriendList();
    // getFriendList is called without a callback, so the test waits for the client to have nothing
    // in flight before it looks at the hub's list.
    ASSERT_TRUE(settle());
    ASSERT_EQ(hub->friendList().size(), 1u);
    EXPECT_EQ(hub->friendList()[0]["id"], other.id) << "reading the request accepted it";

    bool sent = false;
    net().sendRequestGift(json::array({other.id}), 0, [&] { sent = true; });
    ASSERT_TRUE(pump([&] { return sent; }));
    EXPECT_EQ(hub->mainChar->pal(), 20) << "the sender's reward";
    EXPECT_EQ(view->texts().back(), "You got 20 pal points.");
    ASSERT_TRUE(settle()) << "the task refresh after the request";

    // Now the other way round: the other player sends to this one, and the type is the id of the
    // item that the mail carries.
    server.call(other, "character/request", {{"friends", {me()}}, {"type", 1900054}});
    const json gift = mailOfType("private");
    ASSERT_EQ(gift["attachment"], json::array({1900054}));
    // Counted after the mail has arrived and before it is read, so the one extra copy must come
    // from the two reads together: from 0 the count may reach 1, not 2.
    const int before = hub->mainChar->countItem(1900054);
    for (int reading = 0; reading < 2; ++reading) {
        // A fresh flag for each pass; one kept from the first read would end the second wait
        // before its reply had come.
        bool done = false;
        net().readMail(gift["id"].get<std::string>(), [&] { done = true; });
        ASSERT_TRUE(pump([&] { return done; }));
    }
    EXPECT_EQ(hub->mainChar->countItem(1900054), before + 1) << "a second read credits nothing";
    EXPECT_EQ(count(serverRecord()["inv"], 1900054), before + 1) << "nor on the server";
    // The lookup uses both the item id and the "u" value of the last credited entry, so it is that
    // very copy that must be in the inventory, not just another one of the same kind.
    EXPECT_TRUE(hub->mainChar->getInv(1900054, signedIn->credited.back()["u"].get<std::string>()));
    EXPECT_NO_SECRET_IN_LOG(log, storage->stored->secret,
                            net().createObject()["authToken"].get<std::string>());
}

TEST_F(SocialArenaMarketTest, APalGiftsReadReplyLeavesItsPointsToTheMailboxAndTheServerCreditsThemOnce)
{
    // The other player asks this one for pal points: a mail carrying 20 of them arrives.
    server.call(other, "character/request", {{"friends", {me()}}, {"type", 0}});
    const json gift = mailOfType("private");
    ASSERT_EQ(gift["attachment"], json::array({2200020}));
    // Both starting values are taken before the read. The points are read from the server's record
    // because the client's credited list is expected to stay as it is.
    const int before = serverRecord()["pal"].get<int>();
    const std::size_t credited = signedIn->credited.size();
    bool read = false;
    net().readMail(gift["id"].get<std::string>(), [&] { read = true; });
    ASSERT_TRUE(pump([&] { return read; }));
    EXPECT_EQ(signedIn->credited.size(), credited)
        << "the reply lists no pal points: the mailbox credits them";
    EXPECT_EQ(serverRecord()["pal"].get<int>(), before + 20);
}

TEST_F(SocialArenaMarketTest, AnArenaWinMovesTheBadgeAndCreditsTheRewards)
{
    // The level is changed in the server's stored record alone; the client keeps its old character
    // until it signs in again.
    server_tests::setStored(server, me(), "$.level", 10);
    // With the old character gone, whatever the hub holds after the login was built from the new
    // reply.
    hub->mainChar = nullptr;
    net().login(); // the new level reaches the client
    ASSERT_TRUE(pump([&] { return completes == 2; }));
    // This reference stays good because the test does not sign in again after this point.
    CharacterMain& main = *hub->mainChar;
    const int stamina = main.cur_stamina();

    auto battle = std::make_shared<FakeBattle>();
    ArenaManager& arena = ArenaManager::getInstance();
    arena.setBattle(battle);
    arena.setBattleRank(0);
    bool drawn = false;
    // The callback does the arena's part by hand: it updates the stamina, keeps the raw record and
    // builds the opponent from a copy of it. The arena record comes separately in extra, so it is
    // set on the opponent before the arena receives it.
    net().getArenaChallenge(0, [&](const json& character, const json& extra) {
        arena.updateStamia();
        arena.enemyPlayerObj = character;
        auto enemy = Player::create(std::make_shared<json>(character));
        enemy->setArenaRecord(plat::Json::field(extra, "arenaRecord"));
        arena.setEnemyPlayer(enemy);
        drawn = true;
    });
    ASSERT_TRUE(pump([&] { return drawn; }));
    ASSERT_NE(arena.enemyPlayer(), nullptr);
    EXPECT_NE(arena.enemyPlayer()->id(), me());
    EXPECT_EQ(main.cur_stamina(), stamina - 5);

    // Taken before the fight, so that the badge earned can be added to it below.
    const int badge = main.badge();
    ASSERT_TRUE(arena.startBattle());
    ASSERT_TRUE(pump([&] { return battle->shows == 1; }));
    EXPECT_EQ(battle->joined.front().first, arena.enemyPlayer());
    // The outcome has to be set before BATTLE_END goes out; until then winner() would still answer
    // 0.
    battle->outcome = IArenaBattle::WINNER_PLAYER;
    EventManager::getInstance().dispatchEventWith(EventManager::BATTLE_END);
    // The list is checked for being empty first, since back() on an empty one is undefined.
    ASSERT_TRUE(pump([&] { return !stage.scenes.empty() && stage.scenes.back() == "ArenaResult"; }));

    EXPECT_EQ(arena._battleResult, 1);
    EXPECT_GT(arena.badgeEarned, 0);
    EXPECT_EQ(main.badge(), badge + arena.badgeEarned);
    EXPECT_EQ(main.attackWon(), 1);
    // The whole reply is kept and serverRecord() is not used, because the arena record lies in
    // extra, beside the character. The reference below points into this object.
    const json reply = server.call(other, "character/get/" + std::to_string(me()));
    const json& stored = reply["character"];
    EXPECT_EQ(reply["extra"]["arenaRecord"]["badge"], main.badge())
        << "the client counts what the server counted";

    // The result scene credits the rewards; the client then holds what the server gave.
    ASSERT_TRUE(arena.rewards.is_array());
    ASSERT_FALSE(arena.rewards.empty());
    // No result scene runs here, so the test hands over the rewards itself. The server's record
    // was read before this step, so its totals already include them.
    hub->addReward(arena.rewards);
    EXPECT_EQ(Account::getInstance().gold(), stored["gold"]);
    for (const json& reward : arena.rewards) {
        const int id = reward["id"];
        // Gold is left out because it goes to the account balance compared above and is not
        // counted as an inventory item.
        if (vk::data::AssetData::typeOf(id) != vk::data::AssetData::GOLD_ID) {
            EXPECT_EQ(main.countItem(id), count(stored["inv"], id)) << id;
        }
    }
    arena.clear();
    EXPECT_EQ(arena.battleRank, ArenaManager::QUEST_BATTLE);
}

TEST_F(SocialArenaMarketTest, APurchaseWithTooLittleGoldIsRefusedAndTheNextLoginCorrectsTheBalance)
{
    const int serverGold = Account::getInstance().gold();
    // The test needs a poor account: the balance must lie far enough under the 1000 set next for
    // the client and the server to disagree.
    ASSERT_LT(serverGold, 300);
    Account::getInstance().setGold(1000); // a stale balance on the device

    json market;
    net().getMarketList([&](const json& reply) { market = reply; });
    ASSERT_TRUE(pump([&] { return !market.is_null(); }));
    // Stays null if the market has no such row; the currency check after the loop then stops the
    // test.
    json pill;
    for (const json& row : market["items"]) {
        if (row["itemId"] == vk::data::AssetData::STAMINA_PILL) {
            pill = row;
        }
    }
    ASSERT_EQ(pill["currencyType"], 11);
    // The price must be above what the server holds, or the purchase would not have to be refused.
    ASSERT_GT(pill["currency"].get<int>(), serverGold);

    // Counted before the purchase, to show that a refused one adds no pill.
    const int pills = hub->mainChar->countItem(vk::data::AssetData::STAMINA_PILL);
    json bought;
    net().buyItem(vk::data::AssetData::STAMINA_PILL, [&](const json& reply) {
        bought = reply;
        if (plat::Json::intField(reply, "status") == -1) {
            vk::controller::Popup::getInstance().message(
                vk::controller::LanguageManager::getInstance().get("s20"));
        }
    });
    ASSERT_TRUE(pump([&] { return !bought.is_null(); }));
    EXPECT_EQ(bought["status"], -1);
    EXPECT_EQ(view->texts().back(), "Not enough gold.");
    EXPECT_EQ(Account::getInstance().gold(), 1000) << "a refusal changes nothing on the device";
    EXPECT_EQ(hub->mainChar->countItem(vk::data::AssetData::STAMINA_PILL), pills);

    // The login's record passes through SignedInContext::setMainChar, which writes the server's
    // gold over the 1000.
    net().login();
    ASSERT_TRUE(pump([&] { return completes == 2; }));
    EXPECT_EQ(Account::getInstance().gold(), serverGold) << "the next login brings the server's balance";
    EXPECT_EQ(serverRecord()["gold"], serverGold);
}
