// Cost of one frame of running tweens: N sprites each moving x, y and alpha.
#include "platform/core/FrameClock.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
// Both benchmarks share one body, which gives each of N sprites a single tween on a private clock,
// then times one clock advance per iteration. They differ only in whether the tween call gets the
// shared pointer or the raw one. Building the sprites and tweens stays outside the timed loop.
struct Sprite
{
    double x() const { return _x; }
    void setX(double v) { _x = v; }
    double y() const { return _y; }
    void setY(double v) { _y = v; }
    double alpha() const { return _alpha; }
    void setAlpha(double v) { _alpha = v; }

private:
    double _x = 0, _y = 0, _alpha = 1;
};

void BM_TweenFrame(benchmark::State& state, bool weak)
{
    plat::FrameClock clock;
    plat::TweenRunner runner(clock);
    const auto count = static_cast<std::size_t>(state.range(0));
    // Owns the sprites, so raw targets stay valid while the clock advances. Growth moves the
    // pointers, not the sprites.
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (std::size_t i = 0; i < count; ++i) {
        sprites.push_back(std::make_shared<Sprite>());
        // Long enough never to end while measured.
        auto tween = weak ? runner.tween(sprites.back(), 1e9, plat::Easing::easeOutCubic)
                          : runner.tween(sprites.back().get(), 1e9, plat::Easing::easeOutCubic);
        tween->moveTo(100, 200).fadeTo(0);
    }
    for (auto _ : state) {
        clock.advance(1.0 / 60.0);
    }
    // An item is one sprite for one frame: 100 sprites over 60 iterations count as 6000.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    benchmark::DoNotOptimize(sprites.front()->x());
}

void BM_TweenFrameWeakTargets(benchmark::State& state)
{
    BM_TweenFrame(state, true);
}
void BM_TweenFrameRawTargets(benchmark::State& state)
{
    BM_TweenFrame(state, false);
}
} // namespace

BENCHMARK(BM_TweenFrameWeakTargets)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TweenFrameRawTargets)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
