// The popup view's windows through the screen harness: the reward window, the account-merge
// offer, the help viewer, the story banner and the advert picture, and the answer rule across
// them.
#include "PopupFixture.h"
#include "mobile/utils/ServerPicture.h"
#include "mobile/view/AdvertImage.h"
#include "mobile/view/HelpViewer.h"
#include "mobile/view/MergeAccountOffer.h"
#include "mobile/view/PopupTooltip.h"
#include "mobile/view/RewardWindow.h"
#include "mobile/view/StoryBanner.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/ui/ScrollContainer.h"
#include "support/AssetRowStorage.h"
#include "support/TempDir.h"

using namespace popup_test;
using testing_support::AssetRowStorage;
using vk::controller::GameManager;
using vk::mobile::view::AdvertImage;
using vk::mobile::view::HelpViewer;
using vk::mobile::view::MergeAccountOffer;
using vk::mobile::view::PopupView;
using vk::mobile::view::RewardWindow;
using vk::mobile::view::StoryBanner;

namespace {

// Opens popup windows through popup, finds them by their path on screen, steps the time and taps,
// then checks what is left on the layers. Callbacks made with note() write their label to calls,
// so an untouched calls list shows that a popup went without being answered. Pictures come from
// storage, whose server map a test has to fill before it opens the window that asks for them. The
// answer rule runs through the tests: closing the reward window, the help page or a message
// empties the popup view, the advert picture takes only itself away, and the banner on InfoLayer
// is not affected.
class PopupViewWindowsTest : public PopupFixture
{
protected:
    // The test and GameManager share this one object, so a test can put pictures in server and
    // later read asked and downloads to see what was requested.
    std::shared_ptr<AssetRowStorage> storage = std::make_shared<AssetRowStorage>();

    void SetUp() override
    {
        // The base fixture is set up before the storage goes in, and TearDown runs in the opposite
        // order. storageManager is static, so without the reset the storage would still be
        // installed when the next test starts.
        PopupFixture::SetUp();
        GameManager::storageManager = storage;
    }
    void TearDown() override
    {
        GameManager::storageManager.reset();
        PopupFixture::TearDown();
    }

    // Makes records with distinct ids counting up in tens from 1100010: golds(3) gives 1100010,
    // 1100020 and 1100030.
    static json golds(int count)
    {
        json list = json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back({{"id", 1100000 + 10 * (i + 1)}});
        }
        return list;
    }
    // Looks the window up anew on each call and gives null once it is closed, so tests that
    // dereference it directly rely on the window being open.
    RewardWindow* reward() const
    {
        return dynamic_cast<RewardWindow*>(screen.find("PopupLayer/PopupView/reward"));
    }
    // The icons of the reward window, in order.
    std::vector<plat::DisplayObject*> rewardIcons() const
    {
        return screen.findAll("PopupLayer/PopupView/reward/posItem/*");
    }
};

// The times follow from the 0.2 s stagger: the seventh icon starts 6 x 0.2 = 1.2 s after the
// first. At 1.3 s it is still fading and OK must refuse the tap, and by 1.45 s both the fade and
// the wait are over.
TEST_F(PopupViewWindowsTest, SevenRewardsFadeInOverTwoRowsAndOkWaitsForTheLast)
{
    popup.showReward(golds(7));
    ASSERT_NE(reward(), nullptr);
    EXPECT_EQ(view->getChildAt(0)->name(), PopupView::MASK);
    EXPECT_DOUBLE_EQ(view->getChildAt(0)->alpha(), PopupView::MASK_ALPHA);
    EXPECT_EQ(screen.text("PopupLayer/**/reward/title"), text("popup1"));
    EXPECT_EQ(screen.text("PopupLayer/**/reward/btnOK"), text("btn18"));
    EXPECT_NE(screen.find("PopupLayer/**/reward/posBackground/popupbg"), nullptr);

    const auto icons = rewardIcons();
    ASSERT_EQ(icons.size(), 7u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Five icons go to a row, 93 apart. Index 6 falls in column 6 % 5 = 1 of the second row,
        // so it is expected at x 93 and y 88.
        EXPECT_DOUBLE_EQ(icons[i]->x(), 93.0 * static_cast<double>(i % 5)) << i;
        EXPECT_DOUBLE_EQ(icons[i]->y(), i < 5 ? 5 : 88) << i;
        EXPECT_EQ(icons[i]->alpha(), 0.0) << "every icon starts transparent";
    }
    // The window is centred on the stage, its items across it.
    const plat::Rectangle window = reward()->getBounds(nullptr);
    // The stage centre is 480, 320. The bounds are taken in stage coordinates and compared within
    // one pixel, which leaves room for rounding in the layout.
    EXPECT_NEAR(window.x + window.width / 2, 480, 1);
    EXPECT_NEAR(window.y + window.height / 2, 320, 1);
    const plat::Rectangle items = screen.find("PopupLayer/**/reward/posItem")->getBounds(nullptr);
    EXPECT_NEAR(items.x + items.width / 2, 480, 1);

    screen.stepSeconds(0.3);
    EXPECT_GT(icons[0]->alpha(), 0.99);
    // The last icon has to be fully transparent here: its fade begins only at 1.2 s, long after
    // the first one is done.
    EXPECT_EQ(icons[6]->alpha(), 0.0);
    screen.stepSeconds(1.0); // 1.3 s: the last one is still fading in
    EXPECT_FALSE(reward()->takesInput());
    EXPECT_FALSE(screen.tap("PopupLayer/**/reward/btnOK")) << "OK waits for the last icon";
    screen.stepSeconds(0.15); // 1.45 s
    EXPECT_TRUE(reward()->takesInput());
    EXPECT_GT(icons[6]->alpha(), 0.99);
    screen.clearSounds();
    ASSERT_TRUE(screen.tap("PopupLayer/**/reward/btnOK"));
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"select"}));
}

