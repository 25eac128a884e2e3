// The login scene in the whole game against the local server, played through the screen: the
// guest start, the stored guest's Start, the social connect (its sign-in question answered and
// cancelled) with the friends who play fetched after the login, and the name entry of the naming
// step with every refusal it knows.
#include "mobile/view/LandingScene.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/ISNSManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "mobile/controller/SNSManager.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/view/GameStage.h"
#include "platform/render/KeyEvent.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputFocus.h"
#include "support/GameRun.h"
#include "support/LocalServer.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"

#include "Database.h"
#include "Statement.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using nlohmann::json;
using vk::controller::GameManager;
using vk::controller::LanguageManager;
using vk::controller::NetManager;
using vk::mobile::view::LandingScene;

namespace {

const std::string MIKA_TOKEN = "mika-social-token-0001";
const std::string REN_TOKEN = "ren-social-token-00002";
const std::string SCENE = "SceneLayer/LandingScene/";

std::string lang(const char* key)
{
    return LanguageManager::getInstance().get(key);
}

class LandingSceneTest : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    testing_support::TempDir device{"tessaroc-device"};
    testing_support::LocalServer server{[](server::ServerOptions& options) {
        // Mika plays on this device; Ren is her friend on the social network and plays too.
        const fs::path users = options.dataDir.parent_path() / "social_users.json";
        std::ofstream(users) << json{{"users",
                                      {{{"uid", "fb7001"}, {"name", "Mika"}, {"accessToken", MIKA_TOKEN}},
                                       {{"uid", "fb7002"}, {"name", "Ren"}, {"accessToken", REN_TOKEN}}}}}
                                    .dump();
        options.socialFile = users;
        options.log = false;
    }};
    testing_support::GameRun run{server, device};
    std::unique_ptr<testing_support::ScreenHarness> screen;
    bool social = false;

    void SetUp() override
    {
        run.onBoot = [this](GameManager&) {
            if (!social) {
                return;
            }
            plat::SocialNetwork::Settings settings;
            settings.dataFile =
                device.write("social.json", json{{"user", {{"id", "fb7001"}, {"name", "Mika"}}},
                                                 {"accessToken", MIKA_TOKEN},
                                                 {"friends",
                                                  {{{"id", "fb7002"}, {"name", "Ren"}, {"installed", true}},
                                                   {{"id", "fb7003"}, {"name", "Sato"}}}}}
                                                .dump());
            settings.sessionFile = device.path() / "social.session";
            GameManager::snsManager = vk::mobile::controller::SNSManager::createForGame("Linux", settings);
        };
    }

    // A new start of the game on this device, up to its first scene, and the screen on it.
    void boot()
    {
        screen.reset();
        ASSERT_TRUE(run.boot()) << log.text();
        screen = std::make_unique<testing_support::ScreenHarness>(run);
        ASSERT_TRUE(screenAtRest()) << log.text();
    }
    // The scene is built and the loading overlay is gone (taps reach the scene).
    bool screenAtRest()
    {
        return run.pump([&] {
            auto* root = run.headless().gameStage();
            return root && !root->loadingOverlay() &&
                   (run.scene() != "LandingScene" || screen->findAll(SCENE + "txtVersion").size() == 1);
        });
    }
    bool reach(const std::string& scene)
    {
        return run.pump([&] { return run.scene() == scene || hub().stopped(); }) && !hub().stopped() &&
               screenAtRest();
    }

    GameManager& hub() const { return run.hub(); }
    vk::controller::character::CharacterMain& character() const { return *hub().mainChar; }
    plat::ui::TextInput& field() const
    {
        auto* input = dynamic_cast<plat::ui::TextInput*>(screen->find(SCENE + "input"));
        EXPECT_NE(input, nullptr);
        return *input;
    }
    // Types into the name field as a player does: a tap on it, then one key a character.
    void type(const std::string& text, bool clearFirst = true)
    {
        ASSERT_TRUE(screen->tap(SCENE + "input"));
        auto& keyboard = plat::ui::TextInputFocus::main();
        ASSERT_EQ(keyboard.focused(), &field());
        if (clearFirst) {
            while (!field().text().empty()) {
                keyboard.receiveKey(plat::KeyEvent{plat::KeyEvent::KEY_BACKSPACE});
            }
        }
        for (char c : text) {
            keyboard.receiveText(std::string(1, c));
        }
        screen->step();
    }
    std::string notice() { return screen->text("InfoLayer/**/info"); }

