// The server's random draws (prizes, fusion bonuses), seedable so tests can repeat them.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>

namespace server {

class RandomSource
{
public:
    // A fixed seed repeats the same draws; none seeds from the system's random device.
    explicit RandomSource(std::optional<std::uint64_t> seed = std::nullopt);

    // A whole number from lo to hi, both included.
    int uniform(int lo, int hi);
    // A number in [0, 1).
    double unit();

private:
    std::mutex _mutex;
    std::mt19937_64 _engine;
};

} // namespace server
