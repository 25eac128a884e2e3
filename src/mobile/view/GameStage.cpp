/*
 * Keeps the stage's layers, its current scene and the loading overlay in step. The constructor
 * makes the layers first, since the other methods reach their targets through layer(), then the
 * loading atlas, then the first overlay. Scenes and panels are created by name through the class
 * registry; the stage holds on to one scene at a time, while panels are left to their layer.
 * showLoading() and closeLoading() work as a pair: the first hides scene and panels and shuts off
 * touch, the second shows them again and gives touch back once the overlay is gone. The logo loads
 * on its own and joins whichever overlay exists when it arrives.
 */
#include "mobile/view/GameStage.h"

#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/TextFieldExtended.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "view/IPanelCore.h"
#include "view/ISceneCore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace vk::mobile::view {

using data::Config;
using data::SceneData;
using elements::TextFieldExtended;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "GameStage";

// Returns the whole file unchanged, in binary mode, and throws when it cannot be opened;
// buildLoadingAtlas() catches that.
std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read >> " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

GameStage::GameStage() : _assets(std::make_unique<plat::AssetSet>())
{
    setName("GameStage");
    // The order of SceneData::LAYERS becomes the child order of the stage.
    for (std::string_view name : SceneData::LAYERS) {
        auto layer = std::make_shared<plat::Sprite>();
        layer->setName(std::string(name));
        addChild(layer);
    }
    // Has to come before showLoading(), whose text field asks for Config::FONT_NAME.
    if (Config::LANGUAGE == Config::LANG_EN) {
        registerFont();
    }
    // Also before showLoading(): buildOverlay() looks at the atlas only while it makes an overlay,
    // so a later atlas would leave the first one without its character.
    buildLoadingAtlas();
    showLoading("0%");
}

GameStage::~GameStage()
{
    // A running fade has a callback that captures this stage, so its tween is removed along with
    // the overlay before the members go. The atlas is disposed after the character that uses its
    // frames has been released.
    removeOverlay();
    if (_loadingAtlas) {
        _loadingAtlas->dispose();
    }
}

void GameStage::registerFont()
{
    // A font that fails to load is logged and not passed on, so the stage is still constructed.
    try {
        auto font =
            plat::BitmapFont::fromFiles(Config::STATIC_SERVER + FONT_XML, Config::STATIC_SERVER + FONT_PAGE);
        plat::BitmapFont::registerFont(Config::FONT_NAME, font);
    } catch (const std::exception& e) {
        Logger::error(SOURCE, "registerFont :: bitmap font not registered >> %s", e.what());
    }
}

void GameStage::buildLoadingAtlas()
{
    const std::filesystem::path xmlFile = Config::STATIC_SERVER + LOADING_ATLAS;
    try {
        const std::string xml = readText(xmlFile);
        // The atlas XML names its image, and that name is resolved against the folder of the XML,
        // not against the static root.
        const std::string image = plat::TextureAtlas::imagePathOf(xml);
        auto texture = plat::Texture::fromFile((xmlFile.parent_path() / image).string());
        // Assigned last: after any failure above the pointer stays null, and buildOverlay() then
        // leaves the character out.
        _loadingAtlas = std::make_shared<plat::TextureAtlas>(texture, xml);
    } catch (const std::exception& e) {
        Logger::error(SOURCE, "buildLoadingAtlas :: loading animation not built >> %s", e.what());
    }
}

void GameStage::addToLayer(std::string_view layerName, std::shared_ptr<plat::DisplayObject> obj)
{
    // An unknown layer name throws, so the object is never dropped silently.
    auto target = layer(layerName);
    if (!target) {
        throw std::invalid_argument("GameStage::addToLayer :: no such layer >> " + std::string(layerName));
    }
    target->addChild(std::move(obj));
}

std::shared_ptr<plat::Sprite> GameStage::layer(std::string_view name) const
{
    // Null for a name no child has, and also for a child that is not a Sprite.
    return std::dynamic_pointer_cast<plat::Sprite>(getChildByName(std::string(name)));
}

bool GameStage::hasView(const std::string& viewName) const
{
    // Asks the registry without creating anything. True says only that the name is a display
    // object; whether it is a scene or a panel shows when it is created.
    return plat::ClassRegistry::instance().isA<plat::DisplayObject>(VIEW_PACKAGE + viewName);
}

std::string GameStage::registeredClass(const std::string& method, const std::string& name)
{
    // The method name serves only the error text. "Foo" becomes VIEW_PACKAGE + "Foo", the same key
    // registerView() stores.
    std::string qualified = VIEW_PACKAGE + name;
    if (!plat::ClassRegistry::instance().isA<plat::DisplayObject>(qualified)) {
        throw plat::ClassNotFoundError("GameStage::" + method + " :: no view class registered >> " +
                                       qualified);
    }
    return qualified;
}

