/*
 * Runs GameStage on a headless stage whose art is written to a temporary directory, and checks its
 * loading overlay, the swap of scenes by name, its panel layer and its debug lines. Each test
 * starts with build(), which returns a stage with the loading overlay already up and touches off.
 * Tests then move the clock by hand, so a fade, an animation frame or the late logo comes at a
 * known moment. The probe scenes and panels write their construction and calls to one shared
 * trace, which the tests compare as an ordered list.
 */
#include "mobile/view/GameStage.h"

#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "mobile/elements/TextFieldExtended.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "support/GeneratedAssets.h"
#include "support/HeadlessStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "support/ViewProbes.h"

#include <gtest/gtest.h>

using namespace testing_support;
using view_probes::trace;
using vk::data::Config;
using vk::mobile::view::GameStage;

namespace {

class GameStageTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the clock and the asset directory outlive the log
    // and the probe registration.
    TestClock clock;
    TempDir dir;
    LogCapture log;
    view_probes::ProbeRegistration probes;
    // Null until build(). Held by pointer so that TearDown can end the stage before it resets the
    // texts and the font.
    std::unique_ptr<HeadlessStage> headless;

    void SetUp() override
    {
        Config::LANGUAGE = Config::LANG_EN;
        vk::controller::LanguageManager::getInstance().reset();
        // The only text the tests load. Its {0} takes the message argument, so an empty argument
        // leaves "Loading... " with the trailing space.
        vk::controller::LanguageManager::getInstance().parse("loading2|Loading... {0}");
    }
    void TearDown() override
    {
        // The stage goes first, while the texts and the font are still in place. Both live in
        // global registries, so they are cleared here to keep one test from leaking into the next.
        headless.reset();
        vk::controller::LanguageManager::getInstance().reset();
        plat::BitmapFont::unregisterFont(Config::FONT_NAME);
    }

    // The art must be on disk and STATIC_SERVER must point at it before the stage is built,
    // because building starts the loading. The default parts are used unless a test leaves some
    // out. The reference is good until TearDown, or until another build() replaces the stage.
    GameStage& build(GeneratedAssets::Parts parts = {})
    {
        GeneratedAssets::write(dir.path(), parts);
        Config::STATIC_SERVER = dir.path().string() + "/";
        headless = std::make_unique<HeadlessStage>();
        return headless->buildGameStage();
    }
    // The name must be that of an existing layer, as the result is dereferenced at once.
    plat::Sprite& layer(GameStage& stage, const char* name) { return *stage.layer(name); }

    // A quad on the menu layer, which the overlay never hides.
    plat::DisplayObject& menuProbe(GameStage& stage)
    {
        // The layer keeps the quad alive after this local pointer goes, so the returned reference
        // holds while the quad stays on it.
        auto quad = std::make_shared<plat::Quad>(40, 40);
        quad->setName("probe");
        stage.addToLayer("MenuLayer", quad);
        return *quad;
    }
};

TEST_F(GameStageTest, BuildsSixLayersAndShowsTheOverlayAtZeroPercent)
{
    GameStage& stage = build();
    std::vector<std::string> names;
    for (const auto& child : stage.children()) {
        names.push_back(child->name());
    }
    // Child order is drawing order: the loading layer covers scenes, panels and the menu, while
    // popups and infos stay above it.
    EXPECT_EQ(names, (std::vector<std::string>{"SceneLayer", "PanelLayer", "MenuLayer", "LoadingLayer",
                                               "PopupLayer", "InfoLayer"}));
    EXPECT_NE(plat::BitmapFont::getFont(Config::FONT_NAME), nullptr);

    ASSERT_NE(stage.loadingOverlay(), nullptr);
    EXPECT_EQ(stage.loadingOverlay()->parent(), stage.layer("LoadingLayer").get());
    // The overlay takes no touches itself; input is held back by the stage's own touchable flag.
    EXPECT_FALSE(stage.loadingOverlay()->touchable());
    EXPECT_EQ(headless->text("LoadingLayer/*/infoText"), "0%");
    const auto& info = *stage.infoText();
    // The text box runs from 450 to 750, but the top alignment keeps the line at its upper edge.
    EXPECT_EQ(info.y(), 450);
    EXPECT_EQ(info.boxBounds().width, 960);
    EXPECT_EQ(info.boxBounds().height, 300);
    EXPECT_EQ(info.fontSize(), 24);
    EXPECT_EQ(info.color(), 0xFFFFFFu);
    EXPECT_EQ(info.hAlign(), plat::HAlign::Center);
    EXPECT_EQ(info.vAlign(), plat::VAlign::Top);
    EXPECT_FALSE(layer(stage, "SceneLayer").visible());
    EXPECT_FALSE(layer(stage, "PanelLayer").visible());

    // The touch gate is closed while the overlay is up.
    plat::DisplayObject& probe = menuProbe(stage);
    EXPECT_FALSE(headless->tap(probe));
    stage.closeLoading(true);
    EXPECT_TRUE(headless->tap(probe));
    headless->render();
}

