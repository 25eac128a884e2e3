// The mailbox's row.
#include "mobile/view/MailItem.h"

#include "controller/GameManager.h"
#include "controller/ISNSManager.h"
#include "controller/LanguageManager.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/TextAlign.h"
#include "platform/io/Json.h"
#include "utils/TimeUtil.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using nlohmann::json;
using plat::Json;
using vk::controller::lang;

namespace {

// Builds the row's text fields and icon holder in the constructor, hangs them on the symbol once
// it has loaded, and fills them from the mail's JSON on each refresh. The NEW tag is different: it
// belongs to the symbol and is looked up at the first refresh. While unread it is registered with
// the shared BlinkAndSpin, so hiding it, removing it and disposing of the row each have to
// unregister it.
constexpr std::int64_t DAY = 86400;
constexpr std::int64_t HOUR = 3600;
constexpr const char* SYSTEM_SENDER = "word5";
constexpr const char* OPEN_LABEL = "btn31";

std::shared_ptr<plat::TextField> makeField(const char* name, double x, double y, double w, double h,
                                           double size, plat::HAlign align)
{
    auto field = std::make_shared<elements::TextFieldExtended>(w, h, "", "", size, 0xFFFFFF, true);
    field->setName(name);
    field->setX(x);
    field->setY(y);
    field->setHAlign(align);
    // The field takes no touches itself, so it does not become the target of a tap on the row.
    field->setTouchable(false);
    return field;
}

// The social friend who plays with that game id, or null.
const json* socialFriend(int id)
{
    const auto& sns = controller::GameManager::snsManager;
    if (!sns || id <= 0) {
        return nullptr;
    }
    const json& friends = sns->appFriends();
    if (!friends.is_array()) {
        return nullptr;
    }
    for (const json& entry : friends) {
        if (Json::intField(entry, "id") == id) {
            // The result points into the friends JSON and is not a copy. Use it at once, before
            // that list can change.
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

MailItem::Age MailItem::age(std::int64_t ageSeconds)
{
    // The boundaries belong to the larger unit: 86400 gives one day and 3600 one hour. Division
    // drops the remainder, so 90000 seconds is mail1 with 1, 7300 is mail3 with 2, and 3599 is
    // mail2 with 59.
    if (ageSeconds >= DAY) {
        return {"mail1", ageSeconds / DAY};
    }
    if (ageSeconds < HOUR) {
        // A clock a little behind the server's gives a mail from "now", never from the future.
        return {"mail2", std::max<std::int64_t>(0, ageSeconds) / 60};
    }
    return {"mail3", ageSeconds / HOUR};
}

const utils::AssetManifest& MailItem::assets()
{
    static const utils::AssetManifest list{
        .owner = LAYOUT,
        .symbols = {{LAYOUT, {NEW_BADGE}}},
        .langKeys = {"mail1", "mail2", "mail3", SYSTEM_SENDER, OPEN_LABEL}};
    return list;
}

MailItem::MailItem()
{
    _title = makeField("tfTitle", 110, 10, 440, 38, 27, plat::HAlign::Left);
    _sender = makeField("tfSender", 110, 56, 440, 30, 20, plat::HAlign::Left);
    _label = makeField("label", 612, 18, 96, 34, 22, plat::HAlign::Center);
    // The label does not depend on the mail, so it is set once here and refresh leaves it alone.
    _label->setText(lang(OPEN_LABEL));
    _time = makeField("tfTime", 560, 62, 150, 28, 20, plat::HAlign::Right);
    _icon = std::make_shared<plat::Sprite>();
    _icon->setName("posIcon");
    _icon->setX(13);
    _icon->setY(9);
    _icon->setTouchable(false);
}

MailItem::~MailItem() = default;

void MailItem::commitData()
{
    setName("mail" + Json::textField(data(), "id"));
    if (!_ui) {
        _ui = std::make_shared<utils::UIConverter>(LAYOUT, _owner.bind(std::function<void()>([this] {
            // The children join in the load callback, once per row object because _ui is built
            // once, and before refresh fills them.
            for (const auto& child :
                 std::vector<std::shared_ptr<plat::DisplayObject>>{_title, _sender, _label, _time, _icon}) {
                _ui->addChild(child);
            }
            refresh();
        })));
        addChild(_ui);
        return;
    }
    if (_ui->isReady()) {
        refresh();
    }
}

void MailItem::refresh()
{
    const json& mail = data();
    // nowMs is in milliseconds, so it is divided by 1000 before the mail's date in seconds is
    // subtracted.
    const Age shown =
        age(vk::utils::TimeUtil::nowMs() / 1000 - static_cast<std::int64_t>(Json::numberField(mail, "date")));
    _time->setText(lang(shown.key, shown.value));

    const std::string type = Json::textField(mail, "type");
    // The row object may have shown another mail before. Emptying the holder keeps that mail's
    // icon from staying on a system mail, which adds none.
    _icon->removeChildren(0, -1, true);
    std::string sender;
    if (type == "system") {
        sender = lang(SYSTEM_SENDER);
    } else if (type == "request") {
        // For a request the message text itself serves as the sender line.
        sender = Json::textField(mail, "message");
        _icon->addChild(elements::AssetIcon::create(FRIEND_ICON));
    } else if (type == "private") {
        // A private mail whose sender is not among the social friends keeps an empty sender and no
        // picture, as does a mail of an unknown type.
        if (const json* frd = socialFriend(Json::intField(mail, "sender"))) {
            sender = Json::textField(*frd, "name");
            auto photo = elements::AssetIcon::create(PHOTO_CELL);
            photo->loadFBPhoto(Json::textField(*frd, "uid"));
            _icon->addChild(photo);
        }
    }
    // Titles and names come from other players: they are shown as written, never as markup.
    _title->setText(Json::textField(mail, "title"));
    _sender->setText(sender);
    if (!_badge) {
        _badge = _ui->child(NEW_BADGE);
    }
    showBadge(!Json::boolField(mail, "read"));
}

void MailItem::showBadge(bool unread)
{
    if (!_badge) {
        return;
    }
    utils::BlinkAndSpin& pulse = utils::BlinkAndSpin::instance();
    // Both branches set the visibility, because the same tag serves whichever mail the row is
    // given next.
    if (!unread) {
        _badge->setVisible(false);
        pulse.remove(_badge.get());
        return;
    }
    _badge->setVisible(true);
    // The code-made children were added after the symbol's own, so the tag is moved in front of
    // them.
    utils::UICreator::moveFront(_badge.get());
    pulse.blink(_badge);
}

void MailItem::removeBadge()
{
    if (_badge) {
        // The tag is unregistered before the pointer is reset, since remove needs its address.
        utils::BlinkAndSpin::instance().remove(_badge.get());
        _badge->removeFromParent();
        _badge.reset();
    }
}

void MailItem::dispose()
{
    // Blinking stops first, while the tag still exists.
    if (_badge) {
        utils::BlinkAndSpin::instance().remove(_badge.get());
    }
    // The owner is reset before the fields, because the load callback bound to it uses them and
    // _ui.
    _owner.reset();
    plat::ui::ListItemRenderer::dispose();
    _ui.reset();
    _title.reset();
    _sender.reset();
    _label.reset();
    _time.reset();
    _icon.reset();
    _badge.reset();
}

} // namespace vk::mobile::view
