/*
 * Decides whether a tween's target may be touched and reaches its named properties through a table
 * of accessors indexed by TweenProp. A caller pins the target, asks has(), then calls get() or
 * set(), which check nothing themselves.
 */
#include "platform/tween/TweenTarget.h"

namespace plat {

const char* tweenPropName(TweenProp prop)
{
    switch (prop) {
    case TweenProp::X:
        return "x";
    case TweenProp::Y:
        return "y";
    case TweenProp::Alpha:
        return "alpha";
    case TweenProp::ScaleX:
        return "scaleX";
    case TweenProp::ScaleY:
        return "scaleY";
    case TweenProp::Rotation:
        return "rotation";
    }
    return "?";
}

bool TweenTarget::pin(std::shared_ptr<void>& keep) const
{
    // A raw pointer has no owner to lock, so keep is left untouched.
    if (!_weak) {
        return _object != nullptr;
    }
    keep = _owner.lock();
    return keep != nullptr;
}

bool TweenTarget::has(TweenProp prop) const
{
    return _accessors && (*_accessors)[static_cast<std::size_t>(prop)].set != nullptr;
}

double TweenTarget::get(TweenProp prop) const
{
    return (*_accessors)[static_cast<std::size_t>(prop)].get(_object);
}

void TweenTarget::set(TweenProp prop, double value) const
{
    (*_accessors)[static_cast<std::size_t>(prop)].set(_object, value);
}

} // namespace plat
