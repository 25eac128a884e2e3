// Tells whether the network can be used: checks a configured address at start and then on a
// timer, and sends a "status" event with the first result of each start and with every change.
// It never stops checking while started, so one failed check cannot leave the game waiting.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"

#include <memory>
#include <string>

namespace plat {

class ProbeTransport;

class ReachabilityProbe : public EventDispatcher
{
public:
    // Sent with the result as a bool (true: reachable).
    static constexpr const char* STATUS = "status";

    struct Timing
    {
        double interval = 30; // seconds between checks
        double timeout = 10;  // a check without an answer by then counts as unreachable
    };

    ReachabilityProbe(std::shared_ptr<ProbeTransport> transport, std::string url);
    ReachabilityProbe(std::shared_ptr<ProbeTransport> transport, std::string url, Timing timing,
                      FrameClock& clock = FrameClock::main());
    ~ReachabilityProbe() override;

    // Checks now and then every interval; the first result is always reported. Calling it again
    // (on a network-change notice) drops a check that still runs and starts over.
    void start();
    // Stops checking; a result still on its way is ignored.
    void stop();

    bool running() const { return _running; }
    // The last result (false before the first).
    bool available() const { return _available; }
    const std::string& url() const { return _url; }

private:
    std::shared_ptr<ProbeTransport> _transport;
    std::string _url;
    Timing _timing;
    FrameClock& _clock;
    Owner _owner;
    bool _running = false;
    bool _available = false;
    bool _reportNext = false;
    std::uint64_t _checkId = 0; // the check whose answer counts; 0 when none runs
    std::uint64_t _lastCheck = 0;
    CallId _timer = 0;
    CallId _timeoutCall = 0;

    void check();
    void finish(std::uint64_t checkId, bool reachable);
    void cancelCalls();
};

} // namespace plat