// At the normal 0.2 s stagger, 60 icons would need 59 x 0.2 = 11.8 s before the last one even
// starts, so staggerFor must shorten the step for long lists. The layout has to give way as well,
// since every icon must stay between the window's sides and end above OK.
TEST_F(PopupViewWindowsTest, ManyRewardsStayInsideTheWindowAndOkComesWithinTwoSeconds)
{
    for (int count : {10, 11, 23, 60}) {
        popup.showReward(golds(count));
        const plat::Rectangle window = reward()->getBounds(nullptr);
        const plat::Rectangle ok = screen.find("PopupLayer/**/reward/btnOK")->getBounds(nullptr);
        const auto icons = rewardIcons();
        ASSERT_EQ(icons.size(), static_cast<std::size_t>(count));
        for (plat::DisplayObject* icon : icons) {
            const plat::Rectangle at = icon->getBounds(nullptr);
            EXPECT_GE(at.x, window.x) << count;
            EXPECT_LE(at.x + at.width, window.x + window.width) << count;
            EXPECT_LT(at.y + at.height, ok.y) << count << " rewards: an icon runs over OK";
        }
        // The sum is the moment the last icon is fully shown: one stagger for each gap between
        // icons, then one fade. The 1e-9 only absorbs floating-point rounding when the total lands
        // right on the limit.
        EXPECT_LE(RewardWindow::staggerFor(count) * (count - 1) + RewardWindow::FADE_SECONDS,
                  RewardWindow::MAX_FADE_TOTAL + 1e-9);
        screen.stepSeconds(RewardWindow::MAX_FADE_TOTAL + 0.05);
        // The tap proves that OK is live by then, and it also closes the window, so the next count
        // starts on an empty view.
        ASSERT_TRUE(screen.tap("PopupLayer/**/reward/btnOK")) << count;
    }
    EXPECT_DOUBLE_EQ(RewardWindow::staggerFor(7), RewardWindow::STAGGER_SECONDS) << "short lists keep 0.2 s";

    popup.showReward(json::array());
    EXPECT_TRUE(reward()->takesInput()) << "an empty list takes OK at once";
}

// The message is opened first and so lies under the reward window. One OK must clear both and
// bring the modal count to zero, yet the message's callback stays silent because nobody answered
// the message itself.
TEST_F(PopupViewWindowsTest, TheRewardsOkClearsAMessageBeneathWithoutItsCallback)
{
    popup.message("Quest complete", note("message ok"));
    popup.showReward(golds(2));
    // Two icons are through well before 0.7 s, as the second starts at 0.2 s. An earlier tap on OK
    // would be refused.
    screen.stepSeconds(0.7);
    ASSERT_TRUE(screen.tap("PopupLayer/**/reward/btnOK"));
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(popup.openModalCount(), 0u);
}

