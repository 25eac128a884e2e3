// One run of the whole game on a test device against a local server: the hub, its storage on a
// temporary device folder, the server client, the headless root stage and the entry's views, up
// to the login scene; then the guest start or the stored account's login, pumped frame by frame
// with the server's replies, and the popups answered by tapping their buttons.
#pragma once

#include "support/ClassRegistryScope.h"
#include "support/HeadlessStage.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vk::controller {
class GameManager;
}

namespace testing_support {

class GameRun
{
public:
    // The device's storage lives below device; the game's packaged files are the repository's.
    GameRun(LocalServer& server, const TempDir& device);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Called on every boot once the hub, its storage and the root stage exist, before the loading
    // starts (extra wiring: hooks, listeners, a social network service the shut-down drops).
    std::function<void(vk::controller::GameManager& hub)> onBoot;
    // Called once in every pumped frame, before the clock moves (fake views' completions).
    std::function<void()> eachFrame;

    // A new start of the game on this device, up to the login scene; false when it never got there.
    bool boot();
    // Drops the hub and everything the run built, as the application's exit does.
    void shutDown();

    // Frames, with the server's replies taken in, until condition holds; false when the budget ran out.
    bool pump(const std::function<bool()>& condition, int frames = 3000);
    // Waits until the server client has nothing in flight, queued or held for a resend.
    bool settle(int frames = 3000);

    // The guest start from the login scene with a new character of that name.
    bool startAsGuest(const std::string& name);
    // The stored-account login of a player the server already has (made and seeded by the test).
    bool startAs(const LocalServer::Player& player);
    // One frame: the server's replies taken in, eachFrame, the clock moved on. Taps, drags and
    // popup answers on the run's stage step through it.
    void frame();
    // Lets the popup on top finish coming in, then taps its button.
    testing::AssertionResult answer(const std::string& button);
    // The text of the popup on top ("" when none).
    std::string popupText();

    vk::controller::GameManager& hub() const { return *_hub; }
    HeadlessStage& headless() const { return *_headless; }
    TestClock& clock() { return _clock; }
    // The scene the hub is on ("" before the first).
    std::string scene() const;

private:
    // Outlives everything below: the views the boots registered go with the run.
    ClassRegistryScope _registry;
    LocalServer& _server;
    const TempDir& _device;
    TestClock _clock;
    plat::Files _files;
    plat::HttpClient _http;
    std::unique_ptr<HeadlessStage> _headless;
    vk::controller::GameManager* _hub = nullptr;
};

} // namespace testing_support
