/*
 * Checks on a headless stage that a scene gets touches only between enableInput and disableInput,
 * and that close both detaches and disposes it.
 */
#include "mobile/view/SceneCore.h"

#include "support/HeadlessStage.h"
#include "support/ViewProbes.h"

#include <gtest/gtest.h>

using testing_support::HeadlessStage;
using view_probes::ProbeScene;
using view_probes::trace;

TEST(SceneCoreTest, InputOnSendsTouchesToTheSceneAndInputOffDropsEveryListener)
{
    view_probes::ProbeRegistration probes;
    HeadlessStage headless;
    auto scene = std::make_shared<ProbeScene>();
    headless.setRoot(scene);
    int custom = 0;
    scene->addEventListener("custom", [&](plat::Event&) { ++custom; });

    ASSERT_TRUE(headless.tap("*")); // the scene's background
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "input scene1"), 0) << "input starts off";

    scene->enableInput();
    ASSERT_TRUE(headless.tap("*"));
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "input scene1"), 2) << "began and ended";

    scene->disableInput();
    scene->dispatchEventWith("custom");
    ASSERT_TRUE(headless.tap("*"));
    // The trace is never cleared within the test, so the count still holds the 2 entries of the
    // earlier tap; a touch that got through now would raise it.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "input scene1"), 2);
    EXPECT_EQ(custom, 0) << "every listener of the scene is gone, not only the touch listener";
}

TEST(SceneCoreTest, CloseTakesTheSceneOffTheStageAndDisposesIt)
{
    HeadlessStage headless;
    // This shared pointer keeps the scene alive once the stage lets go of it, so the checks after
    // close can still read it.
    auto scene = std::make_shared<vk::mobile::view::SceneCore>();
    headless.stage().addChild(scene);
    scene->close();
    EXPECT_EQ(scene->parent(), nullptr);
    EXPECT_TRUE(scene->isDisposed());
}
