// Fakes around the server client: a popup view that records what it shows and answers on
// demand, a root stage, storage and game context recorders, and a wire that holds every posted
// request until the test answers it. NetFixture builds the hub and the managers on them.
#pragma once

#include "controller/Account.h"
#include "controller/ArenaManager.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/INetContext.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "net/RestfulManager.h"
#include "support/LogCapture.h"
#include "support/RecordingStage.h"
#include "support/StorageStub.h"
#include "support/TestClock.h"
#include "view/IGameStage.h"
#include "view/IPopupView.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net_test {

using nlohmann::json;

// Keeps popups as data instead of drawing them. Nothing is answered on its own: a test calls the
// stored callback when it wants the player's choice. The callbacks of showReward, showHelp and
// playStoryEvent are dropped, so code waiting on those does not go on under this fake.
struct FakePopupView : vk::view::IPopupView
{
    struct Message
    {
        std::vector<std::string> texts;
        Answer onOk;
    };
    struct Question
    {
        std::string text;
        Choice cb;
    };
    std::vector<Message> messages;
    // Plain and jade questions share this list while jadePrices grows only with the jade ones, so
    // the indexes can differ: after a plain question and then a jade one, confirms[1] belongs to
    // jadePrices[0].
    std::vector<Question> confirms;
    std::vector<std::pair<json, json>> merges;
    std::vector<Choice> mergeChoices;
    std::vector<json> rewards;        // every list the reward popup showed
    std::vector<unsigned> jadePrices; // the price of every jade question
    std::optional<std::string> lock;  // the lock message's text while shown
    // Keeps the texts after closeLockMessage has emptied lock, so a test can check a lock message
    // that has come and gone.
    std::vector<std::string> lockTexts;
    bool connectingShown = false;

    void showMessage(const std::vector<std::string>& texts, Answer onOk, const json&) override
    {
        messages.push_back({texts, std::move(onOk)});
    }
    void showLockMessage(const std::string& msg) override
    {
        lock = msg;
        lockTexts.push_back(msg);
    }
    void closeLockMessage() override { lock.reset(); }
    void showConfirm(const std::string& msg, Choice cb) override { confirms.push_back({msg, std::move(cb)}); }
    void showJadeConfirm(const std::string& msg, unsigned jade, Choice cb) override
    {
        jadePrices.push_back(jade);
        confirms.push_back({msg, std::move(cb)});
    }
    void showInfo(const std::string&) override {}
    void showConnecting() override { connectingShown = true; }
    void closeConnecting() override { connectingShown = false; }
    void showTooltip(int, double, double, const vk::controller::character::CharacterCore*,
                     const json&) override
    {
    }
    void hideTooltip() override {}
    void showReward(const json& list, Answer) override { rewards.push_back(list); }
    void showMergeAccount(const json& existing, const json& local, Choice cb) override
    {
        merges.emplace_back(existing, local);
        mergeChoices.push_back(std::move(cb));
    }
    void showHelp(const json&, Answer) override {}
    void playStoryEvent(std::function<void()>) override {}

    // The first text of every message shown so far.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        // A message without texts adds an empty string, which keeps the result's indexes in step
        // with messages.
        for (const Message& m : messages) {
            out.push_back(m.texts.empty() ? "" : m.texts.front());
        }
        return out;
    }
    // Presses OK on the newest message (a copy, since the answer may show new messages).
    void pressOk()
    {
        ASSERT_FALSE(messages.empty()) << "no message to answer";
        Answer onOk = messages.back().onOk;
        // The message stays in the list; pressing again with nothing newer shown runs the same
        // answer a second time.
        onOk();
    }
};

using FakeStage = testing_support::RecordingStage;

// The account, asset version and static-data cache the server client reads and writes, and the
// settings and daily check the hub's login reads.
struct FakeStorage : testing_support::StorageStub
{
    using Account = vk::controller::StoredAccount;
    // setAccount fills current; insertAccount fills stored and empties current; getAccount prefers
    // current. So after setAccount with id 5 and insertAccount with id 7 the answer is 7, and a
    // later setAccount with id 8 makes it 8 while stored still holds 7.
    std::optional<Account> current;
    std::optional<Account> stored;
    // The asset updates handed over, oldest first.
    std::vector<std::optional<vk::controller::AssetUpdate>> assetData;
    std::string assetVersion = "1.0.3";
    std::map<std::string, std::string> system;
    int deletes = 0;
    json settings;
    int settingsSaved = 0;
    int systemChecks = 0;

