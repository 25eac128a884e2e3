// What one dressed figure costs the first time it is shown and every time after: the cold build
// (an empty storage folder: the part movies loaded, the figure dressed, baked and its pair
// written) against the warm build (a new asset service reading the stored pair from the same
// folder), for the idle loop and one attack, on the game's own movies and the frame clock.
#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "data/Config.h"
#include "loader/AssetLoader.h"
#include "mobile/elements/CharacterAction.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FrameClock.h"
#include "platform/movie/MovieLibrary.h"
#include "utils/Logger.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using vk::controller::AssetCore;
using vk::controller::GameManager;
using vk::data::Config;
using vk::mobile::elements::CharacterAction;
using vk::utils::Logger;

namespace {

constexpr int HEAD = 1510001;
constexpr int CLOTHING = 1410001;
constexpr int WEAPON = 1310001;
const char* const ACTIONS[] = {"Standby", "Attack_1"};

std::string repoRoot()
{
    return std::string(TESSAROC_SOURCE_DIR) + "/";
}

void setUp()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Logger::setLogLevel(Logger::LOG_ERROR);
    Logger::setSink([](const std::string&) {});
    const std::string root = repoRoot();
    Config::GAME_TYPE = Config::GAME_MOBILE;
    Config::STATIC_SERVER = root;
    Config::APP_DIR = root;
    std::ifstream in(root + "assets/swf/actionbase/ActionBase.svg", std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!plat::MovieLibrary::load(svg, "actionbase/ActionBase.svg", plat::ClassRegistry::instance()).ok()) {
        throw std::runtime_error("character_action_bench :: the action movies did not load");
    }
    GameManager& hub = GameManager::createInstance();
    hub.putAssetRecord(15, HEAD, {{"id", HEAD}, {"swf", "head_10001"}});
    hub.putAssetRecord(14, CLOTHING, {{"id", CLOTHING}, {"swf", "clothing_10001"}});
    hub.putAssetRecord(13, WEAPON, {{"id", WEAPON}, {"swf", "wpn_10001"}});
}

// A new storage folder for each cold build.
std::string freshFolder()
{
    static int count = 0;
    const fs::path folder = fs::temp_directory_path() /
                            ("tessaroc-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

// A new run of the game on the same device: nothing loaded, nothing dressed.
void freshServices()
{
    AssetCore::destroyInstance();
    vk::loader::AssetLoader::reset();
}

// Frames of the main clock until done holds; the frames it took.
int pump(const std::function<bool()>& done)
{
    for (int frames = 0; frames < 100000; ++frames) {
        if (done()) {
            return frames;
        }
        plat::FrameClock::main().advance(1.0 / 60);
    }
    throw std::runtime_error("character_action_bench :: the figure never became ready");
}

bool stored(const std::string& cacheName)
{
    const std::string pair = Config::APP_STORAGE + cacheName;
    return fs::exists(pair + ".png") && fs::exists(pair + ".xml");
}

// Times building the figure of the benchmark's action until ready says so, prepare running
// untimed before each build; counts the frames it took and the bakes it made.
void timeBuilds(benchmark::State& state, const std::function<void()>& prepare,
                const std::function<bool(const CharacterAction&)>& ready)
{
    const std::string action = ACTIONS[state.range(0)];
    state.SetLabel(action);
    int frames = 0;
    const int bakesBefore = CharacterAction::bakeCount();
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        auto figure = std::make_shared<CharacterAction>(action, HEAD, CLOTHING, WEAPON);
        frames += pump([&] { return ready(*figure); });
        state.PauseTiming();
        figure->dispose();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["bakes"] =
        benchmark::Counter(CharacterAction::bakeCount() - bakesBefore, benchmark::Counter::kAvgIterations);
}

bool builtAndStored(const CharacterAction& figure)
{
    return figure.isReady() && stored(figure.cacheName());
}

void BM_ColdBake(benchmark::State& state)
{
    setUp();
    timeBuilds(
        state,
        [] {
            const std::string old = Config::APP_STORAGE;
            Config::APP_STORAGE = freshFolder();
            if (!old.empty()) {
                fs::remove_all(old);
            }
            freshServices();
        },
        builtAndStored);
    fs::remove_all(Config::APP_STORAGE);
    Config::APP_STORAGE.clear();
}
BENCHMARK(BM_ColdBake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void BM_WarmLoad(benchmark::State& state)
{
    setUp();
    Config::APP_STORAGE = freshFolder();
    freshServices();
    auto first = std::make_shared<CharacterAction>(ACTIONS[state.range(0)], HEAD, CLOTHING, WEAPON);
    pump([&] { return builtAndStored(*first); });
    first->dispose();
    // Every build reads the stored pair: the bakes counter stays 0.
    timeBuilds(state, freshServices, [](const CharacterAction& figure) { return figure.isReady(); });
    fs::remove_all(Config::APP_STORAGE);
    Config::APP_STORAGE.clear();
}
BENCHMARK(BM_WarmLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
