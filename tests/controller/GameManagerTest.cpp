/*
 * Checks the hub on its own, without a server or a real view: its single instance, scene switches,
 * the stop of the game, friend lists, lookups in the parsed game data, and the advert and social
 * services. A fake stage and replaced hooks record what the hub asks of the outside, and the tests
 * compare the order of those calls. Data goes in through DataParser or the hub's setters and is
 * read back by id. The hub is made anew for each test, while the service managers are static and
 * have to be cleared separately.
 */
#include "controller/GameManager.h"
#include "controller/DataParser.h"
#include "controller/GameNetContext.h"
#include "controller/ITrackingManager.h"
#include "data/AssetData.h"
#include "mobile/controller/SNSManager.h"
#include "plugins/AdMobManager.h"
#include "support/LogCapture.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using nlohmann::json;
using vk::controller::DataParser;
using vk::controller::GameManager;

namespace {

// Records only the calls the tests compare. It never has a current scene, so whatever the hub
// reports about its scene comes from its own state.
struct FakeStage : vk::view::IGameStage
{
    std::vector<std::string> calls;
    void addToLayer(std::string_view, std::shared_ptr<plat::DisplayObject>) override {}
    vk::view::ISceneCore* curScene() const override { return nullptr; }
    void addScene(const std::string& name) override { calls.push_back("addScene " + name); }
    bool hasView(const std::string&) const override { return false; }
    std::shared_ptr<vk::view::IPanelCore> addPanel(const std::string&) override { return nullptr; }
    void clearPanels() override { calls.push_back("clearPanels"); }
    void showLoading(const std::string&) override {}
    void closeLoading(bool noDelay) override
    {
        // The two forms are recorded differently so that a test can tell an immediate close from a
        // delayed one.
        calls.push_back(noDelay ? "closeLoading now" : "closeLoading");
    }
    void enableInput() override { calls.push_back("enableInput"); }
    void disableInput() override { calls.push_back("disableInput"); }
    void hideScene() override {}
    void unhideScene() override {}
    void debug(const std::string&) override {}
    void clearDebug() override {}
};

// Returns the ids as they are stored, without converting them. A text "2" and a number 2 stay
// different here, which lets a test see which source an entry came from.
json ids(const json& list)
{
    json out = json::array();
    for (const auto& entry : list) {
        out.push_back(entry["id"]);
    }
    return out;
}

json friends(std::initializer_list<int> list)
{
    json out = json::array();
    for (int id : list) {
        out.push_back({{"id", id}});
    }
    return out;
}

} // namespace

// Gives each test a new hub drawing on the fake stage. TearDown destroys the hub before the stage
// member goes away, so the hub is not left with a dead pointer.
class GameManagerTest : public ::testing::Test
{
protected:
    FakeStage stage;
    GameManager* hub = nullptr;
    void SetUp() override
    {
        // A hub left over from another test in the same process would make createInstance throw.
        GameManager::destroyInstance();
        hub = &GameManager::createInstance();
        hub->gameStage = &stage;
    }
    void TearDown() override
    {
        GameManager::destroyInstance();
        // Destroying the hub does not clear these static managers; without the resets the next
        // test would start with this one's friends and tracker.
        GameManager::snsManager.reset();
        GameManager::trackingManager.reset();
    }
};

TEST_F(GameManagerTest, CreatedOnce)
{
    EXPECT_EQ(GameManager::i(), hub);
    try {
        GameManager::createInstance();
        FAIL() << "a second instance was created";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "createInstance :: instance already existed");
    }
}

