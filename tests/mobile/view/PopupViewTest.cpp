/*
 * Checks the modal popups, the lock message, the notices, the connecting indicator and the advert
 * countdown on a full screen harness. Tests call the popup controller, which puts boxes and masks
 * on the popup view and everything meant to float above them on the info layer. Answers are given
 * through the harness as taps on named buttons, and callbacks note their name in a list whose
 * order is then compared. Time moves only when a test steps it, so durations can be checked
 * exactly.
 */
#include "mobile/view/PopupView.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "mobile/view/GameStage.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "plugins/AdMobManager.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace testing_support;
using nlohmann::json;
using vk::controller::Popup;
using vk::mobile::view::PopupView;

namespace {

class PopupViewTest : public ::testing::Test
{
protected:
    LogCapture log;
    ScreenHarness screen;
    Popup& popup = Popup::getInstance();
    // Looked up in the screen, which therefore has to be declared first. The cast gives null if
    // the view is absent or of another type, and SetUp stops the test then.
    PopupView* view = dynamic_cast<PopupView*>(screen.find("PopupLayer/PopupView"));
    std::vector<std::string> calls;

    void SetUp() override
    {
        ASSERT_NE(view, nullptr);
        vk::controller::LanguageManager::getInstance().reset();
        // One key|text pair per line; these three button labels are enough, so the tests don't
        // depend on the packaged language file.
        vk::controller::LanguageManager::getInstance().parse("btn18|OK\nbtn24|Yes\nbtn25|No");
    }
    void TearDown() override { vk::controller::LanguageManager::getInstance().reset(); }

    std::function<void()> note(const std::string& what)
    {
        return [this, what] { calls.push_back(what); };
    }
    int boxes() const
    {
        int n = 0;
        // Counts children other than masks, as a modal popup brings one mask along with its box.
        for (const auto& child : view->children()) {
            n += child->name() != PopupView::MASK ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PopupViewTest, AMessageOfSeveralTextsShowsThemInTurnAndCallsBackOnce)
{
    popup.message(std::vector<std::string>{"first", "second", "third"}, note("done"));
    EXPECT_EQ(view->parent(), screen.gameStage().layer("PopupLayer").get());
    EXPECT_EQ(screen.text("PopupLayer/**/txt"), "first");
    EXPECT_EQ(screen.text("PopupLayer/**/OK"), "OK");
    // Each OK moves on by one text, and only the third closes the box and runs the callback. The
    // list of calls is therefore still empty just before the last answer.
    ASSERT_TRUE(screen.answer("OK"));
    EXPECT_EQ(screen.text("PopupLayer/**/txt"), "second");
    ASSERT_TRUE(screen.answer("OK"));
    EXPECT_EQ(screen.text("PopupLayer/**/txt"), "third");
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(screen.answer("OK"));
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
    // One sound per tap on OK, three in all.
    EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"select", "select", "select"}));
    EXPECT_EQ(view->numChildren(), 0) << "box and mask are gone";
}

TEST_F(PopupViewTest, OneAnswerClearsEveryModalPopupAndOnlyTheAnsweredOneCallsBack)
{
    // A message over a question: its OK also removes the question, which never answers.
    popup.confirm("Sure?", note("yes 1"), note("no 1"));
    // Both popups are open now, and the answer goes to the one on top. The question's two
    // callbacks must stay out of the list compared below.
    popup.message("Network error", note("ok 1"));
    ASSERT_TRUE(screen.answer("OK"));
    EXPECT_EQ(view->numChildren(), 0);

    // A question over a message: Yes removes the message, whose callback never runs.
    popup.message("Welcome", note("ok 2"));
    popup.confirm("Go?", note("yes 2"), note("no 2"));
    ASSERT_TRUE(screen.answer("Yes"));
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok 1", "yes 2"}));

    // What the answer's callback opens stays.
    popup.confirm("Again?", nullptr, [this] { popup.message("Then not."); });
    ASSERT_TRUE(screen.answer("No"));
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(screen.text("PopupLayer/**/txt"), "Then not.");
}

