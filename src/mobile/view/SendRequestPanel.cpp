// The social request window: who is shown, the rows, and the asks, invitations and gifts.
#include "mobile/view/SendRequestPanel.h"

#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/ISNSManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/SNSManagerCore.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/TextAlign.h"
#include "platform/io/Json.h"
#include "platform/ui/ScrollContainer.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vk::mobile::view {

using controller::GameManager;
using controller::PanelManager;
using controller::Popup;
using controller::SNSManagerCore;
using nlohmann::json;
using plat::Json;
using utils::UICreator;
using vk::controller::lang;

namespace {

constexpr const char* SOURCE = "SendRequestPanel";
constexpr const char* BACKGROUND = "panelbg";
constexpr const char* ROW_TEXTURE = "btn_large";
constexpr const char* CLOSE_TEXTURE = "btn_close";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* BTN_INVITE = "btnInvite";
constexpr const char* BTN_HELP_ALL = "btnHelpAll";
constexpr const char* BTN_HELP = "btnHelp";
constexpr const char* BTN_SEND = "btnSend";
constexpr const char* POS_ICON = "posIcon";
constexpr const char* TITLE = "title";
constexpr const char* STATUS = "tfPal";
constexpr const char* ASKED = "request17";
constexpr const char* PAL_STATUS = "20 Pal Points";
constexpr const char* SELECT = "select";
// The content: the "panelbg" frame at the character pages' place; inside it the rows' list
// and the buttons' band under it.
constexpr double CONTENT_X = 14;
constexpr double CONTENT_Y = 40;
// The rows' and band's places are relative to the content sprite, not to the stage. The list ends
// at 84 + 372 = 456, which leaves 20 above the band at 476; a taller list needs the band moved
// too.
constexpr double ROWS_X = 68;
constexpr double ROWS_Y = 84;
constexpr double ROWS_WIDTH = 790;
constexpr double ROWS_HEIGHT = 372;
constexpr double BAND_Y = 476;
constexpr double ROW_GAP = 12;
constexpr double PHOTO_SCALE = 0.7;

// Null when there is no social manager, so callers check it. The dialogs' callbacks call this
// again instead of keeping the pointer from the time of the request.
vk::controller::ISNSManager* sns()
{
    return GameManager::snsManager.get();
}

controller::character::CharacterMain* mainChar()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

// Turns null or any other non-array into an empty list, so that callers can loop over it and take
// its size as a count.
json listOrEmpty(const json& list)
{
    return list.is_array() ? list : json::array();
}

// Compares JSON values, type included: the number 5 does not match the text "5". The ids put into
// a list must therefore have the same type as the friends' "id" fields.
bool listed(const json& list, const json& id)
{
    return list.is_array() && std::find(list.begin(), list.end(), id) != list.end();
}

// The field starts empty and the caller sets its text. It takes no touches, so a label lying over
// a row does not catch them.
std::shared_ptr<plat::TextField> makeField(const std::string& name, double x, double y, double w, double h,
                                           double size, std::uint32_t colour, plat::HAlign align)
{
    auto field = std::make_shared<elements::TextFieldExtended>(w, h, "", "", size, colour, true);
    field->setName(name);
    field->setX(x);
    field->setY(y);
    field->setHAlign(align);
    field->setTouchable(false);
    return field;
}

// The game ids of the shown friends whose network id (key) is among the recipients.
json idsOf(const json& shown, const std::vector<std::string>& recipients, const char* key)
{
    // Translates the dialog's answer back into the ids that asked() is compared with. With a
    // friend {id: 12, uid: "7001"}, key "uid" and the recipients {"7001"}, the result is [12];
    // friends the player left out of the dialog add nothing.
    json ids = json::array();
    for (const json& frd : shown) {
        const std::string social = plat::Json::toText(Json::field(frd, key));
        if (!social.empty() && std::find(recipients.begin(), recipients.end(), social) != recipients.end()) {
            ids.push_back(Json::field(frd, "id"));
        }
    }
    return ids;
}

std::vector<std::string> texts(const json& ids)
{
    // Ids may be numbers or texts in the records, while the dialog takes texts. Empty ones are
    // dropped, so the result can be shorter than the input.
    std::vector<std::string> out;
    for (const json& id : ids) {
        const std::string text = plat::Json::toText(id);
        if (!text.empty()) {
            out.push_back(text);
        }
    }
    return out;
}

} // namespace

