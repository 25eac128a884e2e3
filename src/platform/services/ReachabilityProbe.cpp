/*
 * Runs one network check at a time and turns the answers into status events. start() checks at
 * once and sets a repeating timer; check() asks the transport and arms a timeout, and whichever
 * reports first reaches finish() with a matching _checkId. stop() and a new start() clear that id,
 * so answers to older checks are dropped.
 */
#include "platform/services/ReachabilityProbe.h"

#include "platform/services/ProbeTransport.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace plat {


ReachabilityProbe::ReachabilityProbe(std::shared_ptr<ProbeTransport> transport, std::string url)
    : ReachabilityProbe(std::move(transport), std::move(url), Timing{})
{
}

ReachabilityProbe::ReachabilityProbe(std::shared_ptr<ProbeTransport> transport, std::string url,
                                     Timing timing, FrameClock& clock)
    : _transport(std::move(transport)), _url(std::move(url)), _timing(timing), _clock(clock)
{
    if (!_transport) {
        throw std::invalid_argument("ReachabilityProbe :: no transport");
    }
    // The interval is fixed first because it is the upper bound of the timeout: an interval of 5
    // with a timeout of 10 gives a timeout of 5.
    _timing.interval = std::max(_timing.interval, 0.1);
    _timing.timeout = std::clamp(_timing.timeout, 0.1, _timing.interval);
}

ReachabilityProbe::~ReachabilityProbe()
{
    cancelCalls();
}

void ReachabilityProbe::cancelCalls()
{
    if (_timer) {
        _clock.removeCall(_timer);
        _timer = 0;
    }
    if (_timeoutCall) {
        _clock.removeCall(_timeoutCall);
        _timeoutCall = 0;
    }
}

void ReachabilityProbe::start()
{
    cancelCalls();
    _checkId = 0;
    _running = true;
    _reportNext = true;
    _timer = _clock.repeatCall(_owner.bind(std::function<void()>([this] {
        // A check still waiting has its own timeout; do not pile up.
        if (_checkId == 0) {
            check();
        }
    })),
                               _timing.interval);
    check();
}

void ReachabilityProbe::stop()
{
    cancelCalls();
    _checkId = 0;
    _running = false;
}

void ReachabilityProbe::check()
{
    // _lastCheck is not reset by start() or stop(), so a late answer from an earlier run cannot
    // carry the id of a new check.
    const std::uint64_t id = ++_lastCheck;
    _checkId = id;
    if (_timeoutCall) {
        _clock.removeCall(_timeoutCall);
    }
    // Armed before the transport is asked, so even an answer given inside that call finds a
    // timeout to cancel.
    _timeoutCall = _clock.delayCall(_owner.bind(std::function<void()>([this, id] {
        _timeoutCall = 0;
        finish(id, false);
    })),
                                    _timing.timeout);
    _transport->check(
        _url, _owner.bind(std::function<void(bool)>([this, id](bool reachable) { finish(id, reachable); })));
}

void ReachabilityProbe::finish(std::uint64_t checkId, bool reachable)
{
    if (!_running || checkId != _checkId) {
        return; // an answer to a dropped check, a second answer, or one after the timeout
    }
    _checkId = 0;
    if (_timeoutCall) {
        _clock.removeCall(_timeoutCall);
        _timeoutCall = 0;
    }
    // A first result of false equals the initial _available, so without _reportNext it would go
    // unreported.
    const bool changed = _reportNext || reachable != _available;
    _reportNext = false;
    _available = reachable;
    if (changed) {
        Log::debug("ReachabilityProbe", "status >> %s", reachable);
        dispatchEventWith(STATUS, false, reachable);
    }
}

} // namespace plat
