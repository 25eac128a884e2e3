// One row of the mailbox: the mail's title, its sender (the game for a system mail, the asking
// player for a friend request, a social friend's name and picture for a private mail), how long
// ago it came and a blinking NEW tag while it is unread.
//
// Symbol "MailItem": bg (the plate), iconNew. Code-made children: tfTitle, tfSender, label,
// tfTime, posIcon.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/ui/ListItemRenderer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class Sprite;
class TextField;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class MailItem : public plat::ui::ListItemRenderer
{
public:
    static constexpr const char* LAYOUT = "MailItem";
    static constexpr const char* NEW_BADGE = "iconNew";
    static constexpr double WIDTH = 724;
    static constexpr double HEIGHT = 101;
    // The special icons of a friend request and of a social friend's picture.
    static constexpr int FRIEND_ICON = 3;
    static constexpr int PHOTO_CELL = 10;

    // The age of a mail sent ageSeconds ago as the language key and its number: days from a
    // day on, minutes below an hour, else hours.
    struct Age
    {
        const char* key;
        std::int64_t value;
    };
    static Age age(std::int64_t ageSeconds);

    static const utils::AssetManifest& assets();

    MailItem();
    ~MailItem() override;

    // Opening the row takes its NEW tag off for good.
    void removeBadge();

    void dispose() override;

protected:
    void commitData() override;

private:
    std::shared_ptr<utils::UIConverter> _ui;
    std::shared_ptr<plat::TextField> _title;
    std::shared_ptr<plat::TextField> _sender;
    std::shared_ptr<plat::TextField> _label;
    std::shared_ptr<plat::TextField> _time;
    std::shared_ptr<plat::Sprite> _icon;
    std::shared_ptr<plat::DisplayObject> _badge;
    plat::Owner _owner;

    void refresh();
    void showBadge(bool unread);
};

} // namespace vk::mobile::view
