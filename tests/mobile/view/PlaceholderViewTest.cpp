/*
 * Takes a headless root stage through two scene changes and checks when the loading overlay goes
 * away. SetUp writes picture files to a temporary directory, points the static server setting at
 * it, then builds the hub, the stage and the registered views. The test then adds scenes and lets
 * the clock run until loading ends. The files must exist before a scene asks for them, and the hub
 * before the stage is assigned to it.
 */
#include "mobile/view/PlaceholderView.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "mobile/controller/GameMobile.h"
#include "mobile/view/GameStage.h"
#include "platform/display/AssetSet.h"
#include "platform/display/BitmapFont.h"
#include "platform/io/ImageCodec.h"
#include "support/ClassRegistryScope.h"
#include "support/GeneratedAssets.h"
#include "support/HeadlessStage.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

using vk::controller::AssetCore;
using vk::controller::GameManager;
using vk::data::Config;

namespace {

class PlaceholderSceneTest : public ::testing::Test
{
protected:
    // The entry's views registered below go again after each test.
    testing_support::ClassRegistryScope registryScope;
    testing_support::TestClock clock;
    testing_support::TempDir dir;
    // Holds the stage that the raw pointer below refers to, so that pointer is good only until the
    // reset in TearDown.
    std::unique_ptr<testing_support::HeadlessStage> headless;
    vk::mobile::view::GameStage* stage = nullptr;

    void SetUp() override
    {
        testing_support::GeneratedAssets::write(dir.path());
        std::filesystem::create_directories(dir.path() / "assets/textures/landing");
        // 4 x 4 pixels at four bytes each make the 64 bytes, and 0xFF throughout gives opaque
        // white.
        plat::ImageCodec::writePng(plat::RgbaImage{4, 4, std::vector<std::uint8_t>(64, 0xFF)},
                                   (dir.path() / "assets/textures/landing/inputtextbg.png").string());
        Config::STATIC_SERVER = dir.path().string() + "/";
        GameManager::destroyInstance();
        GameManager& hub = GameManager::createInstance();
        GameManager::languageManager().parse("loading2|Loading {0}");
        headless = std::make_unique<testing_support::HeadlessStage>();
        stage = &headless->buildGameStage();
        hub.gameStage = stage;
        vk::mobile::controller::GameMobile::registerViews();
    }
    void TearDown() override
    {
        AssetCore::destroyInstance();
        headless.reset();
        GameManager::languageManager().reset();
        GameManager::destroyInstance();
        plat::BitmapFont::unregisterFont(Config::FONT_NAME);
    }
};

} // namespace

TEST_F(PlaceholderSceneTest, LoadsItsSceneFilesAndThenTakesTheOverlayAway)
{
    stage->addScene("LandingScene");
    EXPECT_TRUE(stage->loadingOverlay()) << "the overlay stays while the scene's files load";
    ASSERT_TRUE(clock.until([&] { return stage->loadingOverlay() == nullptr; }));
    ASSERT_TRUE(AssetCore::i().sceneAssets());
    EXPECT_TRUE(AssetCore::i().sceneAssets()->getTexture("inputtextbg"));

    // A scene without files gives way at once.
    stage->showLoading("");
    // The first overlay is already gone, so another is asked for before this call; otherwise the
    // check below would pass without showing a removal. No clock runs in between.
    stage->addScene("AccountLink");
    EXPECT_FALSE(stage->loadingOverlay());
}
