// The real battle scene, headless, over the engine and the battle harness's fake character views:
// the screen harness's root stage and hub, the interface movie, the game's skill records in the
// hub, the real trap view, and the scene opened through the scene switch. Each frame delivers the
// fake views' completions, moves the frame clock 1/60 s and draws on the null renderer, so taps,
// drags, popups and the clock all go through the screen harness.
#pragma once

#include "support/BattleHarness.h"
#include "support/ClassRegistryScope.h"
#include "support/ScreenHarness.h"

#include <functional>
#include <memory>
#include <string>

namespace vk::mobile::view {
class BattleScene;
}

namespace testing_support {

class BattleSceneWorld
{
public:
    // The game's server data folder (skills.json, items.json).
    static std::string serverData();

    struct Options
    {
        // At its end the screen harness checks every name asked for against the asset lists.
        bool checkAssets = true;
        // The real trap view in place of the harness's fake.
        bool realTraps = true;
    };

    BattleSceneWorld();
    explicit BattleSceneWorld(Options options);
    ~BattleSceneWorld();
    BattleSceneWorld(const BattleSceneWorld&) = delete;
    BattleSceneWorld& operator=(const BattleSceneWorld&) = delete;

    ScreenHarness& screen() { return *_screen; }
    battle_harness::BattleHarness& battle() { return *_battle; }
    battle_harness::FakeHost& host() { return *_battle->host; }
    // The open scene (after open()).
    vk::mobile::view::BattleScene& scene() const;

    // Opens "BattleScene" through the scene switch and pumps until its intro has started the
    // queued battle; false when it never did within the budget.
    bool open(int frames = 900);
    // One frame of the world.
    void frame();
    bool until(const std::function<bool()>& condition, int frames = 600);
    // True while the scene waits for the player: the battle runs, its input is open and nothing
    // is left to play or deliver.
    bool waitingForPlayer() const;
    // Pumps until the scene waits for the player or the battle ended.
    bool awaitPlayer(int frames = 1200);

private:
    ClassRegistryScope _classes;
    std::unique_ptr<ScreenHarness> _screen;
    std::unique_ptr<battle_harness::BattleHarness> _battle;
};

} // namespace testing_support
