// The login road on the hub: the path chosen from the stored account, the game start after the
// data sets, the resume offer of an unfinished quest and the once-per-run panel stream.
#include "NetFixture.h"

#include "controller/IStorageManager.h"
#include "controller/PanelManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"

using namespace net_test;
using vk::controller::EventManager;
using vk::controller::GameManager;
using vk::controller::NetManager;
using vk::controller::StoredAccount;

namespace {

class GameManagerLoginTest : public NetFixture
{
protected:
    std::vector<std::string> social;

    void SetUp() override
    {
        NetFixture::SetUp();
        // The hub and the server client share the one storage, as in the game.
        hub->storageManager = storage;
        hub->hooks.socialLogout = [this] { social.push_back("logout"); };
        hub->hooks.getAccessToken = [this](std::function<void(std::optional<std::string>)> done) {
            social.push_back("token");
            done(std::string("tok"));
        };
    }
    void TearDown() override
    {
        NetFixture::TearDown();
        GameManager::storageManager.reset();
        vk::controller::TutorialManager::getInstance().reset();
    }
    // Signs in a character of that record, past the tutorial unless the record says otherwise.
    void signIn(json record)
    {
        record["id"] = 5;
        if (!record.contains("completed")) {
            record["completed"] = json::array({1, 2, 3, 4});
        }
        if (!record.contains("name")) {
            record["name"] = "Renka";
        }
        hub->setMainChar(record);
    }
    // What the server client raises when the data sets are in.
    void dataComplete() { net().dispatchEventWith(NetManager::COMPLETE); }
};

} // namespace

TEST_F(GameManagerLoginTest, TheStoredAccountChoosesTheLoginPath)
{
    struct Case
    {
        std::optional<StoredAccount> account;
        std::string region;
        std::vector<std::string> scenes;
        std::vector<std::string> social;
        std::vector<std::string> posted;
    };
    const StoredAccount guest{3, "s3", 0, {}};
    const StoredAccount linked{3, "s3", 1, {}};
    const std::vector<Case> cases = {
        {std::nullopt, vk::data::Config::REGION_INTERNATIONAL, {"LandingScene"}, {}, {}},
        {guest, vk::data::Config::REGION_INTERNATIONAL, {"LandingScene"}, {"logout"}, {}},
        {linked, vk::data::Config::REGION_INTERNATIONAL, {}, {"token"}, {"account/facebook/login"}},
        {linked, vk::data::Config::REGION_CHINA, {}, {}, {"account/login/3"}},
    };
    const std::string region = vk::data::Config::REGION;
    for (const Case& c : cases) {
        stage.scenes.clear();
        social.clear();
        wire.posted.clear();
        // A fresh server client each time, so that no earlier login holds the serial queue.
        NetManager::destroyInstance();
        net().setContext(context);
        net().setStorage(storage);
        storage->current.reset();
        storage->stored = c.account;
        vk::data::Config::REGION = c.region;
        hub->init();
        EXPECT_EQ(stage.scenes, c.scenes);
        EXPECT_EQ(social, c.social);
        std::vector<std::string> posted = wire.paths();
        if (!c.posted.empty() && !posted.empty() && c.posted.front().find("facebook") != std::string::npos) {
            EXPECT_NE(posted.front().find("facebook"), std::string::npos) << posted.front();
        } else {
            EXPECT_EQ(posted, c.posted);
        }
    }
    vk::data::Config::REGION = region;
    EXPECT_EQ(storage->settings, json({{"SettingBGM", 1}, {"SettingSound", 1}}));
    EXPECT_EQ(storage->settingsSaved, 1) << "made once, then read";
    EXPECT_EQ(storage->systemChecks, 4);
}

