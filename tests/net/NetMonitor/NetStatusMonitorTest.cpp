// The reachability monitor against a fake transport: the first result of a start, re-checks on
// the timer after a failure, network-change notices that replace a running probe, and a probe
// that never answers.
#include "net/NetMonitor/NetStatusMonitor.h"

#include "controller/NetFixture.h"
#include "net/NetMonitor/NetStatusEvent.h"
#include "platform/services/ProbeTransport.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <vector>

using nlohmann::json;
using testing_support::TestClock;
using vk::net::NetMonitor::NetStatusEvent;
using vk::net::NetMonitor::NetStatusMonitor;

namespace {

class FakeTransport : public plat::ProbeTransport
{
public:
    // Completions stay in call order and are not erased, so an index names the same probe for the
    // whole test. That lets a replaced or timed-out probe still be answered late, and size()
    // doubles as the number of probes issued.
    std::vector<std::function<void(bool)>> pending;
    std::vector<std::string> urls;

    void check(const std::string& url, std::function<void(bool)> done) override
    {
        urls.push_back(url);
        pending.push_back(std::move(done));
    }
    // Runs the completion synchronously, so the resulting event has been recorded by the time this
    // returns. An index with no probe behind it makes at() throw, which fails the test.
    void answer(std::size_t index, bool reachable) { pending.at(index)(reachable); }
};

// Both are in seconds. TIMEOUT must stay well below INTERVAL: the silent-probe test runs 5.1 s and
// relies on no timer re-check falling inside that time.
constexpr double INTERVAL = 20;
constexpr double TIMEOUT = 5;

class NetStatusMonitorTest : public ::testing::Test
{
protected:
    TestClock clock;
    plat::EventDispatcher device; // the source of network-change notices
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // Declared after device because it is given that dispatcher's address; members are destroyed
    // in reverse order, so the dispatcher outlives the monitor.
    NetStatusMonitor monitor{"http://127.0.0.1:8080/", {transport, {INTERVAL, TIMEOUT}, &device}};
    // One entry per event, so the size tells a repeated result that was sent from one that was
    // held back.
    std::vector<bool> statuses;
    bool netStatus = true; // stands in for the request queue's flag

    void SetUp() override
    {
        monitor.addEventListener(NetStatusEvent::NETWORK_STATUS_CHANGED, [this](plat::Event& e) {
            statuses.push_back(NetStatusEvent::statusOf(e));
            netStatus = NetStatusEvent::statusOf(e);
        });
    }
};

} // namespace

TEST_F(NetStatusMonitorTest, AFailedProbeIsCheckedAgainUntilTheNetworkAnswers)
{
    monitor.start();
    ASSERT_EQ(transport->urls, std::vector<std::string>{"http://127.0.0.1:8080/"});
    transport->answer(0, false);
    EXPECT_EQ(statuses, std::vector<bool>{false});
    EXPECT_FALSE(netStatus);

    clock.run(INTERVAL);
    ASSERT_EQ(transport->pending.size(), 2u) << "checked again on the timer, with no notice";
    transport->answer(1, false);
    EXPECT_EQ(statuses.size(), 1u) << "an unchanged result is not sent again";

    clock.run(INTERVAL);
    ASSERT_EQ(transport->pending.size(), 3u);
    transport->answer(2, true);
    EXPECT_EQ(statuses, (std::vector<bool>{false, true}));
    EXPECT_TRUE(netStatus) << "the queue may go on";
}

TEST_F(NetStatusMonitorTest, ANetworkChangeNoticeReplacesTheRunningProbe)
{
    monitor.start();
    // The clock has not moved, so the second probe can only come from the notice.
    device.dispatchEventWith(NetStatusMonitor::NETWORK_CHANGE);
    ASSERT_EQ(transport->pending.size(), 2u);
    // The old probe says true and the new one false; with different values, an accepted stale
    // answer could not pass for the right one.
    transport->answer(0, true);
    EXPECT_TRUE(statuses.empty()) << "the replaced probe reports nothing";
    transport->answer(1, false);
    EXPECT_EQ(statuses, std::vector<bool>{false});

    // A notice after a settled result reports its own result, even when unchanged.
    device.dispatchEventWith(NetStatusMonitor::NETWORK_CHANGE);
    ASSERT_EQ(transport->pending.size(), 3u);
    transport->answer(2, false);
    // In the timer test a second false is swallowed; after a notice the same repeat must be sent.
    EXPECT_EQ(statuses, (std::vector<bool>{false, false}));
}

TEST_F(NetStatusMonitorTest, AProbeWithoutAnAnswerCountsAsUnreachable)
{
    monitor.start();
    // Past the 5 s limit but short of the 20 s timer, so the false comes from the timeout alone
    // and no second probe exists yet.
    clock.run(TIMEOUT + 0.1);
    EXPECT_EQ(statuses, std::vector<bool>{false});
    transport->answer(0, true);
    EXPECT_EQ(statuses.size(), 1u) << "an answer after the timeout is ignored";

    monitor.stop();
    // The last result was a failure, the state in which a re-check would fall due, so three idle
    // intervals show that stop cancels it.
    clock.run(INTERVAL * 3);
    EXPECT_EQ(transport->pending.size(), 1u) << "no probe after stop";
    EXPECT_FALSE(monitor.running());
}

namespace {

// The monitor wired to the server client the way the entry wires it.
class NetStatusMonitorQueueTest : public net_test::NetFixture
{
protected:
    plat::EventDispatcher device;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<NetStatusMonitor> monitor;

    void SetUp() override
    {
        NetFixture::SetUp();
        monitor = std::make_unique<NetStatusMonitor>(
            vk::data::Config::RESTFUL_GATEWAY,
            NetStatusMonitor::Options{transport, {INTERVAL, TIMEOUT}, &device});
        // The manager is looked up on each event instead of being captured, so the listener holds
        // no reference to one instance.
        monitor->addEventListener(NetStatusEvent::NETWORK_STATUS_CHANGED, [](plat::Event& e) {
            vk::controller::NetManager::getInstance().netStatus(NetStatusEvent::statusOf(e));
        });
        monitor->start();
    }
    void TearDown() override
    {
        // The monitor goes first, so no status event can reach NetManager while the base fixture
        // is being taken down.
        monitor.reset();
        NetFixture::TearDown();
    }
};

} // namespace

TEST_F(NetStatusMonitorQueueTest, TheQueueGoesOnOnceALaterProbeFindsTheNetwork)
{
    ASSERT_EQ(transport->urls, std::vector<std::string>{"https://gateway.test/"});
    // Answered before the request is made, so the manager already knows the network is down when
    // requestService runs.
    transport->answer(0, false);
    bool replied = false;
    net().requestService("friends/list", json::object(), [&](const json&) { replied = true; });
    EXPECT_TRUE(wire.posted.empty()) << "the serial queue waits while the network is down";

    clock.run(INTERVAL);
    ASSERT_EQ(transport->pending.size(), 2u);
    // The held request must go out within this call: the clock does not move between the answer
    // and the check of the posted paths.
    transport->answer(1, true);
    EXPECT_EQ(wire.paths(), std::vector<std::string>{"friends/list"});
    wire.reply("friends/list", json::object());
    EXPECT_TRUE(replied);
}
