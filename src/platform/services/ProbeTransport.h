// What the reachability probe needs of the network: ask whether an address answers. The HTTP
// client provides it in the game; tests provide a fake.
#pragma once

#include <functional>
#include <string>

namespace plat {

class ProbeTransport
{
public:
    virtual ~ProbeTransport() = default;

    // Starts a check of url and later calls done on the frame thread with true when it answered.
    // done may come late, twice or never: the probe keeps its own timeout and ignores extras.
    virtual void check(const std::string& url, std::function<void(bool reachable)> done) = 0;
};

} // namespace plat