TEST_F(GameStageTest, EmptyTextShowsTheLoadingTextWithAnEmptyArgument)
{
    GameStage& stage = build();
    // Only the empty message is swapped for the "loading2" text; the others are shown as given.
    for (const auto& [msg, shown] : {std::pair{"", "Loading... "}, {"0%", "0%"}, {"42%", "42%"}}) {
        stage.showLoading(msg);
        EXPECT_EQ(stage.infoText()->text(), shown) << "msg " << msg;
    }
}

TEST_F(GameStageTest, LoadingCharacterPlaysItsFramesInNameOrder)
{
    GameStage& stage = build();
    auto character = stage.loadingCharacter();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(headless->find("LoadingLayer/**/loadingchar"), character.get());
    ASSERT_EQ(character->numFrames(), GeneratedAssets::FRAME_COUNT); // "spark" is not a frame
    for (int k = 0; k < GeneratedAssets::FRAME_COUNT; ++k) {
        character->setCurrentFrame(k);
        // The frames lie side by side in the atlas, so the region's x tells which one is shown:
        // frame 2 starts at twice the frame width.
        EXPECT_EQ(character->texture()->region().x, k * GeneratedAssets::FRAME_WIDTH) << "frame " << k;
    }
    // The loop left the last frame showing; the clock check below counts from frame 0.
    character->setCurrentFrame(0);
    EXPECT_EQ(character->x(), (960 - GeneratedAssets::FRAME_WIDTH) / 2.0);
    EXPECT_EQ(character->y(), 350);
    EXPECT_EQ(character->fps(), plat::MovieClip::DEFAULT_FPS);
    EXPECT_EQ(character->clock(), &plat::FrameClock::main());
    // One and a half frame durations pass the first boundary and stop well short of the second, so
    // rounding cannot change the answer.
    clock.run(1.5 / plat::MovieClip::DEFAULT_FPS);
    EXPECT_EQ(character->currentFrame(), 1);
}

TEST_F(GameStageTest, LogoIsPlacedWhenLoadedAndReusedByLaterOverlays)
{
    GameStage& stage = build();
    EXPECT_EQ(stage.logo(), nullptr) << "the logo loads on a later frame";
    ASSERT_TRUE(clock.until([&] { return stage.logo() != nullptr; }, 10));
    EXPECT_EQ(stage.logo()->x(), (960 - GeneratedAssets::LOGO_WIDTH) / 2.0);
    EXPECT_EQ(stage.logo()->y(), 50);
    EXPECT_EQ(stage.logo()->parent(), stage.loadingOverlay().get());

    stage.closeLoading(true);
    // No frame runs between this call and the check, so the logo has to be at hand already rather
    // than loaded again.
    stage.showLoading("again");
    ASSERT_NE(stage.logo(), nullptr) << "a later overlay takes the loaded logo at once";
    EXPECT_EQ(stage.logo()->y(), 50);
}

TEST_F(GameStageTest, OverlayClosedBeforeTheLogoLoadsStaysWithoutIt)
{
    GameStage& stage = build();
    stage.closeLoading(true);
    // Time for the load to end with no overlay up. The logo is not put on the empty layer but
    // kept, and the next showLoading has it without another frame.
    clock.frames(5);
    EXPECT_EQ(stage.logo(), nullptr);
    EXPECT_EQ(stage.layer("LoadingLayer")->numChildren(), 0);
    stage.showLoading("back");
    EXPECT_NE(stage.logo(), nullptr);
}

