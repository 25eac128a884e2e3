// Bobs one display object up and down on the main frame clock: one point a step of 1/60 s,
// turning back every 15 steps, whatever the frame rate. The tutorial's pointer arrows use it.
#pragma once

#include "mobile/utils/FixedStep.h"
#include "platform/core/Animatable.h"
#include "platform/core/EventDispatcher.h"

#include <memory>
#include <string>

namespace plat {
class DisplayObject;
}

namespace vk::mobile::utils {

class TweenVibration : public plat::Animatable
{
    struct Key
    {
    };

public:
    // Steps of one stroke: the offset counter turns back when its magnitude reaches this.
    static constexpr double TURN_LIMIT = 15;

    // Starts bobbing d and returns the vibration (null for a null d). dir names a direction for
    // callers that give one; every vibration is vertical. The object keeps its vibration alive
    // until it leaves the stage (or is disposed); the caller need not hold the result.
    static std::shared_ptr<TweenVibration> create(const std::shared_ptr<plat::DisplayObject>& d,
                                                  const std::string& dir = "vertical");
    TweenVibration(Key, const std::shared_ptr<plat::DisplayObject>& target);

    // The frame's moves: one per 1/60 s step the frame completes.
    void advanceTime(double seconds) override;

    // True while on the frame clock. Once the object has left the stage it stays false, even
    // when the object comes back.
    bool running() const { return clock() != nullptr; }
    double offset() const { return _offset; }
    double step() const { return _step; }

private:
    std::weak_ptr<plat::DisplayObject> _target;
    plat::ListenerId _listener = 0;
    double _offset = 0.0;
    double _step = -1.0;
    FixedStep _steps;

    void stop();
};

} // namespace vk::mobile::utils
