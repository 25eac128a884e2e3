// The account screen of the web developer build against the local server: an account typed in
// logs in and comes back pre-filled at the next start with its secret sealed in the store, a text
// that is no account id is refused before anything is sent, and no other build shows the screen.
#include "mobile/view/AccountLink.h"

#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "mobile/controller/GameMobile.h"
#include "net/RestfulManager.h"
#include "platform/display/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputFocus.h"
#include "support/ClassRegistryScope.h"
#include "support/LocalServer.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"
#include "web/controller/StorageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using vk::controller::GameManager;
using vk::controller::NetManager;
using vk::data::Config;
using vk::mobile::view::AccountLink;

namespace {

const std::string SCREEN = "SceneLayer/AccountLink/";

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string rather
// than an error, so a test that looks for the absence of a text must also show that the file had
// content.
std::string fileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SetUp and TearDown work on process-wide state: the Config values, GameManager::storageManager
// and the singletons. The temp folder and the server live as long as one test, which lets a test
// open its storage twice over the same files.
class AccountLinkTest : public ::testing::Test
{
protected:
    testing_support::ClassRegistryScope registry;
    testing_support::LogCapture log;
    testing_support::TempDir temp;
    testing_support::LocalServer server{[](server::ServerOptions& options) { options.log = false; }};
    // Read while the fixture is constructed, before SetUp overwrites Config, so TearDown can put
    // back the values from before the test.
    std::string os = Config::OS;
    std::string gameType = Config::GAME_TYPE;
    std::unique_ptr<testing_support::ScreenHarness> screen;

    void SetUp() override
    {
        Config::GAME_TYPE = Config::GAME_WEB;
        Config::OS = Config::WEB_DEV;
        Config::RESTFUL_GATEWAY = server.url();
        // Held by pointer so that it is built only after Config names the web developer build, and
        // can be destroyed in TearDown ahead of the singletons.
        screen = std::make_unique<testing_support::ScreenHarness>();
        vk::mobile::controller::GameMobile::registerViews();
        openStorage();
    }
    void TearDown() override
    {
        // The screen goes first, while the managers its views may use still exist.
        screen.reset();
        NetManager::destroyInstance();
        vk::net::RestfulManager::destroyInstance();
        vk::controller::Popup::destroyInstance();
        GameManager::storageManager.reset();
        Config::OS = os;
        Config::GAME_TYPE = gameType;
    }

    // The web storage of this browser, as a new start opens it.
    void openStorage()
    {
        vk::web::controller::StorageManager::Options options;
        // Both paths stay the same for the whole test, so a second call finds the store and the
        // key file the first one left.
        options.folder = temp / "store";
        options.credentialKeyFile = temp / "config" / "credentials.key";
        GameManager::storageManager = std::make_shared<vk::web::controller::StorageManager>(options);
        GameManager::i()->connectNet();
        vk::net::RestfulManager::getInstance().init(server.url());
    }
    // Frames with the server's replies taken in, until condition holds.
    bool pump(const std::function<bool()>& condition)
    {
        // At most 600 rounds, each a short wait for network activity and then one frame. The
        // condition is tested before each round and once more at the end, so one that becomes true
        // in the last frame still counts; otherwise the result is false.
        for (int i = 0; i < 600 && !condition(); ++i) {
            vk::net::RestfulManager::getInstance().client().waitForActivity(2);
            screen->step();
        }
        return condition();
    }
    plat::ui::TextInput& input(const char* name)
    {
        auto* field = dynamic_cast<plat::ui::TextInput*>(screen->find(SCREEN + name));
        EXPECT_NE(field, nullptr) << name;
        return *field;
    }
    void type(const char* name, const std::string& text)
    {
        // The tap gives the field the focus, which matters because receiveText goes to the focused
        // input and takes no name. Clearing comes next, so repeated calls replace the text instead
        // of adding to it.
        ASSERT_TRUE(screen->tap(SCREEN + name));
        input(name).setText("");
        plat::ui::TextInputFocus::main().receiveText(text);
    }
    void open()
    {
        GameManager::i()->changeScene("AccountLink");
        screen->step();
    }
    bool sentAnything() const
    {
        const NetManager& net = NetManager::getInstance();
        // A request counts whether it is already under way or still waiting in the queue.
        return net.serialInFlight() || net.queued() > 0;
    }
};

} // namespace

