// The help-page viewer: over a dark mask, the page's title in a bar at the top, a close marker at
// the top right and the page picture in a scrolling column below. A touch that ends on the mask
// (the title and the marker let touches through to it) closes it.
//
// Children: "bgmask", "titlebar", "title", "btnClose", "page" (the scrolling column).
#pragma once

#include "mobile/view/PicturePopup.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class Texture;
}
namespace plat::ui {
class ScrollContainer;
}

namespace vk::mobile::view {

class HelpViewer : public PicturePopup
{
public:
    static constexpr const char* TITLE = "title";
    static constexpr const char* TITLE_BAR = "titlebar";
    static constexpr const char* CLOSE = "btnClose";
    static constexpr const char* CLOSE_TEXTURE = "btn_close";
    static constexpr const char* PAGE = "page";
    static constexpr double MASK_ALPHA = 0.9;
    static constexpr double TITLE_BAR_HEIGHT = 70;
    static constexpr double TITLE_WIDTH = 470;
    static constexpr double TITLE_HEIGHT = 40;
    static constexpr double TITLE_Y = 8;
    static constexpr double TITLE_SIZE = 28;
    static constexpr std::uint32_t TITLE_COLOR = 0xFFE111;
    static constexpr double CLOSE_X = 880;
    static constexpr double PAGE_X = 55;
    static constexpr double PAGE_Y = 70;
    static constexpr double PAGE_WIDTH = 840;
    static constexpr double PAGE_HEIGHT = 590;
    static constexpr double PAGE_GAP = 22;

    // Builds the viewer with the entry's title and starts loading its page picture (url);
    // onClose runs when the player closes it. A url that may not be loaded shows no picture.
    HelpViewer(const std::string& title, const std::string& url, Activity activity,
               std::function<void()> onClose);

    const std::shared_ptr<plat::ui::ScrollContainer>& page() const { return _page; }
    void dispose() override;

private:
    std::shared_ptr<plat::ui::ScrollContainer> _page;

    void pageArrived(const std::shared_ptr<plat::Texture>& picture);
};

} // namespace vk::mobile::view
