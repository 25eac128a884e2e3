/*
 * Joins a ScreenHarness and a BattleHarness into one world that moves only when a test pumps it.
 * The constructor fills the class registry and the hub, then hooks frame() into the screen's
 * stage, so a tap or drag there steps the battle as well. open() has to come before scene() or
 * waitingForPlayer() is of use; after it, until() and awaitPlayer() pump frames until a condition
 * holds. The tutorial state is shared by the whole process, so it is reset at both ends.
 */
#include "support/BattleSceneWorld.h"

#include "controller/GameManager.h"
#include "controller/TutorialManager.h"
#include "mobile/view/BattleScene.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/TrapView.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FrameClock.h"
#include "platform/movie/MovieLibrary.h"
#include "view/ITrapView.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace testing_support {

using vk::controller::BattleManager;
using vk::controller::GameManager;
using vk::mobile::view::BattleScene;

namespace {

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string BattleSceneWorld::serverData()
{
    return std::string(TESSAROC_SOURCE_DIR) + "/server/data";
}

BattleSceneWorld::BattleSceneWorld() : BattleSceneWorld(Options{}) {}

BattleSceneWorld::BattleSceneWorld(Options options)
{
    vk::controller::TutorialManager::getInstance().reset();
    ScreenHarness::Options screenOptions;
    screenOptions.checkAssets = options.checkAssets;
    _screen = std::make_unique<ScreenHarness>(screenOptions);
    plat::ClassRegistry& registry = plat::ClassRegistry::instance();
    // Loaded only when the layout is not registered yet. _classes was constructed before this body
    // runs, so it removes whatever is added here when the world goes.
    if (!registry.contains(BattleScene::LAYOUT)) {
        const std::string movie = std::string(TESSAROC_SOURCE_DIR) + "/assets/swf/UIMain.svg";
        const plat::MovieLoadResult loaded = plat::MovieLibrary::load(read(movie), "UIMain");
        EXPECT_TRUE(loaded.ok()) << "BattleSceneWorld :: the interface movie did not load";
    }
    const std::string scene = std::string(vk::mobile::view::GameStage::VIEW_PACKAGE) + BattleScene::SCENE;
    if (!registry.contains(scene)) {
        vk::mobile::view::GameStage::registerView<BattleScene>(BattleScene::SCENE);
    }
    GameManager::i()->setSkillData(nlohmann::json::parse(read(serverData() + "/skills.json"))["skills"]);

    _battle = std::make_unique<battle_harness::BattleHarness>(serverData());
    if (options.realTraps) {
        // The real view takes over the very name the harness uses, so the old entry has to go
        // first.
        registry.remove(battle_harness::BattleHarness::trapViewName());
        registry.add<vk::view::ITrapView, vk::mobile::view::TrapView>(
            battle_harness::BattleHarness::trapViewName());
    }
    _screen->stage().onFrame = [this] { frame(); };
}

BattleSceneWorld::~BattleSceneWorld()
{
    // The hook captures this and frame() uses _battle, so it is cleared before _battle becomes
    // null.
    _screen->stage().onFrame = nullptr;
    _battle.reset();
    _screen.reset();
    vk::controller::TutorialManager::getInstance().reset();
}

BattleScene& BattleSceneWorld::scene() const
{
    // The cast gives null both for no scene and for a scene of another type, so both cases throw.
    auto* open = dynamic_cast<BattleScene*>(_screen->gameStage().curScene());
    if (!open) {
        throw std::logic_error("BattleSceneWorld::scene :: no battle scene is open");
    }
    return *open;
}

bool BattleSceneWorld::open(int frames)
{
    GameManager::i()->changeScene(BattleScene::SCENE);
    // scene() throws unless the switch has already made the battle scene current, and the host
    // must know the scene before the first frame is pumped.
    host().scene = &scene();
    return until([] { return BattleManager::i().running(); }, frames);
}

void BattleSceneWorld::frame()
{
    // Completions come before the clock, so what they start is in place when time moves, and the
    // picture shows the result of both.
    _battle->stage.queue.deliverFrame();
    plat::FrameClock::main().advance(HeadlessStage::FRAME);
    _screen->stage().render();
}

bool BattleSceneWorld::until(const std::function<bool()>& condition, int frames)
{
    // The condition is tested before each frame and once after the last: a condition that already
    // holds costs no frame, and a budget of 0 still tests it once.
    for (int i = 0; i < frames; ++i) {
        if (condition()) {
            return true;
        }
        frame();
    }
    return condition();
}

bool BattleSceneWorld::waitingForPlayer() const
{
    const BattleManager& b = BattleManager::i();
    // running() stands first because scene() throws when no battle scene is open.
    return b.running() && scene().inputOpen() && !scene().isPlaying() && _battle->stage.queue.empty() &&
           b.field().pendingRequests() == 0;
}

bool BattleSceneWorld::awaitPlayer(int frames)
{
    // The end of the battle also gives true, so a caller that needs open input still has to ask
    // waitingForPlayer().
    return until([this] { return waitingForPlayer() || !BattleManager::i().running(); }, frames);
}

} // namespace testing_support
