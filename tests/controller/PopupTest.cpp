/*
 * Checks the rules for modal popups through a fake view that keeps each popup's callbacks, so a
 * test can press a button even on a popup that was already cleared. One answer closes the whole
 * set, runs the answered popup's callback and gives dropped ones their notice if they have one.
 */
#include "NetFixture.h"

using namespace net_test;
using vk::controller::Popup;

namespace {

class PopupTest : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    std::shared_ptr<FakePopupView> view = std::make_shared<FakePopupView>();
    std::vector<std::string> heard;

    void SetUp() override
    {
        // A new instance also restarts the popup ids, which the check for id 2 below relies on.
        Popup::destroyInstance();
        popup().setView(view);
    }
    void TearDown() override { Popup::destroyInstance(); }
    static Popup& popup() { return Popup::getInstance(); }
    std::function<void()> note(const std::string& what)
    {
        return [this, what] { heard.push_back(what); };
    }
};

} // namespace

TEST_F(PopupTest, OneAnswerClearsEveryModalPopup)
{
    popup().message("first", note("first ok"));
    popup().confirm("sure?", note("yes"), note("no"));
    popup().message("last", note("last ok"));
    EXPECT_EQ(popup().openModalCount(), 3u);

    view->confirms[0].cb(true); // the question in the middle
    EXPECT_EQ(heard, (std::vector<std::string>{"yes"}));
    EXPECT_EQ(popup().openModalCount(), 0u);
    // The view still holds these callbacks, so Popup itself must ignore them once cleared.
    view->messages[0].onOk();
    view->messages[1].onOk();
    EXPECT_EQ(heard, (std::vector<std::string>{"yes"})) << "cleared popups never call back";
}

TEST_F(PopupTest, PopupOpenedByTheAnswerStays)
{
    // Clearing has to happen before the callback runs; done afterwards, it would remove "b" as
    // well.
    popup().message("a", [this] { popup().message("b", note("b ok")); });
    view->pressOk();
    ASSERT_EQ(view->messages.size(), 2u);
    EXPECT_TRUE(popup().isOpen(2));
    view->pressOk();
    EXPECT_EQ(heard, (std::vector<std::string>{"b ok"}));
}

TEST_F(PopupTest, DroppedNoticeFollowsTheAnswer)
{
    // The fourth argument is the dropped notice; it runs when another popup's answer clears this
    // one.
    popup().message("retry?", note("retry ok"), nullptr, note("retry dropped"));
    popup().confirm("sell?", {}, note("no"));
    view->confirms[0].cb(true); // yes without a callback: nothing runs for it
    EXPECT_EQ(heard, (std::vector<std::string>{"retry dropped"}));
    // Emptied so that index 0 means the new question.
    view->confirms.clear();
    popup().confirm("sell?", {}, note("no"));
    view->confirms[0].cb(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"retry dropped", "no"}));
}

TEST_F(PopupTest, EmptyMessagesShowNothing)
{
    // An id of 0 means that nothing was opened.
    EXPECT_EQ(popup().message(""), 0u);
    EXPECT_EQ(popup().message(std::vector<std::string>{}), 0u);
    EXPECT_TRUE(view->messages.empty());
    EXPECT_EQ(log.count("showMessage :: msg is empty"), 2u);
}

TEST_F(PopupTest, MergeOfferNeverHandsTheViewAToken)
{
    bool kept = false;
    popup().showMergeAccount({{"id", 7}, {"accessToken", "tok-123"}}, {{"id", 8}},
                             [&](bool keep) { kept = keep; });
    ASSERT_EQ(view->merges.size(), 1u);
    // The token is removed before the view is called.
    EXPECT_FALSE(view->merges[0].first.contains("accessToken"));
    view->mergeChoices[0](true);
    EXPECT_TRUE(kept);
}
