// The bag pages' extra to the panel contract: a screen that lays a page over itself turns the
// page's tab bar off through it (the show and close of the contract come with the panel base).
#pragma once

namespace vk::view {

class IInventoryPanel
{
public:
    virtual ~IInventoryPanel() = default;

    // The page's own tab stays, disabled; every other tab of the bar goes.
    virtual void disableNavigation() = 0;
};

} // namespace vk::view