void GameStage::addScene(const std::string& sceneName)
{
    Logger::info(SOURCE, "addScene :: sceneName >> %s", sceneName);
    // Checked first, so that a missing registration leaves the current scene running.
    const std::string qualified = registeredClass("addScene", sceneName);
    // Undoes hideScene(), which may have left the menu layer hidden under a panel.
    layer(SceneData::L_MENU)->setVisible(true);
    if (_scene) {
        // Both fields are cleared before close(), so code that close() calls finds no current
        // scene, while the local pointer keeps the old one alive until it has finished.
        auto old = std::exchange(_scene, nullptr);
        _sceneObject.reset();
        old->close();
    }
    auto object = plat::ClassRegistry::instance().create<plat::DisplayObject>(qualified);
    auto scene = std::dynamic_pointer_cast<vk::view::ISceneCore>(object);
    // By now the old scene is closed, so this throw leaves the stage with no current scene.
    if (!scene) {
        throw std::logic_error("GameStage::addScene :: the class is not a scene >> " + sceneName);
    }
    // Both fields point at the same object, one as a scene and one as a display object. They are
    // set before show() so that an addScene() called from inside it finds this scene and closes
    // it.
    _scene = scene;
    _sceneObject = object;
    _scene->show();
    // show() may already have switched to another scene; only a scene still current goes up.
    if (_sceneObject == object) {
        layer(SceneData::L_SCENE)->addChild(object);
    }
}

std::shared_ptr<vk::view::IPanelCore> GameStage::addPanel(const std::string& panelName)
{
    // The name is checked before anything is created. The stage keeps no field for the panel: the
    // layer and the caller hold it.
    auto object =
        plat::ClassRegistry::instance().create<plat::DisplayObject>(registeredClass("addPanel", panelName));
    auto panel = std::dynamic_pointer_cast<vk::view::IPanelCore>(object);
    if (!panel) {
        throw std::logic_error("GameStage::addPanel :: the class is not a panel >> " + panelName);
    }
    layer(SceneData::L_PANEL)->addChild(object);
    return panel;
}

void GameStage::clearPanels()
{
    layer(SceneData::L_PANEL)->removeChildren(0, -1, true);
}

void GameStage::showLoading(const std::string& msg)
{
    // May be called again while an overlay exists, for instance to report progress: the overlay is
    // reused and only its text changes.
    layer(SceneData::L_SCENE)->setVisible(false);
    layer(SceneData::L_PANEL)->setVisible(false);
    if (!_overlay) {
        buildOverlay();
    }
    // The language manager is asked only for an empty message, so the constructor's "0%" does not
    // depend on it.
    _infoText->setText(msg.empty() ? controller::LanguageManager::getInstance().get("loading2", "") : msg);
    setTouchable(false);
}

void GameStage::buildOverlay()
{
    _overlay = std::make_shared<plat::Sprite>();
    _overlay->setName("loading");
    _overlay->setTouchable(false);

    _infoText =
        std::make_shared<TextFieldExtended>(Config::STAGE_WIDTH, 300, "", Config::FONT_NAME, 24, 0xFFFFFF);
    _infoText->setName(INFO_TEXT);
    _infoText->setY(450);
    _infoText->setHAlign(plat::HAlign::Center);
    _infoText->setVAlign(plat::VAlign::Top);
    _overlay->addChild(_infoText);

    if (_loadingAtlas) {
        auto frames = _loadingAtlas->getTextures(LOADING_FRAMES);
        if (!frames.empty()) {
            _character = std::make_shared<plat::MovieClip>(std::move(frames));
            _character->setName(LOADING_FRAMES);
            // Centred by its own width: on a stage 760 wide, a character 160 wide would land at x
            // = 300.
            _character->setX((Config::STAGE_WIDTH - _character->width()) / 2);
            _character->setY(350);
            _overlay->addChild(_character);
            plat::FrameClock::main().add(_character.get());
        }
    }
    layer(SceneData::L_LOADING)->addChild(_overlay);
    // For the first overlay the texture normally arrives later and the load callback places it.
    // For a later overlay the request is skipped and placeLogo() finds the texture already loaded.
    requestLogo();
    placeLogo();
}

void GameStage::requestLogo()
{
    if (_logoRequested) {
        return;
    }
    // Set before loading and never reset, so a logo that failed is not requested again.
    _logoRequested = true;
    const std::string url = Config::STATIC_SERVER + LOGO_PREFIX + Config::LANGUAGE + ".png";
    _assets->enqueue(url);
    _assets->loadQueue([this, url](double ratio) {
        // The callback reports progress; ratios below 1.0 are intermediate steps.
        if (ratio < 1.0) {
            return;
        }
        if (!_assets->failedUrls().empty()) {
            Logger::error(SOURCE, "showLoading :: logo not loaded >> %s", url);
        }
        placeLogo();
    });
}

