/*
 * Drives the event hub's timers, job queue and day check through a fake network fixture. Two
 * sources of time are moved separately: the test clock makes timers tick, while the fixed wall
 * time decides how much stamina countdown is left and which day it is. The hub reaches the game
 * through hooks, which the fixture points at its own counters and values.
 */
#include "NetFixture.h"

#include "utils/TimeUtil.h"

using namespace net_test;
using vk::controller::EventManager;
using vk::utils::TimeUtil;

namespace {

class EventManagerTest : public NetFixture
{
protected:
    int nextStamina = 0;
    std::vector<int> shown;
    int refreshes = 0;
    TimeUtil::FixedNow now{1'700'000'000'000}; // 14 Nov 2023, 22:13 UTC

    void SetUp() override
    {
        NetFixture::SetUp();
        hub_().hooks.nextStamina = [this] { return nextStamina; };
        hub_().hooks.refreshTimerQuests = [this] { ++refreshes; };
        hub_().hooks.restartLogin = [this] { context->restartLogin(); };
        hub_().staUpdate = [this](int remain) { shown.push_back(remain); };
    }
    static EventManager& hub_() { return EventManager::getInstance(); }
};

} // namespace

TEST_F(EventManagerTest, CentralTimerTicksEveryTenSecondsAndSurvivesSceneChanges)
{
    hub_();
    clock.run(9.9);
    EXPECT_EQ(refreshes, 0);
    // 9.9 + 0.2 = 10.1 seconds passes the first tick. The 20 seconds after the scene change end at
    // 30.1 and pass the ticks at 20 and 30, which makes three.
    clock.run(0.2);
    EXPECT_EQ(refreshes, 1);
    hub->changeScene("MainScene");
    clock.run(20.0);
    EXPECT_EQ(refreshes, 3);
    hub->stopGame();
    clock.run(30.0);
    EXPECT_EQ(refreshes, 3) << "the fatal stop ends it for good";
    EXPECT_FALSE(hub_().centralTimerRunning());
}

TEST_F(EventManagerTest, StaminaCountdownRunsFromTheWallClockAndResynchronisesAtZero)
{
    nextStamina = 0;
    hub_().startStaminaTimer();
    EXPECT_FALSE(hub_().staminaTimerRunning());
    EXPECT_EQ(shown, (std::vector<int>{0})) << "no time to count: 0 once";

    shown.clear();
    nextStamina = 3;
    // The stamp is in whole seconds while the wall time is in milliseconds, hence the division.
    // What is shown is the wait less the wall time since the stamp: 3 - 0 = 3, then 3 - 2 = 1, and
    // after five more seconds 3 - 7 is shown as 0, not as -4.
    hub_().staSyncTime = TimeUtil::nowMs() / 1000;
    hub_().startStaminaTimer();
    hub_().startStaminaTimer(); // never twice on the clock
    clock.run(0.5);
    EXPECT_EQ(shown, (std::vector<int>{3}));
    now.advance(2000);
    clock.run(0.5);
    EXPECT_EQ(shown.back(), 1);
    EXPECT_EQ(shown.size(), 2u) << "one countdown ticking";
    EXPECT_TRUE(wire.posted.empty());

    now.advance(5000); // e.g. the application was in the background
    clock.run(0.5);
    EXPECT_EQ(shown.back(), 0);
    EXPECT_EQ(wire.paths(), (std::vector<std::string>{"character/refresh"})) << "asks the server in parallel";
    EXPECT_FALSE(hub_().staminaTimerRunning());
    // Reaching zero ends the countdown, so further clock time must not post a second request.
    clock.run(2.0);
    EXPECT_EQ(wire.posted.size(), 1u);
}

TEST_F(EventManagerTest, CountdownWithoutReceiverStillResynchronises)
{
    // The request at zero must not depend on anyone displaying the countdown.
    hub_().staUpdate = nullptr;
    nextStamina = 1;
    hub_().staSyncTime = 0; // the first login: never stamped
    hub_().startStaminaTimer();
    clock.run(0.5);
    EXPECT_EQ(wire.paths(), (std::vector<std::string>{"character/refresh"}));
}

