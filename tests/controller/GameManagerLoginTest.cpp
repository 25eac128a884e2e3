// The login road on the hub: the path chosen from the stored account, the game start after the
// data sets, the resume offer of an unfinished quest and the once-per-run panel stream.
#include "NetFixture.h"

#include "controller/IStorageManager.h"
#include "controller/character/CharacterMain.h"

using namespace net_test;
using vk::controller::EventManager;
using vk::controller::GameManager;
using vk::controller::NetManager;
using vk::controller::StoredAccount;

namespace {

// The storage the hub reads at a login: settings and the stored account.
struct LoginStorage : vk::controller::IStorageManager
{
    std::optional<StoredAccount> account;
    json settings;
    int settingsSaved = 0;
    int systemChecks = 0;
    void setAssetData(std::optional<vk::controller::AssetUpdate>) override {}
    void setAccount(int, const std::string&, int) override {}
    void insertAccount(int, const std::string&, int) override {}
    std::optional<StoredAccount> getAccount() override { return account; }
    void deleteAccount() override {}
    json loadSettings() override { return settings; }
    void saveSettings(const json& s) override
    {
        settings = s;
        ++settingsSaved;
    }
    std::string getAssetVersion() override { return "1.0.0"; }
    void downloadAssets(Callback callback) override { callback(); }
    std::optional<vk::controller::CachedAssetRow> getAsset(const std::string&) override
    {
        return std::nullopt;
    }
    void saveFile(const std::string&, std::string_view) override {}
    json loadHelpStatus() override { return json::object(); }
    void saveHelpStatus(const json&) override {}
    void saveCacheFile(const std::vector<std::string>&, const std::string&, Callback, ProgressCallback,
                       ErrorCallback, SaveCallback) override
    {
    }
    void checkSystemData() override { ++systemChecks; }
    std::optional<std::string> getSystemData(const std::string&) override { return std::nullopt; }
    void saveSystemData(const std::string&, const std::string&) override {}
    void deleteSystemData() override {}
    void saveUIData(const std::string&, int, const std::string&) override {}
    std::optional<vk::controller::UILayoutRow> queryUIData(const std::string&) override
    {
        return std::nullopt;
    }
};

class GameManagerLoginTest : public NetFixture
{
protected:
    LoginStorage* stored = nullptr;
    std::vector<std::string> social;

    void SetUp() override
    {
        NetFixture::SetUp();
        auto s = std::make_unique<LoginStorage>();
        stored = s.get();
        hub->storageManager = std::move(s);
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
    }
    void signIn(json record)
    {
        record["id"] = 5;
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
        stored->account = c.account;
        // The server client reads the same account through its own seam.
        storage->stored = c.account ? std::optional<vk::controller::INetStorage::Account>(
                                          {c.account->id, c.account->secret, c.account->facebook})
                                    : std::nullopt;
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
    EXPECT_EQ(stored->settings, json({{"SettingBGM", 1}, {"SettingSound", 1}}));
    EXPECT_EQ(stored->settingsSaved, 1) << "made once, then read";
    EXPECT_EQ(stored->systemChecks, 4);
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
    const std::vector<std::pair<json, std::vector<int>>> cases = {
        {json::array({{{"id", 7}}, nullptr, {{"id", 9}}}), {9}},
        {json::array(), {}},
        {nullptr, {}},
    };
    for (const auto& [friends, expectSearch] : cases) {
        restarts.clear();
        searched.clear();
        view->confirms.clear();
        hub->init();
        json quest = {{"id", 3001}};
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