// A switch clears the panels, then the scene timers, and then reports the screen. The name is
// checked before any of this, so a refused one leaves the state and the hooks untouched.
TEST_F(GameManagerTest, SceneSwitchAcceptsOnlyTheSevenScenes)
{
    std::vector<std::string> order;
    hub->hooks.clearPanels = [&] { order.push_back("panels"); };
    hub->hooks.clearSceneTimers = [&] { order.push_back("timers"); };
    hub->hooks.trackScreen = [&](const std::string& name) { order.push_back("track " + name); };

    EXPECT_THROW(hub->changeScene("ShopPanel"), std::invalid_argument);
    EXPECT_FALSE(hub->stateScene());
    EXPECT_TRUE(order.empty()) << "nothing changes for a refused name";

    hub->changeScene("MainScene");
    // Going to the scene already shown is a full switch again, not a shortcut: the stage is called
    // a second time and all three hooks run once more.
    hub->changeScene("MainScene", "input");
    EXPECT_EQ(*hub->stateScene(), "MainScene");
    EXPECT_EQ(*hub->sceneAction(), "input");
    EXPECT_EQ(stage.calls, (std::vector<std::string>{"addScene MainScene", "addScene MainScene"}));
    EXPECT_EQ(order, (std::vector<std::string>{"panels", "timers", "track MainScene", "panels", "timers",
                                               "track MainScene"}));
    EXPECT_FALSE(hub->isBattleScene());
    hub->changeScene("BattleScene");
    EXPECT_TRUE(hub->isBattleScene());
}

TEST_F(GameManagerTest, StopGameShowsTheMessageWhoseOkExits)
{
    testing_support::LogCapture log;
    std::string shown;
    std::function<void()> ok;
    bool exited = false;
    bool dropped = false;
    // Replaced so that accepting the message sets a flag and does not end the test process.
    hub->exitApp = [&] { exited = true; };
    hub->hooks.dropMainCharacter = [&] { dropped = true; };
    hub->hooks.showMessage = [&](const std::string& text, std::function<void()> onOk) {
        shown = text;
        // The OK callback is kept and not run, so the test can check that the game does not exit
        // until the player confirms.
        ok = std::move(onOk);
    };
    hub->stopGame();
    EXPECT_EQ(shown, "error2") << "the key's text, or the key when the table has none";
    EXPECT_TRUE(dropped);
    // The loading screen goes at once and input comes back on, since the player has to be able to
    // press OK.
    EXPECT_EQ(stage.calls, (std::vector<std::string>{"closeLoading now", "enableInput"}));
    EXPECT_TRUE(log.contains("stopGame :: stopping game..."));
    EXPECT_FALSE(exited);
    ok();
    EXPECT_TRUE(exited);
    hub->stopGame("x");
    EXPECT_EQ(shown, "x");
}

TEST_F(GameManagerTest, FriendListsAreMergedWithoutChangingTheirSources)
{
    json app = {{{"id", 1}}, {{"id", "2"}}};
    // Hands out a pointer to the local list, so assigning to app later changes what the hub reads
    // without setting the callback again.
    hub->appFriends = [&]() -> const json* { return &app; };
    hub->friendList() = friends({2, 3});
    // App friends come first, followed by those in-game friends not yet listed. App ids 1 and "2"
    // with in-game 2 and 3 give 1, "2", 3: the duplicate keeps the app's entry, as its text id
    // shows.
    EXPECT_EQ(ids(hub->mergedFrdList()), json({1, "2", 3})) << "ids compare by value, number or text";
    EXPECT_EQ(ids(hub->friendList()), json({2, 3})) << "the in-game list keeps every friend";

    app = friends({1});
    hub->friendData() = friends({1, 4});
    hub->friendList() = friends({4, 5});
    // With app friends 1, in-game friends 4 and 5 and friend data 1 and 4, each id appears once
    // although 1 and 4 are in two sources.
    EXPECT_EQ(ids(hub->allFriendData()), json({1, 4, 5}));
    EXPECT_EQ(ids(hub->friendData()), json({1, 4}));

    // With no source of app friends set, the merge falls back to the in-game list and the friend
    // data alone.
    hub->appFriends = nullptr;
    hub->friendList() = friends({4});
    hub->friendData() = friends({4, 6});
    EXPECT_EQ(ids(hub->allFriendData()), json({4, 6}));
    EXPECT_EQ(ids(hub->mergedFrdList()), json({4}));
}

