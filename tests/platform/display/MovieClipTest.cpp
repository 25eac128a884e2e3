// Frame animations on the frame clock: per-frame durations, looping, and one "complete" per
// cycle.
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Each frame gets a texture of its own: 2 x 2 pixels of 4 bytes make the 16 bytes, all 255 for
// opaque white.
std::vector<std::shared_ptr<Texture>> frames(int count)
{
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Texture::fromPixels(2, 2, std::vector<std::uint8_t>(16, 255)));
    }
    return out;
}

} // namespace

TEST(MovieClipTest, LongLastFrameLoopsWithoutCompletingEarly)
{
    // An idle pose: 6 frames at 8 fps whose last frame lasts 1.5 s.
    testing_support::TestClock clock;
    auto clip = std::make_shared<MovieClip>(frames(6), 8);
    clip->setFrameDuration(5, 1.5);
    // Time reaches the clip only through the clock it was added to.
    clock.clock().add(clip.get());
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });

    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        // The frame is read before the clock moves, so the first entry is the frame at time 0.
        // After six steps 0.75 s have passed, 0.125 s of them in the last frame.
        shown.push_back(clip->currentFrame());
        clock.advance(0.125);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    clock.advance(1.25); // 1.375 s into the last frame
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(completes, 0);
    // This lands exactly on the cycle's end at 2.125 s. All durations here are exact in binary, so
    // no rounding can push the loop to either side.
    clock.advance(0.125);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(completes, 1);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 5 * 0.125 + 1.5);
}

TEST(MovieClipTest, CompleteComesOncePerCycle)
{
    struct Case
    {
        const char* what;
        bool loop;
        double step;
        int steps;
        int completes;
        int lastFrame;
        bool playing;
    };
    // 4 frames at 10 fps: a cycle lasts 0.4 s.
    const Case cases[] = {
        {"looping, frame by frame, 3 cycles", true, 0.1, 12, 3, 0, true},
        {"looping, one step over 2.5 cycles", true, 1.0, 1, 2, 2, true},
        {"not looping stops on the last frame", false, 0.1, 10, 1, 3, false},
        {"not looping, one long step", false, 5.0, 2, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestClock clock;
        auto clip = std::make_shared<MovieClip>(frames(4), 10);
        clip->setLoop(c.loop);
        clock.clock().add(clip.get());
        int completes = 0;
        clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
        clock.frames(c.steps, c.step);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(clip->currentFrame(), c.lastFrame);
        EXPECT_EQ(clip->isPlaying(), c.playing);
    }
}

TEST(MovieClipTest, PlayStopPauseAndReplay)
{
    testing_support::TestClock clock;
    auto clip = std::make_shared<MovieClip>(frames(3), 10);
    clip->setLoop(false);
    clock.clock().add(clip.get());
    // At 0.1 s a frame, 0.15 s is halfway through frame 1.
    clock.advance(0.15);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->pause();
    clock.advance(1.0);
    EXPECT_EQ(clip->currentFrame(), 1);
    // Pausing keeps the frame, while stopping also rewinds to frame 0.
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->play();
    clock.advance(1.0);
    EXPECT_TRUE(clip->isComplete());
    clip->play(); // a finished clip starts over
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_TRUE(clip->isPlaying());
    // An index past the end is brought down to the last frame, 2.
    clip->setCurrentFrame(99);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST(MovieClipTest, CompleteListenerMayRemoveAndFreeTheClip)
{
    testing_support::TestClock clock;
    Sprite layer;
    auto clip = std::make_shared<MovieClip>(frames(2), 10);
    clip->setLoop(false);
    std::weak_ptr<MovieClip> watch = clip;
    layer.addChild(clip);
    clock.clock().add(clip.get());
    // The listener goes through the weak pointer because a shared one, stored in the clip's own
    // listener, would keep the clip alive for good.
    clip->addEventListener(Event::COMPLETE, [&](Event&) { layer.removeChild(watch.lock().get(), true); });
    clip.reset();
    // The clip is removed and freed while the clock is still advancing it, so neither the clock
    // nor the clip may touch freed memory once the listener returns.
    clock.advance(1.0);
    EXPECT_TRUE(watch.expired());
    // The clock was given a plain pointer, so the entry has to go with the clip or it would
    // dangle.
    EXPECT_EQ(clock.clock().animatableCount(), 0u);
}

TEST(MovieClipTest, EachFrameShowsAtItsOwnSize)
{
    testing_support::TestClock clock;
    auto small = Texture::fromPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    auto large = Texture::fromPixels(4, 3, std::vector<std::uint8_t>(48, 255));
    auto clip = std::make_shared<MovieClip>(std::vector<std::shared_ptr<Texture>>{small, large}, 10);
    clip->setScale(2);
    clock.clock().add(clip.get());
    // One frame's time brings up the 4 x 3 texture. The scale of 2 stays, so the size becomes 8 x
    // 6 and is not held at the first frame's 4 x 4.
    clock.advance(0.1);
    EXPECT_EQ(clip->texture(), large);
    EXPECT_DOUBLE_EQ(clip->width(), 8);
    EXPECT_DOUBLE_EQ(clip->height(), 6);
}

TEST(MovieClipTest, RefusesAnEmptyFrameList)
{
    EXPECT_THROW(MovieClip({}, 12), std::invalid_argument);
    // At 0 frames per second a frame would have no finite duration, so the rate is refused like
    // the empty list.
    EXPECT_THROW(MovieClip(frames(1), 0), std::invalid_argument);
}
