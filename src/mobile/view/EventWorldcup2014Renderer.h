// One page of the football-cup event: its picture from the asset server, its hint, and a row of
// team buttons with their flags (a highlighted team gets a blinking mark). A button is named by
// its team's id; the panel takes the taps.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/ui/ListItemRenderer.h"

#include <memory>
#include <optional>
#include <string>

namespace plat {
class AssetSet;
class Sprite;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class EventWorldcup2014Renderer : public plat::ui::ListItemRenderer
{
public:
    static constexpr double WIDTH = 820;
    static constexpr double HEIGHT = 320;
    static constexpr const char* PAGE = "page";
    static constexpr const char* PICTURE_FOLDER = "images/event/";
    static constexpr double HINT_X = 25;
    static constexpr double HINT_Y = 330;
    static constexpr double HINT_WIDTH = 800;
    static constexpr double HINT_HEIGHT = 35;
    static constexpr double HINT_SIZE = 20;
    static constexpr double ROW_GAP = 15;
    static constexpr double BUTTON_GAP = 35;
    static constexpr const char* OUT_TEXTURE = "btn_red";
    static constexpr const char* OUT_TEXT = "Out...";
    static constexpr double OUT_ALPHA = 0.5;
    static constexpr std::uint32_t PRICE_COLOR = 0x00FF00;
    static constexpr const char* FLAG_PREFIX = "country";
    static constexpr const char* HOT = "icon_hot";

    static const utils::AssetManifest& assets();

    // The asset-server path of a page picture, or none for a name that would leave the event
    // folder (anything but a plain file name).
    static std::optional<std::string> picturePath(const std::string& image);

    EventWorldcup2014Renderer();
    ~EventWorldcup2014Renderer() override;
    void dispose() override;

protected:
    void commitData() override;

private:
    std::shared_ptr<plat::Sprite> _page;
    plat::Owner _owner;

    void blinkMarks();
    void loadPicture(const std::string& image);
    void addTeams(const plat::AssetSet& atlas, double y);
};

} // namespace vk::mobile::view
