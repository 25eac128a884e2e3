// The options window played by taps in a signed-in run: the on/off buttons of music and sound
// effects with their sounds and saved settings, the clock and its timer, help and contact.
#include "ScreenRunFixture.h"

#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "data/Config.h"
#include "mobile/view/OptionPanel.h"
#include "platform/core/FrameClock.h"
#include "platform/services/UrlLauncher.h"
#include "utils/TimeUtil.h"

using vk::controller::PanelManager;
using vk::data::Config;
using vk::mobile::view::OptionPanel;

namespace {

class OptionPanelTest : public ScreenRunFixture
{
protected:
    // Each test starts signed in, with the window open and at rest. The sounds are cleared last,
    // so that a test hears just what its own taps cause.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startPastTutorial());
        plat::UrlLauncher::instance().setSpawning(false);
        PanelManager::getInstance().showPanel(OptionPanel::VIEW_NAME);
        ASSERT_TRUE(screen->until([&] { return screen->find(button(OptionPanel::BTN_CLOSE)) != nullptr; }));
        screen->stepSeconds(0.5);
        screen->clearSounds();
    }
    void TearDown() override
    {
        plat::UrlLauncher::instance().setSpawning(true);
        ScreenRunFixture::TearDown();
    }
    static std::string button(const char* name) { return std::string("**/OptionPanel/content/") + name; }
    // Reads the value the running game uses, while storedSetting loads the settings from storage
    // again. Comparing the two shows whether a choice was really saved and not merely applied.
    int setting(const char* key) const { return hub().getSetting(key); }
    // The fallback -1 is neither on (1) nor off (0), so a key missing from storage fails the
    // comparison instead of passing as "off".
    int storedSetting(const char* key) const { return hub().storageManager->loadSettings().value(key, -1); }
    OptionPanel* panel() const { return dynamic_cast<OptionPanel*>(screen->find("**/OptionPanel")); }
};

TEST_F(OptionPanelTest, TheButtonOfTheCurrentStateRefusesAndTheOtherSwitchesAndSaves)
{
    // The test relies on music being on at the start: this makes the "on" button the disabled one
    // and gives the later switch to 0 something to change.
    ASSERT_EQ(setting(Config::SETTING_BGM), 1);
    EXPECT_FALSE(screen->isEnabled(button(OptionPanel::BTN_BGM_ON)));
    EXPECT_TRUE(screen->isEnabled(button(OptionPanel::BTN_BGM_OFF)));
    ASSERT_TRUE(hub().isPlayingSound());

    // The button reports itself as disabled and yet takes the tap: it answers with the "forbid"
    // sound and leaves the setting alone, instead of being dead to touch.
    ASSERT_TRUE(screen->tap(button(OptionPanel::BTN_BGM_ON)));
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"forbid"});
    EXPECT_EQ(setting(Config::SETTING_BGM), 1);

    // The music stops at once, before the window closes, and the choice is on the device.
    ASSERT_TRUE(screen->tap(button(OptionPanel::BTN_BGM_OFF)));
    EXPECT_EQ(setting(Config::SETTING_BGM), 0);
    EXPECT_EQ(storedSetting(Config::SETTING_BGM), 0);
    EXPECT_FALSE(hub().isPlayingSound());
    EXPECT_TRUE(screen->isEnabled(button(OptionPanel::BTN_BGM_ON)));
    EXPECT_FALSE(screen->isEnabled(button(OptionPanel::BTN_BGM_OFF)));

    ASSERT_TRUE(screen->tap(button(OptionPanel::BTN_BGM_ON)));
    EXPECT_TRUE(hub().isPlayingSound());
    EXPECT_EQ(storedSetting(Config::SETTING_BGM), 1);
}

TEST_F(OptionPanelTest, SwitchingTheEffectsOffStillSoundsAndSwitchingThemOnIsSilent)
{
    // Switching off is heard because the sound comes while effects are still on. Switching on is
    // silent for the same reason: the tap is answered while they are still off.
    ASSERT_TRUE(screen->tap(button(OptionPanel::BTN_SOUND_OFF)));
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"select"});
    EXPECT_EQ(storedSetting(Config::SETTING_SOUND), 0);
    screen->clearSounds();

    ASSERT_TRUE(screen->tap(button(OptionPanel::BTN_SOUND_ON)));
    EXPECT_TRUE(screen->sounds().empty());
    EXPECT_EQ(setting(Config::SETTING_SOUND), 1);
    EXPECT_FALSE(screen->isEnabled(button(OptionPanel::BTN_SOUND_ON)));
}

TEST_F(OptionPanelTest, TheClockShowsTheServerTimeEveryThirtySecondsUntilTheWindowCloses)
{
    using vk::utils::TimeUtil;
    const std::string clock = button(OptionPanel::SERVER_TIME);
    // 2014-07-05 09:05 UTC.
    constexpr std::int64_t JULY = 1404551100000;
    // Month and day are written without a leading zero, hour and minute with two digits: "2014-7-5
    // 09:05". The finished time is then put into the language file's "option1" text.
    EXPECT_EQ(OptionPanel::clockText(JULY),
              vk::controller::LanguageManager::getInstance().get("option1", "2014-7-5 09:05"));
    EXPECT_EQ(screen->text(clock), OptionPanel::clockText(TimeUtil::nowMs()));

    // The clock is moved while the window is already open, so the text can change only when the
    // panel's own timer fires.
    const TimeUtil::FixedNow later(JULY);
    // SetUp has already spent half a second or a little more with the window open. Another 29
    // seconds stay short of thirty, and the 1.5 after them go past it.
    screen->stepSeconds(29);
    EXPECT_NE(screen->text(clock), OptionPanel::clockText(JULY));
    screen->stepSeconds(1.5);
    EXPECT_EQ(screen->text(clock), OptionPanel::clockText(JULY));

    ASSERT_NE(panel(), nullptr);
    // The timer's id is taken while the panel exists. Once the window has closed there is no panel
    // to ask, but the frame clock can still be asked whether the call is there.
    const plat::CallId timer = panel()->clockTimer();
    ASSERT_TRUE(plat::FrameClock::main().hasCall(timer));
    ASSERT_TRUE(screen->tap(button(OptionPanel::BTN_CLOSE)));
    screen->stepSeconds(0.5);
    EXPECT_EQ(screen->find("**/OptionPanel"), nullptr);
    EXPECT_FALSE(plat::FrameClock::main().hasCall(timer));
}

TEST_F(OptionPanelTest, HelpOpensTheSupportPageAndContactStartsAMailToSupport)
{
    // Both values are set after the window has opened, so the buttons must read them at the tap
    // and not keep a copy from when the panel was built.
    Config::SUPPORT_URL = "https://support.tessaroc.example/help";
    Config::EMAIL_CS = "help@tessaroc.example";
    ASSERT_TRUE(screen->tap(button(OptionPanel::BTN_HELP)));
    EXPECT_EQ(plat::UrlLauncher::instance().lastOpened(), Config::SUPPORT_URL);
    ASSERT_TRUE(screen->tap(button(OptionPanel::BTN_CONTACT)));
    EXPECT_EQ(plat::UrlLauncher::instance().lastOpened(), "mailto:help@tessaroc.example");
}

} // namespace
