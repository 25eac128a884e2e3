// Frame times of the battle scene: a 3 v 6 auto battle with its intro, effects, swooshes, cut-ins,
// flashes and trap views played through the real scene and drawn by the software renderer
// (SdlRenderer offscreen), every frame timed from the clock's advance to the drawn picture, in
// wall-clock and in processor time (a shared machine's load shows in the first only).
// Units are the game's character views (figures baked into the device's cache folder, a fresh
// temporary one, before the first frame is timed), each starting its skill's effect at the
// attack's frame. Prints the frame count and the p50, p99 and worst frame times, split into the
// clock's advance and the drawing.
//
// Usage: battle_scene_bench [battles [frames per battle]]   (SDL_VIDEODRIVER defaults to offscreen)
#include "../tests/support/BattleHarness.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/character/Enemy.h"
#include "controller/character/NPC.h"
#include "controller/character/Player.h"
#include "data/Config.h"
#include "mobile/controller/GameMobile.h"
#include "mobile/elements/CharacterView.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/view/BattleScene.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/TrapView.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Stage.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/render/SdlRenderer.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"
#include "view/ICharacterView.h"
#include "view/ITrapView.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;
using vk::controller::BattleManager;
using vk::controller::GameManager;

const std::string ROOT = TESSAROC_SOURCE_DIR;

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This thread's processor time: on a shared machine the wall clock also counts the time other
// programs held the core.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace

