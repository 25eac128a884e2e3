// The window through which the player sends social network requests to friends: asks for pal
// points, invitations to friends who do not play yet, and asks for a resurrection stone or the
// one-time friendship scroll. Its mode is PanelManager::curTab at show ("item" with the item in
// PanelManager::data, "invite", anything else asks for pal points). A friend counts as asked
// once the social dialog has gone out (a cancelled dialog leaves the ask unused).
//
// Code-made: the mask, content with the background "panelbg", title, btnClose, btnInvite,
// btnHelpAll (invite and pal modes) or posIcon (item mode), and the rows (named by their index:
// btn_large, name, picture, tfPal, btnSend or btnHelp) in a scrolling list "rows".
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Event;
class TextField;
} // namespace plat

namespace plat::ui {
class ScrollContainer;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {
class AssetIcon;
}

namespace vk::mobile::view {

class SendRequestPanel : public plat::Sprite, public vk::view::IPanelCore
{
public:
    static constexpr const char* VIEW_NAME = "SendRequestPanel";
    static constexpr const char* MODE_ITEM = "item";
    static constexpr const char* MODE_INVITE = "invite";
    static constexpr int STONE = 1900054;
    static constexpr int SCROLL = 1900059;
    static constexpr int STONES_PER_LEVEL = 3;
    static constexpr int SCROLL_LEVEL = 15;
    static constexpr std::size_t MAX_SHOWN = 10;
    static constexpr const char* ROWS = "rows";
    static constexpr const char* CONTENT = "content";
    static constexpr double ROW_WIDTH = 370;
    static constexpr double ROW_HEIGHT = 70;
    // The special icon a friend's network picture is loaded into.
    static constexpr int PHOTO_CELL = 10;

    enum class Mode
    {
        Pal,
        Invite,
        Stone,
        Scroll
    };

    static const utils::AssetManifest& assets();
    // The item PanelManager::data names: its bare asset id, or a record's "id".
    static int itemOf(const nlohmann::json& data);
    // The friends shown: every candidate already asked, in candidate order, then random others
    // (random(n) picks an index below n) while fewer than MAX_SHOWN are shown.
    static nlohmann::json pickShown(const nlohmann::json& candidates, const nlohmann::json& asked,
                                    const std::function<int(int)>& random);

    SendRequestPanel();
    ~SendRequestPanel() override;

    Mode mode() const { return _mode; }
    const nlohmann::json& shown() const { return _shown; }
    // The asked list of the mode as it stands (game ids, or social ids for invitations).
    nlohmann::json asked() const;

    void show() override;
    void close() override;
    void dispose() override;

private:
    Mode _mode = Mode::Pal;
    nlohmann::json _shown = nlohmann::json::array();
    std::shared_ptr<plat::Sprite> _content;
    std::shared_ptr<plat::ui::ScrollContainer> _rows;
    std::shared_ptr<elements::AssetIcon> _icon;
    bool _closing = false;
    plat::Owner _owner;

    bool readMode();
    void build();
    void refreshItems();
    std::shared_ptr<plat::Sprite> makeRow(int index, const nlohmann::json& frd, const nlohmann::json& asked);
    void onButton(plat::Event& e);
    void onHelpTriggered(int row);
    void onHelpAllTriggered();
    void onSendTriggered(int row);
    void closePanel();
    void release();
};

} // namespace vk::mobile::view
