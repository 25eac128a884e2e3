// A whole game run for the screens of a quest's road: the local server (its data changed when a
// test needs that), the game booted on a fresh device, a new guest signed in and in the village,
// and the screen harness on the run's stage.
#pragma once

#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/character/CharacterMain.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/MainScene.h"
#include "server/ServerData.h"
#include "support/GameRun.h"
#include "support/LocalServer.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

class ScreenRunFixture : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    testing_support::TempDir device{"tessaroc-device"};
    std::unique_ptr<testing_support::LocalServer> server;
    std::unique_ptr<testing_support::GameRun> run;
    std::unique_ptr<testing_support::ScreenHarness> screen;
    // The player of startPastTutorial.
    testing_support::LocalServer::Player player;
    // Run by startPastTutorial once the player is seeded, before the game signs it in (calls
    // through the server as the player, such as friend requests, must come before the login).
    std::function<void()> beforeLogin;

    void TearDown() override
    {
        screen.reset();
        run.reset();
        server.reset();
    }

    void start(const std::function<void(server::ServerOptions&)>& configure = {})
    {
        server = std::make_unique<testing_support::LocalServer>(configure);
        run = std::make_unique<testing_support::GameRun>(*server, device);
        ASSERT_TRUE(run->boot()) << log.text();
        ASSERT_TRUE(run->startAsGuest("Aiko")) << log.text();
        ASSERT_TRUE(run->settle());
        screen = std::make_unique<testing_support::ScreenHarness>(*run);
    }

    // The same run for a player the server seeds before the login: by default quests 1 to 4 done,
    // so no tutorial step holds; seed adds to the seeding call's body (quests, things, balances).
    void startPastTutorial(const std::function<void(server::ServerOptions&)>& configure = {},
                           nlohmann::json seed = nlohmann::json::object(), const std::string& name = "Aiko")
    {
        server = std::make_unique<testing_support::LocalServer>([&](server::ServerOptions& options) {
            options.testSeedCall = true;
            if (configure) {
                configure(options);
            }
        });
        player = server->newPlayer(name);
        seed["account"] = player.id;
        if (!seed.contains("completed")) {
            seed["completed"] = {1, 2, 3, 4};
        }
        auto reply = server->post("__test/seed", seed);
        ASSERT_TRUE(reply.envelope.contains("data")) << reply.body;
        if (beforeLogin) {
            beforeLogin();
        }
        run = std::make_unique<testing_support::GameRun>(*server, device);
        ASSERT_TRUE(run->boot()) << log.text();
        // Made before the login, so that it hears the village's music start.
        screen = std::make_unique<testing_support::ScreenHarness>(*run);
        ASSERT_TRUE(run->startAs(player)) << log.text();
        // Ready, and the loading overlay faded away.
        ASSERT_TRUE(run->pump([&] { return villageReady(); })) << log.text();
        ASSERT_TRUE(run->settle());
    }

    vk::mobile::view::MainScene* village() const
    {
        return dynamic_cast<vk::mobile::view::MainScene*>(run->headless().gameStage()->curScene());
    }
    bool villageReady() const
    {
        return village() && village()->isReady() && run->headless().gameStage()->touchable();
    }
    vk::controller::GameManager& hub() const { return run->hub(); }
    vk::controller::character::CharacterMain& main() const { return *run->hub().mainChar; }
    bool pump(const std::function<bool()>& condition, int frames = 3000)
    {
        return run->pump(condition, frames);
    }
    void frames(int n) { run->clock().frames(n); }
    // Everything sent, then the game started again on the device and signed in afresh.
    void signInAfresh()
    {
        EXPECT_TRUE(run->settle());
        EXPECT_TRUE(run->boot()) << log.text();
        hub().loginAccount();
        EXPECT_TRUE(pump([&] { return run->scene() == "MainScene" && hub().mainChar; })) << log.text();
        EXPECT_TRUE(run->settle());
    }
    // The signed-in account, for the server's side of a check (a login through it renews the
    // token the game holds: the last call of a run).
    testing_support::LocalServer::Player serverPlayer() const
    {
        testing_support::LocalServer::Player who;
        if (auto account = run->hub().storageManager->getAccount()) {
            who.id = account->id;
            who.secret = account->secret;
        }
        return who;
    }
};
