// The friend list's hub and arena modes on the local server, by taps: the hub's rows from the
// village's social sign, the friend menu that stays on the stage, Remove asked first and the row
// gone at once and on the server, Profile over the friend and back, and the arena pick that hands
// the friend (and the player's recruited helper) to the arena preparation.
#include "ScreenRunFixture.h"

#include "controller/ArenaManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/character/Player.h"
#include "mobile/view/FriendListPanel.h"
#include "mobile/view/MainScene.h"
#include "platform/display/Sprite.h"
#include "platform/ui/List.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::controller::PanelManager;
using vk::mobile::view::FriendListPanel;

namespace {

const std::string FRIENDS = "PanelLayer/FriendListPanel";
const std::string MENU = FRIENDS + "/**/" + std::string(FriendListPanel::MENU);

std::string lang(const std::string& key)
{
    return vk::controller::LanguageManager::getInstance().get(key);
}

class FriendListPanelTest : public ScreenRunFixture
{
protected:
    testing_support::LocalServer::Player ben;
    testing_support::LocalServer::Player hana;

    // Aiko past the lessons, Ben her friend in the game, Hana a player the server offers.
    void begin()
    {
        beforeLogin = [this] {
            ben = server->newPlayer("Ben");
            hana = server->newPlayer("Hana");
            server->call(player, "friends/request/" + std::to_string(ben.id));
            server->call(ben, "friends/request/" + std::to_string(player.id));
        };
        ASSERT_NO_FATAL_FAILURE(startPastTutorial());
        ASSERT_EQ(hub().friendList().size(), 1u) << hub().friendList().dump();
    }

    FriendListPanel* panel() const { return dynamic_cast<FriendListPanel*>(screen->find(FRIENDS)); }
    // The panel open now, or "".
    std::string openPanel() const
    {
        auto open = std::dynamic_pointer_cast<plat::DisplayObject>(PanelManager::getInstance().curPanel());
        return open ? open->name() : "";
    }
    std::vector<std::string> rowTypes() const
    {
        std::vector<std::string> types;
        for (int i = 0; panel() && panel()->list() && i < panel()->list()->length(); ++i) {
            const json& row = panel()->list()->itemAt(i);
            types.push_back(row["type"] == "Friend" ? "Friend " + row["frd"]["name"].get<std::string>()
                                                    : row["type"].get<std::string>());
        }
        return types;
    }
    std::string rowOf(const testing_support::LocalServer::Player& who) const
    {
        return FRIENDS + "/**/Friend" + std::to_string(who.id);
    }
    // The panel up with its rows laid out (the headless stage draws nothing: asking the list for
    // its rows lays them out, as drawing does) and its slide-in over.
    bool shown(const std::string& row)
    {
        const bool up = pump([&] {
            plat::ui::List* list = panel() ? panel()->list() : nullptr;
            for (int i = 0; list && i < list->length(); ++i) {
                list->rendererAt(i);
            }
            return screen->find(row + "/FriendListItem/tfTitle") != nullptr;
        });
        screen->stepSeconds(0.6);
        return up;
    }
    void openHub()
    {
        ASSERT_TRUE(screen->tap("SceneLayer/MainScene/backgroundLayer/VillageScene/" +
                                std::string(vk::mobile::view::MainScene::BTN_SOCIAL)));
        ASSERT_TRUE(shown(rowOf(ben))) << log.text();
        EXPECT_EQ(panel()->mode(), FriendListPanel::MODE_HUB);
    }
    // Ben's menu, opened by a tap at that point of his row.
    void openMenu(double dx = 0)
    {
        auto* row = screen->find(rowOf(ben));
        ASSERT_NE(row, nullptr);
        const plat::Rectangle box = row->getBounds(nullptr);
        screen->tapAt(box.x + box.width / 2 + dx, box.y + box.height / 2);
        ASSERT_TRUE(panel()->menuOpen());
        screen->stepSeconds(0.3); // the menu's growth
    }
};

} // namespace