TEST_F(GameManagerLoginTest, StartGoesToTheVillageAndTheStreamEndsWithoutPanels)
{
    hub->init();
    signIn({{"level", 2}});
    dataComplete();
    EXPECT_EQ(stage.scenes.back(), "MainScene");
    const auto paths = wire.paths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "friends/list"), paths.end());
    // No news, no social network: the first SceneReady ends the stream.
    EventManager::getInstance().dispatchEventWith(EventManager::SCENE_READY);
    EXPECT_EQ(hub->loginStreamStep(), -9);
    EventManager::getInstance().dispatchEventWith(EventManager::SCENE_READY);
    EXPECT_EQ(hub->loginStreamStep(), -9);

    // A second "complete" after init is heard once per init only.
    stage.scenes.clear();
    dataComplete();
    EXPECT_TRUE(stage.scenes.empty());
}

TEST_F(GameManagerLoginTest, AnUnfinishedQuestIsOfferedAgain)
{
    std::vector<std::pair<int, json>> restarts;
    std::vector<int> searched;
    hub->hooks.restartQuest = [&](int id, const json& friends) { restarts.emplace_back(id, friends); };
    hub->hooks.friendSearch = [&](int id, std::function<void(const json&)> done) {
        searched.push_back(id);
        done(json{{"id", id}, {"name", "Ren"}});
    };
    struct Case
    {
        json questId;
        json friends;
        std::vector<int> searched;
    };
    // The server may keep ids as decimal texts: they are read by value.
    const std::vector<Case> cases = {
        {3001, json::array({{{"id", 7}}, nullptr, {{"id", 9}}}), {9}},
        {"3001", json::array({{{"id", "12"}}}), {12}},
        {3001, json::array({{{"id", 7}}, {{"id", "none"}}}), {7}},
        {3001, json::array(), {}},
        {3001, nullptr, {}},
    };
    for (const auto& [questId, friends, expectSearch] : cases) {
        SCOPED_TRACE(friends.dump());
        restarts.clear();
        searched.clear();
        view->confirms.clear();
        hub->init();
        json quest = {{"id", questId}};
        if (!friends.is_null()) {
            quest["friends"] = friends;
        }
        signIn({{"level", 4}, {"quest", quest}});
        dataComplete();
        ASSERT_EQ(view->confirms.size(), 1u);
        EXPECT_EQ(view->confirms[0].text, "s10");
        view->confirms[0].cb(true);
        EXPECT_EQ(searched, expectSearch);
        ASSERT_EQ(restarts.size(), 1u);
        EXPECT_EQ(restarts[0].first, 3001);
        EXPECT_EQ(restarts[0].second.size(), expectSearch.size());
    }

    // Refused: the quest is reported as failed and the village opens.
    hub->init();
    signIn({{"level", 4}, {"quest", {{"id", 3001}}}});
    dataComplete();
    stage.scenes.clear();
    const std::size_t calls = wire.posted.size() + net().queued();
    view->confirms.back().cb(false);
    EXPECT_EQ(wire.posted.size() + net().queued(), calls + 1) << "the quest goes out as failed";
    EXPECT_EQ(stage.scenes, std::vector<std::string>{"MainScene"});
}

TEST_F(GameManagerLoginTest, TheSignedInCharacterLeadsTheTutorialAndTheProfilePages)
{
    using vk::controller::PanelManager;
    using vk::controller::TutorialManager;
    hub->init();
    // A character new to the game is in the tutorial's first step: the village opens at once,
    // without the resume offer of its unfinished quest.
    signIn({{"level", 1}, {"quest", {{"id", 3001}}}, {"completed", json::array()}});
    EXPECT_EQ(TutorialManager::getInstance().getStep(), std::optional<std::string>(TutorialManager::STEP_1));
    EXPECT_EQ(PanelManager::getInstance().profileCharacter(), hub->mainChar.get());
    dataComplete();
    EXPECT_TRUE(view->confirms.empty());
    EXPECT_EQ(stage.scenes.back(), "MainScene");

    // Each sign-in is read afresh; signed out, there is no step and no profile character.
    signIn({{"level", 9}});
    EXPECT_EQ(TutorialManager::getInstance().getStep(), std::nullopt);
    EXPECT_EQ(PanelManager::getInstance().profileCharacter(), hub->mainChar.get());
    hub->mainChar.reset();
    EXPECT_EQ(TutorialManager::getInstance().getStep(), std::nullopt);
    EXPECT_EQ(PanelManager::getInstance().profileCharacter(), nullptr);
}
