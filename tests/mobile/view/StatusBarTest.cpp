// The village's status bar on the packaged "UIMain.StatusBar" symbol, through the screen harness:
// what it shows for a character, the stamina countdown it receives, gold counting to a new value,
// bars that stay on their track whatever the numbers, and a disposed bar that hears nothing more.
#include "mobile/view/StatusBar.h"

#include "data/Config.h"
#include "data/Formula.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/ScreenTest.h"

using namespace screen_test;
using vk::controller::Account;
using vk::controller::EventManager;
using vk::data::Formula;
using vk::mobile::view::StatusBar;

namespace {

// Each test runs with the mobile game type and the UIMain movie loaded. The bar is a singleton and
// the game type a global, so TearDown disposes the bar that may be left and writes the type back;
// otherwise the next test would start from this one's state.
class StatusBarTest : public ScreenTest
{
protected:
    // Taken when the fixture is constructed, before SetUp overwrites the global.
    std::string gameType = vk::data::Config::GAME_TYPE;

    void SetUp() override
    {
        ScreenTest::SetUp();
        vk::data::Config::GAME_TYPE = vk::data::Config::GAME_MOBILE;
        loadMovie(packagedMovie("UIMain"));
    }
    void TearDown() override
    {
        // Asked first because getInstance() would build a new bar just to dispose it.
        if (StatusBar::exists()) {
            StatusBar::getInstance()->dispose();
        }
        vk::data::Config::GAME_TYPE = gameType;
        ScreenTest::TearDown();
    }

    // The bar on "MenuLayer", as the village puts it, its layout built and the counts run out.
    std::shared_ptr<StatusBar> showBar()
    {
        std::shared_ptr<StatusBar> bar = StatusBar::getInstance();
        screen->gameStage().addToLayer("MenuLayer", bar);
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns the bar.
        EXPECT_TRUE(screen->until([&] { return bar->layout()->isReady(); })) << log.text();
        // A little over the second that a count takes, so the fields read their final numbers.
        screen->stepSeconds(1.1);
        return bar;
    }
    std::string field(const std::string& name) const
    {
        return screen->text("MenuLayer/StatusBar/**/" + name);
    }
    // The filled share of a bar is its horizontal scale: 0 is empty, 1 is full. The bar must be on
    // stage, because the result of find is used directly.
    double fill(const std::string& name) const
    {
        return screen->find("MenuLayer/StatusBar/**/" + name)->scaleX();
    }
};

} // namespace

TEST_F(StatusBarTest, ABeginnerSeesNameLevelNoExperienceAndAFullStaminaBar)
{
    signIn(player({{"jade", 7}}));
    Account::getInstance().setJade(7);
    showBar();
    EXPECT_EQ(field("charname"), "Aiko");
    EXPECT_EQ(field("level"), "1");
    EXPECT_EQ(field("gold"), "100");
    EXPECT_EQ(field("jade"), "7");
    // The text is the XP gained within the level over the XP the level spans. For level 1 the span
    // is levelToXp(2) - 0.
    EXPECT_EQ(field("xp"), "0 / " + std::to_string(Formula::levelToXp(2)));
    EXPECT_DOUBLE_EQ(fill("xpBar"), 0) << "L(1) is 0: an empty bar";
    EXPECT_EQ(field("stamina"), "30/30");
    EXPECT_DOUBLE_EQ(fill("staminaBar"), 1);
    EXPECT_EQ(screen->iconIds("MenuLayer/StatusBar/**/posHead"), std::vector<int>{1510001});
    // The empty XP fill (scaled to nothing) takes no touch: what lies under the bar stays tappable.
    const std::string hit = screen->pathOf(screen->stage().stage().hitTest({480, 560}));
    EXPECT_EQ(hit.find("StatusBar"), std::string::npos) << hit;
    EXPECT_EQ(screen->find("**/btnFullscreen"), nullptr) << "the mobile build has no full-screen button";
    EXPECT_NE(screen->find("**/btnOption"), nullptr);

    // Whether the full-screen button stays depends on the game type, so the old bar goes first and
    // showBar() builds another one under the web type.
    StatusBar::getInstance()->dispose();
    vk::data::Config::GAME_TYPE = vk::data::Config::GAME_WEB;
    showBar();
    EXPECT_NE(screen->find("**/btnFullscreen"), nullptr) << "the web build keeps it for the village";
}

TEST_F(StatusBarTest, TheStaminaCountdownShowsTheTimeToTheNextPoint)
{
    signIn(player({{"cur_stamina", 10}, {"max_stamina", 30}}));
    showBar();
    EventManager& hub = EventManager::getInstance();
    // Asserted rather than expected, because the next line calls it.
    ASSERT_TRUE(hub.staUpdate) << "the bar receives the countdown once its layout is ready";
    // 125 seconds are 2 * 60 + 5, shown as 02:05 after the stamina.
    hub.staUpdate(125);
    EXPECT_EQ(field("stamina"), "10/30 (02:05)");
    EXPECT_NEAR(fill("staminaBar"), 1.0 / 3, 1e-9);
    hub.staUpdate(0); // the timer stopped
    EXPECT_EQ(field("stamina"), "10/30");
}

