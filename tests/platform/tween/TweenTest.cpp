/*
 * Checks single tweens and the runner that advances them. A tween is set up before its first
 * advance, waits out its delay, reads its start values, then sets its properties and calls its
 * callbacks on each clock advance until it completes or is removed. Completion and ending are
 * separate: a removed tween, or one whose target has died, tells its end listeners but does not
 * complete. The tests also cover changes made from inside callbacks, callbacks that throw,
 * rejected arguments, and the main runner when its clock is purged.
 */
#include "FakeSprite.h"

#include "platform/core/FrameClock.h"
#include "platform/core/UncaughtError.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using plat::Easing;
using plat::Tween;
using plat::TweenProp;
using plat::TweenProperty;

namespace {
constexpr double FRAME = 1.0 / 60.0;

// The runner refers to the clock, so the clock is declared first and outlives it. Time moves only
// through frames or a direct advance, which keeps the results independent of real time.
class TweenTest : public ::testing::Test
{
protected:
    plat::FrameClock clock;
    plat::TweenRunner runner{clock};

    void frames(int n, double seconds = FRAME)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(seconds);
        }
    }
};
} // namespace

TEST_F(TweenTest, MovesNamedPropertiesFromTheirValuesAtTheFirstAdvance)
{
    auto sprite = std::make_shared<FakeSprite>();
    auto tween = runner.tween(sprite, 0.5);
    tween->moveTo(100, -50).scaleTo(3).to(TweenProp::Rotation, 2);
    sprite->setX(20); // after the tween was made, before it ran: this is its start value

    clock.advance(0.25);
    // Half the time has passed: x goes from 20 to 100 and is at 60, y from 0 to -50 is at -25, and
    // both scales from 1 to 3 are at 2.
    EXPECT_DOUBLE_EQ(sprite->x(), 60);
    EXPECT_DOUBLE_EQ(sprite->y(), -25);
    EXPECT_DOUBLE_EQ(sprite->scaleX(), 2);
    EXPECT_DOUBLE_EQ(sprite->scaleY(), 2);
    EXPECT_FLOAT_EQ(sprite->rotation(), 1);
    EXPECT_DOUBLE_EQ(tween->ratio(), 0.5);
    clock.advance(0.25);
    EXPECT_EQ(sprite->x(), 100);
    EXPECT_TRUE(tween->completed());
    EXPECT_EQ(runner.size(), 0u);
    EXPECT_FALSE(clock.contains(&runner)) << "an idle runner leaves the clock";
}