TEST_F(PopupViewWindowsTest, AnAnswerOnTopTakesTheWindowsBeneathButNotTheInfoLayer)
{
    // The picture is stored up front so that the help round has a page to load. The reward round
    // does not use it.
    storage->server["help/gear.png"] = AssetRowStorage::pngRow("help/gear.png", 400, 300);
    const std::vector<std::pair<std::string, std::function<void()>>> beneath = {
        {"reward", [this] { popup.showReward(golds(3)); }},
        {"help",
         [this] {
             popup.showHelp({{"url", "help/gear.png"}, {"title", "Your gear"}});
         }},
    };
    for (const auto& [name, open] : beneath) {
        // Each round compares the whole list, so entries left by the round before would make it
        // fail.
        calls.clear();
        popup.playStoryEvent(note("banner"));
        open();
        screen.stepSeconds(0.3);
        popup.confirm("Sure?", note("yes"), note("no"));
        ASSERT_TRUE(screen.answer("Yes")) << name;
        EXPECT_EQ(screen.find("PopupLayer/PopupView/" + name), nullptr) << name;
        EXPECT_EQ(boxes(), 0) << name;
        EXPECT_EQ(popup.openModalCount(), 0u) << name;
        // Only the confirm's own callback has run. The banner is still sweeping at this point, and
        // its callback must not be brought forward by the view being emptied.
        EXPECT_EQ(calls, (std::vector<std::string>{"yes"})) << name;
        EXPECT_NE(screen.find("InfoLayer/storyBanner"), nullptr) << "the banner is no modal popup: " << name;
        // The banner calls back 3.2 s after it starts. With the 0.3 s already stepped, this
        // reaches about 3.8 s, so its entry has to follow "yes".
        screen.stepSeconds(3.5);
        EXPECT_EQ(calls, (std::vector<std::string>{"yes", "banner"})) << name;
    }
}