TEST_F(PopupViewTest, MasksLieBelowEveryBoxSoAnUncoveredLowerBoxCanBeAnswered)
{
    // The later message is moved up to y = 150, while the question keeps its place at 320, so the
    // question's buttons are free to be tapped.
    popup.confirm("Below", note("yes"), note("no"));
    popup.message("Above", note("ok"), json{{"y", 150}});
    // The boxes slide in, so their y is only final after this time.
    screen.stepSeconds(PopupView::SLIDE_SECONDS); // the boxes in place
    // From the bottom: the message's mask, the question's mask, the question, the message. A new
    // mask goes in at index 0, below the boxes; on top of the older box it would catch the tap on
    // Yes.
    ASSERT_EQ(view->numChildren(), 4);
    EXPECT_EQ(view->getChildAt(0)->name(), PopupView::MASK);
    EXPECT_EQ(view->getChildAt(1)->name(), PopupView::MASK);
    EXPECT_DOUBLE_EQ(view->getChildAt(0)->alpha(), PopupView::MESSAGE_MASK_ALPHA)
        << "the later mask goes lowest";
    EXPECT_DOUBLE_EQ(view->getChildAt(1)->alpha(), PopupView::MASK_ALPHA);
    EXPECT_EQ(view->getChildAt(3)->y(), 150) << "options are copied onto the box";
    EXPECT_EQ(view->getChildAt(2)->y(), 320);

    ASSERT_TRUE(screen.tap("PopupLayer/PopupView/confirm/Yes"));
    EXPECT_EQ(calls, (std::vector<std::string>{"yes"}));
    EXPECT_EQ(view->numChildren(), 0);
}

TEST_F(PopupViewTest, TheJadeQuestionShowsThePriceAndItsCloseButtonSaysNo)
{
    popup.confirmJade("Refill stamina?", 10, note("buy"), note("keep"));
    // The price is followed by five spaces, and the comparison is exact, so a change to the
    // padding shows up here.
    EXPECT_EQ(screen.text("PopupLayer/**/Jade"), "10     ");
    EXPECT_DOUBLE_EQ(screen.find("PopupLayer/**/Jade")->scaleX(), 1.5);
    EXPECT_NE(screen.find("PopupLayer/**/Jade/icon_jade"), nullptr);
    ASSERT_TRUE(screen.answer("Close"));
    // The first answer closed the question, so it is asked again for the other button. Close runs
    // the second callback and Jade the first, hence "keep" before "buy".
    popup.confirmJade("Refill stamina?", 10, note("buy"), note("keep"));
    ASSERT_TRUE(screen.answer("Jade"));
    EXPECT_EQ(calls, (std::vector<std::string>{"keep", "buy"}));
}

TEST_F(PopupViewTest, TheLockMessageBlocksEverythingBelowItUntilClosed)
{
    popup.message("Underneath", note("ok"));
    popup.lockMessage("Waiting...");
    // A second lock message while one is shown replaces the text and adds no second box, so a
    // single close is enough.
    popup.lockMessage("Still waiting...");
    ASSERT_NE(view->lockMessage(), nullptr);
    EXPECT_EQ(view->lockMessage()->parent(), screen.gameStage().layer("InfoLayer").get());
    EXPECT_EQ(screen.findAll("InfoLayer/lockMessage").size(), 1u);
    EXPECT_EQ(screen.text("InfoLayer/lockMessage/txt"), "Still waiting...");
    // The answer is refused because the button can't be reached, not because the message is gone:
    // the same answer succeeds once the lock is closed.
    EXPECT_FALSE(screen.answer("OK")) << "the lock's mask covers the stage";

    popup.closeLockMessage();
    EXPECT_EQ(view->lockMessage(), nullptr);
    EXPECT_EQ(screen.find("InfoLayer/lockMessage"), nullptr);
    EXPECT_TRUE(screen.answer("OK"));
    popup.closeLockMessage(); // none shown: nothing happens
}

