#include "mobile/utils/TweenVibration.h"

#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/display/DisplayObject.h"
#include "utils/Logger.h"

#include <cmath>

namespace vk::mobile::utils {

std::shared_ptr<TweenVibration> TweenVibration::create(const std::shared_ptr<plat::DisplayObject>& d,
                                                       const std::string& /*dir*/)
{
    if (!d) {
        vk::utils::Logger::error("TweenVibration", "create :: no display object");
        return nullptr;
    }
    auto vibration = std::make_shared<TweenVibration>(Key{}, d);
    // The object's listener holds the vibration, so it lives as long as the object listens;
    // the vibration holds the object only weakly, which keeps the pair free of a cycle.
    vibration->_listener =
        d->addOnceListener(plat::Event::REMOVED_FROM_STAGE, [vibration](plat::Event&) { vibration->stop(); });
    plat::FrameClock::main().add(vibration.get());
    return vibration;
}

TweenVibration::TweenVibration(Key, const std::shared_ptr<plat::DisplayObject>& target) : _target(target) {}

void TweenVibration::advanceTime(double seconds)
{
    const std::shared_ptr<plat::DisplayObject> target = _target.lock();
    if (!target || target->isDisposed()) {
        stop();
        return;
    }
    for (int steps = _steps.take(seconds); steps > 0; --steps) {
        _offset += _step;
        if (std::abs(_offset) >= TURN_LIMIT) {
            _offset = 0.0;
            _step = -_step;
        }
        target->setY(target->y() + _step);
    }
}

void TweenVibration::stop()
{
    if (clock()) {
        clock()->remove(this);
    }
    if (const std::shared_ptr<plat::DisplayObject> target = _target.lock(); target && _listener) {
        // Dropping the listener may drop the last hold on this vibration: nothing after this.
        const plat::ListenerId listener = _listener;
        _listener = 0;
        target->removeEventListener(listener);
    }
}

} // namespace vk::mobile::utils