    // The character of this device's account as the server keeps it, read without a login (a
    // login would end the game's token).
    json serverCharacter()
    {
        const auto stored = hub().storageManager->getAccount();
        EXPECT_TRUE(stored);
        server::Database db(serverDb());
        server::Statement read = db.prepare("SELECT record FROM characters WHERE account_id = :id");
        read.bind(":id", stored ? stored->id : 0);
        return read.step() ? json::parse(read.columnText(0)) : json();
    }
    std::string serverDb() const { return (server.dir().path() / "state" / "server.db").string(); }
    void setCompletedQuests(std::int64_t accountId, const json& quests)
    {
        server::Database db(serverDb());
        db.prepare("UPDATE characters SET record = json_set(record, '$.completed', json(:quests)) "
                   "WHERE account_id = :id")
            .bind(":quests", quests.dump())
            .bind(":id", accountId)
            .run();
    }

    // A guest of this device whose tutorial has come to the naming step (its first three quests
    // done since the last run), on its name entry as the village opens it.
    void openNameEntry()
    {
        boot();
        ASSERT_TRUE(screen->tap(SCENE + "btnStart"));
        // The new guest's account is made; its village goes straight on to the first quest.
        ASSERT_TRUE(run.pump([&] {
            return run.scene() != "LandingScene" && vk::controller::Account::getInstance().id != 0;
        })) << log.text();
        setCompletedQuests(vk::controller::Account::getInstance().id, json{2, 3, 4});
        boot();
        ASSERT_TRUE(screen->tap(SCENE + "btnStart"));
        ASSERT_TRUE(reach("MainScene")) << log.text();
        ASSERT_EQ(vk::controller::TutorialManager::getInstance().getStep(),
                  std::optional<std::string>(vk::controller::TutorialManager::STEP_7));
        // The village's words of the naming step, and then it sends the player to the entry.
        for (const char* key : {"t7_1", "t7_2"}) {
            ASSERT_TRUE(run.pump([&] { return run.popupText() == lang(key); })) << key << log.text();
            ASSERT_TRUE(screen->answer("OK")) << key;
        }
        ASSERT_TRUE(reach("LandingScene")) << log.text();
        EXPECT_EQ(run.popupText(), lang("t7_3")) << "the lesson's message over the entry";
        ASSERT_TRUE(screen->answer("OK"));
        screen->clearSounds();
    }
};

} // namespace

