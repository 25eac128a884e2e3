// The icon of an attribute or of any named texture of the common set, optionally in a frame, or
// with its icon taken from files of its own once they are loaded. A touch that begins on it shows
// its tooltip unless enableTooltip is off.
//
// Children: the frame (named by its texture), the icon ("icon"), and the overlays "txt", "num"
// and "arrow".
#pragma once

#include "mobile/elements/IconParts.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IAssetIcon.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Image;
class Texture;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

class IconFactory : public plat::Sprite, public vk::view::IAssetIcon
{
public:
    static constexpr const char* ICON = "icon";
    static constexpr const char* FILE_GROUP = "iconfile/";
    static constexpr double ATTRIBUTE_SCALE = 0.6;
    // Attribute numbers the art has an emblem for ("icon_attribute" + n).
    static constexpr int ATTRIBUTE_ICONS = 8;

    static const utils::AssetManifest& assets();

    // A frame of the common texture borderName (none for nullopt), an icon of the common texture
    // iconName when given, and, with iconFiles, those files loaded as the group "iconfile/" + id,
    // whose texture named by data's "icon" becomes the icon once they are in.
    explicit IconFactory(int id = 0, std::optional<std::string> borderName = std::string("iconborder"),
                         std::optional<std::string> iconName = std::nullopt,
                         std::vector<std::string> iconFiles = {});
    ~IconFactory() override;

    // The emblem of attribute id in the plain frame, with the attribute's name below, at scale.
    static std::shared_ptr<IconFactory> createAttributeIcon(int id, double scale = ATTRIBUTE_SCALE);
    // The named common texture alone, at (0, 0).
    static std::shared_ptr<IconFactory> createIcon(const std::string& iconName);

    int id() const override { return _id; }
    const nlohmann::json& data() const override { return _data; }
    void setData(nlohmann::json data) { _data = std::move(data); }
    bool enableTooltip() const override { return _enableTooltip; }
    void setEnableTooltip(bool on) { _enableTooltip = on; }
    const std::optional<std::string>& borderName() const { return _borderName; }
    const std::optional<std::string>& iconName() const { return _iconName; }

    void setText(const std::string& text);
    void setTextColor(std::uint32_t color);
    void setNumber(double number);
    void showUpgradeArrow();

    void dispose() override;

private:
    int _id;
    nlohmann::json _data;
    bool _enableTooltip = true;
    std::optional<std::string> _borderName;
    std::optional<std::string> _iconName;
    std::vector<std::string> _iconFiles;
    std::shared_ptr<plat::Image> _frame;
    plat::Owner _files;

    IconSize area() const;
    void addIcon(std::shared_ptr<plat::Texture> texture);
};

} // namespace vk::mobile::elements
