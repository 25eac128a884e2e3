// The object a tween or a circular path moves: its identity (for removing its tweens), whether it still
// lives, and its common named properties, found at compile time for any type that has them.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace plat {

// The named properties of display objects; rotation is in radians.
enum class TweenProp
{
    X,
    Y,
    Alpha,
    ScaleX,
    ScaleY,
    Rotation
};

// The name of a property as it appears in error messages ("x", "scaleX", ...).
const char* tweenPropName(TweenProp prop);

class TweenTarget
{
public:
    struct Accessor
    {
        double (*get)(const void* object) = nullptr;
        void (*set)(void* object, double value) = nullptr;
    };
    using AccessorTable = std::array<Accessor, 6>;

    // No target: a tween that only counts time.
    TweenTarget() = default;

    // A target held weakly: once the last owner lets go, tweens and paths leave it alone.
    template <class T>
    TweenTarget(const std::shared_ptr<T>& target) : TweenTarget(target, std::weak_ptr<T>(target))
    {
    }
    template <class T> TweenTarget(const std::weak_ptr<T>& target) : TweenTarget(target.lock(), target) {}

    // A target not owned by a shared_ptr (a member, a stack object): whoever destroys it removes its
    // tweens first.
    template <class T> TweenTarget(T* target) : _id(identity(target)), _object(target), _accessors(&table<T>)
    {
    }

    // The address that names an object whatever base class pointer it is seen through.
    template <class T> static const void* identity(const T* object)
    {
        if constexpr (std::is_polymorphic_v<T>) {
            return object ? dynamic_cast<const void*>(object) : nullptr;
        } else {
            return object;
        }
    }

    const void* id() const { return _id; }
    // True when no target was given (an expired weak target is still a target: a gone one).
    bool empty() const { return _accessors == nullptr; }

    // True while the object may be touched; a weak target is locked in keep for the caller's span.
    bool pin(std::shared_ptr<void>& keep) const;

    // True when the target's type has that named property.
    bool has(TweenProp prop) const;
    // Reads and writes a named property; only while the target is pinned, and only when it has it.
    double get(TweenProp prop) const;
    void set(TweenProp prop, double value) const;

private:
    template <class T>
    TweenTarget(const std::shared_ptr<T>& locked, const std::weak_ptr<T>& weak)
        : _id(identity(locked.get())), _object(locked.get()), _owner(weak), _weak(true), _accessors(&table<T>)
    {
    }

    const void* _id = nullptr;
    void* _object = nullptr;
    std::weak_ptr<void> _owner;
    bool _weak = false;
    const AccessorTable* _accessors = nullptr;

    template <class T> static AccessorTable makeTable();
    template <class T> static inline const AccessorTable table = makeTable<T>();
};

// One accessor per named property the type has; a missing one stays null.
#define PLAT_TWEEN_ACCESSOR(INDEX, GETTER, SETTER)                                                           \
    if constexpr (requires(T & o, const T& c) {                                                              \
                      o.SETTER(0.0);                                                                         \
                      static_cast<double>(c.GETTER());                                                       \
                  }) {                                                                                       \
        result[INDEX] = {                                                                                    \
            [](const void* o) { return static_cast<double>(static_cast<const T*>(o)->GETTER()); },           \
            [](void* o, double v) { static_cast<T*>(o)->SETTER(v); }};                                       \
    }

template <class T> TweenTarget::AccessorTable TweenTarget::makeTable()
{
    AccessorTable result{};
    PLAT_TWEEN_ACCESSOR(0, x, setX)
    PLAT_TWEEN_ACCESSOR(1, y, setY)
    PLAT_TWEEN_ACCESSOR(2, alpha, setAlpha)
    PLAT_TWEEN_ACCESSOR(3, scaleX, setScaleX)
    PLAT_TWEEN_ACCESSOR(4, scaleY, setScaleY)
    PLAT_TWEEN_ACCESSOR(5, rotation, setRotation)
    return result;
}

#undef PLAT_TWEEN_ACCESSOR

} // namespace plat