TEST_F(AccountLinkTest, ATypedAccountLogsInAndComesBackPreFilledWithItsSecretSealed)
{
    const auto player = server.newPlayer("Aiko");
    open();
    EXPECT_EQ(input("inputAccount").text(), "");
    EXPECT_EQ(input("inputSecret").text(), "");
    EXPECT_EQ(screen->text(SCREEN + "btnLink"), "Login");

    type("inputAccount", std::to_string(player.id));
    type("inputSecret", player.secret);
    // The text field holds what is drawn, while the input's own text() still returns the real
    // secret, as the check after the restart shows.
    EXPECT_EQ(input("inputSecret").textField().text().find(player.secret), std::string::npos)
        << "the secret never shows";
    ASSERT_TRUE(screen->tap(SCREEN + "btnLink"));
    EXPECT_EQ(screen->sounds(), (std::vector<std::string>{"select"}));
    ASSERT_TRUE(pump([] { return NetManager::getInstance().isConnected(); })) << log.text();
    const auto stored = GameManager::storageManager->getAccount();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, player.id);
    EXPECT_EQ(stored->facebook, 0);
    const std::string kept = fileBytes(temp / "store" / "ts.db.json");
    // Finding the account entry proves the file was written; without it, the search for the plain
    // secret would also pass on an empty or missing file.
    EXPECT_NE(kept.find("\"account\""), std::string::npos) << kept;
    EXPECT_EQ(kept.find(player.secret), std::string::npos) << "kept sealed by the credential store";

    // The next start of the developer build: a new storage finds nothing but the last account.
    NetManager::destroyInstance();
    openStorage();
    ASSERT_FALSE(GameManager::storageManager->getAccount());
    open();
    EXPECT_EQ(input("inputAccount").text(), std::to_string(player.id));
    EXPECT_EQ(input("inputSecret").text(), player.secret);
    // Checked last so that the log covers both the login and the second start.
    EXPECT_NO_SECRET_IN_LOG(log, player.secret);
}

TEST_F(AccountLinkTest, ATextThatIsNoAccountIdIsRefusedBeforeAnythingIsSent)
{
    open();
    const std::string refusal = vk::controller::LanguageManager::getInstance().get("link1");
    // The cases cover letters, a number with a trailing letter, signs, zero, a fraction, blanks
    // alone, and eleven digits, which exceed a 32-bit integer though they would fit in 64 bits.
    for (const char* text : {"abc", "12a", "-5", "+5", "0", "1.5", "   ", "99999999999"}) {
        type("inputAccount", text);
        // With a secret filled in, the account text is the only thing left to refuse.
        type("inputSecret", "s3cret");
        ASSERT_TRUE(screen->tap(SCREEN + "btnLink")) << text;
        EXPECT_EQ(screen->text("PopupLayer/**/txt"), refusal) << text;
        // Closing the popup lets the next round tap the fields again and read its own message.
        ASSERT_TRUE(screen->answer("OK")) << text;
        EXPECT_FALSE(GameManager::storageManager->getAccount()) << text;
        EXPECT_FALSE(sentAnything()) << text;
    }
    // Blanks around a number are accepted: " 42 " gives 42, while the blanks alone in the list
    // above are refused.
    EXPECT_EQ(AccountLink::accountId(" 42 "), 42);
}

TEST_F(AccountLinkTest, NoOtherBuildShowsTheScreen)
{
    // Replaces what SetUp chose, before the scene is requested; TearDown still restores the values
    // from before the test.
    Config::GAME_TYPE = Config::GAME_MOBILE;
    Config::OS = Config::OS_ANDROID;
    open();
    EXPECT_EQ(GameManager::i()->stateScene(), std::optional<std::string>("LandingScene"));
    EXPECT_TRUE(log.contains("only the web developer build has the account screen"));
    EXPECT_FALSE(screen->find(SCREEN + "btnLink"));
}
