// The typed JSON readers on a server-sized record: parse, then integer and text reads of
// fields that come as numbers or as numeric text.
#include "platform/io/Json.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

// Builds a list of records as JSON text, which one benchmark parses on every pass and the other
// parses once before timing its field reads. Field types are mixed on purpose: record 3 has the
// text id "1300003", the integer rarity 3 and the fractional gold 31.5.
std::string itemList(int count)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", std::to_string(1300000 + i)}, {"rarity", i % 5}, {"gold", i * 10.5},
                        {"name", "Item " + std::to_string(i)}, {"material", "1900001,1900002"}});
    }
    return list.dump();
}

} // namespace

static void BM_ParseItemList(benchmark::State& state)
{
    const std::string text = itemList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json value;
        benchmark::DoNotOptimize(plat::Json::parse(text, value));
    }
    // Counts the whole text once per iteration, so the rate is parsed bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseItemList)->Arg(1000);

static void BM_ReadFields(benchmark::State& state)
{
    nlohmann::json list;
    plat::Json::parse(itemList(1000), list);
    for (auto _ : state) {
        // Starts again on each pass; the ids alone add up to 1,300,499,500.
        long sum = 0;
        for (const auto& record : list) {
            sum += plat::Json::intField(record, "id") + plat::Json::intField(record, "rarity") +
                   plat::Json::intField(record, "gold");
            sum += static_cast<long>(plat::Json::textField(record, "name").size());
        }
        benchmark::DoNotOptimize(sum);
    }
    // An item is a record, not a field: each stands for three integer reads and one text read.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadFields);

BENCHMARK_MAIN();