TEST_F(PopupViewTest, NoticesMoveUpAndEachFadesTwoAndAHalfSecondsAfterItCame)
{
    popup.info("first");
    // The second notice comes one second later, so the two ages differ by 1.0 s throughout. At
    // 2.75 s the first is past its 2.5 s and fading, while the second is only 1.75 s old. At 3.1 s
    // the first is gone and the second, at 2.1 s, still stands. At 4.2 s the second has gone as
    // well.
    screen.stepSeconds(1.0);
    popup.info("second");
    ASSERT_NE(view->infoBox(), nullptr);
    EXPECT_FALSE(view->infoBox()->touchable());
    EXPECT_EQ(view->infoBox()->y(), PopupView::INFO_Y);
    auto first = view->infoBox()->getChildAt(0);
    auto second = view->infoBox()->getChildAt(1);
    // A new notice enters at 0 and pushes the older one up by 30.
    EXPECT_EQ(first->y(), -30);
    EXPECT_EQ(second->y(), 0);

    screen.stepSeconds(1.75); // 2.75 s after the first
    EXPECT_LT(first->alpha(), 1.0);
    EXPECT_EQ(second->alpha(), 1.0);
    screen.stepSeconds(0.35); // past the first's fade
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), view->infoBox().get());
    screen.stepSeconds(1.1);
    EXPECT_EQ(view->infoBox()->numChildren(), 0);
}

TEST_F(PopupViewTest, TheConnectingIndicatorIsOneUntouchableLoopInTheCorner)
{
    popup.connecting(true);
    // Asked for twice on purpose: the repeated call must not add another indicator.
    popup.connecting(true);
    auto indicator = view->connecting();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(screen.findAll("InfoLayer/connecting").size(), 1u);
    EXPECT_FALSE(indicator->touchable());
    // The right and bottom edges are fixed at 950 and 630, so the position depends on the size of
    // the picture.
    EXPECT_DOUBLE_EQ(indicator->x() + indicator->width(), 950);
    EXPECT_DOUBLE_EQ(indicator->y() + indicator->height(), 630);
    EXPECT_EQ(indicator->fps(), PopupView::CONNECTING_FPS);
    // A clock is what keeps the loop running. Switching the indicator off takes away both its
    // parent and its clock, so a hidden one doesn't go on playing.
    EXPECT_TRUE(indicator->clock() != nullptr);

    popup.connecting(false);
    EXPECT_EQ(screen.find("InfoLayer/connecting"), nullptr);
    EXPECT_EQ(indicator->clock(), nullptr);
    popup.connecting(true);
    EXPECT_EQ(view->connecting(), indicator) << "kept for the next time";
}

TEST_F(PopupViewTest, AnEmptyMessageShowsNothing)
{
    popup.message("", note("never"));
    popup.message(std::vector<std::string>{}, note("never"));
    EXPECT_EQ(view->numChildren(), 0);
    // Both forms of the call, a single text and a list, end in the same log line, hence a count of
    // two.
    EXPECT_EQ(log.count("showMessage :: msg is empty"), 2u) << log.text();
}

} // namespace

