// The friend list's row: an action or a friend.
#include "mobile/view/FriendListItem.h"

#include "controller/LanguageManager.h"
#include "controller/character/CharacterCore.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "platform/display/TextAlign.h"
#include "platform/io/Json.h"

namespace vk::mobile::view {

using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

// Builds one of the row's code-made text fields, white and empty. The name is set so the field can
// be found among the children, and touch is switched off so that the text is not itself the target
// of a tap.
std::shared_ptr<plat::TextField> makeField(const char* name, double x, double y, double w, double h,
                                           double size, bool bold, plat::HAlign align)
{
    auto field = std::make_shared<elements::TextFieldExtended>(w, h, "", "", size, 0xFFFFFF, bold);
    field->setName(name);
    field->setX(x);
    field->setY(y);
    field->setHAlign(align);
    field->setTouchable(false);
    return field;
}

} // namespace

// The table is built on the first call and not changed afterwards, so pointers into it stay valid.
// Each type must match a string FriendListPanel::setupData() puts in a row and onActionTapped()
// tests for. The icons of SendStone and SendScroll are the same ids that onActionTapped() hands to
// the request panel.
const std::vector<FriendListItem::Action>& FriendListItem::actions()
{
    static const std::vector<Action> list = {
        {"AddFriend", "fh1", "fh2", 3},          {"ConnectFacebook", "fh3", "fh4", 1},
        {"SendReferral", "fh6", "fh7", 1900059}, {"InviteFriend", "fh8", "fh9", 1},
        {"SendPal", "fh10", "fh11", 1},          {"SendStone", "fh12", "fh13", 1900054},
        {"SendScroll", "fh14", "fh15", 1900059},
    };
    return list;
}

// Compares the text exactly, case included. "Friend" is not in the table, so a friend's row gets
// nullptr, as does an unknown type; refresh() relies on that to tell the two kinds of row apart.
const FriendListItem::Action* FriendListItem::action(const std::string& type)
{
    for (const Action& a : actions()) {
        if (type == a.type) {
            return &a;
        }
    }
    return nullptr;
}

const utils::AssetManifest& FriendListItem::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{
            .owner = "FriendListItem", .symbols = {{LAYOUT, {PAL_TAG}}}, .langKeys = {"fh5"}};
        // Takes the keys from the action table, so an added action brings its texts along: seven
        // actions give 14 keys beside "fh5", the word after the pal figure.
        for (const Action& a : actions()) {
            made.langKeys.emplace_back(a.title);
            made.langKeys.emplace_back(a.caption);
        }
        return made;
    }();
    return list;
}

// Shared by the row and by the panel's friend menu, so both show the same picture for a friend.
std::shared_ptr<elements::AssetIcon> FriendListItem::friendIcon(const json& frd)
{
    const std::string uid = Json::textField(frd, "uid");
    std::shared_ptr<elements::AssetIcon> icon;
    if (!uid.empty()) {
        icon = elements::AssetIcon::create(PHOTO_CELL);
        icon->loadFBPhoto(uid);
    } else {
        icon = elements::AssetIcon::create(Json::intField(Json::field(frd, "head"), "id"));
    }
    icon->setText("Lv." + std::to_string(Json::intField(frd, "level")));
    return icon;
}

FriendListItem::FriendListItem()
{
    // Title and caption start at 110, right of the icon, and end at 540 and 550; the pal field
    // takes 560 to 710, inside the row's WIDTH of 724. Widening one of them means moving the next.
    _title = makeField("tfTitle", 110, 12, 430, 36, 27, true, plat::HAlign::Left);
    _caption = makeField("tfCaption", 110, 50, 440, 40, 20, false, plat::HAlign::Left);
    // The action rows' captions are longer than the box beside the pal field: they shrink to fit.
    _caption->setAutoScale(true);
    _pal = makeField("tfPal", 560, 30, 150, 40, 20, false, plat::HAlign::Center);
    _icon = std::make_shared<plat::Sprite>();
    _icon->setName("posIcon");
    _icon->setX(13);
    _icon->setY(9);
    // Lies almost on top of the caption. The two don't collide because refresh() gives an action
    // row a caption and no skills, and a friend's row skills and an empty caption.
    _skills = std::make_shared<plat::Sprite>();
    _skills->setName("posSkill");
    _skills->setX(110);
    _skills->setY(52);
    _skills->setScaleX(0.5);
    _skills->setScaleY(0.5);
}

