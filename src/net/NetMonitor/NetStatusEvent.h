// The reachability probe's report: whether the network can be used now.
#pragma once

#include "platform/core/Event.h"

#include <string>

namespace vk::net::NetMonitor {

class NetStatusEvent : public plat::Event
{
public:
    static constexpr const char* NETWORK_STATUS_CHANGED = "networkStatusChanged";

    // The status also travels as the event's data (a bool), so a listener that only sees a
    // plat::Event reads it with statusOf.
    explicit NetStatusEvent(std::string type, bool status = false, bool bubbles = false)
        : plat::Event(std::move(type), bubbles, status)
    {
    }

    // True when the network is reachable.
    bool status() const { return dataAs<bool>(false); }

    static bool statusOf(const plat::Event& event) { return event.dataAs<bool>(false); }
};

} // namespace vk::net::NetMonitor