TEST_F(GameManagerTest, ServicesFeedTheFriendListsAndTheSceneTracker)
{
    struct Tracker : vk::controller::ITrackingManager
    {
        std::vector<std::string> screens;
        void setUserId(const std::string&) override {}
        void trackScreen(const std::string& name) override { screens.push_back(name); }
        void trackAction(const std::string&, const std::optional<std::string>&, double) override {}
    };
    auto tracker = std::make_shared<Tracker>();
    auto sns = std::make_shared<vk::mobile::controller::SNSManager>("Macintosh", nullptr, nullptr);

    hub->friendList() = friends({2, 3});
    // Runs with both managers still null. The switch is not remembered for later either, as the
    // tracker set below sees LandingScene and not MainScene.
    hub->changeScene("MainScene");
    EXPECT_EQ(ids(hub->mergedFrdList()), json({2, 3})) << "no services set yet: nothing is read";

    // The entry sets the services after the hub exists.
    GameManager::snsManager = sns;
    GameManager::trackingManager = tracker;
    sns->setAppFriends(friends({1, 2}));
    hub->changeScene("LandingScene");
    EXPECT_EQ(ids(hub->mergedFrdList()), json({1, 2, 3}));
    EXPECT_EQ(tracker->screens, std::vector<std::string>{"LandingScene"});
    // A default json is null, not an empty array; the merge must accept it and leave just the
    // in-game friends.
    sns->setAppFriends(json());
    EXPECT_EQ(ids(hub->mergedFrdList()), json({2, 3})) << "a missing list counts as no app friends";
}

TEST_F(GameManagerTest, AssetLookupsByIdTypeAndField)
{
    testing_support::LogCapture log;
    // The ids are given as text and as numbers on purpose, and must be found by number in both
    // cases. 130009 has one digit too few, so its leading 13 places it with the gear while the
    // lookup derives another type from its value.
    DataParser::parseAssetData(*hub, json::parse(R"([
        {"id": "1300001", "name": "blade"}, {"id": 1300002, "dependency": "1300001"},
        {"id": 1700001}, {"id": 1800006}, {"id": 1900054}, {"id": 2000001}, {"id": 2300001},
        {"id": 2100001}, {"id": 2200010}, {"id": 130009}
    ])"));
    EXPECT_EQ((*hub->getAssetData(1300001))["name"], "blade");
    for (int id : {1700001, 1800006, 1900054, 2000001, 2300001}) {
        EXPECT_NE(hub->getAssetData(id), nullptr) << id;
    }
    EXPECT_EQ(GameManager::getAssetType(1200010), 12);
    // The amount is the part of the id after the type, so 1200010 is 10 jade. No asset record is
    // needed for it, and the lookup below finds none.
    EXPECT_EQ(vk::data::AssetData::jadeAmount(1200010), 10);
    EXPECT_EQ(hub->getAssetData(1200010), nullptr);
    EXPECT_EQ(hub->getAssetData(130009), nullptr) << "placed by its first two characters, not found by type";
    EXPECT_EQ(hub->getAssetData(2200010), nullptr);

    // Asking for type 14 finds a record whose id is of type 13, because the search runs over the
    // whole shared map and does not filter by the type asked for.
    const json* upgrade = hub->getAssetByField(14, "dependency", 1300001);
    ASSERT_NE(upgrade, nullptr) << "types 13 to 16 share the gear map; number matches text";
    EXPECT_EQ((*upgrade)["id"], 1300002);
    // The two types fail differently: 21 throws, while 23 returns null even though getAssetData
    // finds the same id above. A caller has to be ready for both.
    EXPECT_THROW(hub->getAssetByField(21, "id", 1), std::logic_error);
    EXPECT_EQ(hub->getAssetByField(23, "id", 2300001), nullptr);
    EXPECT_TRUE(log.contains("getAssetByField :: asset type not found"));

    ASSERT_EQ(hub->guardianData().size(), 1u) << "the guardian map holds guardians only";
    EXPECT_EQ(hub->guardianData().at(2000001)["id"], 2000001);
    EXPECT_EQ(GameManager::treasureData().front().id, vk::data::PaymentData::TREASURE_DATA().front().id);
}

