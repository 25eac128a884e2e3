/*
 * Draws numbers from one shared engine under a lock, because each draw changes the engine's state.
 */
#include "RandomSource.h"

namespace server {

RandomSource::RandomSource(std::optional<std::uint64_t> seed)
    : _engine(seed ? *seed
                   : (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}())
{
}

// lo must not exceed hi, as the standard distribution requires.
int RandomSource::uniform(int lo, int hi)
{
    std::lock_guard lock(_mutex);
    return std::uniform_int_distribution<int>(lo, hi)(_engine);
}

double RandomSource::unit()
{
    std::lock_guard lock(_mutex);
    return std::uniform_real_distribution<double>(0.0, 1.0)(_engine);
}

} // namespace server
