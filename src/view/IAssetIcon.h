// What the asset tooltip reads of an icon widget (AssetIcon, IconFactory): the asset or special
// icon id it shows, the record the screen attached to it, and whether it shows a tooltip at all.
// The event hub reaches the icons of the screens only through this.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vk::view {

class IAssetIcon
{
public:
    virtual ~IAssetIcon() = default;

    virtual int id() const = 0;
    // The record behind the icon (a gear item with its tama, an attribute record, ...), or null.
    virtual const nlohmann::json& data() const = 0;
    virtual bool enableTooltip() const = 0;
};

} // namespace vk::view
