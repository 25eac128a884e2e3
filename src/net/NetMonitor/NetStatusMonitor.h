// Tells the game whether the network can be used: probes an address at start, again on a timer
// while started, and at once on every network-change notice of the device, and sends
// "networkStatusChanged" with the first result of each start and with every change after it.
// Because it keeps probing, a single failed probe cannot leave the request queue waiting.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/FrameClock.h"
#include "platform/services/ReachabilityProbe.h"

#include <memory>
#include <string>

namespace plat {
class ProbeTransport;
}

namespace vk::net::NetMonitor {

class NetStatusMonitor : public plat::EventDispatcher
{
public:
    // The device's notice that its network connection changed.
    static constexpr const char* NETWORK_CHANGE = "networkChange";

    struct Options
    {
        // Null: the HTTP client's probe.
        std::shared_ptr<plat::ProbeTransport> transport;
        plat::ReachabilityProbe::Timing timing;
        // Where the network-change notices come from; null: the application runtime.
        plat::EventDispatcher* notices = nullptr;
        plat::FrameClock* clock = nullptr; // null: the main frame clock
    };

    // url: the probe address (the game server's gateway by default). Starts listening for
    // network-change notices at once; probing begins with start().
    explicit NetStatusMonitor(std::string url);
    NetStatusMonitor(std::string url, Options options);
    ~NetStatusMonitor() override;

    // Begins a new probe; one still running is dropped and reports nothing.
    void start();
    // Stops probing; a result still on its way is ignored.
    void stop();

    bool running() const { return _probe->running(); }
    // The last result (false before the first).
    bool available() const { return _probe->available(); }
    const std::string& url() const { return _probe->url(); }

private:
    std::unique_ptr<plat::ReachabilityProbe> _probe;
    plat::EventDispatcher* _notices;
    plat::ListenerId _noticeListener = 0;
};

} // namespace vk::net::NetMonitor