TEST_F(LandingSceneTest, ANewGuestStartsAsTheDefaultNinjaAndNamesItAtTheNamingStep)
{
    boot();
    EXPECT_EQ(run.scene(), "LandingScene");
    ASSERT_TRUE(run.pump([&] { return screen->findAll(SCENE + "posLogo/logo").size() == 1; }));
    EXPECT_TRUE(screen->isVisible(SCENE + "posLogo/logo"));
    EXPECT_EQ(screen->text(SCENE + "btnStart"), lang("land4"));
    EXPECT_EQ(screen->text(SCENE + "btnConnectFacebook"), lang("land5"));
    EXPECT_EQ(screen->text(SCENE + "txtVersion"), "v1.0.0");
    EXPECT_EQ(screen->sounds(), (std::vector<std::string>{"start"})) << "the buttons came in";
    screen->clearSounds();

    ASSERT_TRUE(screen->tap(SCENE + "btnStart"));
    EXPECT_EQ(run.headless().gameStage()->infoText()->text(), lang("loading3"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    EXPECT_EQ(screen->sounds(), (std::vector<std::string>{"select"}));
    const auto stored = hub().storageManager->getAccount();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->facebook, 0);
    EXPECT_EQ(serverCharacter()["name"], lang("default_name")) << "the server made the guest's character";
    EXPECT_EQ(vk::controller::TutorialManager::getInstance().getStep(),
              std::optional<std::string>(vk::controller::TutorialManager::STEP_1));
}

TEST_F(LandingSceneTest, TheNamingStepTakesATypedNameAndGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(openNameEntry());
    // The field starts with a suggestion, and Random draws another.
    const auto& names = *LanguageManager::getInstance().DATA().DEFAULT_NAMES;
    const std::string first = field().text();
    EXPECT_NE(std::find(names.begin(), names.end(), first), names.end()) << first;
    ASSERT_TRUE(screen->tap(SCENE + "btnRandom"));
    EXPECT_NE(field().text(), first);
    EXPECT_EQ(screen->text(SCENE + "txtTitle"), lang("land1"));

    // A name that is also a language key is the name the player typed, everywhere.
    type("land1");
    ASSERT_TRUE(screen->tap(SCENE + "btnPlay"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    EXPECT_EQ(character().name(), "land1");
    EXPECT_EQ(serverCharacter()["name"], "land1");
    EXPECT_NE(vk::controller::TutorialManager::getInstance().getStep(),
              std::optional<std::string>(vk::controller::TutorialManager::STEP_7));
}

TEST_F(LandingSceneTest, TheNameEntryRefusesWithItsMessagesAndKeepsTakingInput)
{
    ASSERT_NO_FATAL_FAILURE(openNameEntry());
    const std::string defaultName = lang("default_name");

    // An empty field: no name, nothing sent.
    field().setText("");
    ASSERT_TRUE(screen->tap(SCENE + "btnPlay"));
    EXPECT_EQ(run.popupText(), lang("land6"));
    ASSERT_TRUE(screen->answer("OK"));
    EXPECT_EQ(run.scene(), "LandingScene");

    // Refused characters and a name past 20 characters: a notice, and the text it had.
    struct Typed
    {
        std::string keys;
        std::string kept;
        const char* notice;
    };
    const Typed refusals[] = {
        {"Ren!", "Ren", "land2"},
        {"Ao Mi", "AoMi", "land2"},
        {"<b>", "b", "land2"},
        {std::string(21, 'k'), std::string(20, 'k'), "land11"},
    };
    for (const Typed& typed : refusals) {
        type(typed.keys);
        EXPECT_EQ(field().text(), typed.kept) << typed.keys;
        EXPECT_EQ(notice(), lang(typed.notice)) << typed.keys;
    }

    // A name the server does not take (past its 16 characters): its refusal in the reply, and the
    // old name on both sides.
    type("Kagetsukimaruyama"); // 17
    ASSERT_TRUE(screen->tap(SCENE + "btnPlay"));
    ASSERT_TRUE(run.pump([&] { return !run.popupText().empty(); })) << log.text();
    EXPECT_EQ(run.popupText(), LanguageManager::getInstance().get("land10", "name is too long"));
    EXPECT_EQ(character().name(), defaultName);
    ASSERT_TRUE(screen->answer("OK"));
    EXPECT_EQ(serverCharacter()["name"], defaultName);
    EXPECT_EQ(run.scene(), "LandingScene");

    // Input still works: the next name goes through.
    type("Kagetsu");
    ASSERT_TRUE(screen->tap(SCENE + "btnPlay"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    EXPECT_EQ(serverCharacter()["name"], "Kagetsu");
    EXPECT_FALSE(hub().stopped());
}

TEST_F(LandingSceneTest, AStoredGuestComesBackThroughStart)
{
    boot();
    ASSERT_TRUE(screen->tap(SCENE + "btnStart"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    const int id = vk::controller::Account::getInstance().id;

    boot();
    EXPECT_EQ(run.scene(), "LandingScene") << "a guest account waits for Start";
    EXPECT_TRUE(log.contains("account exists, but not connected to Facebook"));
    ASSERT_TRUE(screen->tap(SCENE + "btnStart"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    EXPECT_EQ(vk::controller::Account::getInstance().id, id) << "the same account, no new guest";
}

TEST_F(LandingSceneTest, ACancelledSocialSignInLeavesBothWaysOpen)
{
    social = true;
    boot();
    ASSERT_TRUE(screen->tap(SCENE + "btnConnectFacebook"));
    EXPECT_TRUE(run.pump([&] { return !run.popupText().empty(); }));
    EXPECT_EQ(run.popupText(), LanguageManager::getInstance().get("sns1", "Mika"));
    ASSERT_TRUE(screen->answer("No"));
    ASSERT_TRUE(run.pump([&] { return run.popupText() == lang("land3"); })) << log.text();
    ASSERT_TRUE(screen->answer("OK"));
    EXPECT_FALSE(hub().storageManager->getAccount()) << "nothing was sent";

    // The social connect asks again, and the guest start goes in.
    ASSERT_TRUE(screen->tap(SCENE + "btnConnectFacebook"));
    EXPECT_TRUE(run.pump([&] { return !run.popupText().empty(); }));
    ASSERT_TRUE(screen->answer("No"));
    ASSERT_TRUE(run.pump([&] { return run.popupText() == lang("land3"); }));
    ASSERT_TRUE(screen->answer("OK"));
    ASSERT_TRUE(screen->tap(SCENE + "btnStart"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    // Each tap on the scene and each popup answer.
    EXPECT_EQ(screen->sounds(), (std::vector<std::string>{"start", "select", "select", "select", "select",
                                                          "select", "select", "select"}));
}

TEST_F(LandingSceneTest, ALinkedPlayerHasTheSocialFriendsWhoPlayInEveryRun)
{
    // Ren has linked his social account on his own device.
    auto ren = server.newPlayer("Ren");
    server.call(ren, "account/facebook/connect", {{"accessToken", REN_TOKEN}});

    social = true;
    boot();
    ASSERT_TRUE(screen->tap(SCENE + "btnConnectFacebook"));
    ASSERT_TRUE(screen->answer("Yes"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    ASSERT_TRUE(run.settle());
    const auto stored = hub().storageManager->getAccount();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->facebook, 1);
    // The network's friend list came before the login's token; the start fetched it after.
    EXPECT_TRUE(log.contains("friends :: no login token yet")) << log.text();
    const json& friends = GameManager::snsManager->appFriends();
    ASSERT_EQ(friends.size(), 1u) << friends;
    EXPECT_EQ(friends[0].value("id", 0), ren.id);

    // The next run signs in by itself (the network remembers the session) and has them again.
    log.clear();
    boot();
    EXPECT_TRUE(log.contains("account exists, connected to facebook, auto login"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    ASSERT_TRUE(run.settle());
    ASSERT_EQ(GameManager::snsManager->appFriends().size(), 1u);
    EXPECT_EQ(GameManager::snsManager->appFriends()[0].value("id", 0), ren.id);
    EXPECT_EQ(vk::controller::Account::getInstance().id, stored->id);
    EXPECT_NO_SECRET_IN_LOG(log, MIKA_TOKEN);
}

TEST_F(LandingSceneTest, AGuestLinksItsAccountToTheSocialNetwork)
{
    boot();
    ASSERT_TRUE(screen->tap(SCENE + "btnStart"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    const int id = vk::controller::Account::getInstance().id;
    // The village starts the first quest at once: its calls are answered before the game stops.
    ASSERT_TRUE(run.settle());

    social = true;
    boot();
    ASSERT_EQ(run.scene(), "LandingScene");
    ASSERT_TRUE(screen->tap(SCENE + "btnConnectFacebook"));
    // The sign-in question comes once the guest's own login has answered, however long it takes.
    ASSERT_TRUE(run.pump([&] { return screen->find("PopupLayer/**/Yes") != nullptr; })) << log.text();
    ASSERT_TRUE(screen->answer("Yes"));
    ASSERT_TRUE(reach("MainScene")) << log.text();
    const auto stored = hub().storageManager->getAccount();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->facebook, 1);
    EXPECT_EQ(stored->id, id) << "the guest's own account is the linked one";
}

TEST(LandingSceneNames, ADrawNeverGivesTheNameInTheField)
{
    LanguageManager& language = LanguageManager::getInstance();
    language.parse("cname1|Kiroshi\ncname2|Tamaseki\n");
    EXPECT_EQ(LandingScene::nameCandidates("Kiro shi"), (std::vector<std::string>{"Tamaseki"}));
    EXPECT_EQ(LandingScene::nameCandidates("Sora"), (std::vector<std::string>{"Kiroshi", "Tamaseki"}));
    language.reset();
    language.parse("cname1|Kiroshi\n");
    EXPECT_TRUE(LandingScene::nameCandidates("Kiroshi").empty()) << "the field then keeps its text";
    language.reset();
    EXPECT_TRUE(LandingScene::isAllowedName("Ren_2.x-y"));
    for (const char* refused : {"Ren!", "Ao Mi", "Réne", "<b>"}) {
        EXPECT_FALSE(LandingScene::isAllowedName(refused)) << refused;
    }
}
