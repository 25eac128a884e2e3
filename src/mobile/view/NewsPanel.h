// The plain news panel of the China-region build: every entry of the login's news as one
// scrolling text (no date window, no pictures) with an OK that closes it. The login's stream of
// notices waits for its "PanelClosed". Built in code over the dark mask, no editor symbol.
//
// Children: "bgmask", then "content" (centred on the stage) holding "posBackground" (the common
// "popupbg"), the title "News", "posText" with the scrolling "scrolltext" of the messages, and
// "btnOK".
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace plat {
class Event;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class NewsPanel : public plat::Sprite, public vk::view::IPanelCore
{
public:
    static constexpr const char* VIEW_NAME = "NewsPanel";
    static constexpr const char* CONTENT = "content";
    static constexpr const char* TEXT_AREA = "scrolltext";
    static constexpr const char* TEXT = "tfNews";
    static constexpr const char* BTN_OK = "btnOK";

    static const utils::AssetManifest& assets();

    // The messages of news as one text: each entry's message followed by two line breaks.
    static std::string newsText(const nlohmann::json& news);
    // The HTML of a message as plain text: line and paragraph breaks become new lines, other
    // tags go, the common character references are read.
    static std::string plainText(const std::string& html);

    NewsPanel();
    ~NewsPanel() override;

    // With no news, closes itself through the panel manager at once; else builds and slides in.
    void show() override;
    // Slides the content out, then leaves the stage, is disposed and tells "PanelClosed".
    void close() override;
    void dispose() override;

private:
    std::shared_ptr<plat::Sprite> _content;
    bool _closing = false;
    plat::Owner _owner;

    void build(const std::string& text);
    void onTouch(plat::Event& event);
    void closeThroughManager();
    void finishClose();
};

} // namespace vk::mobile::view
