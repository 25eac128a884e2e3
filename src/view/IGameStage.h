// The root stage as the rest of the game sees it: named layers, the current scene, panels built
// by name, the loading overlay, the touch gate and the on-screen debug text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plat {
class DisplayObject;
}

namespace vk::view {

class IPanelCore;
class ISceneCore;

class IGameStage
{
public:
    virtual ~IGameStage() = default;

    // Adds obj on top of the named layer.
    virtual void addToLayer(std::string_view layer, std::shared_ptr<plat::DisplayObject> obj) = 0;
    // The current scene, or null before the first one.
    virtual ISceneCore* curScene() const = 0;
    // Closes the current scene, creates "korvane.vk.mobile.view." + sceneName, shows it and puts
    // it on "SceneLayer".
    virtual void addScene(const std::string& sceneName) = 0;
    // Whether a view class is registered under "korvane.vk.mobile.view." + viewName.
    virtual bool hasView(const std::string& viewName) const = 0;
    // Creates "korvane.vk.mobile.view." + panelName on top of "PanelLayer" (without showing it).
    // The panel is a display object as well; the stage's layer owns it.
    virtual std::shared_ptr<IPanelCore> addPanel(const std::string& panelName) = 0;
    // Removes and disposes every child of "PanelLayer".
    virtual void clearPanels() = 0;
    // Shows the loading overlay with msg (the "loading2" text when msg is empty).
    virtual void showLoading(const std::string& msg = "") = 0;
    // Closes the overlay at once, or after a 1 s fade.
    virtual void closeLoading(bool noDelay = false) = 0;
    // The touch gate of the whole stage.
    virtual void enableInput() = 0;
    virtual void disableInput() = 0;
    // Takes the current scene off "SceneLayer" with its input off, and puts it back.
    virtual void hideScene() = 0;
    virtual void unhideScene() = 0;
    // Adds a line on top of the on-screen debug text.
    virtual void debug(const std::string& msg) = 0;
    virtual void clearDebug() = 0;
};

} // namespace vk::view