    void setAssetData(std::optional<vk::controller::AssetUpdate> update) override
    {
        // An empty update is recorded too, so the list's length counts the calls, not the updates
        // with content.
        assetData.push_back(std::move(update));
    }
    void setAccount(int id, const std::string& secret, int facebook) override
    {
        current = Account{id, secret, facebook, {}};
    }
    void insertAccount(int id, const std::string& secret, int facebook) override
    {
        current.reset();
        stored = Account{id, secret, facebook, {}};
    }
    std::optional<Account> getAccount() override { return current ? current : stored; }
    json loadSettings() override { return settings; }
    void saveSettings(const json& s) override
    {
        settings = s;
        ++settingsSaved;
    }
    std::string getAssetVersion() override { return assetVersion; }
    void checkSystemData() override { ++systemChecks; }
    std::optional<std::string> getSystemData(const std::string& key) override
    {
        auto it = system.find(key);
        return it == system.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void saveSystemData(const std::string& key, const std::string& text) override { system[key] = text; }
    void deleteSystemData() override
    {
        ++deletes;
        // The loop has no increment because map::erase already returns the next entry. With
        // cacheDate, cacheVersion and a third key stored, the third goes and the first two
        // survive.
        for (auto it = system.begin(); it != system.end();) {
            it = (it->first == "cacheDate" || it->first == "cacheVersion") ? std::next(it) : system.erase(it);
        }
    }
};

struct FakeContext : vk::controller::INetContext
{
    // Holds the names of some calls in order, for exact comparison. Setters such as
    // setArenaRecord, addReward and setUserId leave their value but no entry, so they do not
    // disturb such a comparison.
    std::vector<std::string> calls;
    json mainChar;
    json arenaRecord;
    json tasks;
    json questRewards, questFlow, timerQuests, bonusQuests;
    std::vector<int> stamina; // cur, next, max of the last setStaminaData
    json friendsForQuest = json::array();
    std::optional<std::string> accessToken;
    std::vector<std::string> userIds;
    std::vector<json> credited; // rewards credited to the main character without a popup
    std::vector<std::string> socialIds;
    json appFriends;

    void setMainChar(const json& record) override
    {
        calls.push_back("setMainChar");
        mainChar = record;
    }
    void setArenaRecord(const json& record) override { arenaRecord = record; }
    std::vector<int> completedQuests() const override { return {}; }
    void setStaminaData(int cur, int next, int max) override
    {
        calls.push_back("setStaminaData");
        stamina = {cur, next, max};
    }
    int maxStamina() const override { return 25; }
    void upgradeInv() override { calls.push_back("upgradeInv"); }
    void returnInv() override { calls.push_back("returnInv"); }
    void setTask(const json& list) override
    {
        calls.push_back("setTask");
        tasks = list;
    }
    // Carries no mobility; the saveCharacterSP row in NetManagerCallsTest.cpp expects it posted as
    // 0.
    json characterSP() const override { return {{"hp", 130}, {"cp", 90}, {"power", 7}, {"agility", 5}}; }
    json characterSummary() const override
    {
        return {{"level", 4}, {"name", "Local"}, {"head", 1500001}, {"gold", 70}};
    }
    void addReward(const json& item) override { credited.push_back(item); }
    json questFriends() const override { return friendsForQuest; }
    void setQuestStart(const json& rewards, const json& flow) override
    {
        calls.push_back("setQuestStart");
        questRewards = rewards;
        questFlow = flow;
    }
    void setTimerQuests(const json& quests) override { timerQuests = quests; }
    void setBonusQuests(const json& bonus) override { bonusQuests = bonus; }
    void getAccessToken(std::function<void(std::optional<std::string>)> done) override
    {
        calls.push_back("getAccessToken");
        // Answers before getAccessToken returns, with nullopt unless the test has set a token.
        done(accessToken);
    }
    std::vector<std::string> socialFriends() const override { return socialIds; }
    void setAppFriends(const json& list) override { appFriends = list; }
    void socialLogout() override { calls.push_back("socialLogout"); }
    void setUserId(const std::string& id) override { userIds.push_back(id); }
    void restartLogin() override { calls.push_back("restartLogin"); }
};

// Holds every posted request until the test answers it.
struct FakeWire
{
    struct Posted
    {
        std::string path;
        json body;
        std::function<void(const plat::HttpResult&)> done;
        bool answered = false;
    };
    std::string gateway;
    std::vector<Posted> posted;

