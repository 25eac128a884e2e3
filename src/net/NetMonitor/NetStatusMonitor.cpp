/*
 * Passes the results of a reachability probe on as NetStatusEvent. The constructor wires both
 * inputs: a probe status is repacked and dispatched, and a network-change notice calls start().
 * The last status is kept by the probe alone, not copied here.
 */
#include "net/NetMonitor/NetStatusMonitor.h"

#include "net/NetMonitor/NetStatusEvent.h"
#include "platform/core/Application.h"
#include "platform/io/HttpProbeTransport.h"
#include "utils/Logger.h"

namespace vk::net::NetMonitor {

using utils::Logger;

NetStatusMonitor::NetStatusMonitor(std::string url) : NetStatusMonitor(std::move(url), Options{}) {}

NetStatusMonitor::NetStatusMonitor(std::string url, Options options)
    : _notices(options.notices ? options.notices : &plat::Application::instance())
{
    auto transport = options.transport ? options.transport : std::make_shared<plat::HttpProbeTransport>();
    plat::FrameClock& clock = options.clock ? *options.clock : plat::FrameClock::main();
    _probe = std::make_unique<plat::ReachabilityProbe>(std::move(transport), std::move(url), options.timing,
                                                       clock);
    _probe->addEventListener(plat::ReachabilityProbe::STATUS, [this](plat::Event& e) {
        NetStatusEvent event(NetStatusEvent::NETWORK_STATUS_CHANGED, e.dataAs<bool>(false));
        dispatchEvent(event);
    });
    _noticeListener = _notices->addEventListener(NETWORK_CHANGE, [this](plat::Event&) {
        Logger::debug("NetStatusMonitor", "network change");
        start();
    });
}

NetStatusMonitor::~NetStatusMonitor()
{
    // The listener captures this, and the dispatcher is not owned here, so a notice after
    // destruction would call start() on a dead object. The dispatcher must still exist at this
    // point.
    _notices->removeEventListener(_noticeListener);
}

void NetStatusMonitor::start()
{
    _probe->start();
}

void NetStatusMonitor::stop()
{
    _probe->stop();
}

} // namespace vk::net::NetMonitor