namespace {

class AdvertCountdownTest : public PopupViewTest
{
protected:
    void enableAdverts(bool on)
    {
        // The settings are filled in before the instance is dropped, so the manager created on the
        // next use starts from them.
        vk::plugins::AdMobManager::settings() = {};
        vk::plugins::AdMobManager::settings().service.enabled = on;
        vk::plugins::AdMobManager::resetInstance();
    }
    void signIn(int level)
    {
        // The level is the only thing the tests vary, as the countdown depends on it.
        json record = {{"id", 100001005}, {"level", level}};
        vk::controller::GameManager::i()->mainChar =
            std::make_shared<vk::controller::character::CharacterMain>(
                100001005, std::make_shared<json>(std::move(record)));
    }
    void TearDown() override
    {
        vk::controller::GameManager::i()->mainChar.reset();
        vk::plugins::AdMobManager::resetInstance();
        vk::plugins::AdMobManager::settings() = {};
        // The override replaces the base TearDown, so the language is reset only through this
        // explicit call.
        PopupViewTest::TearDown();
    }
    // Fetched anew on each use, because enableAdverts replaces the manager and a stored reference
    // would belong to the old one.
    plat::AdvertService& service() { return vk::plugins::AdMobManager::getInstance().service(); }
};

TEST_F(AdvertCountdownTest, TheCountdownRunsFromFifteenToZeroOnTheInfoLayerThenHidesTheBanner)
{
    enableAdverts(true);
    // The banner is shown beforehand, so its absence at the end proves that the countdown hid it.
    // Level 3 is the lowest that gets a countdown.
    vk::plugins::AdMobManager::getInstance().showAdBottomCenter();
    signIn(3);
    popup.refreshAds();
    ASSERT_NE(popup.adsLine(), nullptr);
    EXPECT_EQ(popup.adsLine()->parent(), screen.gameStage().layer("InfoLayer").get());
    EXPECT_EQ(screen.text("InfoLayer/adsCountdown"),
              "Please visit our sponsor to support us! Closing in 15s.");
    EXPECT_FALSE(screen.isTouchable("InfoLayer/adsCountdown"));
    EXPECT_DOUBLE_EQ(popup.adsLine()->x(), 130);
    EXPECT_DOUBLE_EQ(popup.adsLine()->y(), 510);
    EXPECT_TRUE(service().visible());
    EXPECT_EQ(service().refreshCount(), 1);

    popup.message("A popup over it", nullptr);
    // Fourteen steps of one second take the line from 14 down to 1. The step after the OK is the
    // fifteenth second, at which the line goes away and no zero is left standing.
    for (int left = 14; left >= 1; --left) {
        screen.stepSeconds(1.0);
        EXPECT_EQ(screen.text("InfoLayer/adsCountdown"), vk::controller::Popup::adsCountdownText(left));
    }
    ASSERT_TRUE(screen.answer("OK")) << "the countdown blocks nothing";
    screen.stepSeconds(1.0); // 15 s
    EXPECT_EQ(screen.find("InfoLayer/adsCountdown"), nullptr);
    EXPECT_EQ(popup.adsLine(), nullptr);
    EXPECT_FALSE(service().visible());
}

TEST_F(AdvertCountdownTest, NoCountdownBelowLevelThreeOrWithoutAdverts)
{
    enableAdverts(true);
    signIn(2);
    popup.refreshAds();
    EXPECT_EQ(popup.adsLine(), nullptr);
    // The level stops the call before the advert service is asked, so its refresh count stays 0.
    EXPECT_EQ(log.count("refreshAds halted :: character level is below 3."), 1u);
    EXPECT_EQ(service().refreshCount(), 0);

    enableAdverts(false);
    // This time the level is high enough, so only the switched-off adverts can hold the countdown
    // back.
    signIn(3);
    popup.refreshAds();
    EXPECT_EQ(popup.adsLine(), nullptr);
    EXPECT_EQ(screen.find("InfoLayer/adsCountdown"), nullptr);
}

TEST_F(AdvertCountdownTest, ASecondCallStartsTheCountdownAfresh)
{
    enableAdverts(true);
    signIn(5);
    popup.refreshAds();
    screen.stepSeconds(10.0);
    // Called with 5 s left. If the first countdown kept running it would end 5 s later; that the
    // line is still there after 14 s and gone after 15 shows that only the new one counts.
    popup.refreshAds();
    EXPECT_EQ(screen.findAll("InfoLayer/adsCountdown").size(), 1u);
    EXPECT_EQ(screen.text("InfoLayer/adsCountdown"), vk::controller::Popup::adsCountdownText(15));
    screen.stepSeconds(14.0);
    EXPECT_NE(popup.adsLine(), nullptr);
    screen.stepSeconds(1.0);
    EXPECT_EQ(popup.adsLine(), nullptr);
}

} // namespace
