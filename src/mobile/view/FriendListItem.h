// One row of the friend list: an action row (add a friend, connect the social account, send a
// referral, invitations and requests) or a friend (picture or head gear with the level, name,
// gear attributes and skills, and the pal points the row is worth). The row rebuilds itself from
// every FriendListRow the list hands it, and is named by it: its action type, or "Friend" + the
// friend's id.
//
// Symbol "FriendListItem" (the plate; reads imgPal, the pal-points tag, shown only with a figure in
// it). Code-made children: tfTitle, tfCaption, tfPal, posIcon, posSkill.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/ui/ListItemRenderer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace plat {
class DisplayObject;
class Sprite;
class TextField;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::elements {
class AssetIcon;
}

namespace vk::mobile::view {

class FriendListItem : public plat::ui::ListItemRenderer
{
public:
    static constexpr const char* LAYOUT = "FriendListItem";
    static constexpr double WIDTH = 724;
    static constexpr double HEIGHT = 101;
    static constexpr const char* FRIEND = "Friend";
    static constexpr const char* PAL_TAG = "imgPal";
    // The plain cell a social friend's picture is loaded into.
    static constexpr int PHOTO_CELL = 10;

    // One action row: its type, the language keys of its title and caption, its icon.
    struct Action
    {
        const char* type;
        const char* title;
        const char* caption;
        int icon;
    };
    static const std::vector<Action>& actions();
    static const Action* action(const std::string& type);

    static const utils::AssetManifest& assets();

    // The icon a friend record shows: the social picture for a friend with a uid, else the head
    // gear, with "Lv." and the level under it.
    static std::shared_ptr<elements::AssetIcon> friendIcon(const nlohmann::json& frd);

    FriendListItem();
    ~FriendListItem() override;

    void dispose() override;

protected:
    void commitData() override;

private:
    std::shared_ptr<utils::UIConverter> _ui;
    std::shared_ptr<plat::TextField> _title;
    std::shared_ptr<plat::TextField> _caption;
    std::shared_ptr<plat::TextField> _pal;
    std::shared_ptr<plat::DisplayObject> _palTag;
    std::shared_ptr<plat::Sprite> _icon;
    std::shared_ptr<plat::Sprite> _skills;
    plat::Owner _owner;

    void refresh();
};

} // namespace vk::mobile::view