const utils::AssetManifest& SendRequestPanel::assets()
{
    // Built once, on the first call. The language keys cover each one this panel passes to lang,
    // so a new text in the panel needs its key added here.
    static const utils::AssetManifest list{.owner = VIEW_NAME,
                                           .textures = {BACKGROUND, ROW_TEXTURE, CLOSE_TEXTURE, "btn"},
                                           .sounds = {SELECT},
                                           .langKeys = {"request1",  "request2",  "request3",  "request4",
                                                        "request5",  "request6",  "request7",  "request8",
                                                        "request9",  "request10", "request11", "request12",
                                                        "request13", "request14", "request15", "request16",
                                                        ASKED,       "btn8",      "btn27",     "btn28"}};
    return list;
}

int SendRequestPanel::itemOf(const json& data)
{
    // The panel's data is either the bare item id or a record with the id in "id".
    if (data.is_number_integer()) {
        return data.get<int>();
    }
    // A record naming the item, as an older caller may leave it.
    return Json::intField(data, "id");
}

json SendRequestPanel::pickShown(const json& candidates, const json& asked,
                                 const std::function<int(int)>& random)
{
    // Friends already asked come first and are all kept, even beyond MAX_SHOWN; random picks from
    // the others only fill what room is left. With candidates 1, 2, 3 and 2 already asked, shown
    // starts as [2] and rest as [1, 3]; a random 1 then adds 3.
    json shown = json::array();
    json rest = json::array();
    for (const json& frd : listOrEmpty(candidates)) {
        (listed(asked, Json::field(frd, "id")) ? shown : rest).push_back(frd);
    }
    while (!rest.empty() && shown.size() < MAX_SHOWN) {
        // random gets the number of friends left and should answer with an index below it. The
        // clamp keeps a stray answer inside the array, and the erase below keeps a friend from
        // being drawn twice.
        const int at =
            std::clamp(random(static_cast<int>(rest.size())), 0, static_cast<int>(rest.size()) - 1);
        shown.push_back(rest[static_cast<std::size_t>(at)]);
        rest.erase(rest.begin() + at);
    }
    return shown;
}

SendRequestPanel::SendRequestPanel()
{
    setName(VIEW_NAME);
}

SendRequestPanel::~SendRequestPanel() = default;

// Each mode has its own record of past asks: the character's list for stones, the social manager's
// lists for invitations and pal requests. Scrolls have none here, so in that mode no row is ever
// marked as asked. The result is a fresh copy, so call it again after an ask.
json SendRequestPanel::asked() const
{
    vk::controller::ISNSManager* social = sns();
    switch (_mode) {
    case Mode::Stone: {
        const controller::character::CharacterMain* main = mainChar();
        return main ? listOrEmpty(main->lv_up_request()) : json::array();
    }
    case Mode::Scroll:
        return json::array();
    case Mode::Invite:
        return social ? listOrEmpty(social->inviteSent()) : json::array();
    case Mode::Pal:
        break;
    }
    return social ? listOrEmpty(social->requestSent()) : json::array();
}

bool SendRequestPanel::readMode()
{
    PanelManager& panels = PanelManager::getInstance();
    // The open tab picks the mode, and any tab but the invite and item ones, or none at all, means
    // Pal. Only the item tab can fail, when its data names neither the stone nor the scroll.
    const std::string tab = panels.curTab().value_or("");
    if (tab == MODE_INVITE) {
        _mode = Mode::Invite;
    } else if (tab == MODE_ITEM) {
        const int item = itemOf(panels.data());
        if (item != STONE && item != SCROLL) {
            vk::utils::Logger::error(SOURCE, "reqSent is null");
            return false;
        }
        _mode = item == STONE ? Mode::Stone : Mode::Scroll;
    } else {
        _mode = Mode::Pal;
    }
    return true;
}

