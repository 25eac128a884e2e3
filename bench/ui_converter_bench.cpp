// Building a panel from its editor-drawn symbol ("UIMain.Popup.MergeAccount", the largest one),
// from the converter's creation to its "complete", with the frame clock advanced in 1/60 s
// frames: on a fresh storage folder (the first start of a version: bake, measure, store) and
// again on the same folder with a new asset service (a later start: load the stored pair and
// row). The folder set-up, the storage service and the file writes after "complete" are left
// out of the times.
#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "data/Config.h"
#include "mobile/controller/StorageManager.h"
#include "mobile/utils/UIConverter.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/TextureAtlas.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"
#include "platform/movie/MovieLibrary.h"
#include "utils/DynamicAtlas.h"
#include "utils/Logger.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

using vk::controller::AssetCore;
using vk::controller::GameManager;
using vk::data::Config;
using vk::mobile::utils::UIConverter;

namespace {

constexpr const char* SYMBOL = "UIMain.Popup.MergeAccount";
constexpr double FRAME = 1.0 / 60.0;

void loadInterfaceMovie()
{
    static const bool loaded = [] {
        std::ifstream in(fs::path(TESSAROC_SOURCE_DIR) / "assets" / "swf" / "UIMain.svg", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!plat::MovieLibrary::load(text.str(), "UIMain.svg").ok()) {
            throw std::runtime_error("ui_converter_bench :: UIMain.svg not loaded");
        }
        return true;
    }();
    (void)loaded;
}

// One device: a storage and cache folder of its own, with the storage service on it.
class Device
{
public:
    Device()
    {
        std::string pattern = (fs::temp_directory_path() / "tessaroc-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("ui_converter_bench :: no temporary folder");
        }
        _root = pattern;
        _files.setStorageDirectory(_root / "storage");
        _files.setCacheDirectory(_root / "cache");
        Config::GAME_TYPE = Config::GAME_MOBILE;
        Config::VERSION = "1.0.0";
        Config::APP_ID = "bench.app";
        Config::APP_STORAGE = (_root / "cache" / "bench.app" / "1.0.0").string() + "/";
        fs::create_directories(Config::APP_STORAGE);
        start();
    }
    ~Device()
    {
        plat::Files::instance().flush();
        AssetCore::destroyInstance();
        GameManager::storageManager.reset();
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // A start of the game: a new asset service and storage service on the same folders.
    void start()
    {
        AssetCore::destroyInstance();
        GameManager::storageManager.reset();
        vk::mobile::controller::StorageManager::Options options;
        options.files = &_files;
        options.http = &_http;
        options.credentialKeyFile = _root / "config" / "credentials.key";
        GameManager::storageManager = std::make_shared<vk::mobile::controller::StorageManager>(options);
        settle();
    }
    // Runs what the storage service and the cache folder still have to do.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            plat::FrameClock::main().advance(FRAME);
        }
        plat::Files::instance().flush();
        _files.flush();
    }

private:
    fs::path _root;
    plat::Files _files;
    plat::HttpClient _http;
};

// Frames from the converter's creation to its "complete".
int buildPanel()
{
    auto panel = std::make_shared<UIConverter>(SYMBOL);
    int frames = 0;
    while (!panel->isReady()) {
        plat::FrameClock::main().advance(FRAME);
        if (++frames > 600) {
            throw std::runtime_error("ui_converter_bench :: the panel never completed");
        }
    }
    benchmark::DoNotOptimize(panel->numChildren());
    return frames;
}

void BM_PanelFirstStartBakes(benchmark::State& state)
{
    loadInterfaceMovie();
    const int bakes = vk::utils::DynamicAtlas::bakeCount();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<Device>();
        state.ResumeTiming();
        frames = buildPanel();
        state.PauseTiming();
        device.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["bakes"] =
        benchmark::Counter(vk::utils::DynamicAtlas::bakeCount() - bakes, benchmark::Counter::kAvgIterations);
}

void BM_PanelLaterStartLoadsThePair(benchmark::State& state)
{
    loadInterfaceMovie();
    Device device;
    buildPanel();
    device.settle();
    const int bakes = vk::utils::DynamicAtlas::bakeCount();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        device.start();
        state.ResumeTiming();
        frames = buildPanel();
    }
    state.counters["frames"] = frames;
    state.counters["bakes"] =
        benchmark::Counter(vk::utils::DynamicAtlas::bakeCount() - bakes, benchmark::Counter::kAvgIterations);
    // The size of the stored picture, which the load decodes.
    if (auto group = AssetCore::i().getGroup(SYMBOL)) {
        if (auto atlas = group->getTextureAtlas(UIConverter::atlasName(SYMBOL))) {
            state.counters["atlas_w"] = atlas->texture()->width();
            state.counters["atlas_h"] = atlas->texture()->height();
        }
    }
}

} // namespace

BENCHMARK(BM_PanelFirstStartBakes)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PanelLaterStartLoadsThePair)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    vk::utils::Logger::setLogLevel(vk::utils::Logger::LOG_ERROR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