void GameStage::placeLogo()
{
    // The texture goes by the file name without folder and extension: for language "en",
    // logo_en.png is found as "logo_en".
    auto texture = _assets->getTexture(std::string("logo_") + Config::LANGUAGE);
    // Called from both buildOverlay() and the load callback, so it must cope with a texture not
    // there yet, an overlay already gone, and a logo already placed.
    if (!texture || !_overlay || _logoImage) {
        return;
    }
    _logoImage = std::make_shared<plat::Image>(texture);
    _logoImage->setName("logo");
    _logoImage->setX((Config::STAGE_WIDTH - _logoImage->width()) / 2);
    _logoImage->setY(50);
    // Index 0 puts the logo before the text and the character in child order.
    _overlay->addChildAt(_logoImage, 0);
}

void GameStage::closeLoading(bool noDelay)
{
    // The layers come back at once, under the fading overlay; touch waits until the overlay is
    // removed.
    layer(SceneData::L_SCENE)->setVisible(true);
    layer(SceneData::L_PANEL)->setVisible(true);
    // With no overlay the touch state is left as it is.
    if (!_overlay) {
        return;
    }
    if (noDelay) {
        removeOverlay();
        setTouchable(true);
        return;
    }
    // The fade removes the overlay it faded: an overlay shown again after a removal is not its.
    std::weak_ptr<plat::Sprite> faded = _overlay;
    auto tween = plat::TweenRunner::main().tween(plat::TweenTarget(faded), FADE_SECONDS);
    tween->fadeTo(0.0);
    // The callback holds the overlay weakly, so the tween does not prolong its life, and acts only
    // if that same overlay is still the current one.
    tween->onComplete([this, faded] {
        if (_overlay && _overlay == faded.lock()) {
            removeOverlay();
            setTouchable(true);
            Logger::info(SOURCE, "closeLoading :: the loading overlay is gone");
        }
    });
}

void GameStage::removeOverlay()
{
    if (!_overlay) {
        return;
    }
    // The tweens go first, while the overlay is still there to identify them.
    plat::TweenRunner::main().removeTweens(_overlay.get());
    _overlay->removeFromParent(true);
    _overlay.reset();
    _infoText.reset();
    _character.reset();
    // The logo texture stays in the stage's own set for the next overlay.
    _logoImage.reset();
}

void GameStage::hideScene()
{
    if (!_scene) {
        return;
    }
    _scene->disableInput();
    // Only detached: both scene fields stay set, so unhideScene() can put the same object back.
    _sceneObject->removeFromParent();
    // What the scene keeps on the menu layer (the village's status bar) goes with it: a panel
    // is the whole screen, its top buttons included.
    layer(SceneData::L_MENU)->setVisible(false);
}

void GameStage::unhideScene()
{
    if (!_scene) {
        return;
    }
    layer(SceneData::L_MENU)->setVisible(true);
    // Mirrors hideScene(): menu layer, input and the place in the tree are all restored. With no
    // scene neither method does anything.
    _scene->enableInput();
    layer(SceneData::L_SCENE)->addChild(_sceneObject);
}

void GameStage::debug(const std::string& msg)
{
    // Made on the first message and appended after the layers the constructor built.
    auto debugLayer = layer(SceneData::L_DEBUG);
    if (!debugLayer) {
        debugLayer = std::make_shared<plat::Sprite>();
        debugLayer->setName(std::string(SceneData::L_DEBUG));
        addChild(debugLayer);
    }
    if (!_debugText) {
        _debugText = std::make_shared<TextFieldExtended>(Config::STAGE_WIDTH, Config::STAGE_HEIGHT, "",
                                                         Config::FONT_NAME, 12, 0x00FF00, true);
        _debugText->setName(DEBUG_TEXT);
        _debugText->setY(Config::STAGE_HEIGHT - _debugText->height());
        _debugText->setHAlign(plat::HAlign::Left);
        _debugText->setVAlign(plat::VAlign::Bottom);
        debugLayer->addChild(_debugText);
        // The text field covers the stage, so it must not take the touches meant for what lies
        // beneath.
        debugLayer->setTouchable(false);
    }
    // The newest message goes on top: "a" and then "b" give "b", "a". The text keeps growing until
    // clearDebug().
    _debugText->setText(msg + "\n" + _debugText->text());
}

void GameStage::clearDebug()
{
    // Only the text is emptied; the field and its layer stay for the next message.
    if (_debugText) {
        _debugText->setText("");
    }
}

} // namespace vk::mobile::view
