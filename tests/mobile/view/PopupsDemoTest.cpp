// The developer's popup demo walked headless, step by step, as the screenshot script walks it in
// a window: every popup comes, is answered, and the next one follows.
#include "mobile/view/PopupsDemo.h"

#include "PopupFixture.h"
#include "mobile/view/MergeAccountOffer.h"
#include "mobile/view/PopupTooltip.h"
#include "platform/movie/MovieLibrary.h"
#include "support/AssetRowStorage.h"
#include "support/TempDir.h"

using namespace popup_test;
using testing_support::AssetRowStorage;
using vk::controller::GameManager;
using vk::mobile::view::MergeAccountOffer;
using vk::mobile::view::PopupsDemo;

namespace {

// Keeps the help status as a device's storage does.
struct HelpStatusStorage : AssetRowStorage
{
    // Starts as an empty object, so no help page counts as seen until a status is saved. Later
    // loads return the last status saved.
    json helpStatus = json::object();
    json loadHelpStatus() override { return helpStatus; }
    void saveHelpStatus(const json& status) override { helpStatus = status; }
};

// Runs the demo from start to end. The demo writes a log line for each step, and reached() waits
// for that line before the test answers the popup, which in turn lets the demo go on.
class PopupsDemoTest : public PopupFixture
{
protected:
    std::shared_ptr<HelpStatusStorage> storage = std::make_shared<HelpStatusStorage>();

    void SetUp() override
    {
        PopupFixture::SetUp();
        GameManager::storageManager = storage;
        // The help step loads this picture near the end of the run, so it has to be on the server
        // before the demo starts.
        storage->server[PopupsDemo::HELP_PAGE] = AssetRowStorage::pngRow(PopupsDemo::HELP_PAGE, 800, 1040);
        const std::string movie =
            testing_support::TempDir::read(std::string(TESSAROC_SOURCE_DIR) + "/assets/swf/UIMain.svg");
        ASSERT_TRUE(plat::MovieLibrary::load(movie, "UIMain.svg").ok());
    }
    void TearDown() override
    {
        GameManager::storageManager.reset();
        PopupFixture::TearDown();
    }
    bool reached(const std::string& step)
    {
        // Searches the whole log, which is never cleared here, so a step counts as reached even if
        // its line came earlier.
        return screen.until([&] { return log.contains("PopupsDemo :: showing >> " + step); }, 300);
    }
};

TEST_F(PopupsDemoTest, EveryPopupComesInTurnOnceThePreviousOneIsAnswered)
{
    PopupsDemo demo;
    demo.start();
    ASSERT_TRUE(reached("tooltip"));
    EXPECT_NE(screen.find("InfoLayer/tooltip"), nullptr);
    // A touch elsewhere on the screen ends the tooltip step.
    screen.tapAt(700, 560);

    ASSERT_TRUE(reached("reward"));
    EXPECT_EQ(screen.findAll("PopupLayer/**/reward/posItem/*").size(), 7u);
    // Seven icons are all shown by 1.45 s, and OK refuses taps until then.
    screen.stepSeconds(1.5);
    ASSERT_TRUE(screen.tap("PopupLayer/**/reward/btnOK"));

    ASSERT_TRUE(reached("merge"));
    // The two messages that come before the offer are answered first.
    ASSERT_TRUE(screen.answer("OK"));
    ASSERT_TRUE(screen.answer("OK"));
    ASSERT_TRUE(screen.until([&] {
        auto* offer = dynamic_cast<MergeAccountOffer*>(
            screen.find("PopupLayer/PopupView/" + std::string(MergeAccountOffer::SYMBOL)));
        return offer && offer->isReady();
    }));
    EXPECT_TRUE(screen.isVisible("PopupLayer/**/btnHelp"));
    // The offer has a help page, as its visible button shows, yet the page must not open by itself
    // here, or it would cover the buttons.
    EXPECT_EQ(screen.find("PopupLayer/PopupView/help"), nullptr) << "its first-visit page is not in the way";
    EXPECT_EQ(screen.text("PopupLayer/**/charname1"), "Aiko") << "the social account's ninja stays";
    ASSERT_TRUE(screen.answer(MergeAccountOffer::CANCEL));

    ASSERT_TRUE(reached("banner"));
    EXPECT_NE(screen.find("InfoLayer/storyBanner"), nullptr);
    // The banner needs no answer: the demo moves on to the messages by itself.
    ASSERT_TRUE(reached("messages"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(screen.answer("OK")) << i;
    }

    ASSERT_TRUE(reached("help"));
    // Waits for the picture so that the tap beside the page closes a loaded page, not one still
    // loading.
    ASSERT_TRUE(screen.until([&] { return screen.find("PopupLayer/**/help/page/**/picture") != nullptr; }))
        << log.text();
    screen.tapAt(20, 620);
    ASSERT_TRUE(screen.until([&] { return log.contains("PopupsDemo :: done"); }, 120));
    EXPECT_EQ(view->numChildren(), 0);
}

} // namespace