TEST_F(PopupViewWindowsTest, TouchesOnTheRewardIconsShowTheirTooltips)
{
    popup.showReward(golds(1));
    // Gives the single icon time to finish its fade before it is touched.
    screen.stepSeconds(0.5);
    plat::DisplayObject* icon = rewardIcons().front();
    ASSERT_TRUE(screen.tap(*icon));
    // The tooltip came with the touch and left with its end.
    EXPECT_NE(view->tooltip(), nullptr);
    // The view keeps the tooltip object after taking it off the display list, which is why its
    // content can still be read below.
    EXPECT_EQ(view->tooltip()->parent(), nullptr);
    auto amount =
        std::dynamic_pointer_cast<plat::TextField>(view->tooltip()->content()->getChildByName("amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), "x10");
}

// ---- the merge offer ----

class MergeOfferTest : public PopupViewWindowsTest
{
protected:
    static constexpr int HEAD_OLD = 1500001;
    static constexpr int HEAD_NEW = 1500002;
    std::vector<bool> choices;

    void SetUp() override
    {
        PopupViewWindowsTest::SetUp();
        // The offer's layout is taken from this movie, so it must be loaded before a test opens
        // the offer.
        const std::string movie =
            testing_support::TempDir::read(std::string(TESSAROC_SOURCE_DIR) + "/assets/swf/UIMain.svg");
        ASSERT_TRUE(plat::MovieLibrary::load(movie, "UIMain.svg").ok());
    }
    // The account found on the server side of the merge. It alone carries an accessToken, which a
    // later test looks for in the log.
    json existing() const
    {
        return {{"id", 9},          {"connect", 7}, {"name", "Old Ninja"}, {"level", 12},
                {"head", HEAD_OLD}, {"jade", 40},   {"gold", 900},         {"accessToken", "tok-secret-123"}};
    }
    json local() const
    {
        return {{"id", 7},          {"name", "New Ninja"}, {"level", 3},
                {"head", HEAD_NEW}, {"jade", 5},           {"gold", 10}};
    }
    // Opens the offer and answers its two messages; true once the layout is ready.
    bool open()
    {
        // Two messages, popup2 and then popup3, come before the offer. Each OK is pressed only if
        // the expected text is showing, so a wrong order makes open() return false instead of
        // answering some other popup.
        popup.showMergeAccount(existing(), local(), [this](bool confirmed) { choices.push_back(confirmed); });
        if (screen.text("PopupLayer/**/txt") != text("popup2") || !screen.answer("OK")) {
            return false;
        }
        if (screen.text("PopupLayer/**/txt") != text("popup3") || !screen.answer("OK")) {
            return false;
        }
        // The layout is not there at once after the second OK, so this waits until the offer
        // exists and reports itself ready. The fields must not be read before that.
        return screen.until([this] {
            auto* offer = dynamic_cast<MergeAccountOffer*>(
                screen.find("PopupLayer/PopupView/" + std::string(MergeAccountOffer::SYMBOL)));
            return offer && offer->isReady();
        });
    }
    std::string field(const std::string& name) const { return screen.text("PopupLayer/**/" + name); }
};

TEST_F(MergeOfferTest, TheRowsShowWhichAccountStays)
{
    struct Case
    {
        int current;
        std::vector<std::string> stays, dropped; // id, name, level, jade
        int staysIcon, staysHead, droppedIcon, droppedHead;
    };
    // With 7 as the current account the local record stays, and with 8, which is neither record's
    // id, the existing one does. Swapping the two also swaps icons 13 and 1 and the heads.
    for (const Case& c :
         {Case{7, {"7", "New Ninja", "3", "5"}, {"9", "Old Ninja", "12", "40"}, 13, HEAD_NEW, 1, HEAD_OLD},
          Case{8, {"9", "Old Ninja", "12", "40"}, {"7", "New Ninja", "3", "5"}, 1, HEAD_OLD, 13, HEAD_NEW}}) {
        // Set before the offer opens, because the current id decides which record goes into the
        // first row.
        vk::controller::Account::getInstance().id = c.current;
        ASSERT_TRUE(open()) << log.text();
        const std::vector<std::string> parts = {"id", "charname", "level", "jade"};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(field(parts[i] + "1"), c.stays[i]) << "current " << c.current;
            EXPECT_EQ(field(parts[i] + "2"), c.dropped[i]) << "current " << c.current;
            // Suffix 1 is the account that stays, 2 the one that is dropped and 3 the result. The
            // result repeats the first row's id, name, level and jade and does not add up the two.
            EXPECT_EQ(field(parts[i] + "3"), c.stays[i]) << "current " << c.current;
        }
        EXPECT_EQ(screen.iconIds("PopupLayer/**/posIcon1"), (std::vector<int>{c.staysIcon}));
        EXPECT_EQ(screen.iconIds("PopupLayer/**/posHead1"), (std::vector<int>{c.staysHead}));
        EXPECT_EQ(screen.iconIds("PopupLayer/**/posIcon2"), (std::vector<int>{c.droppedIcon}));
        EXPECT_EQ(screen.iconIds("PopupLayer/**/posHead2"), (std::vector<int>{c.droppedHead}));
        // The result shows both icons, in the order 1, 13 whichever account stays, while its head
        // is the staying account's alone.
        EXPECT_EQ(screen.iconIds("PopupLayer/**/posIcon3"), (std::vector<int>{1, 13}));
        EXPECT_EQ(screen.iconIds("PopupLayer/**/posHead3"), (std::vector<int>{c.staysHead}));
        auto* result = dynamic_cast<plat::Sprite*>(screen.find("PopupLayer/**/posIcon3"));
        ASSERT_EQ(result->numChildren(), 2);
        // The second icon is placed by the first one's width plus a gap of 10, so the two never
        // overlap whatever their size.
        EXPECT_DOUBLE_EQ(result->getChildAt(1)->x(), result->getChildAt(0)->width() + 10);
        EXPECT_EQ(field(MergeAccountOffer::CONFIRM), text("btn26"));
        EXPECT_EQ(field(MergeAccountOffer::CANCEL), text("btn3"));
        EXPECT_NE(screen.find("PopupLayer/**/posBackground/panelbg"), nullptr);
        EXPECT_FALSE(screen.isVisible("PopupLayer/**/btnHelp")) << "no help page before login";
        // Closes the offer so that the next case opens on an empty view.
        ASSERT_TRUE(screen.answer(MergeAccountOffer::CANCEL));
    }
}

// The offer is opened once for each button and choices must end as exactly true, false. A button
// that answered twice, or an answer from one of the two opening messages, would lengthen the list.
TEST_F(MergeOfferTest, EitherButtonAnswersOnceAndTheTokenStaysOutOfTheLogAndTheScreen)
{
    for (bool confirm : {true, false}) {
        ASSERT_TRUE(open());
        // The messages answered inside open() may have left sounds, so the list is emptied to
        // count the button's click alone.
        screen.clearSounds();
        ASSERT_TRUE(screen.answer(confirm ? MergeAccountOffer::CONFIRM : MergeAccountOffer::CANCEL));
        EXPECT_EQ(view->numChildren(), 0);
        EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"select"}));
    }
    EXPECT_EQ(choices, (std::vector<bool>{true, false}));
    EXPECT_NO_SECRET_IN_LOG(log, "tok-secret-123");
}