TEST_F(FriendListPanelTest, TheHubListsItsActionRowsAndFriendsAndItsMenuStaysOnTheStage)
{
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_NO_FATAL_FAILURE(openHub());
    // No social login on this device: the add row, the connect row, then the friends.
    EXPECT_EQ(rowTypes(), (std::vector<std::string>{"AddFriend", "ConnectFacebook", "Friend Ben"}));
    EXPECT_EQ(screen->text(FRIENDS + "/backgroundLayer/FriendListPanel/txt"), "Friends")
        << "no count of picked allies outside a quest";
    EXPECT_EQ(screen->text(FRIENDS + "/**/AddFriend/**/tfTitle"), lang("fh1"));
    EXPECT_EQ(screen->text(rowOf(ben) + "/**/tfTitle"), "Ben");
    EXPECT_EQ(screen->text(rowOf(ben) + "/**/tfPal"), "") << "a hub row shows no pal points";

    // Opened near the row's right end, the menu is pushed back inside the stage.
    ASSERT_NO_FATAL_FAILURE(openMenu(340));
    const plat::Rectangle menu = screen->find(MENU)->getBounds(nullptr);
    EXPECT_LE(menu.right(), 960);
    EXPECT_LE(menu.bottom(), 640);
    EXPECT_EQ(screen->text(MENU + "/tfName"), "Ben");
    EXPECT_TRUE(screen->isEnabled(MENU + "/btnRemove")) << "an in-game friend can be removed";
    ASSERT_TRUE(screen->tap(MENU + "/btnCancel"));
    EXPECT_FALSE(panel()->menuOpen());

    // An action row opens its panel.
    ASSERT_TRUE(screen->tap(FRIENDS + "/**/AddFriend"));
    EXPECT_EQ(openPanel(), "AddFriend");
}

TEST_F(FriendListPanelTest, RemoveAsksFirstThenTakesTheRowAwayAtOnceAndOnTheServer)
{
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_NO_FATAL_FAILURE(openHub());
    ASSERT_NO_FATAL_FAILURE(openMenu());
    ASSERT_TRUE(screen->tap(MENU + "/btnRemove"));
    ASSERT_TRUE(pump([&] { return run->popupText() == lang("s8"); }, 120));
    ASSERT_TRUE(screen->answer("No"));
    EXPECT_EQ(rowTypes().back(), "Friend Ben") << "a No changes nothing";
    ASSERT_TRUE(screen->tap(MENU + "/btnRemove"));
    ASSERT_TRUE(pump([&] { return run->popupText() == lang("s8"); }, 120));
    ASSERT_TRUE(screen->answer("Yes"));
    EXPECT_FALSE(panel()->menuOpen());
    EXPECT_EQ(rowTypes(), (std::vector<std::string>{"AddFriend", "ConnectFacebook"}))
        << "the row leaves before the server answers";

    ASSERT_TRUE(run->settle());
    EXPECT_TRUE(hub().friendList().empty()) << "the list was fetched again";
    EXPECT_EQ(server->call(ben, "friends/list")["friends"], json::array()) << "gone on both sides";
}

TEST_F(FriendListPanelTest, ProfileShowsTheFriendAndItsCloseComesBackToTheHub)
{
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_NO_FATAL_FAILURE(openHub());
    ASSERT_NO_FATAL_FAILURE(openMenu());
    ASSERT_TRUE(screen->tap(MENU + "/btnProfile"));
    ASSERT_TRUE(pump([&] { return openPanel() == "ProfilePanel"; }, 120)) << openPanel();
    ASSERT_NE(PanelManager::getInstance().profileCharacter(), nullptr);
    EXPECT_EQ(PanelManager::getInstance().profileCharacter()->id(), ben.id);
    EXPECT_EQ(PanelManager::getInstance().curTab().value_or(""), FriendListPanel::MODE_HUB);

    screen->stepSeconds(0.6);
    ASSERT_TRUE(screen->tap("PanelLayer/ProfilePanel/**/btnClose"));
    ASSERT_TRUE(shown(rowOf(ben))) << openPanel();
    EXPECT_EQ(panel()->mode(), FriendListPanel::MODE_HUB);
}

TEST_F(FriendListPanelTest, TheArenaPickHandsTheFriendAndTheRecruitedHelperToThePreparation)
{
    ASSERT_NO_FATAL_FAILURE(begin());
    // Hana fought beside Aiko in the arena before: her record comes along.
    main().setHelper(static_cast<int>(hana.id));
    PanelManager::getInstance().showPanel("FriendListPanel", FriendListPanel::MODE_CHALLENGE);
    ASSERT_TRUE(shown(rowOf(ben))) << log.text();
    EXPECT_EQ(screen->text(FRIENDS + "/backgroundLayer/FriendListPanel/txt"), lang("btn47"));
    EXPECT_EQ(rowTypes().front(), "ConnectFacebook");

    screen->clearSounds();
    ASSERT_TRUE(screen->tap(rowOf(ben)));
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"select"});
    EXPECT_FALSE(panel()->menuOpen()) << "no menu in the arena pick";
    ASSERT_TRUE(pump([&] { return openPanel() == "ArenaPreparation"; })) << log.text();
    EXPECT_EQ(PanelManager::getInstance().curTab().value_or(""), FriendListPanel::MODE_CHALLENGE);
    auto& arena = vk::controller::ArenaManager::getInstance();
    EXPECT_EQ(arena.frdObj()["id"], ben.id);
    EXPECT_EQ(arena._helper["id"], hana.id) << "the helper's record was fetched first";
}