FriendListItem::~FriendListItem() = default;

void FriendListItem::commitData()
{
    const std::string type = Json::textField(data(), "type");
    // A friend's row carries its id in the name, so id 42 gives "Friend42"; other rows are named
    // by their type alone.
    setName(type == FRIEND
                ? std::string(FRIEND) + std::to_string(Json::intField(Json::field(data(), "frd"), "id"))
                : type);
    if (!_ui) {
        // The layout is made once, on the first data the row gets. The code-made children are
        // added when it reports ready, so they lie over the plate, and refresh() then fills them.
        _ui = std::make_shared<utils::UIConverter>(LAYOUT, _owner.bind(std::function<void()>([this] {
            _palTag = _ui->child(PAL_TAG);
            for (const auto& child :
                 std::vector<std::shared_ptr<plat::DisplayObject>>{_title, _caption, _pal, _icon, _skills}) {
                _ui->addChild(child);
            }
            refresh();
        })));
        addChild(_ui);
        return;
    }
    // Data that arrives before the layout is ready is not lost: the ready callback reads data()
    // when it runs and so shows the latest row.
    if (_ui->isReady()) {
        refresh();
    }
}

void FriendListItem::refresh()
{
    const json& row = data();
    const std::string type = Json::textField(row, "type");
    // The same row object is filled again with other data, so everything the last row drew has to
    // go first, or its icons would pile up under the new ones.
    _icon->removeChildren(0, -1, true);
    _skills->removeChildren(0, -1, true);
    _pal->setText("");
    // The tag is drawn on the plate; an empty one (an action row, a friend worth nothing) reads as
    // a price left out.
    if (_palTag) {
        _palTag->setVisible(false);
    }
    _title->setText("");
    _caption->setText("");
    if (const Action* a = action(type)) {
        _title->setText(lang(a->title));
        _caption->setText(lang(a->caption));
        _icon->addChild(elements::AssetIcon::create(a->icon));
        return;
    }
    if (type != FRIEND) {
        return;
    }
    const json& frd = Json::field(row, "frd");
    _title->setText(Json::textField(frd, "name"));
    _icon->addChild(friendIcon(frd));
    // One running offset serves both loops, so skills follow straight after attributes. Icons 100
    // wide start at 0, 105 and 210; the holder's scale of 0.5 halves that on screen.
    double x = 0;
    controller::character::CharacterCore core(Json::intField(frd, "id"), std::make_shared<json>(frd));
    for (int attribute : core.attribute()) {
        auto icon = elements::IconFactory::createAttributeIcon(attribute, 1);
        icon->setX(x);
        x += icon->width() + 5;
        _skills->addChild(icon);
    }
    for (const json& skill : Json::arrayField(frd, "skill")) {
        // A skill comes either as a bare id or as a record with an id. An id of 0 or less is
        // skipped before x moves, so it leaves no gap.
        const int id = skill.is_number() ? skill.get<int>() : Json::intField(skill, "id");
        if (id <= 0) {
            continue;
        }
        auto icon = elements::AssetIcon::create(id);
        icon->setX(x);
        x += icon->width() + 5;
        _skills->addChild(icon);
    }
    // The panel leaves "pal" out of rows worth nothing; these keep the empty text and the hidden
    // tag set above.
    const int pal = Json::intField(row, "pal");
    if (pal > 0) {
        _pal->setText(std::to_string(pal) + " " + lang("fh5"));
        if (_palTag) {
            _palTag->setVisible(true);
        }
    }
}

void FriendListItem::dispose()
{
    // Ends the hold on the layout's ready callback first, since that callback uses the fields
    // released below.
    _owner.reset();
    plat::ui::ListItemRenderer::dispose();
    _ui.reset();
    _title.reset();
    _caption.reset();
    _pal.reset();
    _palTag.reset();
    _icon.reset();
    _skills.reset();
}

} // namespace vk::mobile::view
