// The Park-Miller minimal standard generator: seed = seed x 16807 mod (2^31 - 1).
#pragma once

#include <cstdint>

namespace vk::utils {

class ParkMillerGenerator
{
public:
    static constexpr std::uint32_t MULTIPLIER = 16807;
    static constexpr std::uint32_t MODULUS = 2147483647;

    // Seeded from the platform's random source: a whole number from 0 up to, not including,
    // 2147483646.
    ParkMillerGenerator();
    // A fixed seed, reduced below the modulus.
    explicit ParkMillerGenerator(std::uint32_t seed) : _seed(seed % MODULUS) {}

    std::uint32_t seed() const { return _seed; }
    void setSeed(std::uint32_t seed) { _seed = seed % MODULUS; }

    // Advances the seed and gives it.
    std::uint32_t nextInt();
    // Advances the seed and gives it / 2147483647, in [0, 1).
    double nextDouble();
    // min + (max - min) x nextDouble().
    double nextDoubleRange(double min, double max);
    // A whole number from min to max, both reachable: the range is widened by 0.4999 at both
    // ends and the draw rounded half up. A negative result wraps around; read it back as int.
    std::uint32_t nextIntRange(double min, double max);

private:
    std::uint32_t _seed;
};

} // namespace vk::utils
