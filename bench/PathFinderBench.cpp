// What a range display costs: one search from a unit to every cell of the 9 x 5 battle field.
#include "platform/path/PathFinder.h"
#include "utils/NumberUtil.h"

#include <benchmark/benchmark.h>

namespace {

plat::TileMap crowdedField()
{
    plat::TileMap map(9, 5);
    for (plat::Tile t : {plat::Tile{4, 2}, plat::Tile{5, 1}, plat::Tile{5, 2}, plat::Tile{5, 3},
                         plat::Tile{2, 0}, plat::Tile{2, 4}, plat::Tile{7, 2}}) {
        map.setWalkable(t, false);
    }
    return map;
}

void BM_RangeDisplaySearches(benchmark::State& state)
{
    const plat::TileMap map = crowdedField();
    plat::PathFinder finder;
    for (auto _ : state) {
        int found = 0;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 9; ++x) {
                found += finder.findPath(map, {4, 2}, {x, y}).has_value();
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 45);
}
BENCHMARK(BM_RangeDisplaySearches);

void BM_RandomInteger(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vk::utils::NumberUtil::randomInteger(0, 99));
    }
}
BENCHMARK(BM_RandomInteger);

} // namespace

BENCHMARK_MAIN();