    void install(vk::net::RestfulManager& transport)
    {
        // The gateway is read once, here, so its address must be settled before install; paths are
        // cut by its length.
        gateway = transport.gateway();
        transport.setPoster([this](const std::string& url, std::string body,
                                   std::function<void(const plat::HttpResult&)> done) {
            Posted p;
            // Cuts the gateway off by length without comparing it: gateway plus character/rename
            // leaves character/rename.
            p.path = url.substr(gateway.size());
            // parse throws on text that is not JSON, so even a call without fields has to send a
            // JSON body.
            p.body = json::parse(body);
            p.done = std::move(done);
            posted.push_back(std::move(p));
        });
    }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const Posted& p : posted) {
            out.push_back(p.path);
        }
        return out;
    }
    // The newest request to path not answered yet.
    Posted& open(const std::string& path)
    {
        // Searches from the back because a resend posts the same path again. The reference
        // returned is good only until the next post, which can make the vector move its elements.
        for (auto it = posted.rbegin(); it != posted.rend(); ++it) {
            if (it->path == path && !it->answered) {
                return *it;
            }
        }
        // Marks the test failed but lets it run on: the static request returned has a done that
        // does nothing, and it is rebuilt at each miss because answer() writes to it.
        ADD_FAILURE() << "no open request to " << path;
        static Posted none;
        none = Posted{};
        none.done = [](const plat::HttpResult&) {};
        return none;
    }
    std::size_t openCount() const
    {
        std::size_t n = 0;
        for (const Posted& p : posted) {
            n += p.answered ? 0 : 1;
        }
        return n;
    }
    void answer(Posted& p, const plat::HttpResult& result)
    {
        // Set before done runs, so that a request posted inside done to the same path is the one
        // open() finds, and openCount() no longer counts this one.
        p.answered = true;
        // A copy, because done may post again; posted can then reallocate and leave p, and the
        // function stored in it, dangling.
        auto done = p.done;
        done(result);
    }
    // Answers with an envelope whose data is the JSON text of reply.
    void reply(const std::string& path, const json& reply)
    {
        // The data field is text, not an object, so the reply is encoded twice: {"jade":3} becomes
        // a string inside the envelope, and the receiver has to parse again.
        answer(open(path),
               plat::HttpResult{plat::HttpError::None, 200, json{{"data", reply.dump()}}.dump(), {}, {}});
    }
    // Answers with an envelope as given.
    void envelope(const std::string& path, const json& envelope)
    {
        answer(open(path), plat::HttpResult{plat::HttpError::None, 200, envelope.dump(), {}, {}});
    }
    void fail(const std::string& path)
    {
        answer(open(path),
               plat::HttpResult{plat::HttpError::Io, 0, {}, {}, "HttpClient :: connection reset"});
    }
};

// The language lines the server client shows.
inline const char* NET_LANGUAGE = "net1|Network trouble, retry?\n"
                                  "net2|Connecting...\n"
                                  "net3|The server sent nothing.\n"
                                  "net4|Server error: {0}\n"
                                  "net5|Already linked.\n"
                                  "net6|Linked to another account.\n"
                                  "land3|No social login.\n"
                                  "land8|Login refused.\n"
                                  "s19|Please update.\n"
                                  "s11|A new day.\n"
                                  "error2|The game stopped.\n"
                                  "login_incomplete|Incomplete login reply.\n"
                                  "default_name|Ninja\n"
                                  "loading2|Loading {0}\n"
                                  "loading7|skills\n"
                                  "loading8|items\n"
                                  "loading9|guardians\n"
                                  "loading10|quests\n"
                                  "loading11| ok";