int main(int argc, char** argv)
{
    const int battles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    // A battle of this line-up lasts some 70 turns, about 7,500 frames; the cap only stops one
    // that hangs, and an unfinished battle is said.
    const int frameCap = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000;
    if (!std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    if (!std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    vk::utils::Logger::setLogLevel(vk::utils::Logger::LOG_ERROR);
    char storage[] = "/tmp/battle_scene_bench.XXXXXX";
    if (!mkdtemp(storage)) {
        std::perror("mkdtemp");
        return 1;
    }
    vk::data::Config::GAME_TYPE = vk::data::Config::GAME_MOBILE;
    vk::data::Config::STATIC_SERVER = ROOT + "/";
    vk::data::Config::APP_DIR = ROOT + "/";
    vk::data::Config::APP_STORAGE = std::string(storage) + "/";
    // The guardians' atlases come from the package, not the asset database.
    vk::data::Config::OS = vk::data::Config::OS_IOS;
    plat::FrameClock& clock = plat::FrameClock::main();

    GameManager& hub = GameManager::createInstance();
    auto common = std::make_shared<plat::AssetSet>();
    common->setVerbose(false);
    for (const char* file : vk::mobile::controller::GameMobile::COMMON_FILES) {
        common->enqueue(ROOT + "/" + file);
    }
    bool loaded = false;
    common->loadQueue([&loaded](double ratio) { loaded = ratio >= 1.0; });
    for (int i = 0; i < 600 && !loaded; ++i) {
        clock.advance(1.0 / 60);
    }
    vk::mobile::utils::CommonAssets::set(common);

    plat::Stage stage(960, 640);
    auto root = std::make_shared<vk::mobile::view::GameStage>();
    stage.addChild(root);
    root->closeLoading(true);
    hub.gameStage = root.get();
    for (const char* movie : {"UIMain", "actionbase/ActionBase"}) {
        if (!plat::MovieLibrary::load(read(ROOT + "/assets/swf/" + movie + ".svg"), movie).ok()) {
            std::fprintf(stderr, "the movie %s did not load\n", movie);
            return 1;
        }
    }
    vk::mobile::view::GameStage::registerView<vk::mobile::view::BattleScene>("BattleScene");
    hub.setSkillData(json::parse(read(ROOT + "/server/data/skills.json"))["skills"]);
    // The gear records name the part movies the figures are dressed from.
    for (json& item : json::parse(read(ROOT + "/server/data/items.json"))["items"]) {
        const int id = item["id"].get<int>();
        hub.putAssetRecord(GameManager::getAssetType(id), id, std::move(item));
    }

    battle_harness::BattleHarness harness(ROOT + "/server/data");
    plat::ClassRegistry& registry = plat::ClassRegistry::instance();
    registry.remove(battle_harness::BattleHarness::characterViewName());
    registry.remove(battle_harness::BattleHarness::trapViewName());
    registry.add<vk::view::ICharacterView, vk::mobile::elements::CharacterView>(
        battle_harness::BattleHarness::characterViewName());
    registry.add<vk::view::ITrapView, vk::mobile::view::TrapView>(
        battle_harness::BattleHarness::trapViewName());
    harness.host->autoAnswer = true;
    bool preloaded = false;
    vk::controller::AssetCore::i().preloadScene(
        "BattleScene", [&preloaded](const auto&) { preloaded = true; }, false);
    for (int i = 0; i < 600 && !preloaded; ++i) {
        harness.stage.queue.deliverFrame();
        clock.advance(1.0 / 60);
    }

    std::unique_ptr<plat::SdlRenderer> renderer = plat::SdlRenderer::offscreen(960, 640);
    renderer->fitViewport(960, 640);
    std::mt19937 rng(2024);
    vk::utils::NumberUtil::LockGuard random(
        [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); });

    BattleManager& battle = BattleManager::i();
    battle.autoMode = true;
    std::vector<double> frameMs;
    std::vector<double> cpuFrameMs; // the same frames in processor time
    std::vector<double> updateMs;   // the clock's advance: the game, its tweens and its jobs
    std::vector<double> drawMs;     // the tree walked and drawn
    std::size_t drawCalls = 0;
    vk::mobile::view::BattleScene* scene = nullptr;
    int ended = 0;
    for (int n = 0; n < battles; ++n) {
        // Three fighters with area and rare skills against six foes.
        auto main = vk::controller::character::Player::create(
            std::make_shared<json>(json{{"id", 100000001 + n},
                                        {"name", "Hero"},
                                        {"level", 25},
                                        {"skill", {2100101, 2100108, 2100141, 2110101}}}));
        main->init();
        harness.host->main = main;
        for (int ally : {20001, 20002}) {
            battle.joinBattle(vk::controller::character::NPC::create(ally, json{{"level", 25}}),
                              BattleManager::TEAM_1);
        }
        for (int foe : {10067, 10069, 10071, 10073, 10002, 10003}) {
            battle.joinBattle(vk::controller::character::Enemy::create(foe, json{{"level", 12}}),
                              BattleManager::TEAM_2);
        }
        battle.joinTrap(vk::controller::character::Trap::create(30001, json{{"level", 10}}));
        if (!scene) {
            hub.changeScene("BattleScene");
            scene = dynamic_cast<vk::mobile::view::BattleScene*>(root->curScene());
            harness.host->scene = scene;
        } else {
            scene->playTransition();
        }
        // The intro is timed too: it is part of what a player sees.
        int introFrames = 0;
        for (; introFrames < 3000 && (!battle.running() || introFrames == 0); ++introFrames) {
            harness.stage.queue.deliverFrame();
            clock.advance(1.0 / 60);
            renderer->render(stage);
            renderer->present();
        }
        const std::size_t before = frameMs.size();
        for (int f = 0; f < frameCap && battle.running(); ++f) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = cpuMs();
            harness.stage.queue.deliverFrame();
            clock.advance(1.0 / 60);
            const auto advanced = std::chrono::steady_clock::now();
            renderer->render(stage);
            renderer->present();
            const auto drawn = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
            cpuFrameMs.push_back(cpuMs() - cpuStart);
            updateMs.push_back(std::chrono::duration<double, std::milli>(advanced - start).count());
            drawMs.push_back(std::chrono::duration<double, std::milli>(drawn - advanced).count());
            drawCalls += renderer->drawCalls();
        }
        std::fprintf(stderr, "battle %d: intro %d frames, battle %zu frames, %s\n", n + 1, introFrames,
                     frameMs.size() - before, battle.running() ? "still running" : "ended");
        ended += battle.running() ? 0 : 1;
        harness.stage.queue.deliverFrame();
        clock.advance(1.0 / 60);
        harness.host->main.reset();
    }
    std::printf("battle_scene_bench: %d of %d battles ended, %zu frames, %.1f draw calls a frame\n", ended,
                battles, frameMs.size(),
                frameMs.empty() ? 0.0 : static_cast<double>(drawCalls) / frameMs.size());
    std::printf("frame time (ms): p50 %.2f  p99 %.2f  max %.2f  (goal: p99 under 8)\n",
                percentile(frameMs, 0.5), percentile(frameMs, 0.99),
                frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end()));
    std::printf("processor time (ms): p50 %.2f  p99 %.2f  max %.2f\n", percentile(cpuFrameMs, 0.5),
                percentile(cpuFrameMs, 0.99),
                cpuFrameMs.empty() ? 0.0 : *std::max_element(cpuFrameMs.begin(), cpuFrameMs.end()));
    std::printf("  of which update p50 %.2f  p99 %.2f, draw p50 %.2f  p99 %.2f\n", percentile(updateMs, 0.5),
                percentile(updateMs, 0.99), percentile(drawMs, 0.5), percentile(drawMs, 0.99));

    clock.purge();
    vk::mobile::utils::CommonAssets::set(nullptr);
    hub.gameStage = nullptr;
    SDL_Quit();
    std::filesystem::remove_all(storage);
    return 0;
}