// The message on top gets its answer and its callback runs. The offer beneath is removed with it,
// but its callback must not be called with either value, since a removal is not a refusal.
TEST_F(MergeOfferTest, AMessageAnsweredOverTheOfferTakesItAlongAndNothingIsChosen)
{
    ASSERT_TRUE(open());
    popup.message("Another thing", note("message ok"));
    ASSERT_TRUE(screen.answer("OK"));
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"message ok"}));
    EXPECT_TRUE(choices.empty());
}

TEST_F(MergeOfferTest, HelpClosedOverTheOfferTakesTheOfferAlongAndNothingIsChosen)
{
    storage->server["help/link.png"] = AssetRowStorage::pngRow("help/link.png", 400, 300);
    // Help pages are found by the window's symbol. With an entry here the offer gets its help
    // button and opens the page on the first visit; the tests without one see the button hidden.
    hub->helpData() = {{MergeAccountOffer::SYMBOL, {{"url", "help/link.png"}, {"title", "Linking"}}}};
    ASSERT_TRUE(open());
    // The first visit opens the page by itself, over the offer.
    ASSERT_TRUE(screen.until([this] { return screen.find("PopupLayer/PopupView/help") != nullptr; }));
    EXPECT_TRUE(screen.isVisible("PopupLayer/**/btnHelp"));
    // The last child is drawn on top, so this shows that the page lies over the offer and takes
    // the touches first.
    EXPECT_EQ(view->getChildAt(view->numChildren() - 1)->name(), "help");
    screen.step(5);
    screen.tapAt(480, 30); // on the title: it lets the touch through to the mask
    EXPECT_EQ(view->numChildren(), 0) << "the offer went with the page";
    EXPECT_TRUE(choices.empty()) << "neither the link nor the logout";
    EXPECT_EQ(popup.openModalCount(), 0u);
}

// ---- the help viewer ----

TEST_F(PopupViewWindowsTest, TheHelpViewerScrollsItsPageAndClosesOnATouchOfTheMask)
{
    // At 1200 high the picture is taller than the 590 view, so there is something to scroll, while
    // its width of 800 fits within 840.
    storage->server["help/gear.png"] = AssetRowStorage::pngRow("help/gear.png", 800, 1200);
    popup.message("Underneath", note("message ok"));
    popup.showHelp({{"url", "help/gear.png"}, {"title", "Your gear"}});
    auto* viewer = dynamic_cast<HelpViewer*>(screen.find("PopupLayer/PopupView/help"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_DOUBLE_EQ(viewer->getChildAt(0)->alpha(), HelpViewer::MASK_ALPHA);
    EXPECT_EQ(screen.text("PopupLayer/**/help/title"), "Your gear");
    // The title and the close marker must not catch touches. A tap on either falls through to the
    // mask, and the mask is what closes the page.
    EXPECT_FALSE(screen.isTouchable("PopupLayer/**/help/title"));
    EXPECT_FALSE(screen.isTouchable("PopupLayer/**/help/btnClose"));
    EXPECT_DOUBLE_EQ(screen.find("PopupLayer/**/help/btnClose")->x(), HelpViewer::CLOSE_X);
    const auto& page = viewer->page();
    EXPECT_DOUBLE_EQ(page->x(), 55);
    EXPECT_DOUBLE_EQ(page->y(), 70);
    EXPECT_DOUBLE_EQ(page->viewWidth(), 840);
    EXPECT_DOUBLE_EQ(page->viewHeight(), 590);
    EXPECT_EQ(page->scrollBarMode(), plat::ui::Scroller::ScrollBarMode::Always);
    EXPECT_NE(view->connecting(), nullptr);
    EXPECT_NE(view->connecting()->parent(), nullptr) << "the indicator shows while the page loads";

    // Loading runs over several frames. The page counts as loaded once its container holds one
    // item, and only then must the indicator be gone.
    ASSERT_TRUE(screen.until([&] { return page->numItems() == 1; })) << log.text();
    EXPECT_EQ(view->connecting()->parent(), nullptr);
    EXPECT_EQ(storage->downloads.size(), 1u);
    EXPECT_EQ(storage->downloads[0].files, (std::vector<std::string>{"help/gear.png"}));
    EXPECT_GT(page->maxVerticalScrollPosition(), 0) << "a tall page scrolls";

    // This point lies within the page, which spans x 55 to 895 and y from 70 down. The later tap
    // at y 30 is above it.
    screen.tapAt(480, 300);
    EXPECT_NE(screen.find("PopupLayer/PopupView/help"), nullptr) << "a touch of the page keeps it open";
    screen.clearSounds();
    screen.tapAt(900, 30); // the close marker lets the touch through too
    EXPECT_EQ(view->numChildren(), 0) << "the message beneath went too";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"select"}));
}

