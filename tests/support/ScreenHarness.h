// Plays a screen the way a player does, headless: taps, drags and popup answers through the stage
// (HeadlessStage does the touching and the reading), the frame clock stepped frame by frame, the
// sounds the game plays heard, and, at the end, a check that the screen asked the packaged files
// for no name that the asset lists lack.
//
// On its own it builds what a screen stands on: the root stage with its layers (the loading
// overlay closed), the popup view, a hub when none exists, and the packaged common set; what it
// made goes again at its end. On a GameRun it drives the run's stage and frames.
#pragma once

#include "support/HeadlessStage.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
}

namespace testing_support {

class GameRun;

class ScreenHarness
{
public:
    struct Options
    {
        // The root stage with its layers and the popup view; off, the test puts a root itself.
        bool gameStage = true;
        // A hub made when none exists (the sounds are played through it).
        bool hub = true;
        // The packaged common set (textures, frames, sounds), when no common set is installed.
        bool commonSet = true;
        // At the end, every name asked for must be on an asset list.
        bool checkAssets = true;
    };

    ScreenHarness();
    explicit ScreenHarness(Options options);
    // Drives a booted run: its stage, its frames (the server's replies taken in), across reboots.
    explicit ScreenHarness(GameRun& run, bool checkAssets = true);
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    HeadlessStage& stage() const;
    vk::mobile::view::GameStage& gameStage() const;

    // ---- finding and touching (HeadlessStage's, on this stage) ----
    plat::DisplayObject* find(const std::string& path) const { return stage().find(path); }
    std::vector<plat::DisplayObject*> findAll(const std::string& path) const { return stage().findAll(path); }
    std::string pathOf(const plat::DisplayObject* object) const { return stage().pathOf(object); }
    testing::AssertionResult tap(const std::string& path) { return stage().tap(path); }
    testing::AssertionResult tap(plat::DisplayObject& object) { return stage().tap(object); }
    void tapAt(double x, double y) { stage().tapAt(x, y); }
    testing::AssertionResult drag(const std::string& path, double dx, double dy, int steps = 8)
    {
        return stage().drag(path, dx, dy, steps);
    }
    void drag(plat::Point from, double dx, double dy, int steps = 8) { stage().drag(from, dx, dy, steps); }
    // Answers the popup on top by its button ("Yes", "No", "Jade", "Close", "OK") once it has come in.
    testing::AssertionResult answer(const std::string& button) { return stage().answerPopup(button); }

    // ---- reading ----
    std::string text(const std::string& path) const { return stage().text(path); }
    testing::AssertionResult isVisible(const std::string& path) const { return stage().isVisible(path); }
    double alpha(const std::string& path) const { return stage().alpha(path); }
    double ownAlpha(const std::string& path) const { return stage().ownAlpha(path); }
    testing::AssertionResult isEnabled(const std::string& path) const { return stage().isEnabled(path); }
    testing::AssertionResult isTouchable(const std::string& path) const { return stage().isTouchable(path); }
    std::optional<int> iconId(const std::string& path) const { return stage().iconId(path); }
    std::vector<int> iconIds(const std::string& path) const { return stage().iconIds(path); }

    // ---- time, at 60 frames a second ----
    void step(int frames = 1);
    void stepSeconds(double seconds);
    // Frames until condition holds; false when maxFrames ran out first.
    bool until(const std::function<bool()>& condition, int maxFrames = 600);

    // ---- sounds ----
    // The sound effects played so far, in order ("select", "forbid"), and the music started.
    const std::vector<std::string>& sounds() const;
    const std::vector<std::string>& music() const;
    void clearSounds();

    // ---- asset names ----
    // Success when every name asked for since the last check is on an asset list; then notes
    // afresh. The end of the harness runs the same check.
    testing::AssertionResult allAssetsListed();
    void expectAllAssetsListed();

private:
    std::function<HeadlessStage&()> _stage;
    std::unique_ptr<TestClock> _clock;
    std::unique_ptr<HeadlessStage> _own;
    std::shared_ptr<plat::AssetSet> _commonSet;
    std::string _staticServer;
    bool _madeHub = false;
    bool _madePopupView = false;
    bool _checkAssets = true;

    void listen();
};

} // namespace testing_support
