// The profile viewer over the village of a signed-in guest: the pager starts on the worn set and
// its arrows follow the page; leaving the own profile with another page in view saves that set
// on both sides, coming back to the first page saves nothing, and a panel cleared by a scene
// change leaves the set as it was; another player's profile has every tab off, its Close goes
// back to its opener and lets the player go, and the signed-in character is never disposed.
#include "ScreenRunFixture.h"

#include "controller/PanelManager.h"
#include "controller/character/Player.h"
#include "mobile/elements/ProfileRenderer.h"
#include "mobile/view/PanelCore.h"
#include "mobile/view/ProfilePanel.h"
#include "platform/display/TextField.h"
#include "platform/ui/List.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::controller::PanelManager;
using vk::controller::character::Player;
using vk::mobile::view::PanelCore;
using vk::mobile::view::ProfilePanel;

namespace {

const std::string PANEL = "PanelLayer/ProfilePanel/backgroundLayer/ProfilePanel/";
const std::string LIST = PANEL + "posScroll/list";

class ProfilePanelTest : public ScreenRunFixture
{
protected:
    PanelManager& panels = PanelManager::getInstance();

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startPastTutorial()); }

    void open(const std::string& tab = "")
    {
        panels.showPanel(ProfilePanel::VIEW_NAME, tab);
        ASSERT_TRUE(pump([&] { return screen->find(PANEL + "posScroll/list/**/gearset") != nullptr; }, 300))
            << log.text();
        frames(30);
    }
    // The current panel's view name.
    std::string panelName() const
    {
        const auto* shown = dynamic_cast<plat::DisplayObject*>(panels.curPanel().get());
        return shown ? shown->name() : "";
    }
    ProfilePanel* panel() const { return dynamic_cast<ProfilePanel*>(panels.curPanel().get()); }
    plat::ui::List& list() const { return *dynamic_cast<plat::ui::List*>(screen->find(LIST)); }
    // The set counter of the page in view.
    std::string counter() const
    {
        auto* page = list().rendererAt(panel()->currentPage());
        if (!page) {
            return "";
        }
        auto layout = std::dynamic_pointer_cast<plat::Sprite>(
            page->getChildByName(vk::mobile::elements::ProfileRenderer::LAYOUT));
        auto field =
            layout ? std::dynamic_pointer_cast<plat::TextField>(layout->getChildByName("gearset")) : nullptr;
        return field ? field->text() : "";
    }
    // One swipe a page to the right (dx < 0) or to the left.
    void swipe(double dx)
    {
        ASSERT_TRUE(screen->drag(LIST, dx, 0));
        frames(60);
    }
    bool arrowShown(const char* arrow) const { return screen->find(PANEL + arrow)->visible(); }
    // The set a fresh login of the account reads (the login renews the token: last in a run).
    int serverSet()
    {
        auto who = serverPlayer();
        return server->record(who)["curEquipSet"].get<int>();
    }
    // A copy of the signed-in character's record as another player (or the same one, fetched).
    std::shared_ptr<Player> fetched(int id)
    {
        auto record = std::make_shared<json>(main().record());
        (*record)["id"] = id;
        return Player::create(record);
    }
    std::size_t disposals(const Player& character) const
    {
        return log.count(character.toString() + " :: dispose");
    }
};

TEST_F(ProfilePanelTest, ThePagerStartsOnTheWornSetAndItsArrowsFollowThePage)
{
    main().setCurEquipSet(3);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(panel()->currentPage(), 3);
    EXPECT_EQ(counter(), "4/5");
    EXPECT_TRUE(arrowShown(ProfilePanel::ARROW_LEFT));
    EXPECT_TRUE(arrowShown(ProfilePanel::ARROW_RIGHT));
    EXPECT_FALSE(screen->isEnabled(PANEL + "btnProfile"));
    EXPECT_TRUE(screen->isEnabled(PANEL + "btnSkill"));

    swipe(-500);
    EXPECT_EQ(panel()->currentPage(), 4);
    EXPECT_EQ(counter(), "5/5");
    EXPECT_TRUE(arrowShown(ProfilePanel::ARROW_LEFT));
    EXPECT_FALSE(arrowShown(ProfilePanel::ARROW_RIGHT));
    for (int page = 3; page >= 0; --page) {
        swipe(500);
    }
    EXPECT_EQ(panel()->currentPage(), 0);
    EXPECT_EQ(counter(), "1/5");
    EXPECT_FALSE(arrowShown(ProfilePanel::ARROW_LEFT));
    EXPECT_TRUE(arrowShown(ProfilePanel::ARROW_RIGHT));
    EXPECT_EQ(screen->text(LIST + "/**/titleHP"), "HP");
    EXPECT_EQ(screen->text(LIST + "/**/charname"), "Aiko");
    EXPECT_FALSE(screen->findAll(LIST + "/**/posGear/*").empty());
}

