// What warming the certificate store buys: the first TLS set-up of a client reads and parses the
// system bundle; later ones on the same client reuse the parsed store.
#include "platform/io/HttpClient.h"

#include <benchmark/benchmark.h>

static void BM_WarmUpFreshClient(benchmark::State& state)
{
    for (auto _ : state) {
        plat::HttpClient client;
        client.warmUp();
    }
}
BENCHMARK(BM_WarmUpFreshClient)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_WarmUpWarmedClient(benchmark::State& state)
{
    plat::HttpClient client;
    client.warmUp();
    for (auto _ : state) {
        client.warmUp();
    }
}
BENCHMARK(BM_WarmUpWarmedClient)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
