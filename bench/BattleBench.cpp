// Speed of the battle engine: whole 3 v 6 auto battles run headless on fake views that answer
// within the frame, over the game's own skill and item records.
#include "../tests/support/BattleHarness.h"

#include "controller/character/Enemy.h"
#include "controller/character/NPC.h"
#include "controller/character/Player.h"
#include "platform/core/FrameClock.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>

// Every allocation of the process is counted, so the bench reports what a battle allocates. The
// replacements pair malloc with free themselves; the compiler cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
long allocations = 0;
} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

using battle_harness::BattleHarness;
using battle_harness::Timing;
using nlohmann::json;
using vk::controller::BattleManager;

std::string serverData()
{
    const std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../server/data";
}

void BM_AutoBattle3v6(benchmark::State& state)
{
    vk::utils::Logger::setLogLevel(vk::utils::Logger::LOG_ERROR);
    plat::FrameClock::main().purge();
    plat::FrameClock::main().start();
    BattleHarness harness(serverData());
    harness.stage.timing = Timing::instant();
    // The views keep only the state a battle relies on, not the lists tests read.
    harness.stage.records = false;
    // The records stay as loaded, as the game's stay between downloads.
    harness.context->recordsVersion = 1;
    std::mt19937 rng(12345);
    vk::utils::NumberUtil::LockGuard random(
        [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); });
    long frames = 0;
    long turns = 0;
    harness.scene.onMenu = [&turns] { ++turns; };
    int n = 0;
    // One signed-in character for every battle, restored before each as the quest flow does.
    auto main = vk::controller::character::Player::create(std::make_shared<json>(
        json{{"id", 100000001}, {"name", "Hero"}, {"level", 20}, {"skill", {2100101, 2110101, 2100103}}}));
    harness.host->main = main;
    const long allocationsBefore = allocations;
    for (auto _ : state) {
        main->init();
        BattleManager& battle = BattleManager::i();
        for (int ally : {20001, 20002}) {
            battle.joinBattle(vk::controller::character::NPC::create(ally, json{{"level", 20}}),
                              BattleManager::TEAM_1);
        }
        for (int foe = 10002; foe < 10008; ++foe) {
            battle.joinBattle(vk::controller::character::Enemy::create(foe, json{{"level", 15}}),
                              BattleManager::TEAM_2);
        }
        const auto outcome = harness.runAuto(100000);
        if (!outcome.ended) {
            state.SkipWithError(outcome.stall.c_str());
            break;
        }
        frames += outcome.frames;
        harness.frame();
        ++n;
    }
    state.counters["battles_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_battle"] = static_cast<double>(frames) / std::max<long>(1, n);
    state.counters["turns_per_battle"] = static_cast<double>(turns) / std::max<long>(1, n);
    state.counters["allocations_per_battle"] =
        static_cast<double>(allocations - allocationsBefore) / std::max<long>(1, n);
}

BENCHMARK(BM_AutoBattle3v6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