// Refused here are parent, dot and empty segments, absolute paths, schemes, drive letters,
// backslashes, percent codes, queries, bytes outside ASCII, and names with another extension or
// none. Each is tried through popup and directly on view, so the rule must hold on both ways in.
TEST_F(PopupViewWindowsTest, HelpAndAdvertPicturesComeOnlyFromPlainPathsOnTheAssetServer)
{
    for (const char* url :
         {"../secret.png", "help/../../etc/passwd.png", "/etc/help.png", "http://evil.test/a.png",
          "https://127.0.0.1/a.png", "file:///tmp/a.png", "help\\..\\a.png", "help/%2e%2e/a.png",
          "help//a.png", "help/./a.png", "help/a.svg", "help/a", "C:/help/a.png", "help/a.png?x=1",
          "//evil.test/a.png", "help/\xc3\xa9.png"}) {
        SCOPED_TRACE(url);
        log.clear();
        // A refused page gives 0 back, opens no window and leaves no mask.
        EXPECT_EQ(popup.showHelp({{"url", url}, {"title", "t"}}), 0u);
        popup.showAds({{"url", url}});
        view->showHelp({{"url", url}}, nullptr);
        view->showAds({{"url", url}});
        EXPECT_EQ(view->numChildren(), 0);
        EXPECT_GE(log.count("picture refused"), 3u) << log.text();
    }
    // A few frames pass first, so that a request put off to a later frame would show up in asked
    // or downloads.
    screen.step(3);
    EXPECT_TRUE(storage->asked.empty());
    EXPECT_TRUE(storage->downloads.empty());
    // The accepted paths show how far the rule reaches: capitals, digits, underscore and hyphen
    // are fine, an upper-case JPG counts, and a folder is not required.
    for (const char* url : {"help/gear.png", "help/Gear_Page-2.JPG", "a.png"}) {
        EXPECT_EQ(vk::mobile::utils::ServerPicture::refusal(url), "") << url;
    }
}

// The cap looks at the length of a side, not at the area: 3000 x 16 is only 48,000 pixels, far
// fewer than the 800 x 1200 page that another test shows.
TEST_F(PopupViewWindowsTest, APictureLargerThanTheCapIsDroppedUnshown)
{
    storage->server["help/huge.png"] = AssetRowStorage::pngRow("help/huge.png", 3000, 16);
    popup.showHelp({{"url", "help/huge.png"}, {"title", "Huge"}});
    auto* viewer = dynamic_cast<HelpViewer*>(screen.find("PopupLayer/PopupView/help"));
    ASSERT_NE(viewer, nullptr);
    // Loading also ends when the picture is dropped. The viewer itself stays open, with an empty
    // page.
    ASSERT_TRUE(screen.until([&] { return !viewer->loading(); }));
    EXPECT_EQ(viewer->page()->numItems(), 0);
    EXPECT_EQ(log.count("picture too large"), 1u) << log.text();
    EXPECT_EQ(vk::controller::AssetCore::i().getGroup("help/huge.png"), nullptr) << "its texture is freed";
    EXPECT_EQ(view->connecting()->parent(), nullptr);
}

// No frame is stepped between opening and closing, so the picture is still on its way. Closing
// must turn off the indicator itself, and the late arrival must not put anything back on the view.
TEST_F(PopupViewWindowsTest, AHelpPageClosedBeforeItsPictureCameTurnsTheIndicatorOff)
{
    storage->server["help/slow.png"] = AssetRowStorage::pngRow("help/slow.png", 100, 100);
    popup.showHelp({{"url", "help/slow.png"}, {"title", "Slow"}});
    EXPECT_NE(view->connecting()->parent(), nullptr);
    screen.tapAt(20, 620); // beside the page, on the mask
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_EQ(view->connecting()->parent(), nullptr);
    screen.step(5); // the picture arrives for no one
    EXPECT_EQ(view->numChildren(), 0);
}