void SendRequestPanel::show()
{
    // The mode must be known first, as both the candidates and the list of past asks depend on it.
    // On failure nothing has been built yet, a case close() handles by skipping its exit
    // animation.
    if (!readMode()) {
        closePanel();
        return;
    }
    vk::controller::ISNSManager* social = sns();
    const json candidates = !social                 ? json::array()
                            : _mode == Mode::Invite ? listOrEmpty(social->inviteFriends())
                                                    : listOrEmpty(social->appFriends());
    // The choice is made once per opening. Later refreshes redraw these same friends, so a row's
    // index keeps meaning the same friend while a dialog is open.
    _shown =
        pickShown(candidates, asked(), [](int n) { return vk::utils::NumberUtil::randomInteger(0, n - 1); });
    build();
}

void SendRequestPanel::build()
{
    // One listener on the panel serves the buttons of the content and of the rows, so rows can be
    // thrown away and rebuilt without any listeners of their own.
    addEventListener(plat::Event::TRIGGERED, [this](plat::Event& e) { onButton(e); });
    UICreator::addBackgroundMask(*this);
    _content = std::make_shared<plat::Sprite>();
    _content->setName(CONTENT);
    _content->setX(CONTENT_X);
    _content->setY(CONTENT_Y);
    UICreator::addBackground(*_content, BACKGROUND);
    addChild(_content);

    // Indexed by the mode's numeric value, so the order here must follow the order of the Mode
    // enum, and a new mode needs its title in the matching place.
    static constexpr std::array<const char*, 4> TITLES = {"request4", "request3", "request1", "request2"};
    auto title = makeField(TITLE, 180, 14, 572, 44, 30, 0xFFE111, plat::HAlign::Center);
    title->setText(lang(TITLES[static_cast<std::size_t>(_mode)]));
    _content->addChild(title);
    // The button's place is thought of on the panel and converted to the content's coordinates:
    // 880 - 14 = 866 and 6 - 40 = -34, which is above the content's top edge.
    _content->addChild(UICreator::createButton(
        {{"name", BTN_CLOSE}, {"texture", CLOSE_TEXTURE}, {"x", 880 - CONTENT_X}, {"y", 6 - CONTENT_Y}}));
    _content->addChild(UICreator::createButton(
        {{"name", BTN_INVITE}, {"text", lang("request5")}, {"x", 250}, {"y", BAND_Y}}));
    // The right half of the band depends on the mode: items show their icon with a count, while
    // invitations and pal requests get the button that asks everybody at once.
    if (_mode == Mode::Stone || _mode == Mode::Scroll) {
        auto place = std::make_shared<plat::Sprite>();
        place->setName(POS_ICON);
        place->setX(560);
        place->setY(BAND_Y - 16);
        _icon = elements::AssetIcon::create(_mode == Mode::Stone ? STONE : SCROLL);
        place->addChild(_icon);
        _content->addChild(place);
    } else {
        _content->addChild(
            UICreator::createButton({{"name", BTN_HELP_ALL},
                                     {"text", lang(_mode == Mode::Invite ? "request6" : "request7")},
                                     {"x", 530},
                                     {"y", BAND_Y}}));
    }
    _rows = std::make_shared<plat::ui::ScrollContainer>(ROWS_WIDTH, ROWS_HEIGHT,
                                                        plat::ui::Layout::tiled(ROW_GAP));
    _rows->setName(ROWS);
    _rows->setX(ROWS_X);
    _rows->setY(ROWS_Y);
    _content->addChild(_rows);
    // Needs _rows and, in the item modes, _icon, so it comes after both are made; it fills the
    // list and sets the icon's count.
    refreshItems();
    utils::TweenBite::tweenIn(_content);
    vk::utils::Logger::info(SOURCE, "show :: rows >> %s", _shown.size());
}

