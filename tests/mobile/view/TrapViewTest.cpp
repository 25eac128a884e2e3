// The trap view with the packaged trap pictures: still until the trap fires, then its animation
// once and "complete" at its end, each time it fires; one load for every trap of a table id; a
// hidden trap that shows when it fires; a play that comes before the files; an id without a row.
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

#include "controller/AssetCore.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/TrapView.h"
#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>

namespace {

using vk::mobile::view::TrapView;

constexpr int EXPLOSIVE = 30001;

// Puts trap views on a sprite in the scene layer and counts their "complete" events, so a test can
// tell how often a play ended. Loading takes frames, so the tests wait for movie() to exist before
// they look at it.
class TrapViewTest : public ::testing::Test
{
protected:
    testing_support::LogCapture logs;
    testing_support::ScreenHarness screen;
    std::shared_ptr<plat::Sprite> field = std::make_shared<plat::Sprite>();

    TrapViewTest() { screen.gameStage().addToLayer("SceneLayer", field); }

    std::shared_ptr<TrapView> trap(int id, int* completes)
    {
        auto view = std::make_shared<TrapView>();
        view->attach(id);
        // The counter is captured by address and must outlive the plays of the view.
        view->addEventListener(vk::view::ITrapView::EVT_COMPLETE, [completes] { ++*completes; });
        field->addChild(view);
        return view;
    }
};

TEST_F(TrapViewTest, RestsOnItsFirstFrameThenPlaysOnceEachTimeItFires)
{
    int completes = 0;
    auto view = trap(EXPLOSIVE, &completes);
    ASSERT_TRUE(screen.until([&] { return view->movie() != nullptr; }, 120)) << logs.text();
    const auto& movie = *view->movie();
    EXPECT_EQ(movie.numFrames(), 12);
    EXPECT_EQ(movie.x(), -movie.width() / 2) << "bottom-centred on the cell's anchor";
    EXPECT_EQ(movie.y(), -movie.height());
    screen.stepSeconds(1);
    EXPECT_EQ(movie.currentFrame(), 0) << "still until it fires";

    // The second round starts from the last frame, where the first one left the movie, and must
    // still run through to a new "complete".
    for (int play = 1; play <= 2; ++play) {
        view->play();
        ASSERT_TRUE(screen.until([&] { return completes == play; }, 120)) << "play " << play;
        // Frames count from 0, so the last of the 12 is 11.
        EXPECT_EQ(movie.currentFrame(), 11);
        screen.stepSeconds(0.5);
        EXPECT_EQ(movie.currentFrame(), 11) << "it rests on its last frame";
    }
    // One sound for each play, none for loading or resting.
    EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"trapseffect1", "trapseffect1"}));
}

TEST_F(TrapViewTest, TrapsOfOneIdShareTheirFilesAndEachPlaysItsOwn)
{
    int first = 0;
    int second = 0;
    auto a = trap(EXPLOSIVE, &first);
    auto b = trap(EXPLOSIVE, &second);
    ASSERT_TRUE(screen.until([&] { return a->movie() && b->movie(); }, 120));
    // The files are kept as a group named by the trap's id as text.
    EXPECT_NE(vk::controller::AssetCore::i().getGroup("30001"), nullptr);
    EXPECT_EQ(a->movie()->texture(), b->movie()->texture());
    b->play();
    ASSERT_TRUE(screen.until([&] { return second == 1; }, 120));
    // Only the pictures are shared: each view has its own movie and its own listeners, so b's play
    // leaves a at rest.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(a->movie()->currentFrame(), 0);
}

TEST_F(TrapViewTest, AHiddenTrapShowsWhenItFiresAndAnEarlyPlayWaitsForTheFiles)
{
    int completes = 0;
    auto view = trap(EXPLOSIVE, &completes);
    view->hide();
    EXPECT_FALSE(view->visible());
    // Fired before its pictures are there.
    view->play();
    EXPECT_TRUE(view->visible());
    // The play is remembered rather than dropped, while the view becomes visible at once.
    EXPECT_TRUE(view->playPending());
    ASSERT_TRUE(screen.until([&] { return completes == 1; }, 180)) << "the play runs once the files came";
    EXPECT_EQ(view->movie()->currentFrame(), 11);
}

TEST_F(TrapViewTest, AnIdWithoutARowShowsNothingAndStillEndsItsPlays)
{
    int completes = 0;
    auto view = trap(39999, &completes);
    EXPECT_TRUE(logs.contains("no trap row, nothing is shown >> 39999"));
    view->play();
    // The end is reported even with nothing to show, so a caller that waits for it is not left
    // hanging.
    ASSERT_TRUE(screen.until([&] { return completes == 1; }, 60));
    EXPECT_EQ(view->movie(), nullptr);
    view->dispose();
    EXPECT_EQ(field->numChildren(), 0);
    EXPECT_TRUE(logs.contains("dispose :: id >> 39999"));
}

} // namespace
