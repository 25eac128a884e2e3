// The root of the game's display tree: six named layers (scene, panel, menu, loading, popup,
// info) and a debug layer on demand, the loading overlay with its logo, text and running
// character, scenes and panels built from their class names, and the touch gate of the stage.
#pragma once

#include "platform/core/ClassRegistry.h"
#include "platform/display/Sprite.h"
#include "view/IGameStage.h"

#include <memory>
#include <string>
#include <string_view>

namespace plat {
class AssetSet;
class Image;
class MovieClip;
class TextureAtlas;
} // namespace plat

namespace vk::view {
class IPanelCore;
}

namespace vk::mobile::elements {
class TextFieldExtended;
}

namespace vk::mobile::view {

class GameStage : public plat::Sprite, public vk::view::IGameStage
{
public:
    // The package under which scenes and panels are registered and created.
    static constexpr const char* VIEW_PACKAGE = "korvane.vk.mobile.view.";
    // Packaged files, below Config::STATIC_SERVER.
    static constexpr const char* FONT_XML = "assets/fonts/GameFont.xml";
    static constexpr const char* FONT_PAGE = "assets/fonts/GameFont.png";
    static constexpr const char* LOADING_ATLAS = "assets/textures/common/loading.xml";
    static constexpr const char* LOGO_PREFIX = "assets/textures/common/logo_";
    // Frames of the loading character, in name order.
    static constexpr const char* LOADING_FRAMES = "loadingchar";
    static constexpr const char* INFO_TEXT = "infoText";
    static constexpr const char* DEBUG_TEXT = "tfDebug";
    static constexpr double FADE_SECONDS = 1.0;

    // Registers a view class for creation by name: VIEW_PACKAGE + name makes a new T.
    template <class T> static void registerView(const std::string& name)
    {
        plat::ClassRegistry::instance().add<plat::DisplayObject, T>(VIEW_PACKAGE + name);
    }

    // Builds the layers, registers the packaged bitmap font (language "en"), builds the loading
    // animation and shows the overlay at "0%". Uses only Config: the hub does not exist yet.
    GameStage();
    ~GameStage() override;

    void addToLayer(std::string_view layer, std::shared_ptr<plat::DisplayObject> obj) override;
    vk::view::ISceneCore* curScene() const override { return _scene.get(); }
    // Throws plat::ClassNotFoundError, before anything changes, for a name nothing registered.
    void addScene(const std::string& sceneName) override;
    bool hasView(const std::string& viewName) const override;
    // Throws plat::ClassNotFoundError for a name nothing registered, std::logic_error for a class
    // that is not a panel.
    std::shared_ptr<vk::view::IPanelCore> addPanel(const std::string& panelName) override;
    void clearPanels() override;
    void showLoading(const std::string& msg = "") override;
    void closeLoading(bool noDelay = false) override;
    void enableInput() override { setTouchable(true); }
    void disableInput() override { setTouchable(false); }
    void hideScene() override;
    void unhideScene() override;
    void debug(const std::string& msg) override;
    void clearDebug() override;

    // A layer by name (the debug layer once made), or null.
    std::shared_ptr<plat::Sprite> layer(std::string_view name) const;
    // The current scene as a display object, or null.
    const std::shared_ptr<plat::DisplayObject>& sceneObject() const { return _sceneObject; }
    // The loading overlay while it exists, and its parts.
    const std::shared_ptr<plat::Sprite>& loadingOverlay() const { return _overlay; }
    const std::shared_ptr<elements::TextFieldExtended>& infoText() const { return _infoText; }
    const std::shared_ptr<plat::MovieClip>& loadingCharacter() const { return _character; }
    const std::shared_ptr<plat::Image>& logo() const { return _logoImage; }

private:
    std::shared_ptr<vk::view::ISceneCore> _scene;
    std::shared_ptr<plat::DisplayObject> _sceneObject;
    std::shared_ptr<plat::Sprite> _overlay;
    std::shared_ptr<elements::TextFieldExtended> _infoText;
    std::shared_ptr<plat::MovieClip> _character;
    std::shared_ptr<plat::Image> _logoImage;
    std::shared_ptr<elements::TextFieldExtended> _debugText;
    std::unique_ptr<plat::AssetSet> _assets; // the logo
    std::shared_ptr<plat::TextureAtlas> _loadingAtlas;
    bool _logoRequested = false;

    void registerFont();
    void buildLoadingAtlas();
    void buildOverlay();
    void requestLogo();
    void placeLogo();
    void removeOverlay();
    // VIEW_PACKAGE + name; throws plat::ClassNotFoundError when nothing is registered under it.
    static std::string registeredClass(const std::string& method, const std::string& name);
};

} // namespace vk::mobile::view