void SendRequestPanel::refreshItems()
{
    // A dialog's answer can arrive while the panel is sliding out, or before the list exists;
    // there is nothing to redraw then.
    if (!_rows || _closing) {
        return;
    }
    _rows->removeItems();
    UICreator::moveFront(_rows.get());
    // Read once and shared by the count and the rows, so that both show the same state.
    const json asked = this->asked();
    if (_icon) {
        const controller::character::CharacterMain* main = mainChar();
        if (_mode == Mode::Stone) {
            // Shows the asks still open out of the full number: after two asks it reads
            // STONES_PER_LEVEL less two before the slash.
            _icon->setText(std::to_string(STONES_PER_LEVEL - static_cast<int>(asked.size())) + "/" +
                           std::to_string(STONES_PER_LEVEL));
        } else {
            // The same condition that onSendTriggered checks before sending; the two must change
            // together, or the count would promise a scroll that the button refuses.
            const bool canSend = main && main->gift() == 0 && main->level() >= SCROLL_LEVEL;
            _icon->setText(canSend ? "x1" : "x0");
        }
    }
    for (std::size_t i = 0; i < _shown.size(); ++i) {
        _rows->addItem(makeRow(static_cast<int>(i), _shown[i], asked));
    }
}

std::shared_ptr<plat::Sprite> SendRequestPanel::makeRow(int index, const json& frd, const json& asked)
{
    auto row = std::make_shared<plat::Sprite>();
    // The index into _shown is stored as the row's name; onButton reads it back from the parent of
    // the pressed button. Buttons must therefore stay direct children of the row.
    row->setName(std::to_string(index));
    json plate = json::array({{{"type", UICreator::IMAGE}, {"texture", ROW_TEXTURE}, {"touchable", false}}});
    UICreator::create(*row, plate);

    auto name = makeField("name", 76, 6, 170, 30, 20, 0xFFFFFF, plat::HAlign::Left);
    // A friend's name comes from the network: shown as written.
    name->setText(Json::textField(frd, "name"));
    name->setAutoScale(true);
    row->addChild(name);

    auto photo = elements::AssetIcon::create(PHOTO_CELL);
    // In Invite mode the friend's "id" is itself the network id; for friends who already play, the
    // network id is in "uid" and "id" is the game's own.
    photo->loadFBPhoto(plat::Json::toText(Json::field(frd, _mode == Mode::Invite ? "id" : "uid")));
    if (frd.contains("level")) {
        photo->setText("Lv." + std::to_string(Json::intField(frd, "level")));
    }
    photo->setScaleX(PHOTO_SCALE);
    photo->setScaleY(PHOTO_SCALE);
    photo->setX(6);
    photo->setY(6);
    row->addChild(photo);

    auto status = makeField(STATUS, 76, 36, 170, 28, 18, 0x00FF00, plat::HAlign::Left);
    row->addChild(status);
    // An asked friend's row ends here, with the status text and no button, so it offers no second
    // ask.
    if (listed(asked, Json::field(frd, "id"))) {
        status->setText(lang(ASKED));
        return row;
    }
    const char* button = _mode == Mode::Stone || _mode == Mode::Scroll ? BTN_SEND : BTN_HELP;
    // Comparing the pointers is enough, as button was just set from one of these two constants and
    // not from a text of other origin.
    const char* label = button == BTN_SEND ? "btn8" : _mode == Mode::Invite ? "btn27" : "btn28";
    if (button == BTN_HELP) {
        status->setText(PAL_STATUS);
    }
    auto made = UICreator::createButton({{"name", button}, {"text", lang(label)}, {"x", 250}, {"y", 10}});
    made->setScaleX(0.75);
    made->setScaleY(0.9);
    row->addChild(made);
    utils::BlinkAndSpin::instance().blink(status);
    return row;
}

// ---- buttons ----

