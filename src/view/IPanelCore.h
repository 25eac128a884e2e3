// The panel contract: a page that opens over the current scene, built by class name on
// "PanelLayer" and driven by the panel manager.
#pragma once

namespace vk::view {

class IPanelCore
{
public:
    virtual ~IPanelCore() = default;

    // Builds and displays the panel; called once, right after creation.
    virtual void show() = 0;
    // Removes the panel from the screen and releases it, perhaps after an exit animation; the
    // panel is not used afterwards.
    virtual void close() = 0;
};

} // namespace vk::view
