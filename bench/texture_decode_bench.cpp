// Speed of decoding the start-up's largest packaged texture (the common backgrounds), as the
// common set does on every start, and of inflating its pixels with and without their size known.
#include "platform/io/AtfTexture.h"
#include "platform/io/Zlib.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace {

const std::vector<std::uint8_t>& backgrounds()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream file(std::string(TESSAROC_SOURCE_DIR) + "/assets/textures/common/bg.atf",
                           std::ios::binary);
        return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

void decodeBackgrounds(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::AtfTexture::decode(backgrounds()));
    }
}
BENCHMARK(decodeBackgrounds)->Unit(benchmark::kMillisecond);

// Arg 1: the inflated size is given (as the texture decoder gives it); 0: grown as it comes.
void inflateBackgrounds(benchmark::State& state)
{
    const auto packed = std::span<const std::uint8_t>(backgrounds()).subspan(plat::AtfTexture::HEADER_SIZE);
    const std::size_t size = plat::AtfTexture::decode(backgrounds()).pixels.size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::Zlib::uncompress(packed, size, state.range(0) ? size : 0));
    }
}
BENCHMARK(inflateBackgrounds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