// Rebuilds the singletons around the fakes for each test. gtest runs TearDown before the members
// are destroyed, which matters because the hub holds a bare pointer to stage, exitApp captures the
// fixture and the transport's poster captures wire.
class NetFixture : public ::testing::Test
{
protected:
    testing_support::TestClock clock;
    testing_support::LogCapture log;
    FakeStage stage;
    std::shared_ptr<FakePopupView> view = std::make_shared<FakePopupView>();
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    std::shared_ptr<FakeContext> context = std::make_shared<FakeContext>();
    FakeWire wire;
    // Owned by GameManager itself; it dangles once resetSingletons has run.
    vk::controller::GameManager* hub = nullptr;
    bool exited = false;

    void SetUp() override
    {
        // Clears what an earlier test outside this fixture may have left, and comes before parse
        // because it also empties the language texts.
        resetSingletons();
        vk::data::Config::RESTFUL_GATEWAY = "https://gateway.test/";
        vk::data::Config::VERSION = "1.0.0";
        vk::controller::LanguageManager::getInstance().parse(NET_LANGUAGE);
        hub = &vk::controller::GameManager::createInstance();
        hub->gameStage = &stage;
        hub->exitApp = [this] { exited = true; };
        vk::controller::Popup::getInstance().setView(view);
        net().setContext(context);
        net().setStorage(storage);
        wire.install(vk::net::RestfulManager::getInstance());
    }
    void TearDown() override { resetSingletons(); }

    static void resetSingletons()
    {
        // The managers go before the transport, account, popup and hub that their calls reach. The
        // language manager is reset rather than destroyed, and the gateway is a static setting, so
        // both need clearing by hand.
        vk::controller::ArenaManager::destroyInstance();
        vk::controller::NetManager::destroyInstance();
        vk::net::RestfulManager::destroyInstance();
        vk::controller::EventManager::destroyInstance();
        vk::controller::Account::destroyInstance();
        vk::controller::Popup::destroyInstance();
        vk::controller::GameManager::destroyInstance();
        vk::controller::LanguageManager::getInstance().reset();
        vk::data::Config::RESTFUL_GATEWAY.clear();
    }

    // Static, so the captureless lambdas of a call table can use it, and fetched anew because
    // SetUp destroys the previous instance.
    static vk::controller::NetManager& net() { return vk::controller::NetManager::getInstance(); }

    // One row of a path-and-body table: the call to make, the path it posts and its own body.
    struct PostedCall
    {
        std::function<void()> call;
        const char* path;
        json body;
    };

    // The body of a posted request without the fields every call carries.
    json own(std::size_t index) const
    {
        // at() throws when nothing was posted at that index; erasing a key the body lacks does
        // nothing.
        json body = wire.posted.at(index).body;
        body.erase("authToken");
        body.erase("requestId");
        return body;
    }

    // Makes each call in turn: it must post one request to its path with its body and a
    // requestId. Each is answered with an empty reply, and so is any task refresh after it.
    void expectPosts(const std::vector<PostedCall>& calls)
    {
        for (const PostedCall& c : calls) {
            SCOPED_TRACE(c.path);
            const std::size_t before = wire.posted.size();
            c.call();
            // Must be an ASSERT: own(before) and back() below need the new request. It leaves
            // expectPosts, so later rows are not tried.
            ASSERT_EQ(wire.posted.size(), before + 1);
            EXPECT_EQ(wire.posted.back().path, c.path);
            EXPECT_EQ(own(before), c.body);
            // own() has taken requestId out, so its presence is checked on the full body.
            EXPECT_TRUE(wire.posted.back().body["requestId"].is_string());
            wire.reply(c.path, json::object());
            // Calls such as completeQuest queue a task refresh after their reply. It is answered
            // here so that the next row starts with nothing open and before + 1 stays true.
            while (wire.openCount() > 0) {
                wire.reply("character/tasks/update", json::object());
            }
        }
    }
};

} // namespace net_test
