#include "utils/NumberUtil.h"

#include "utils/ParkMillerGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace vk::utils {

namespace {

double clampUnit(double value)
{
    if (!(value >= 0.0)) { // also NaN
        return 0.0;
    }
    return std::min(value, std::nextafter(1.0, 0.0));
}

// Like the runtime's own random number: a generator seeded once from the operating system.
double systemRandom()
{
    static std::mt19937_64 engine{std::random_device{}()};
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

// x^-1 mod m by Fermat: m is prime.
std::uint64_t inverseMod(std::uint64_t x, std::uint64_t m)
{
    std::uint64_t result = 1;
    std::uint64_t base = x % m;
    for (std::uint64_t e = m - 2; e; e >>= 1) {
        if (e & 1) {
            result = result * base % m;
        }
        base = base * base % m;
    }
    return result;
}

} // namespace

NumberUtil::Source& NumberUtil::lockedSource()
{
    static Source source;
    return source;
}

double NumberUtil::platformRandom()
{
    if (const Source& source = lockedSource()) {
        return clampUnit(source());
    }
    return systemRandom();
}

double NumberUtil::clampRatio(double value)
{
    if (!(value > 0.0)) { // also NaN
        return 0.0;
    }
    return std::min(value, 1.0);
}

double NumberUtil::ratio(double part, double whole)
{
    return whole > 0.0 ? clampRatio(part / whole) : 0.0;
}

double NumberUtil::getRandom()
{
    return ParkMillerGenerator().nextDoubleRange(0, 1);
}

int NumberUtil::randomInteger(int min, int max)
{
    auto value = static_cast<int>(ParkMillerGenerator().nextIntRange(min, max));
    if (value < min) {
        value = min;
    }
    if (value > max) {
        value = max;
    }
    return value;
}

NumberUtil::LockGuard::LockGuard(Source source) : _previous(std::exchange(lockedSource(), Source{}))
{
    lockedSource() = std::move(source);
}

NumberUtil::LockGuard::LockGuard(double sourceValue)
    : LockGuard(Source([sourceValue] { return sourceValue; }))
{
}

NumberUtil::LockGuard::~LockGuard()
{
    lockedSource() = std::move(_previous);
}

double NumberUtil::sourceFor(double draw)
{
    constexpr std::uint64_t m = ParkMillerGenerator::MODULUS;
    // The seed after one step that gives draw, stepped back once; a seed of at most m - 2 maps
    // back from the source value below to exactly itself.
    auto target = static_cast<std::uint64_t>(std::llround(clampUnit(draw) * static_cast<double>(m)));
    target = std::min<std::uint64_t>(target, m - 1);
    std::uint64_t seed = target * inverseMod(ParkMillerGenerator::MULTIPLIER, m) % m;
    if (seed >= m - 1) {
        seed = m - 2; // the source cannot give seed m - 1; the draw is then off by one step
    }
    return (static_cast<double>(seed) + 0.5) / 2147483646.0;
}

} // namespace vk::utils
