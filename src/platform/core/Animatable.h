// An object the frame clock advances once per frame.
#pragma once

namespace plat {

class FrameClock;

class Animatable
{
public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    // Leaves the clock it is on, so the clock never advances a destroyed object.
    virtual ~Animatable();

    // Called by the clock with the seconds since the last frame.
    virtual void advanceTime(double seconds) = 0;

    // The clock this object is on, or null.
    FrameClock* clock() const { return _clock; }

private:
    friend class FrameClock;
    FrameClock* _clock = nullptr;
};

} // namespace plat