TEST_F(EventManagerTest, SceneTimersEndWithTheScene)
{
    std::vector<std::string> fired;
    // The values after the delay are handed to the callback when it fires, giving "a" + "1" =
    // "a1".
    hub_().createTimer([&](const std::string& what, int n) { fired.push_back(what + std::to_string(n)); },
                       1.0, std::string("a"), 1);
    const plat::CallId stopped = hub_().createTimer([&] { fired.push_back("stopped"); }, 1.0);
    const plat::CallId endless = hub_().createTimer([&] { fired.push_back("tick"); }, 1.0);
    // A repeat count of 0 means no end, so this timer ticks at 1 and 2 seconds while the first one
    // fires just once.
    clock.clock().setRepeatCount(endless, 0);
    hub_().stopTimer(stopped);
    EXPECT_EQ(hub_().sceneTimers().size(), 3u) << "a stopped timer stays listed";

    clock.run(2.05);
    EXPECT_EQ(fired, (std::vector<std::string>{"a1", "tick", "tick"}));
    // A long wait keeps the countdown far from zero, so it can only stop here if the scene change
    // stops it, which it must not.
    nextStamina = 100;
    hub_().staSyncTime = TimeUtil::nowMs() / 1000;
    hub_().startStaminaTimer();
    hub->changeScene("MainScene");
    EXPECT_TRUE(hub_().sceneTimers().empty());
    clock.run(3.0);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_TRUE(hub_().centralTimerRunning());
    EXPECT_TRUE(hub_().staminaTimerRunning());
}

TEST_F(EventManagerTest, QueuedJobsRunOnePerFrameThenThreadCompleteOnce)
{
    std::vector<int> ran;
    int completes = 0;
    // The -1 marks in the same list where the completion falls among the jobs.
    hub_().addEventListener(EventManager::THREAD_COMPLETE, [&](plat::Event&) {
        ++completes;
        ran.push_back(-1);
    });
    for (int i = 1; i <= 3; ++i) {
        hub_().addProcess([&ran, i] { ran.push_back(i); });
    }
    for (int frame = 1; frame <= 3; ++frame) {
        clock.frames(1);
        // After the third frame the list holds three entries, so the completion does not share a
        // frame with the last job but comes in the fourth.
        EXPECT_EQ(ran.size(), static_cast<std::size_t>(frame));
    }
    clock.frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, -1}));
    clock.frames(5);
    EXPECT_EQ(completes, 1);

    hub_().addProcess([&ran] { ran.push_back(4); });
    // One frame for the job and one for its completion.
    clock.frames(2);
    EXPECT_EQ(completes, 2) << "a later batch has its own end";
}

TEST_F(EventManagerTest, NewUtcDayRestartsOnlyInTheVillage)
{
    hub_().checkNewDate(); // remembers the 14th
    hub_().checkNewDate();
    EXPECT_TRUE(view->messages.empty());

    now.set(1'700'000'000'000 + 3 * 3600 * 1000); // 15 Nov, 01:13 UTC
    hub->changeScene("BattleScene");
    hub_().checkNewDate();
    EXPECT_TRUE(view->messages.empty()) << "waits for the village";

    // The check made in battle must not have used up the date change: the same day still brings
    // the message once the village is entered.
    hub->changeScene("MainScene");
    hub_().checkNewDate();
    ASSERT_EQ(view->texts(), (std::vector<std::string>{"A new day."}));
    view->pressOk();
    EXPECT_EQ(stage.loading.back(), "Loading ") << "the loading text gets its (empty) argument";
    EXPECT_EQ(context->calls, (std::vector<std::string>{"restartLogin"}));

    hub_().checkNewDate(); // forgotten by the restart: remembers the 15th again
    EXPECT_EQ(view->messages.size(), 1u);
}

TEST_F(EventManagerTest, OnlyTheDayOfTheMonthCounts)
{
    // Both dates fall on day 3, so they count as the same day although a month lies between them.
    // The village scene is set so that the missing message comes from the day and not from the
    // scene.
    now.set(1'699'000'000'000); // 3 Nov 2023
    hub_().checkNewDate();
    now.set(1'701'600'000'000); // 3 Dec 2023
    hub->changeScene("MainScene");
    hub_().checkNewDate();
    EXPECT_TRUE(view->messages.empty());
}
