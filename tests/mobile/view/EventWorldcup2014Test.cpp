// The football-cup event over the village of a player with 30 jade: an out team spends nothing,
// backing a team of 30 asks first and then takes the confirmed jade and shows the new pot, a
// team the player cannot afford makes no call, and after a fresh login the client and the server
// agree (the backed team stays "Backed!"). A closed event only says so and gives the village back.
#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/PanelManager.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/view/EventWorldcup2014.h"
#include "mobile/view/EventWorldcup2014Renderer.h"
#include "platform/display/Button.h"
#include "platform/ui/List.h"

#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::PanelManager;
using vk::mobile::view::EventWorldcup2014;
using vk::mobile::view::EventWorldcup2014Renderer;

namespace {

TEST(EventWorldcup2014RulesTest, PagePicturesStayInTheEventFolder)
{
    EXPECT_EQ(EventWorldcup2014Renderer::picturePath("cup_group_a"), "images/event/cup_group_a.png");
    EXPECT_EQ(EventWorldcup2014Renderer::picturePath("final-2.v2"), "images/event/final-2.v2.png");
    for (const char* bad :
         {"", ".", "..", "../login", "a/b", "..\\x", "x?y=1", "%2e%2e", "http://host/x", " a"}) {
        EXPECT_EQ(EventWorldcup2014Renderer::picturePath(bad), std::nullopt) << bad;
    }
}

class EventWorldcup2014Test : public ScreenRunFixture
{
protected:
    PanelManager& panels = PanelManager::getInstance();

    EventWorldcup2014* panel() const { return dynamic_cast<EventWorldcup2014*>(panels.curPanel().get()); }
    void open()
    {
        panels.showPanel(EventWorldcup2014::VIEW_NAME);
        ASSERT_TRUE(pump([&] { return teamButton(1) != nullptr; }, 900)) << log.text();
        frames(40);
    }
    plat::Button* teamButton(int id) const
    {
        return dynamic_cast<plat::Button*>(
            screen->find("PanelLayer/EventWorldcup2014/**/" + std::to_string(id)));
    }
    std::string pot() const { return screen->text("PanelLayer/EventWorldcup2014/**/tfTessarocPot"); }
    int backings()
    {
        auto who = serverPlayer();
        server->login(who);
        return static_cast<int>(server->call(who, "event/get")["supported"].size());
    }
};

TEST_F(EventWorldcup2014Test, BackingATeamTakesTheConfirmedJadeAndBothSidesAgreeAfterALogin)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial({}, {{"jade", 30}}));
    ASSERT_EQ(Account::getInstance().jade(), 30);
    ASSERT_NO_FATAL_FAILURE(open());

    // The first of two pages: no way back, one page on.
    EXPECT_FALSE(screen->isVisible("PanelLayer/EventWorldcup2014/**/imgarrowleft"));
    EXPECT_TRUE(screen->isVisible("PanelLayer/EventWorldcup2014/**/imgarrowright"));
    EXPECT_EQ(pot(), "5000");
    ASSERT_NE(teamButton(3), nullptr);
    EXPECT_EQ(teamButton(3)->text(), "Out...");
    EXPECT_DOUBLE_EQ(teamButton(3)->alpha(), 0.5);
    EXPECT_EQ(teamButton(1)->text(), "30 Jade");
    EXPECT_EQ(teamButton(1)->fontColor(), 0x00FF00u);
    // The page's picture from the asset server and the hot team's mark from the event atlas.
    ASSERT_TRUE(
        pump([&] { return screen->find("PanelLayer/EventWorldcup2014/**/page/picture") != nullptr; }, 600))
        << log.text();
    EXPECT_EQ(screen->findAll("PanelLayer/EventWorldcup2014/**/teams/icon_hot").size(), 1u);

    // An out team: a notice, nothing spent.
    ASSERT_TRUE(screen->tap(*teamButton(3)));
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300));
    EXPECT_EQ(run->popupText(), EventWorldcup2014::TEAM_OUT);
    ASSERT_TRUE(screen->answer("OK"));

    // Backing team 1 for all 30 jade.
    ASSERT_TRUE(screen->tap(*teamButton(1)));
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300));
    EXPECT_EQ(run->popupText(), "Are you sure to support Akatsu with 30 Jades?");
    ASSERT_TRUE(screen->answer("Jade"));
    EXPECT_EQ(teamButton(1)->text(), "Backed!");
    EXPECT_FALSE(teamButton(1)->enabled());
    EXPECT_EQ(teamButton(1)->fontColor(), 0xFFFFFFu);
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(Account::getInstance().jade(), 0);
    EXPECT_EQ(pot(), "5030");
    EXPECT_TRUE(EventWorldcup2014::isSupported(1));

    // Team 2 costs 20: with none left, a notice naming the price and no call.
    ASSERT_TRUE(screen->tap(*teamButton(2)));
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 300));
    EXPECT_NE(run->popupText().find("20"), std::string::npos) << run->popupText();
    EXPECT_NE(run->popupText().find("Moriha"), std::string::npos) << run->popupText();
    ASSERT_TRUE(screen->answer("OK"));
    ASSERT_TRUE(run->settle());
    EXPECT_TRUE(teamButton(2)->enabled());

    // A swipe to the last page: the arrows turn round, and its hot team's mark blinks as well.
    ASSERT_TRUE(screen->drag("PanelLayer/EventWorldcup2014/**/scrollContainer", -500, 0));
    frames(90);
    EXPECT_EQ(panel()->list()->selectedPage(), 1);
    EXPECT_TRUE(screen->isVisible("PanelLayer/EventWorldcup2014/**/imgarrowleft"));
    EXPECT_FALSE(screen->isVisible("PanelLayer/EventWorldcup2014/**/imgarrowright"));
    ASSERT_NE(teamButton(6), nullptr);
    EXPECT_TRUE(vk::mobile::utils::BlinkAndSpin::instance().blinking(
        teamButton(6)->parent()->getChildByName(EventWorldcup2014Renderer::HOT).get()));

    ASSERT_TRUE(screen->tap("PanelLayer/EventWorldcup2014/**/btnClose"));
    ASSERT_TRUE(pump([&] { return villageReady() && !panels.curPanel(); }, 300));
    EXPECT_TRUE(EventWorldcup2014::supported().empty()) << "cleared on close";

    ASSERT_TRUE(run->settle());
    ASSERT_TRUE(run->boot()) << log.text();
    hub().loginAccount();
    ASSERT_TRUE(pump([&] { return villageReady(); })) << log.text();
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(Account::getInstance().jade(), 0);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(teamButton(1)->text(), "Backed!");
    EXPECT_FALSE(teamButton(1)->enabled());
    EXPECT_EQ(pot(), "5030");
    EXPECT_EQ(backings(), 1) << "the unaffordable team was never sent";
}

TEST_F(EventWorldcup2014Test, AClosedEventSaysSoAndGivesTheVillageBack)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial(
        [](server::ServerOptions& options) { options.clock = [] { return std::int64_t{1900000000}; }; }));
    panels.showPanel(EventWorldcup2014::VIEW_NAME);
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 600)) << log.text();
    EXPECT_EQ(run->popupText(), EventWorldcup2014::INACTIVE);
    EXPECT_EQ(screen->find("PanelLayer/EventWorldcup2014/**/posImg"), nullptr)
        << "no layout for a closed event";
    ASSERT_TRUE(screen->answer("OK"));
    ASSERT_TRUE(pump([&] { return villageReady() && !panels.curPanel(); }, 300)) << log.text();
}

} // namespace
