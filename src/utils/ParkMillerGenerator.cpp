/*
 * Steps one seed by multiplication and remainder, and every draw is a scaled form of the next
 * seed, so equal seeds repeat the same sequence; seed 0 maps to itself and keeps giving 0.
 */
#include "utils/ParkMillerGenerator.h"

#include "utils/NumberUtil.h"

#include <cmath>

namespace vk::utils {

ParkMillerGenerator::ParkMillerGenerator()
    : _seed(static_cast<std::uint32_t>(NumberUtil::platformRandom() * 2147483646.0))
{
}

std::uint32_t ParkMillerGenerator::nextInt()
{
    // The product needs up to 46 bits.
    _seed = static_cast<std::uint32_t>((static_cast<std::uint64_t>(_seed) * MULTIPLIER) % MODULUS);
    return _seed;
}

double ParkMillerGenerator::nextDouble()
{
    return static_cast<double>(nextInt()) / static_cast<double>(MODULUS);
}

double ParkMillerGenerator::nextDoubleRange(double min, double max)
{
    return min + (max - min) * nextDouble();
}

std::uint32_t ParkMillerGenerator::nextIntRange(double min, double max)
{
    const double lower = min - 0.4999;
    const double upper = max + 0.4999;
    const double value = lower + (upper - lower) * nextDouble();
    // For 1 to 3 the value runs from 0.5001 to below 3.4999, which rounds to 1, 2 or 3.
    const auto rounded = static_cast<std::int64_t>(std::floor(value + 0.5));
    return static_cast<std::uint32_t>(rounded);
}

} // namespace vk::utils
