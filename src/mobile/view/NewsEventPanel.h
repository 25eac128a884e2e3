// The news panel: the dated banners of the login reply that are current now, one picture each in
// a scrolling column; a tap on a banner follows its entry's target (a web page, the quest board
// or the market). Opened from the village and once per run by the login's stream of notices,
// which waits for its "PanelClosed". Built in code over the dark mask, no editor symbol.
//
// Children: "bgmask", then "content" holding "posBackground" (the common "panelbg"), the title,
// "btnClose" (shown once the first banner has loaded, or failed to), "posList" with
// "scrolllist", one "holder_<i>" per shown entry, each receiving its banner button (named by
// the entry's id). Banner pictures are paths on the asset server, asset group
// "NewsEventPanel_pic_<id>".
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class Event;
} // namespace plat

namespace plat::ui {
class ScrollContainer;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class NewsEventPanel : public plat::Sprite, public vk::view::IPanelCore
{
public:
    static constexpr const char* VIEW_NAME = "NewsEventPanel";
    static constexpr const char* CONTENT = "content";
    static constexpr const char* BTN_CLOSE = "btnClose";
    static constexpr const char* LIST = "scrolllist";
    static constexpr const char* HOLDER = "holder_";
    static constexpr const char* GROUP_PREFIX = "NewsEventPanel_pic_";
    static constexpr const char* NO_NEWS = "No News...";

    static const utils::AssetManifest& assets();

    // The entries of news whose window covers now (start <= now < expiry), in order.
    static std::vector<nlohmann::json> currentEntries(const nlohmann::json& news);
    // The asset server path of a banner picture: a plain relative path, or an address under the
    // asset server's root; none for anything else.
    static std::optional<std::string> picturePath(const std::string& url);

    NewsEventPanel();
    ~NewsEventPanel() override;

    void show() override;
    // Frees the banners, leaves the stage, is disposed and tells "PanelClosed".
    void close() override;
    void dispose() override;

    const std::vector<nlohmann::json>& entries() const { return _entries; }

private:
    std::vector<nlohmann::json> _entries;
    std::shared_ptr<plat::Sprite> _content;
    std::shared_ptr<plat::ui::ScrollContainer> _list;
    int _pending = 0;
    bool _disableTouch = false;
    bool _closed = false;
    plat::Owner _owner;

    void build();
    void loadBanners();
    void bannerLoaded(std::size_t index, const std::shared_ptr<plat::AssetSet>& group);
    void onTouch(plat::Event& event);
    void follow(const std::string& bannerId);
    void closeThroughManager();
};

} // namespace vk::mobile::view