// Skill 2100002 is at position 1 in the first list and at position 0 in the second, which has a
// single entry. A position cached from the first list and not dropped by setSkillData would point
// past the end of the new one.
TEST_F(GameManagerTest, SkillLookupCachesPositionsUntilANewList)
{
    testing_support::LogCapture log;
    hub->setSkillData(json::parse(R"([{"id": 2100001}, {"id": "2100002", "dependency": 2100001}])"));
    EXPECT_EQ(hub->getAssetData(2100002), hub->getAssetData(2100002));
    // Searches the other way round: it is given the skill that is depended on and returns the one
    // that names it, comparing ids by value.
    EXPECT_EQ((*hub->getSkillByDep(2100001))["id"], "2100002");
    hub->setSkillData(json::parse(R"([{"id": 2100002, "name": "new"}])"));
    EXPECT_EQ((*hub->getSkillData(2100002))["name"], "new");
    EXPECT_EQ(hub->getSkillData(2100009), nullptr);
    EXPECT_TRUE(log.contains("getSkillData :: id >> 2100009 :: skill data not found"));
}

TEST_F(GameManagerTest, QuestsEventQuestsAndUnitIds)
{
    // The last argument lists the ids of quests already done. Quests 7 and 8 are both of type 5,
    // one as a number and one as text, and only 8 remains as an event quest.
    DataParser::parseQuestData(
        *hub, json::parse(R"([{"id": 1, "type": 1}, {"id": 7, "type": 5}, {"id": "8", "type": "5"}])"), {7});
    EXPECT_NE(hub->getQuestData(8), nullptr);
    EXPECT_EQ(hub->getEventQuest(7), nullptr) << "done event quests are left out";
    EXPECT_NE(hub->getEventQuest(8), nullptr);
    EXPECT_EQ(hub->createIdCounter(1), 10001);
    // The argument is multiplied by 10000 and a running counter added. The counter is shared and
    // not kept per argument, so the second call gives 30002 and not 30001.
    EXPECT_EQ(hub->createIdCounter(3), 30002);
    // Comparing addresses shows that repeated calls return the same stored object, not a new one
    // each time.
    EXPECT_EQ(&hub->getAttributeData(4), &hub->getAttributeData(4));
}

TEST_F(GameManagerTest, TheLoginReadiesAHiddenBannerAtTheBottomCentreWhereAdvertsWork)
{
    testing_support::LogCapture log;
    // Runs the same login hook without and with advert support. It must log its call in both
    // cases, but a banner may exist only in the second.
    for (bool supported : {false, true}) {
        vk::plugins::AdMobManager::settings() = {};
        vk::plugins::AdMobManager::settings().service.enabled = supported;
        // The manager is dropped after the settings change so that the next getInstance builds one
        // from the new settings.
        vk::plugins::AdMobManager::resetInstance();
        // Without this, the line logged in the first pass would satisfy the check in the second.
        log.clear();
        ASSERT_TRUE(hub->hooks.showAds);
        hub->hooks.showAds();
        EXPECT_TRUE(log.contains("showAds"));
        plat::AdvertService& service = vk::plugins::AdMobManager::getInstance().service();
        EXPECT_EQ(service.hasBanner(), supported);
        if (supported) {
            EXPECT_EQ(*service.placement(), (plat::BannerPlacement{"BANNER", "CENTER", "BOTTOM"}));
            EXPECT_FALSE(service.visible());
        }
    }
    // The settings are static as well, so they are put back to their defaults; otherwise later
    // tests would find adverts enabled.
    vk::plugins::AdMobManager::resetInstance();
    vk::plugins::AdMobManager::settings() = {};
}

TEST_F(GameManagerTest, TheServerClientsSocialLogoutEmptiesTheFriendsWhoPlay)
{
    auto sns = std::make_shared<vk::mobile::controller::SNSManager>("Macintosh", nullptr, nullptr);
    GameManager::snsManager = sns;
    sns->setAppFriends(friends({1, 2}));
    vk::controller::GameNetContext context(*hub);
    // The call goes through the server client's context and not straight to the manager, which
    // shows that the context reaches the static snsManager. Logging out empties its friends and
    // also leaves it disabled.
    context.socialLogout();
    EXPECT_TRUE(sns->appFriends().empty());
    EXPECT_FALSE(sns->isEnabled());
}