void SendRequestPanel::onButton(plat::Event& e)
{
    if (_closing) {
        return;
    }
    const auto* button = dynamic_cast<const plat::DisplayObject*>(e.target());
    if (!button) {
        return;
    }
    const std::string name = button->name();
    // Only the help and send buttons use this number. For a button outside the rows atoi finds no
    // digits in the parent's name and gives 0, so a new branch must not take 0 as proof of a row.
    // Without a parent it is -1, which the handlers reject.
    const int row = button->parent() ? std::atoi(button->parent()->name().c_str()) : -1;
    if (name == BTN_CLOSE) {
        utils::CommonAssets::playSound(SELECT);
        closePanel();
    } else if (name == BTN_HELP) {
        utils::CommonAssets::playSound(SELECT);
        onHelpTriggered(row);
    } else if (name == BTN_HELP_ALL) {
        utils::CommonAssets::playSound(SELECT);
        onHelpAllTriggered();
    } else if (name == BTN_SEND) {
        utils::CommonAssets::playSound(SELECT);
        onSendTriggered(row);
    } else if (name == BTN_INVITE) {
        utils::CommonAssets::playSound(SELECT);
        if (vk::controller::ISNSManager* social = sns()) {
            social->invite();
        }
    }
}

void SendRequestPanel::onHelpTriggered(int row)
{
    vk::controller::ISNSManager* social = sns();
    if (!social || row < 0 || row >= static_cast<int>(_shown.size())) {
        return;
    }
    // Copied, so the callbacks below hold their own data and do not depend on _shown or the panel.
    const json frd = _shown[static_cast<std::size_t>(row)];
    // Only the redraw is bound to the owner. The callbacks below capture no panel, so an ask
    // confirmed after the panel is gone is still recorded, and just the refresh falls away.
    const auto refresh = _owner.bind(std::function<void()>([this] { refreshItems(); }));
    // The ask is used up only once the dialog went out: a cancelled one can be made again.
    if (_mode == Mode::Invite) {
        social->sendRequest(lang("request8"), lang("request9"), texts(json::array({Json::field(frd, "id")})),
                            SNSManagerCore::REQUEST_INVITE, [refresh](const std::vector<std::string>& to) {
                                if (auto* now = sns()) {
                                    // The recipients are stored as they come back, without idsOf,
                                    // because invitations are kept under the network id.
                                    now->insertInviteSent(json(to));
                                }
                                refresh();
                            });
        return;
    }
    // Kept for the callback, which needs the record to turn the returned "uid" into the game id
    // that asked() lists.
    const json shown = json::array({frd});
    social->sendRequest(lang("request10"), lang("request11"), texts(json::array({Json::field(frd, "uid")})),
                        SNSManagerCore::REQUEST_GIFT, [refresh, shown](const std::vector<std::string>& to) {
                            if (auto* now = sns()) {
                                now->insertRequestSent(idsOf(shown, to, "uid"));
                            }
                            refresh();
                        });
}

void SendRequestPanel::onHelpAllTriggered()
{
    vk::controller::ISNSManager* social = sns();
    if (!social) {
        return;
    }
    // Read at the press and not taken from the rows, so friends asked one by one since the panel
    // opened are left out. If nobody remains, no dialog opens.
    const json asked = this->asked();
    json open = json::array();
    for (const json& frd : _shown) {
        if (!listed(asked, Json::field(frd, "id"))) {
            open.push_back(frd);
        }
    }
    if (open.empty()) {
        return;
    }
    const auto refresh = _owner.bind(std::function<void()>([this] { refreshItems(); }));
    if (_mode == Mode::Invite) {
        json ids = json::array();
        for (const json& frd : open) {
            ids.push_back(Json::field(frd, "id"));
        }
        social->sendRequest(lang("request8"), lang("request9"), texts(ids), SNSManagerCore::REQUEST_INVITE,
                            [refresh](const std::vector<std::string>& to) {
                                if (auto* now = sns()) {
                                    now->insertInviteSent(json(to));
                                }
                                refresh();
                            });
        return;
    }
    json uids = json::array();
    for (const json& frd : open) {
        // Friends without a network id cannot be addressed; they stay in open, but idsOf never
        // matches them, so they are not recorded as asked.
        if (!Json::textField(frd, "uid").empty()) {
            uids.push_back(Json::field(frd, "uid"));
        }
    }
    if (uids.empty()) {
        return;
    }
    social->sendRequest(lang("request10"), lang("request11"), texts(uids), SNSManagerCore::REQUEST_GIFT,
                        [refresh, open](const std::vector<std::string>& to) {
                            if (auto* now = sns()) {
                                // Only those the dialog reports are recorded; the others keep
                                // their buttons after the refresh.
                                now->insertRequestSent(idsOf(open, to, "uid"));
                            }
                            refresh();
                        });
}

