// Any float property that a tween can animate, given as a getter and a setter.
#pragma once

#include <functional>

namespace plat {

struct TweenProperty
{
    // Reads the value a tween starts from; called once, when the tween starts.
    std::function<double()> get;
    // Writes each new value.
    std::function<void(double)> set;

    // The property read and written through two member functions of object, for instance
    // TweenProperty::of(bar.get(), &Bar::fillWidth, &Bar::setFillWidth). The tween that animates it
    // should have object as its target, so that it stops touching it once the object is gone.
    template <class T, class U, class R, class A>
    static TweenProperty of(T* object, R (U::*getter)() const, void (U::*setter)(A))
    {
        U* self = object;
        return {[self, getter] { return static_cast<double>((self->*getter)()); },
                [self, setter](double value) { (self->*setter)(static_cast<A>(value)); }};
    }
};

} // namespace plat
