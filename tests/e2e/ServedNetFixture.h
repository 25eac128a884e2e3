// The server client's fixture with the local game server on the wire: the replies are the real
// server's, taken in frame by frame, and the waits end when the client has nothing in flight.
#pragma once

#include "controller/NetFixture.h"
#include "net/RestfulManager.h"
#include "platform/io/LocalHttpServer.h"
#include "support/LocalServer.h"

#include <functional>

namespace net_test {

class ServedNetFixture : public NetFixture
{
protected:
    testing_support::LocalServer server;

    // Points the server client at the local server instead of the fixture's held wire.
    void connectToServer()
    {
        vk::net::RestfulManager::destroyInstance();
        vk::net::RestfulManager::getInstance().init(server.url());
    }
    // Frames, with the server's replies taken in, until condition holds; false when the budget ran out.
    bool pump(const std::function<bool()>& condition)
    {
        return io_test::pumpUntil(vk::net::RestfulManager::getInstance().client(), clock, condition, 3000);
    }
    // Waits until every call made so far has been answered.
    bool settle()
    {
        return pump(
            [] { return !net().serialInFlight() && net().queued() == 0 && net().parallelInFlight() == 0; });
    }
};

} // namespace net_test
