/*
 * Checks how a timeline places motions and calls in time and passes each clock advance on to them.
 * A test builds the timeline first, hands it to the runner and then advances the clock by hand,
 * because placing a motion in a running timeline is refused. Sprites, start times and callback
 * records show what ran and when. The later tests cover early removal and the rule that a motion
 * has a single owner.
 */
#include "FakeSprite.h"

#include "platform/core/FrameClock.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using plat::Timeline;
using plat::Tween;
using plat::TweenProp;

namespace {
// The runner is built on the clock, so the clock must be declared first; it is then also destroyed
// last.
class TimelineTest : public ::testing::Test
{
protected:
    plat::FrameClock clock;
    plat::TweenRunner runner{clock};

    void frames(int n, double seconds)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(seconds);
        }
    }
};

// The tween is not given to the runner, so it does not move until a timeline that holds it runs.
std::shared_ptr<Tween> moveX(const std::shared_ptr<FakeSprite>& sprite, double to, double duration)
{
    auto tween = Tween::create(sprite, duration);
    tween->to(TweenProp::X, to);
    return tween;
}
} // namespace

TEST_F(TimelineTest, SequenceWithAHoldAndACall)
{
    auto sprite = std::make_shared<FakeSprite>();
    std::vector<std::string> calls;
    auto timeline = Timeline::create();
    // The first tween fills 0 to 0.5, the hold lasts until 1.5, the call happens there and the
    // second tween ends at 2.0.
    timeline->add(moveX(sprite, 100, 0.5))
        .hold(1.0)
        .call([&] { calls.push_back("call x=" + std::to_string(static_cast<int>(sprite->x()))); })
        .add(moveX(sprite, 0, 0.5))
        .onComplete([&] { calls.push_back("complete"); });
    EXPECT_DOUBLE_EQ(timeline->totalTime(), 2.0);
    runner.add(timeline);

    frames(5, 0.1);
    EXPECT_EQ(sprite->x(), 100);
    frames(5, 0.1);
    sprite->setX(30); // moved during the hold: the second tween starts from here, not from 100
    frames(5, 0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"call x=30"});
    frames(3, 0.1);
    // At 1.8 the second tween has run 0.3 of its 0.5 s, so 40 % of the way from 30 to 0 is left:
    // 12.
    EXPECT_NEAR(sprite->x(), 30 * 0.4, 1e-9);
    frames(2, 0.1); // twenty tenths sum to a hair under 2.0: it still ends on this frame
    EXPECT_EQ(sprite->x(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"call x=30", "complete"}));
    EXPECT_EQ(runner.size(), 0u);
}

TEST_F(TimelineTest, MotionStartingInsideAFrameGetsOnlyTheRestOfIt)
{
    auto sprite = std::make_shared<FakeSprite>();
    auto tween = moveX(sprite, 100, 1.0);
    auto timeline = Timeline::create();
    timeline->add(tween, 0.5);
    runner.add(timeline);
    clock.advance(0.45);
    EXPECT_FALSE(tween->started());
    clock.advance(0.1); // reaches 0.55: 0.05 s of the tween
    EXPECT_NEAR(sprite->x(), 5, 1e-9);
}

TEST_F(TimelineTest, LabelsSideBySideAndStaggers)
{
    auto timeline = Timeline::create();
    std::map<std::string, double> startedAt;
    auto probe = [&](const std::string& name, double duration) {
        auto t = Tween::create(duration);
        // The timeline's time minus the part of this frame the tween got: where it was placed.
        t->onStart([&startedAt, name, t = t.get(), timeline = timeline.get()] {
            startedAt[name] = timeline->currentTime() - t->currentTime();
        });
        return t;
    };
    // The label "out" falls at 0.3, where "a" ends, since "b" runs beside it. The stagger starts
    // its tweens at 0.3, 0.4 and 0.5, so the last ends at 0.7. "f" starts 0.05 after "in", and
    // neither "f" nor "g" extends the total.
    timeline->addLabel("in")
        .add(probe("a", 0.3))
        .with(probe("b", 0.1))
        .addLabel("out")
        .stagger({probe("c", 0.2), probe("d", 0.2), probe("e", 0.2)}, 0.1)
        .add(probe("f", 0.1), "in", 0.05)
        .add(probe("g", 0.1), "out");
    EXPECT_DOUBLE_EQ(timeline->labelTime("out"), 0.3);
    EXPECT_DOUBLE_EQ(timeline->totalTime(), 0.7);
    EXPECT_THROW(timeline->add(probe("h", 0), "nowhere"), std::invalid_argument);

    bool completed = false;
    timeline->onComplete([&] { completed = true; });
    runner.add(timeline);
    frames(70, 0.01);
    EXPECT_TRUE(completed);
    const std::map<std::string, double> expected = {{"a", 0.0}, {"b", 0.0},  {"c", 0.3}, {"d", 0.4},
                                                    {"e", 0.5}, {"f", 0.05}, {"g", 0.3}};
    // The size is checked first because operator[] below would add a missing name with time 0,
    // which is what "a" and "b" expect.
    ASSERT_EQ(startedAt.size(), expected.size());
    for (const auto& [name, at] : expected) {
        EXPECT_NEAR(startedAt[name], at, 1e-9) << name;
    }
}

TEST_F(TimelineTest, RemovedTimelineEndsWhatItStillRan)
{
    auto sprite = std::make_shared<FakeSprite>();
    std::vector<std::string> ends;
    auto first = moveX(sprite, 100, 0.5);
    auto second = moveX(sprite, 0, 0.5);
    first->addEndListener([&] { ends.push_back("first"); });
    second->addEndListener([&] { ends.push_back("second"); });
    auto timeline = Timeline::create();
    bool completed = false;
    timeline->add(first).add(second).onComplete([&] { completed = true; });
    timeline->addEndListener([&] { ends.push_back("timeline"); });
    runner.add(timeline);

    // At 0.75 s the first tween is over and the second is half way back, at x = 50.
    frames(3, 0.25);
    EXPECT_EQ(ends, std::vector<std::string>{"first"});
    // Removal ends the running child before the timeline itself, and does not count as completion.
    runner.remove(timeline.get());
    EXPECT_EQ(ends, (std::vector<std::string>{"first", "second", "timeline"}));
    const double x = sprite->x();
    frames(4, 0.25);
    EXPECT_EQ(sprite->x(), x);
    EXPECT_FALSE(completed);
}

TEST_F(TimelineTest, AMotionRunsInOnePlaceOnly)
{
    auto tween = Tween::create(1.0);
    auto timeline = Timeline::create();
    timeline->add(tween);
    // A tween placed in one timeline is refused by a second one and by the runner, so two owners
    // cannot both advance it.
    EXPECT_THROW(Timeline::create()->add(tween), std::logic_error);
    EXPECT_THROW(runner.add(tween), std::logic_error);
    runner.add(timeline);
    clock.advance(0.1);
    EXPECT_THROW(timeline->add(Tween::create(1.0)), std::logic_error) << "placed while running";
}