TEST_F(TweenTest, CompletesOnTheFrameItsTimeRunsOutAndSetsTheEndValueExactly)
{
    // 1 - 0.7 * 1 is not 0.3 in floating point, and sixty sixtieths do not sum to 1: the end value is
    // set as given, and the tween ends on frame 60, not 61.
    const plat::EaseFn eases[] = {Easing::linear, Easing::easeOutBack, Easing::easeOutElastic,
                                  Easing::easeOutBounce, Easing::easeInOutCubic};
    for (plat::EaseFn ease : eases) {
        auto sprite = std::make_shared<FakeSprite>();
        int completions = 0;
        runner.tween(sprite, 1.0, ease)->fadeTo(0.3).onComplete([&] { ++completions; });
        frames(59);
        EXPECT_EQ(completions, 0);
        frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(sprite->alpha(), 0.3);
        // One frame more shows that completion is reported once and not again.
        frames(1);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, DelayWaitsWithoutTouchingAndStartValuesAreReadWhenItEnds)
{
    auto sprite = std::make_shared<FakeSprite>();
    std::vector<std::string> calls;
    auto tween = runner.tween(sprite, 0.5);
    tween->to(TweenProp::X, 10)
        .setDelay(0.5)
        .onStart([&] { calls.push_back("start x=" + std::to_string(static_cast<int>(sprite->x()))); })
        .onUpdate([&] { calls.push_back("update"); })
        .onComplete([&] { calls.push_back("complete"); });
    tween->addEndListener([&] { calls.push_back("end"); });

    clock.advance(0.4);
    sprite->setX(4); // changed during the delay
    EXPECT_FALSE(tween->started());
    EXPECT_TRUE(calls.empty());
    clock.advance(0.2); // 0.1 s past the delay
    // 0.4 + 0.2 s is 0.1 s past the delay, a fifth of the duration, so x has gone a fifth of the
    // way from 4 to 10. The start value is the 4 set during the delay.
    EXPECT_DOUBLE_EQ(sprite->x(), 4 + 6 * 0.2);
    EXPECT_NEAR(tween->currentTime(), 0.1, 1e-12);
    clock.advance(0.4);
    EXPECT_EQ(sprite->x(), 10);
    // The start call comes before the sprite is moved, each of the two advances after the delay
    // gives one update, and the end listener runs after the completion callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"start x=4", "update", "update", "complete", "end"}));
}

TEST_F(TweenTest, TweenWithoutTargetOnlyReportsItsTime)
{
    std::vector<double> ratios;
    auto counter = Tween::create(1.0);
    // The tween owns this callback, so it captures a raw pointer to itself; a shared one would
    // keep the tween alive until its callbacks are released.
    counter->onUpdate([&ratios, t = counter.get()] { ratios.push_back(t->ratio()); });
    runner.add(counter);
    for (int i = 0; i < 4; ++i) {
        clock.advance(0.25);
    }
    // Quarters are exact in binary floating point, so the ratios can be compared without a
    // tolerance.
    EXPECT_EQ(ratios, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_TRUE(counter->completed());
}

TEST_F(TweenTest, AnyPropertyBySetter)
{
    auto sprite = std::make_shared<FakeSprite>();
    double level = 10;
    runner.tween(sprite, 0.5)
        ->to(TweenProperty::of(sprite.get(), &FakeSprite::width, &FakeSprite::setWidth), 80)
        .to(TweenProperty{[&] { return level; }, [&](double v) { level = v; }}, 0);
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(sprite->width(), 40);
    EXPECT_DOUBLE_EQ(level, 5);
    clock.advance(0.25);
    EXPECT_EQ(sprite->width(), 80);
    EXPECT_EQ(level, 0);
}

TEST_F(TweenTest, RemovingATargetsTweensStopsOnlyThoseAndTellsTheirEnd)
{
    auto a = std::make_shared<FakeSprite>();
    auto b = std::make_shared<FakeSprite>();
    int endsOfA = 0, completionsOfA = 0;
    for (int i = 0; i < 2; ++i) {
        auto t = runner.tween(a, 1.0);
        t->to(TweenProp::X, 100).onComplete([&] { ++completionsOfA; });
        t->addEndListener([&] { ++endsOfA; });
    }
    auto inTimeline = Tween::create(a, 1.0);
    inTimeline->to(TweenProp::Y, 100);
    auto alongside = Tween::create(b, 1.0);
    alongside->to(TweenProp::Y, 100);
    auto timeline = plat::Timeline::create();
    // The two tweens run side by side, one for each sprite, so removing the tweens of a must take
    // one out of the timeline and leave the other running.
    timeline->add(inTimeline).with(alongside);
    runner.add(timeline);
    runner.tween(b, 1.0)->to(TweenProp::X, 100);

    frames(30);
    EXPECT_TRUE(runner.hasTweens(a));
    runner.removeTweens(a);
    // Two, not three: the tween inside the timeline has no listener and is checked by its own
    // state below.
    EXPECT_EQ(endsOfA, 2);
    EXPECT_EQ(completionsOfA, 0);
    EXPECT_TRUE(inTimeline->ended());
    EXPECT_FALSE(runner.hasTweens(a));
    EXPECT_TRUE(runner.hasTweens(b));

    const double ax = a->x(), ay = a->y();
    // Together with the first 30 frames this is more than the 1 s duration, so whatever was not
    // removed has finished.
    frames(40);
    EXPECT_EQ(a->x(), ax);
    EXPECT_EQ(a->y(), ay);
    EXPECT_EQ(b->x(), 100);
    EXPECT_EQ(b->y(), 100);
    EXPECT_TRUE(timeline->completed()) << "the timeline goes on without the removed tween";
}

TEST_F(TweenTest, TargetIdentityIsTheObjectWhateverBaseItIsSeenThrough)
{
    struct Named
    {
        virtual ~Named() = default;
        int id = 7;
    };
    // FakeSprite is the second base, so its part lies at a different address from the whole
    // object. The assertion below confirms this; without the difference the test would prove
    // nothing.
    struct NamedSprite : Named, FakeSprite
    {
    };
    auto sprite = std::make_shared<NamedSprite>();
    FakeSprite* asSprite = sprite.get();
    ASSERT_NE(static_cast<const void*>(asSprite), static_cast<const void*>(sprite.get()));

    runner.tween(sprite, 1.0)->to(TweenProp::X, 10);
    // The tween was made with the full object and is looked up through the base, so comparing the
    // two pointers as they stand would not find it.
    EXPECT_TRUE(runner.hasTweens(asSprite));
    runner.removeTweens(asSprite);
    EXPECT_EQ(runner.size(), 0u);
}

TEST_F(TweenTest, DestroyedTargetIsLeftAloneAndTheTweenEnds)
{
    auto sprite = std::make_shared<FakeSprite>();
    int ends = 0, completions = 0;
    auto tween = runner.tween(sprite, 1.0);
    tween->to(TweenProp::X, 100)
        .to(TweenProperty::of(sprite.get(), &FakeSprite::width, &FakeSprite::setWidth), 50)
        .along({{10, 10}, {20, 0}}, plat::BezierPath::Kind::Through)
        .onComplete([&] { ++completions; });
    tween->addEndListener([&] { ++ends; });
    // The tween must already be running, with its start values read and its path in use, when the
    // target disappears.
    frames(10);
    sprite.reset(); // the sprite's memory is gone: any touch is caught by the address sanitizer
    frames(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(runner.size(), 0u);
}

TEST_F(TweenTest, CallbacksMayRemoveAndAddTweensWhileTheRunnerAdvances)
{
    auto sprite = std::make_shared<FakeSprite>();
    auto other = std::make_shared<FakeSprite>();
    std::vector<std::string> calls;

    // Declared before the first tween's callback, which captures both by reference; victim is
    // filled in only afterwards, but before the clock makes the callback run.
    std::shared_ptr<Tween> victim, added;
    auto first = runner.tween(sprite, 0.1);
    first->to(TweenProp::X, 100).onStart([&] {
        runner.remove(victim.get());
        added = runner.tween(sprite, 0.1);
        added->to(TweenProp::Y, 50);
    });
    victim = runner.tween(other, 1.0);
    victim->to(TweenProp::X, 100);
    victim->addEndListener([&] { calls.push_back("victim ended"); });

    // Ends itself from its own update, with a callback that holds the tween itself.
    auto selfRemoving = runner.tween(sprite, 1.0);
    // The callback holds the tween that owns it, a cycle that is broken when the ended tween
    // releases its callbacks. The weak pointer below shows whether that happened, after the test
    // gives up its own reference.
    selfRemoving->to(TweenProp::Alpha, 0).onUpdate([&, keep = selfRemoving] {
        calls.push_back("self update");
        runner.remove(keep.get());
    });
    std::weak_ptr<Tween> selfRemovingWatch = selfRemoving;
    selfRemoving.reset();

    // Tweens advance in the order they were added: the first removes the victim before its turn,
    // then the self-removing one makes its single update.
    clock.advance(FRAME);
    EXPECT_EQ(calls, (std::vector<std::string>{"victim ended", "self update"}));
    EXPECT_EQ(other->x(), 0) << "removed before its turn in this frame";
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->started()) << "added during an advance: first runs in the next one";
    EXPECT_TRUE(selfRemovingWatch.expired()) << "an ended tween lets go of its callbacks";
    clock.advance(FRAME);
    EXPECT_TRUE(added->started());
    // The two left are the first tween, only two frames into its 0.1 s, and the one its callback
    // added.
    EXPECT_EQ(runner.size(), 2u);
}

TEST_F(TweenTest, ThrowingCallbackIsReportedAndEverythingElseRuns)
{
    std::vector<std::string> reported;
    // The handler captures a local list, so the previous one is put back before that list goes out
    // of scope.
    auto previous = plat::setUncaughtErrorHandler([&](const std::string& what) { reported.push_back(what); });
    auto a = std::make_shared<FakeSprite>();
    auto b = std::make_shared<FakeSprite>();
    auto failing = runner.tween(a, 0.1);
    failing->to(TweenProp::X, 10).onUpdate([] { throw std::runtime_error("update failed"); });
    runner.tween(b, 0.1)->to(TweenProp::X, 10);
    frames(10);
    plat::setUncaughtErrorHandler(previous);

    EXPECT_EQ(b->x(), 10);
    // The failing tween still reaches its end value: an exception from its update callback does
    // not stop its properties from being set.
    EXPECT_EQ(a->x(), 10);
    EXPECT_TRUE(failing->ended()) << "a tween whose update throws still ends";
    EXPECT_EQ(reported.size(), 6u); // one per frame it ran: 0.1 s in sixtieths
    EXPECT_EQ(reported.front(), "update failed");
}

TEST_F(TweenTest, RejectsWhatCannotRun)
{
    // It has x but neither y nor rotation. That is too little for a path, which needs both
    // coordinates, and for a rotation tween.
    struct Plain
    {
        double x() const { return 0; }
        void setX(double) {}
    };
    Plain plain;
    EXPECT_THROW(Tween::create(&plain, 1)->to(TweenProp::Rotation, 1), std::invalid_argument);
    EXPECT_THROW(Tween::create(&plain, 1)->along({{1, 1}}, plat::BezierPath::Kind::Quadratic),
                 std::invalid_argument);
    EXPECT_THROW(Tween::create(1)->to(TweenProperty{nullptr, [](double) {}}, 1), std::invalid_argument);
    FakeSprite sprite;
    EXPECT_THROW(Tween::create(&sprite, 1)->along({}, plat::BezierPath::Kind::Through),
                 std::invalid_argument);

    auto running = runner.tween(&sprite, 1);
    EXPECT_THROW(runner.add(running), std::logic_error);
    clock.advance(FRAME);
    // Once a tween has started, its start values are fixed and no further property may be added.
    EXPECT_THROW(running->to(TweenProp::X, 1), std::logic_error);
    // The sprite is a local passed by raw pointer, which cannot tell the runner of its death, so
    // its tween is removed first.
    runner.remove(running.get());
}

TEST_F(TweenTest, NegativeOrMissingTimesCountAsNone)
{
    FakeSprite sprite;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    runner.tween(&sprite, -1)->to(TweenProp::X, 5);
    runner.tween(&sprite, nan)->to(TweenProp::Y, 6).setDelay(nan);
    runner.tween(&sprite, 0)->to(TweenProp::Alpha, 0.5).setDelay(-3);
    // An advance of zero is enough: negative and NaN durations and delays count as 0, so all three
    // tweens start and complete at once.
    clock.advance(0);
    EXPECT_EQ(sprite.x(), 5);
    EXPECT_EQ(sprite.y(), 6);
    EXPECT_EQ(sprite.alpha(), 0.5);
    EXPECT_EQ(runner.size(), 0u);
}

TEST(TweenRunnerMainTest, APurgedClockTakesItsTweensAlong)
{
    FakeSprite kept;
    int ends = 0;
    {
        testing_support::TestClock clock;
        // The tween gets a raw pointer, so it cannot notice that the sprite is destroyed. Purging
        // the clock is what keeps it from being advanced afterwards.
        auto forgotten = std::make_unique<FakeSprite>();
        auto tween = plat::TweenRunner::main().tween(forgotten.get(), 1.0);
        tween->to(TweenProp::X, 100);
        tween->addEndListener([&] { ++ends; });
        clock.advance(0.1);
        EXPECT_NEAR(forgotten->x(), 10, 1e-9);
    } // the test clock purges the main clock; the sprite is destroyed without removing its tween

    testing_support::TestClock clock;
    plat::TweenRunner::main().tween(&kept, 1.0)->to(TweenProp::X, 100);
    // Had the first tween survived, this run would write to the destroyed sprite and the runner
    // would count two tweens.
    clock.run(0.5);
    EXPECT_NEAR(kept.x(), 50, 1e-9);
    EXPECT_EQ(plat::TweenRunner::main().size(), 1u) << "the tween of the purged clock is gone";
    EXPECT_EQ(ends, 0) << "dropped with the clock, like its delayed calls";
    // The main runner outlives this test while the sprite does not, so its unfinished tween must
    // be taken out here.
    plat::TweenRunner::main().removeTweens(&kept);
}
