// The 83 x 83 item of the scrolling icon lists of the bag, skill and guardian screens. It
// rebuilds itself from every row the list hands it (an InventoryRow: the record shown as src, or
// a pseudo id of an empty or add-a-slot cell) and then calls the screen's onRefresh hook, where
// the screen adds its texts, numbers, dimming and arrows. Taps are the screen's to handle.
//
// Children: the frame (named by its texture), the icon ("icon"), and the overlays "txt", "num",
// "dimicon" and "arrow".
#pragma once

#include "mobile/elements/IconParts.h"
#include "mobile/elements/IconSheet.h"
#include "platform/ui/ListItemRenderer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class Texture;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

class IconRenderer : public plat::ui::ListItemRenderer
{
public:
    static constexpr double SIZE = 83;
    static constexpr const char* ICON = "icon";

    using Refresh = std::function<void(IconRenderer& renderer)>;

    static const utils::AssetManifest& assets();

    IconRenderer();
    ~IconRenderer() override;

    int id() const { return _id; }
    // The record of the row (its src), or null.
    const nlohmann::json& dataSource() const { return _dataSource; }
    // The screen's hook, called after every rebuild.
    void setOnRefresh(Refresh hook) { _onRefresh = std::move(hook); }
    bool enableTooltip() const { return _enableTooltip; }
    void setEnableTooltip(bool on) { _enableTooltip = on; }
    bool enabled() const { return _enabled; }
    // false dims the item, true takes the dimming away.
    void setEnable(bool on);

    void setText(const std::string& text);
    void setTextColor(std::uint32_t color);
    void setNumber(double number);
    void dim();
    void showUpgradeArrow();
    void removeUpgradeArrow();

    void dispose() override;

protected:
    void commitData() override;

private:
    int _id = 0;
    nlohmann::json _dataSource;
    Refresh _onRefresh;
    bool _enableTooltip = true;
    bool _enabled = true;
    IconSheet _sheet;

    static constexpr IconSize AREA{SIZE, SIZE};
    void addIcon(std::shared_ptr<plat::Texture> texture);
};

} // namespace vk::mobile::elements
