// Stand-ins for the scenes and panels that are not built yet: each shows its class name and a
// Close button, so that every registered view name can be opened and the road through the game
// stays walkable while the real screens land one by one.
#pragma once

#include "mobile/view/SceneCore.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IPanelCore.h"

#include <functional>
#include <string>

namespace vk::mobile::view {

// Builds the name label and the Close button into a container.
class PlaceholderContent
{
public:
    static constexpr const char* LABEL = "placeholderName";
    static constexpr const char* CLOSE = "Close";

    // Adds a dim backdrop, the name and a Close button that calls onClose.
    static void build(plat::Sprite& into, const std::string& viewName, std::function<void()> onClose);
};

// A scene not built yet; its Close hides the stand-in's content (there is no scene to go back to).
// Like a built scene it loads its scene files first and then takes the loading overlay away.
class PlaceholderScene : public SceneCore
{
public:
    explicit PlaceholderScene(std::string viewName);
    const std::string& viewName() const { return _viewName; }
    void show() override;

private:
    std::string _viewName;
    plat::Owner _owner;
};

// A panel not built yet; its Close closes it (through the panel manager when it is the current
// panel, which gives the scene back).
class PlaceholderPanel : public plat::Sprite, public vk::view::IPanelCore
{
public:
    explicit PlaceholderPanel(std::string viewName);
    const std::string& viewName() const { return _viewName; }
    void show() override;
    void close() override;

private:
    std::string _viewName;
};

} // namespace vk::mobile::view