TEST_F(GameStageTest, MissingArtIsLoggedAndTheOverlayStillShowsItsText)
{
    GameStage& stage = build({.font = true, .logo = false, .loadingAtlas = false});
    // A logo that is not there is only noticed on a later frame, so the log is read after a few.
    clock.frames(5);
    EXPECT_EQ(stage.loadingCharacter(), nullptr);
    EXPECT_EQ(stage.logo(), nullptr);
    EXPECT_EQ(stage.infoText()->text(), "0%");
    EXPECT_TRUE(log.contains("loading animation not built")) << log.text();
    EXPECT_TRUE(log.contains("logo not loaded")) << log.text();
}

TEST_F(GameStageTest, CloseLoadingFadesOutOverOneSecond)
{
    GameStage& stage = build();
    plat::DisplayObject& probe = menuProbe(stage);
    // Holding the pointer keeps the object alive for the checks made after the stage has let it
    // go.
    auto overlay = stage.loadingOverlay();
    stage.closeLoading();
    // Both layers come back as the fade begins, so they show through the thinning overlay.
    EXPECT_TRUE(layer(stage, "SceneLayer").visible());
    EXPECT_TRUE(layer(stage, "PanelLayer").visible());

    clock.run(0.5);
    EXPECT_NEAR(overlay->alpha(), 0.5, 0.02);
    EXPECT_EQ(stage.loadingOverlay(), overlay);
    EXPECT_FALSE(headless->tap(probe)) << "touches stay off until the fade ends";

    // A new text during the fade changes only the text; the fade still ends the overlay.
    stage.showLoading("50%");
    EXPECT_EQ(stage.infoText()->text(), "50%");
    EXPECT_EQ(stage.loadingOverlay(), overlay);

    // The two halves make up the second; the extra frame makes sure the step that ends the fade
    // has run.
    clock.run(0.5 + TestClock::FRAME);
    EXPECT_EQ(stage.loadingOverlay(), nullptr);
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_TRUE(overlay->isDisposed());
    EXPECT_TRUE(headless->tap(probe));
}

TEST_F(GameStageTest, CloseLoadingWithoutOverlayOnlyShowsTheLayers)
{
    GameStage& stage = build();
    stage.closeLoading(true);
    layer(stage, "SceneLayer").setVisible(false);
    layer(stage, "PanelLayer").setVisible(false);
    // Layers and input are set by hand to the state an overlay would leave. With no overlay to
    // end, closeLoading shows the layers again but does not turn touches back on.
    stage.disableInput();
    stage.closeLoading();
    EXPECT_TRUE(layer(stage, "SceneLayer").visible());
    EXPECT_TRUE(layer(stage, "PanelLayer").visible());
    EXPECT_FALSE(stage.touchable());
}

TEST_F(GameStageTest, ImmediateCloseDuringAFadeWinsAndTheFadeSparesANewOverlay)
{
    GameStage& stage = build();
    stage.closeLoading();
    stage.closeLoading(true);
    EXPECT_EQ(stage.loadingOverlay(), nullptr);
    EXPECT_TRUE(stage.touchable());

    // An overlay shown after the immediate close is not the one that was fading.
    stage.showLoading("loading again");
    // Longer than the whole fade. If the old fade acted on whatever overlay is current, the new
    // one would be dimmed and gone by now.
    clock.run(1.5);
    ASSERT_NE(stage.loadingOverlay(), nullptr);
    EXPECT_EQ(stage.loadingOverlay()->alpha(), 1.0);
    EXPECT_FALSE(stage.touchable());
}

TEST_F(GameStageTest, AddSceneClosesTheOldSceneAndShowsTheNewOneByName)
{
    GameStage& stage = build();
    EXPECT_EQ(stage.curScene(), nullptr);
    stage.addScene("ProbeScene");
    auto first = stage.sceneObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), stage.layer("SceneLayer").get());
    // The stage gives the same object in two forms, as a display object and as a scene interface.
    EXPECT_EQ(dynamic_cast<vk::view::ISceneCore*>(first.get()), stage.curScene());

    stage.addScene("ProbeScene");
    // The old scene is closed before the new one is constructed, so the two are never open
    // together.
    EXPECT_EQ(trace(), (std::vector<std::string>{"new scene1", "show scene1", "close scene1", "new scene2",
                                                 "show scene2"}));
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(stage.layer("SceneLayer")->numChildren(), 1);
    EXPECT_EQ(stage.sceneObject()->name(), "scene2");
    EXPECT_TRUE(log.contains("INFO :: GameStage :: addScene :: sceneName >> ProbeScene")) << log.text();
}

