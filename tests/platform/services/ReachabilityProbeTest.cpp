// The reachability probe against a fake transport whose answers the test gives by hand.
#include "platform/services/ReachabilityProbe.h"
#include "platform/services/ProbeTransport.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <vector>

using plat::ReachabilityProbe;
using testing_support::TestClock;

namespace {

class FakeTransport : public plat::ProbeTransport
{
public:
    std::vector<std::function<void(bool)>> pending;
    std::vector<std::string> urls;

    void check(const std::string& url, std::function<void(bool)> done) override
    {
        urls.push_back(url);
        pending.push_back(std::move(done));
    }
    // Answers the oldest check not answered yet.
    void answer(bool reachable)
    {
        ASSERT_FALSE(pending.empty());
        auto done = pending.front();
        pending.erase(pending.begin());
        done(reachable);
    }
};

class ReachabilityProbeTest : public ::testing::Test
{
protected:
    TestClock clock;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    ReachabilityProbe probe{transport, "https://gateway.example/ping", {10, 3}};
    std::vector<bool> statuses;

    void SetUp() override
    {
        probe.addEventListener(ReachabilityProbe::STATUS,
                               [this](plat::Event& e) { statuses.push_back(e.dataAs<bool>(false)); });
    }
};

} // namespace

TEST_F(ReachabilityProbeTest, ChecksAtStartAndOnTheTimerReportingChangesOnly)
{
    probe.start();
    ASSERT_EQ(transport->urls.size(), 1u);
    EXPECT_EQ(transport->urls[0], "https://gateway.example/ping");
    transport->answer(true);
    EXPECT_EQ(statuses, std::vector<bool>{true});
    EXPECT_TRUE(probe.available());

    clock.run(10);
    ASSERT_EQ(transport->urls.size(), 2u);
    transport->answer(true); // no change: no event
    clock.run(10);
    transport->answer(false);
    clock.run(10);
    transport->answer(true);
    EXPECT_EQ(statuses, (std::vector<bool>{true, false, true}));
}

TEST_F(ReachabilityProbeTest, AFailedOrSilentCheckIsFollowedByAnotherOne)
{
    probe.start();
    clock.run(3.1); // no answer within the timeout counts as unreachable
    EXPECT_EQ(statuses, std::vector<bool>{false});
    transport->answer(true); // too late: ignored
    EXPECT_EQ(statuses, std::vector<bool>{false});

    clock.run(7);
    ASSERT_EQ(transport->pending.size(), 1u); // the timer checks again by itself
    transport->answer(true);
    EXPECT_EQ(statuses, (std::vector<bool>{false, true}));

    transport->pending.clear();
    clock.run(10);
    ASSERT_EQ(transport->pending.size(), 1u);
    auto done = transport->pending.front();
    done(false);
    done(true); // a second answer to the same check counts for nothing
    EXPECT_EQ(statuses, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(probe.available());
}

TEST_F(ReachabilityProbeTest, ANetworkChangeRestartsAndOnlyTheNewCheckReports)
{
    probe.start();
    transport->answer(true);
    probe.start(); // a network-change notice while nothing runs: reported even if unchanged
    transport->answer(true);
    EXPECT_EQ(statuses, (std::vector<bool>{true, true}));

    clock.run(10);
    probe.start(); // while a check runs: that one is dropped
    transport->answer(false);
    EXPECT_EQ(statuses, (std::vector<bool>{true, true}));
    transport->answer(true);
    EXPECT_EQ(statuses, (std::vector<bool>{true, true, true}));
}

TEST_F(ReachabilityProbeTest, StopAndDestructionSilenceLateAnswers)
{
    probe.start();
    probe.stop();
    transport->answer(true);
    clock.run(30);
    EXPECT_TRUE(statuses.empty());
    EXPECT_TRUE(transport->pending.empty());

    std::function<void(bool)> late;
    {
        ReachabilityProbe shortLived(transport, "https://gateway.example/ping");
        shortLived.start();
        late = transport->pending.back();
    }
    late(true); // the probe is gone: nothing runs
    clock.run(60);
    SUCCEED();
}