TEST_F(StatusBarTest, GoldCountsUpToTheNewValueInASecond)
{
    signIn();
    showBar();
    ASSERT_EQ(field("gold"), "100");
    Account::getInstance().setGold(160); // raises "StatusUpdate"
    std::vector<int> seen;
    // Reads the field after each step and keeps a number only when it differs from the last one
    // kept, so a value that stands for several frames counts once.
    for (int frame = 0; frame < 66; ++frame) {
        screen->step();
        const int shown = std::stoi(field("gold"));
        if (seen.empty() || seen.back() != shown) {
            seen.push_back(shown);
        }
    }
    ASSERT_GT(seen.size(), 10u) << "counted through the values between";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The first step's reading is kept in any case, so this also says that the count moves from
    // the very first frame.
    EXPECT_GT(seen.front(), 100);
    EXPECT_EQ(seen.back(), 160);
}

TEST_F(StatusBarTest, BarsStayOnTheirTrackWhateverTheNumbers)
{
    // The expected fills are scales from 0 to 1. An empty xpText leaves the XP text unchecked.
    struct Case
    {
        const char* what;
        json record;
        double stamina, xp;
        std::string xpText;
    };
    const int top = 1000; // far past the end of the curve: levels there span no XP
    ASSERT_EQ(Formula::levelToXp(top), Formula::levelToXp(top + 1));
    // The span of level 3, the second number in the text of the last case.
    const std::string third = std::to_string(Formula::levelToXp(4) - Formula::levelToXp(3));
    // Stamina 5 of 0 must not divide into a fill, and 45 of 30 would be 1.5 but stops at 1. With
    // no XP at level 3 the progress is minus levelToXp(3): the text shows that negative number as
    // it is, while the fill stops at 0.
    const Case cases[] = {
        {"no stamina maximum", player({{"cur_stamina", 5}, {"max_stamina", 0}}), 0, 0, ""},
        {"stamina over the maximum", player({{"cur_stamina", 45}, {"max_stamina", 30}}), 1, 0, ""},
        {"a level that spans no XP", player({{"level", top}, {"xp", Formula::levelToXp(top)}}), 1, 0,
         "0 / 0"},
        {"XP below the level's floor", player({{"level", 3}, {"xp", 0}}), 1, 0,
         std::to_string(-Formula::levelToXp(3)) + " / " + third},
    };
    for (const Case& c : cases) {
        signIn(c.record);
        // One bar serves all the cases: the first builds it, the later ones sign in beneath it and
        // rely on update() to redraw it.
        if (!StatusBar::exists()) {
            showBar();
        }
        StatusBar::getInstance()->update();
        EXPECT_EQ(fill("staminaBar"), c.stamina) << c.what;
        EXPECT_EQ(fill("xpBar"), c.xp) << c.what;
        if (!c.xpText.empty()) {
            EXPECT_EQ(field("xp"), c.xpText) << c.what;
        }
    }
}

TEST_F(StatusBarTest, ADisposedBarHearsNothingAndTheNextOneIsFresh)
{
    signIn();
    std::shared_ptr<StatusBar> bar = showBar();
    const std::weak_ptr<StatusBar> old = bar;
    bar->dispose();
    // The test's own pointer has to go too, or it would keep the bar alive and the weak pointer
    // could not expire.
    bar.reset();
    EXPECT_TRUE(old.expired()) << "released and forgotten";
    EXPECT_FALSE(StatusBar::exists());
    EventManager& hub = EventManager::getInstance();
    // The bar is reached in two ways, by the countdown callback and by the status listener, and
    // dispose() has to undo both.
    EXPECT_FALSE(hub.staUpdate);
    EXPECT_EQ(hub.listenerCount(EventManager::STATUS_UPDATE), 0u);
    Account::getInstance().setGold(500); // a status event nobody hears
    screen->step(2);
    EXPECT_EQ(screen->find("MenuLayer/StatusBar"), nullptr);

    GameManager::i()->mainChar->setStaminaData(12, 0, 30);
    showBar();
    // Set while no bar existed, so the new one must have read the account when it was built rather
    // than waited for an event.
    EXPECT_EQ(field("gold"), "500");
    EXPECT_EQ(field("stamina"), "12/30");
}

TEST_F(StatusBarTest, ABarDisposedBeforeItsLayoutCameNeverListens)
{
    signIn();
    std::shared_ptr<StatusBar> bar = StatusBar::getInstance();
    bar->dispose();
    // Time for the layout to arrive after the disposal, the moment at which a live bar would hook
    // itself to the hub.
    screen->step(3);
    EXPECT_FALSE(EventManager::getInstance().staUpdate);
    EXPECT_EQ(EventManager::getInstance().listenerCount(EventManager::STATUS_UPDATE), 0u);
}