TEST_F(GameStageTest, UnknownOrWrongViewNamesFailClearlyAndChangeNothing)
{
    GameStage& stage = build();
    stage.addScene("ProbeScene");
    // Cleared so that the check below sees only what the failing call does.
    trace().clear();
    try {
        stage.addScene("NoSuchScene");
        FAIL() << "an unregistered scene was created";
    } catch (const plat::ClassNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("korvane.vk.mobile.view.NoSuchScene"), std::string::npos)
            << e.what();
    }
    // The class is looked up before the current scene is closed; the other way round, a bad name
    // would leave the stage without a scene.
    EXPECT_TRUE(trace().empty()) << "the current scene was not closed";
    EXPECT_EQ(stage.sceneObject()->name(), "scene1");

    EXPECT_THROW(stage.addPanel("NoSuchPanel"), plat::ClassNotFoundError);
    // This name can be created but is no panel, so it fails with another error than an unknown
    // one.
    EXPECT_THROW(stage.addPanel("PlainSprite"), std::logic_error);
    EXPECT_EQ(stage.layer("PanelLayer")->numChildren(), 0);
    EXPECT_THROW(stage.addToLayer("NoLayer", std::make_shared<plat::Quad>(1, 1)), std::invalid_argument);
}

TEST_F(GameStageTest, HideAndUnhideKeepTheSameSceneAlive)
{
    GameStage& stage = build();
    stage.addScene("ProbeScene");
    auto scene = stage.sceneObject();
    stage.hideScene();
    EXPECT_EQ(scene->parent(), nullptr);
    EXPECT_FALSE(scene->isDisposed());
    // Takes index 0 while the scene is away, so that index 1 afterwards shows the scene was added
    // on top.
    stage.addToLayer("SceneLayer", std::make_shared<plat::Quad>(10, 10));
    stage.unhideScene();
    EXPECT_EQ(stage.sceneObject(), scene);
    EXPECT_EQ(stage.layer("SceneLayer")->getChildIndex(scene.get()), 1) << "back on top of the layer";
    EXPECT_EQ(trace().back(), "enableInput scene1");
    EXPECT_EQ(trace()[trace().size() - 2], "disableInput scene1");
}

TEST_F(GameStageTest, PanelsAreBuiltByNameUnshownAndClearedWithEverythingOnTheirLayer)
{
    GameStage& stage = build();
    auto panel = stage.addPanel("ProbePanel");
    ASSERT_NE(panel, nullptr);
    // addPanel returns the panel interface; the cast reaches the display side of the same object,
    // which the panel pointer keeps alive.
    auto* object = dynamic_cast<plat::DisplayObject*>(panel.get());
    EXPECT_EQ(object->parent(), stage.layer("PanelLayer").get());
    EXPECT_EQ(trace(), (std::vector<std::string>{"new panel1"})) << "addPanel does not show";

    // A plain sprite, to show that clearing disposes whatever is on the layer and not only panels.
    auto dialog = std::make_shared<plat::Sprite>();
    stage.addToLayer("PanelLayer", dialog);
    stage.clearPanels();
    EXPECT_EQ(stage.layer("PanelLayer")->numChildren(), 0);
    EXPECT_TRUE(object->isDisposed());
    EXPECT_TRUE(dialog->isDisposed());
}

TEST_F(GameStageTest, DebugLinesStackNewestOnTopInAnUntouchableTopLayer)
{
    GameStage& stage = build();
    stage.clearDebug(); // nothing to clear yet
    stage.debug("a");
    stage.debug("b");
    // Each line goes in front of the earlier text with its own line break: "a\n" becomes "b\na\n".
    EXPECT_EQ(headless->text("DebugLayer/tfDebug"), "b\na\n");
    // The debug layer is not among the six built at the start; the first line adds it, above
    // InfoLayer.
    EXPECT_EQ(stage.children().back()->name(), "DebugLayer");
    EXPECT_FALSE(stage.layer("DebugLayer")->touchable());
    stage.clearDebug();
    EXPECT_EQ(headless->text("DebugLayer/tfDebug"), "");
}

} // namespace
