// Reusable objects (HTTP requests and loaders): taken from the pool, given back after use, and
// made new only when the pool is empty.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

template <class T> class ObjectPool
{
public:
    using Factory = std::function<std::unique_ptr<T>()>;
    using Reset = std::function<void(T&)>;

    // factory makes a new object when none is idle; reset, when given, clears an object as it
    // comes back so that nothing of its last use leaks into the next.
    explicit ObjectPool(
        Factory factory = [] { return std::make_unique<T>(); }, Reset reset = {})
        : _factory(std::move(factory)), _reset(std::move(reset))
    {
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // An idle object, the one given back last, or a new one.
    std::unique_ptr<T> acquire()
    {
        if (_idle.empty()) {
            ++_created;
            return _factory();
        }
        std::unique_ptr<T> object = std::move(_idle.back());
        _idle.pop_back();
        return object;
    }

    // Takes an object back; null is ignored. Ownership makes a double return impossible.
    void release(std::unique_ptr<T> object)
    {
        if (!object) {
            return;
        }
        if (_reset) {
            _reset(*object);
        }
        _idle.push_back(std::move(object));
    }

    std::size_t idleCount() const { return _idle.size(); }
    // How many objects the factory has made so far.
    std::size_t createdCount() const { return _created; }
    // Drops every idle object.
    void clear() { _idle.clear(); }

private:
    Factory _factory;
    Reset _reset;
    std::vector<std::unique_ptr<T>> _idle;
    std::size_t _created = 0;
};

} // namespace plat
