// The standalone icon of one asset id (gear, tama, item, scroll, guardian, skill, guardian food,
// an amount of gold or jade) or special icon id, in its frame: icons, profile pictures and the
// selection highlight lie under the frame, the overlays above it. A touch that begins on it shows
// its tooltip unless enableTooltip is off.
//
// Children: the frame (frame name + id), the icon ("icon" + id), pictures, the highlight (a
// container holding "lock_skill"), and the overlays "txt", "num", "dimicon", "arrow", "tfNew".
#pragma once

#include "mobile/elements/IconParts.h"
#include "mobile/elements/IconSheet.h"
#include "mobile/elements/PhotoLoader.h"
#include "platform/display/Sprite.h"
#include "view/IAssetIcon.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class Image;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

class AssetIcon : public plat::Sprite, public vk::view::IAssetIcon
{
public:
    static constexpr const char* HIGHLIGHT = "lock_skill";
    static constexpr double PHOTO_OFFSET = 6;
    static constexpr double PHOTO_SCALE = 1.4;

    static const utils::AssetManifest& assets();

    explicit AssetIcon(int id = 0);
    static std::shared_ptr<AssetIcon> create(int id);
    ~AssetIcon() override;

    int id() const override { return _id; }
    const nlohmann::json& data() const override { return _data; }
    void setData(nlohmann::json data) { _data = std::move(data); }
    bool enableTooltip() const override { return _enableTooltip; }
    void setEnableTooltip(bool on) { _enableTooltip = on; }
    // Screens read it to accept taps.
    bool enabled() const { return _enabled; }
    // false dims the icon, true takes the dimming away.
    void setEnable(bool on);

    void setText(const std::string& text);
    void setTextColor(std::uint32_t color);
    // 0 shows nothing.
    void setNumber(double number);
    void dim();

    // Shows the highlight under everything, popping in, blinking with the shared pulse unless
    // blink is false.
    void select(bool blink = true);
    // Takes the highlight away (it is kept for the next select).
    void unselect();
    bool selected() const { return _highlight && _highlight->parent() == this; }

    void showUpgradeArrow();
    void clearUpgradeArror();
    void showNew();

    // A profile picture behind the icon and frame, at (6, 6) and 1.4 times its size.
    void loadPhoto(const std::string& path);
    // The social network's square picture of user uid; nothing for a uid the network cannot give.
    void loadFBPhoto(const std::string& uid);

    const std::string& frameName() const { return _frameName; }

    void dispose() override;

private:
    int _id;
    nlohmann::json _data;
    bool _enabled = true;
    bool _enableTooltip = true;
    std::string _frameName;
    std::shared_ptr<plat::Image> _frame;
    std::shared_ptr<plat::Sprite> _highlight;
    IconSheet _sheet;
    PhotoLoader _photos;

    IconSize area() const { return IconParts::frameSize(_frame.get()); }
    void buildHighlight();
    // The icon under the frame; a missing texture logs and shows the empty slot.
    void addIcon(std::shared_ptr<plat::Texture> texture);
    void addEmpty();
};

} // namespace vk::mobile::elements