TEST_F(ProfilePanelTest, LeavingWithAnotherPageInViewSavesThatSetOnBothSides)
{
    struct Case
    {
        const char* what;
        std::vector<double> swipes;
        const char* leaveBy;
        int set;
    };
    for (const Case& c : {Case{"back on the first page", {-500, 500}, "btnClose", 0},
                          Case{"the second page, by the Close", {-500}, "btnClose", 1},
                          Case{"the third page, by the gear tab", {-500, -500}, "btnGear", 2}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        ASSERT_NO_FATAL_FAILURE(startPastTutorial());
        ASSERT_NO_FATAL_FAILURE(open());
        for (const double dx : c.swipes) {
            ASSERT_NO_FATAL_FAILURE(swipe(dx));
        }
        log.clear();
        screen->clearSounds();
        ASSERT_TRUE(screen->tap(PANEL + c.leaveBy));
        ASSERT_TRUE(run->settle()) << log.text();
        EXPECT_EQ(screen->sounds(), std::vector<std::string>{PanelCore::SELECT});
        EXPECT_EQ(main().curEquipSet(), c.set);
        EXPECT_EQ(log.contains("character/equip/"), c.set != 0);
        EXPECT_EQ(serverSet(), c.set);
    }
}

TEST_F(ProfilePanelTest, APanelClearedByASceneChangeLeavesTheWornSet)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(swipe(-500));
    ASSERT_EQ(main().curEquipSet(), 1) << "the page in view dresses the character";
    log.clear();
    panels.clearPanels();
    frames(30);
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(main().curEquipSet(), 0);
    EXPECT_FALSE(log.contains("character/equip/"));
    EXPECT_EQ(serverSet(), 0);
}

TEST_F(ProfilePanelTest, AnotherPlayersProfileHasEveryTabOffAndItsCloseGoesBackToTheOpener)
{
    struct Case
    {
        const char* tab;
        int id; // 0: the signed-in character itself
        const char* backTo;
    };
    const int own = main().id();
    for (const Case& c : {Case{"FriendHub", 100001234, "FriendListPanel"},
                          Case{"FriendRecruit", 100001235, "FriendListPanel"},
                          Case{"ArenaChallenge", 100001236, "ArenaPreparation"},
                          Case{"LeaderboardPanel", own, "LeaderboardPanel"},
                          Case{"LeaderboardPanel", 0, "LeaderboardPanel"}}) {
        SCOPED_TRACE(std::string(c.tab) + " " + std::to_string(c.id));
        std::shared_ptr<Player> shown = c.id == 0 ? hub().mainChar : fetched(c.id);
        shown->setCurEquipSet(2);
        panels.setProfileCharacter(shown);
        ASSERT_NO_FATAL_FAILURE(open(c.tab));
        EXPECT_EQ(panel()->currentPage(), 2);
        for (const std::string& button : PanelCore::pageButtons()) {
            EXPECT_EQ(static_cast<bool>(screen->isEnabled(PANEL + button)),
                      (c.id == own || c.id == 0) && button != "btnProfile")
                << button;
        }
        ASSERT_NO_FATAL_FAILURE(swipe(-500));
        log.clear();
        const std::string tabBefore = c.tab;
        ASSERT_TRUE(screen->tap(PANEL + "btnClose"));
        frames(30);
        EXPECT_EQ(panelName(), c.backTo);
        // The arena preparation opened with no arena fight says so.
        if (screen->find("PopupLayer/**/OK")) {
            ASSERT_TRUE(screen->answer("OK"));
        }
        EXPECT_EQ(panels.curTab().value_or(""), c.tab);
        EXPECT_EQ(panels.profileCharacter(), hub().mainChar.get()) << "the viewed player was let go";
        // The fetched copy of the own character shares its id: one dispose, the copy's.
        EXPECT_EQ(disposals(*shown), c.id == 0 ? 0U : 1U);
        EXPECT_EQ(shown->curEquipSet(), c.id == 0 ? 3 : 2) << "only the own choice is kept";
        panels.clearPanels();
        main().useEquipSet(0, false);
        frames(30);
    }
}

} // namespace