// ---- the story banner and the advert picture ----

TEST_F(PopupViewWindowsTest, TheStoryBannerSweepsThroughAndCallsBackAfterThreePointTwoSeconds)
{
    popup.playStoryEvent(note("banner done"));
    // The banner is looked up under InfoLayer and not PopupLayer, which is why answers in the
    // popup view leave it alone.
    auto* banner = screen.find("InfoLayer/storyBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_DOUBLE_EQ(banner->y(), StoryBanner::TOP);
    EXPECT_EQ(screen.text("InfoLayer/storyBanner/txt"), text("popup4"));
    auto* line = dynamic_cast<plat::TextField*>(screen.find("InfoLayer/storyBanner/txt"));
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->fontSize(), 60);
    EXPECT_EQ(line->color(), 0xFF5500u);
    EXPECT_TRUE(line->bold());
    EXPECT_TRUE(line->dropShadow().has_value()) << "a drawn banner, not a bare line";
    EXPECT_FALSE(screen.isTouchable("InfoLayer/storyBanner"));
    EXPECT_DOUBLE_EQ(banner->alpha(), 0.0);
    // It starts transparent and 200 to the right of its resting place at x 280, then slides in.
    EXPECT_DOUBLE_EQ(banner->x(), 280 + 200);

    screen.stepSeconds(1.6);
    EXPECT_DOUBLE_EQ(banner->x(), 280) << "it holds in the middle";
    EXPECT_DOUBLE_EQ(banner->alpha(), 1.0);
    EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"bossbattle"}));
    // The checks at 1.6 + 1.5 = 3.1 s and at 3.25 s close in on the 3.2 s callback from both
    // sides. The banner has to be off its layer by the second one.
    screen.stepSeconds(1.5); // 3.1 s
    EXPECT_TRUE(calls.empty());
    screen.stepSeconds(0.15); // 3.25 s
    EXPECT_EQ(calls, (std::vector<std::string>{"banner done"}));
    EXPECT_EQ(screen.find("InfoLayer/storyBanner"), nullptr);
}

// Unlike the other windows, the advert ignores touches for its first two seconds, closes without a
// sound and removes only itself, so the message beneath is still there to be answered.
TEST_F(PopupViewWindowsTest, TheAdvertPictureClosesOnTheMaskAfterTwoSecondsAndLeavesOtherPopups)
{
    storage->server["ads/banner.png"] = AssetRowStorage::pngRow("ads/banner.png", 640, 100);
    popup.message("Underneath", note("message ok"));
    popup.showAds({{"url", "ads/banner.png"}});
    auto* advert = dynamic_cast<AdvertImage*>(screen.find("PopupLayer/PopupView/adverts"));
    ASSERT_NE(advert, nullptr);
    ASSERT_TRUE(screen.until([&] { return screen.find("PopupLayer/**/adverts/advert") != nullptr; }));
    plat::DisplayObject* picture = screen.find("PopupLayer/**/adverts/advert");
    // A picture 640 wide is centred on the 960 stage: (960 - 640) / 2 = 160.
    EXPECT_DOUBLE_EQ(picture->x(), 160);
    EXPECT_DOUBLE_EQ(picture->y(), AdvertImage::PICTURE_Y);
    screen.tapAt(480, 40);
    EXPECT_NE(screen.find("PopupLayer/PopupView/adverts"), nullptr) << "not before two seconds";
    screen.stepSeconds(2.0);
    screen.clearSounds();
    screen.tapAt(480, 40);
    EXPECT_EQ(screen.find("PopupLayer/PopupView/adverts"), nullptr);
    EXPECT_TRUE(screen.sounds().empty());
    EXPECT_EQ(boxes(), 1) << "the message stays";

    // One whose picture cannot be had does not leave a mask behind.
    popup.showAds({{"url", "ads/missing.png"}});
    // No picture is stored under this name, so the load fails and the window has to remove itself
    // and turn the indicator off. Otherwise its mask would stay over the screen.
    ASSERT_TRUE(screen.until([&] { return screen.find("PopupLayer/PopupView/adverts") == nullptr; }));
    EXPECT_EQ(view->connecting()->parent(), nullptr);
}

} // namespace