void SendRequestPanel::onSendTriggered(int row)
{
    vk::controller::ISNSManager* social = sns();
    controller::character::CharacterMain* main = mainChar();
    if (!social || !main || row < 0 || row >= static_cast<int>(_shown.size())) {
        return;
    }
    const json frd = _shown[static_cast<std::size_t>(row)];
    const std::vector<std::string> to = texts(json::array({Json::field(frd, "uid")}));
    if (_mode == Mode::Stone) {
        // Checked before the dialog opens, against the character's current list, so a full set of
        // asks gets a message instead of another request.
        if (static_cast<int>(asked().size()) >= STONES_PER_LEVEL) {
            Popup::getInstance().message(lang("request12"));
            return;
        }
        const auto refresh = _owner.bind(std::function<void()>([this] { refreshItems(); }));
        const int id = Json::intField(frd, "id");
        social->sendRequest(lang("request13"), lang("request14"), to,
                            SNSManagerCore::REQUEST_RESURRECTION_STONE,
                            [refresh, id](const std::vector<std::string>&) {
                                if (controller::character::CharacterMain* now = mainChar()) {
                                    // Recorded under the game id, although the request itself went
                                    // to the "uid"; asked() reads it back in Stone mode, so the
                                    // refresh marks the row and lowers the count.
                                    now->addRequestItem(id);
                                }
                                refresh();
                            });
        return;
    }
    if (main->gift() != 0 || main->level() < SCROLL_LEVEL) {
        Popup::getInstance().message(lang("request16"));
        return;
    }
    // No callback is passed and the panel closes at once, so there is no row to mark and nothing
    // to refresh.
    social->sendRequest(lang("request13"), lang("request15"), to, SNSManagerCore::REQUEST_FRIENDSHIP_SCROLL);
    closePanel();
}

// ---- closing ----

void SendRequestPanel::closePanel()
{
    PanelManager::closeFromWithin(*this);
}

void SendRequestPanel::close()
{
    if (_closing) {
        return;
    }
    // Set before anything else, so a second close() returns at once and button presses or
    // refreshes during the exit animation do nothing.
    _closing = true;
    removeAllEventListeners();
    setTouchable(false);
    // show() gave up before build(), so there is nothing to animate and the panel is released
    // directly.
    if (!_content) {
        release();
        return;
    }
    utils::TweenBite::tweenOut(_content, _owner.bind(std::function<void()>([this] { release(); })));
}

void SendRequestPanel::release()
{
    // Leaving the parent may drop the last reference to the panel; this one keeps it alive through
    // dispose and the event. The event goes out last, so listeners find the panel already off the
    // stage.
    const std::shared_ptr<plat::DisplayObject> keep = weak_from_this().lock();
    removeFromParent();
    dispose();
    controller::EventManager::getInstance().dispatchEventWith(controller::EventManager::PANEL_CLOSED);
}

void SendRequestPanel::dispose()
{
    // Cuts off the bound refreshes and the exit animation's callback first, so none of them can
    // reach the members cleared below.
    _owner.reset();
    if (_rows) {
        _rows->removeItems();
    }
    plat::Sprite::dispose();
    _content.reset();
    _rows.reset();
    _icon.reset();
}

} // namespace vk::mobile::view
