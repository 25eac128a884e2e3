// What a range display costs: one search from a unit to every cell of the 9 x 5 battle field,
// and the bit-mask searches the battle field runs instead.
#include "platform/path/BitPathFinder.h"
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

plat::BitTileMap crowdedBits()
{
    const plat::TileMap tiles = crowdedField();
    plat::BitTileMap map(9, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            map.setWalkable({x, y}, tiles.isWalkable({x, y}));
        }
    }
    return map;
}

// The cells a unit reaches in three steps, as the field's range display finds them.
void BM_RangeDisplayReach(benchmark::State& state)
{
    const plat::BitTileMap map = crowdedBits();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::BitPathFinder::reach(map, {4, 2}, 3));
    }
}
BENCHMARK(BM_RangeDisplayReach);

// Walks to every cell of the field, by each finder.
void BM_WalksToEveryCell(benchmark::State& state)
{
    const plat::TileMap tiles = crowdedField();
    const plat::BitTileMap bits = crowdedBits();
    plat::PathFinder finder;
    plat::BitPathFinder bitFinder;
    plat::Path path;
    const bool onBits = state.range(0) != 0;
    for (auto _ : state) {
        int found = 0;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 9; ++x) {
                found += onBits ? bitFinder.findPath(bits, {4, 2}, {x, y}, path)
                                : finder.findPath(tiles, {4, 2}, {x, y}, path);
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(onBits ? "BitPathFinder" : "PathFinder");
    state.SetItemsProcessed(state.iterations() * 45);
}
BENCHMARK(BM_WalksToEveryCell)->Arg(0)->Arg(1);

void BM_RandomInteger(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vk::utils::NumberUtil::randomInteger(0, 99));
    }
}
BENCHMARK(BM_RandomInteger);

} // namespace

BENCHMARK_MAIN();
