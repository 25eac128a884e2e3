// Ties asynchronous callbacks to the life of their owner: a callback bound to an owner that is
// gone is skipped instead of calling into freed state.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace plat {

// The weak side that a pending operation keeps.
class OwnerToken
{
public:
    OwnerToken() = default;
    explicit OwnerToken(std::weak_ptr<void> alive) : _alive(std::move(alive)), _bound(true) {}

    // True for an unbound token, and for a bound one whose owner still lives.
    bool alive() const { return !_bound || !_alive.expired(); }

private:
    std::weak_ptr<void> _alive;
    bool _bound = false;
};

// Held by the owner (a member); its destruction, or reset(), makes every token expire.
class Owner
{
public:
    Owner() : _alive(std::make_shared<int>(0)) {}
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    OwnerToken token() const { return OwnerToken(_alive); }
    // Expires every token handed out so far; later tokens are alive again.
    void reset() { _alive = std::make_shared<int>(0); }

    // Wraps fn so that it runs only while this owner lives.
    template <class... Args> std::function<void(Args...)> bind(std::function<void(Args...)> fn) const
    {
        return [token = token(), fn = std::move(fn)](Args... args) {
            if (token.alive()) {
                fn(std::forward<Args>(args)...);
            }
        };
    }

private:
    std::shared_ptr<int> _alive;
};

} // namespace plat
