// The mailbox: loading, rows, the card, reading, accepting and deleting.
#include "mobile/view/MailPanel.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/MailItem.h"
#include "platform/display/Button.h"
#include "platform/display/TextAlign.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"

namespace vk::mobile::view {

using controller::GameManager;
using controller::NetManager;
using controller::Popup;
using nlohmann::json;
using plat::Json;
using utils::UICreator;
using vk::controller::lang;

namespace {

// Keeps the server's list in _mails as the working copy, while the list on screen shows copies of
// the entries not flagged as deleted. A tap stores the mail's id in _open and builds the card; the
// card's buttons look the mail up again by that id. Deleting sets a flag and takes the row away
// but leaves the entry in the array, so pointers from mail() stay valid through a handler.
// Requests change the local state at once, without waiting for a reply.
constexpr const char* HEADING = "txt";
constexpr const char* POS_LIST = "posList";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* BTN_DELETE_ALL = "btnDeleteAll";
constexpr const char* BTN_DELETE = "btnDelete";
constexpr const char* BTN_OK = "btnOk";
constexpr const char* BTN_ACCEPT = "btnAccept";
constexpr const char* POPUP_BACKGROUND = "popupbg";
constexpr const char* CLOSE_TEXTURE = "btn_close";
constexpr const char* EMPTY = "s2";
constexpr const char* DELETE_ALL_QUESTION = "s5";
constexpr const char* REQUEST = "request";
// The card: the "popupbg" window, its title on the ribbon, the body under it, the buttons at
// its foot.
constexpr double CARD_WIDTH = 616;
// The height only serves to centre the card.
constexpr double CARD_HEIGHT = 400;
// Measured from the top of the card, like the other positions of its children.
constexpr double BUTTON_Y = 312;

std::shared_ptr<plat::TextField> cardField(const char* name, double x, double y, double w, double h,
                                           double size, plat::HAlign align, plat::VAlign valign)
{
    auto field = std::make_shared<elements::TextFieldExtended>(w, h, "", "", size, 0xFFFFFF, true);
    field->setName(name);
    field->setX(x);
    field->setY(y);
    field->setHAlign(align);
    field->setVAlign(valign);
    field->setTouchable(false);
    return field;
}

bool insideRow(const plat::DisplayObject* target)
{
    // The touched object can be a text or icon deep inside a row, so the walk goes up through the
    // parents. A null target gives false.
    for (const plat::DisplayObject* at = target; at; at = at->parent()) {
        if (dynamic_cast<const MailItem*>(at)) {
            return true;
        }
    }
    return false;
}

} // namespace

const utils::AssetManifest& MailPanel::assets()
{
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .symbols = {{VIEW_NAME, {HEADING, BTN_DELETE_ALL, POS_LIST, BTN_CLOSE, "btnHelp"}}},
        .textures = {POPUP_BACKGROUND, CLOSE_TEXTURE, BACKGROUND, "btn", "btn_red"},
        .sounds = {SELECT, FORBID},
        .langKeys = {"s1", "btn36", EMPTY, DELETE_ALL_QUESTION, "btn20", "btn6", "btn18"}};
    return list;
}

int MailPanel::palOf(const json& attachment)
{
    int pal = 0;
    if (!attachment.is_array()) {
        return pal;
    }
    for (const json& entry : attachment) {
        // An entry that is not an integer counts as id 0.
        const int id = entry.is_number_integer() ? entry.get<int>() : 0;
        // Integer division by 100000 drops the last five digits and leaves the type: 1234567 gives
        // 12. For ids of the pal type the amount is the distance from PAL_BASE, so two of them
        // lying 20 and 5 above it add up to 25.
        if (id / 100000 == PAL_TYPE) {
            pal += id - PAL_BASE;
        }
    }
    return pal;
}

MailPanel::MailPanel() : PanelCore(VIEW_NAME, VIEW_NAME) {}
MailPanel::~MailPanel() = default;

void MailPanel::uiReady()
{
    PanelCore::uiReady();
    UICreator::updateTextField(*_ui, {{HEADING, lang("s1")}});
    UICreator::setupNavigation({{BTN_DELETE_ALL, lang("btn36")}}, *_ui);
    // Without the placeholder no list is made and _list stays null, which is why the other methods
    // check it.
    if (auto place = _ui->child<plat::Sprite>(POS_LIST)) {
        _list = UICreator::createList("list", LIST_WIDTH, LIST_HEIGHT, "vertical");
        _list->setItemSize(MailItem::WIDTH, MailItem::HEIGHT);
        _list->setSelectable(false);
        _list->setItemRendererFactory([] { return std::make_shared<MailItem>(); });
        guardScrolling(*_list);
        place->addChild(_list);
    }
    NetManager::getInstance().loadMail(
        owner().bind(std::function<void(const json&)>([this](const json& list) {
            // A reply that is not an array is treated as an empty mailbox.
            _mails = list.is_array() ? list : json::array();
            // This has to be set before setupData, which does nothing until the mail is loaded.
            _loaded = true;
            setupData();
            enableInput();
        })));
}

json* MailPanel::mail(const std::string& id)
{
    // The pointer goes into _mails and lasts until the array is replaced, on loading or closing.
    // Entries flagged as deleted are found too.
    for (json& entry : _mails) {
        if (Json::textField(entry, "id") == id) {
            return &entry;
        }
    }
    return nullptr;
}

void MailPanel::setupData()
{
    if (!_loaded) {
        return;
    }
    // Only a server list without mail says so: a box emptied here just shows no rows.
    if (_mails.empty()) {
        Popup::getInstance().message(lang(EMPTY));
        return;
    }
    json rows = json::array();
    for (const json& entry : _mails) {
        if (!Json::boolField(entry, "deleted")) {
            // The rows are copies: a flag changed in _mails later shows in them only after the
            // next setupData.
            rows.push_back(entry);
        }
    }
    if (_list) {
        _list->setDataProvider(std::move(rows));
    }
}

void MailPanel::removeData(const std::string& id)
{
    if (!_list) {
        return;
    }
    for (int row = 0; row < _list->length(); ++row) {
        if (Json::textField(_list->itemAt(row), "id") == id) {
            _list->removeItemAt(row);
            // The search stops at the first match, as the rows after it have moved up by one.
            return;
        }
    }
}

// ---- touches ----

void MailPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    const plat::TouchEvent* touches = plat::TouchEvent::from(e);
    const std::optional<plat::Touch> ended =
        touches ? touches->getTouch(this, plat::TouchPhase::Ended) : std::nullopt;
    // While a card is open, taps do not reach the rows.
    if (!ended || !_list || _detail) {
        return;
    }
    // Touches on buttons are left to buttonHandler, so one tap does not also open a row.
    if (UICreator::isButtonTouch(&*ended)) {
        return;
    }
    // The touch holds its target weakly. If the object is already gone, the lock gives null and
    // insideRow turns it down.
    const std::shared_ptr<plat::DisplayObject> target = ended->target.lock();
    if (!insideRow(target.get())) {
        return;
    }
    const int row = tappedRow(e, *_list);
    if (row >= 0) {
        onRowTapped(row);
    }
}

void MailPanel::onRowTapped(int row)
{
    playSound(SELECT);
    // The id is kept rather than the row number, because removing rows shifts the numbers.
    _open = Json::textField(_list->itemAt(row), "id");
    // The row holds a copy still marked unread, so its tag is taken off directly. If the cast
    // finds no MailItem the card opens all the same.
    if (auto* item = dynamic_cast<MailItem*>(_list->rendererAt(row))) {
        item->removeBadge();
    }
    createDetail();
}

// ---- the card ----

void MailPanel::createDetail()
{
    json* open = mail(_open);
    if (!open) {
        return;
    }
    const bool request = Json::textField(*open, "type") == REQUEST;
    // A request stays unread when opened and is marked read only on accepting. For other mail the
    // check on "read" keeps a second opening from sending the read again and crediting its pal
    // twice.
    if (!request && !Json::boolField(*open, "read")) {
        setRead(*open);
    }
    // This must come before the new card is made, because it resets _detail and empties the popup
    // layer. The mask is then added first, so it lies under the card.
    closeDetail();
    UICreator::addBackgroundMask(*_popupLayer);
    _detail = std::make_shared<plat::Sprite>();
    _detail->setName(DETAIL);
    UICreator::addBackground(*_detail, POPUP_BACKGROUND);
    // Titles and messages are shown as written: a mail's text is never read as markup.
    auto title = cardField("title", 64, 73, 488, 40, 24, plat::HAlign::Center, plat::VAlign::Center);
    title->setText(Json::textField(*open, "title"));
    _detail->addChild(title);

    auto deleteButton = UICreator::createButton(
        {{"name", BTN_DELETE}, {"texture", "btn_red"}, {"text", lang("btn20")}, {"x", 120}, {"y", BUTTON_Y}});
    _detail->addChild(deleteButton);
    if (request) {
        _detail->addChild(UICreator::createButton(
            {{"name", BTN_ACCEPT}, {"text", lang("btn6")}, {"x", CARD_WIDTH - 270}, {"y", BUTTON_Y}}));
        _detail->addChild(UICreator::createButton(
            {{"name", BTN_CLOSE}, {"texture", CLOSE_TEXTURE}, {"x", CARD_WIDTH - 68}, {"y", 8}}));
        // Input is off during the search and comes back on whatever the reply holds. _detail
        // already exists here, so showSender has a card to add to.
        disableInput();
        NetManager::getInstance().friendSearch(
            Json::intField(*open, "sender"),
            owner().bind(std::function<void(const json&)>([this](const json& player) {
                enableInput();
                if (player.is_object()) {
                    showSender(player);
                }
            })));
    } else {
        auto message =
            cardField("message", 40, 128, CARD_WIDTH - 80, 170, 28, plat::HAlign::Center, plat::VAlign::Top);
        message->setAutoScale(true);
        message->setText(Json::textField(*open, "message"));
        _detail->addChild(message);
        _detail->addChild(UICreator::createButton(
            {{"name", BTN_OK}, {"text", lang("btn18")}, {"x", CARD_WIDTH - 270}, {"y", BUTTON_Y}}));
    }
    // Centres the card on a 960 by 640 stage: x is (960 - 616) / 2 = 172 and y is (640 - 400) / 2
    // = 120.
    _detail->setX((960 - CARD_WIDTH) / 2);
    _detail->setY((640 - CARD_HEIGHT) / 2);
    _popupLayer->addChild(_detail);
}

void MailPanel::showSender(const json& player)
{
    // The card may have been closed before the reply came.
    if (!_detail) {
        return;
    }
    auto head = elements::AssetIcon::create(Json::intField(Json::field(player, "head"), "id"));
    head->setName("head");
    head->setX(70);
    head->setY(140);
    _detail->addChild(head);
    auto lines = cardField("sender", 180, 134, 390, 150, 28, plat::HAlign::Left, plat::VAlign::Top);
    lines->setText("ID: " + std::to_string(Json::intField(player, "id")) + "\nLv." +
                   std::to_string(Json::intField(player, "level")) + "\n" + Json::textField(player, "name"));
    _detail->addChild(lines);
}

void MailPanel::closeDetail()
{
    _detail.reset();
    // Emptying the whole layer takes away the mask along with the card.
    _popupLayer->removeChildren(0, -1, true);
}

void MailPanel::setRead(json& entry, std::function<void()> followUp)
{
    NetManager::getInstance().readMail(Json::textField(entry, "id"), std::move(followUp));
    // The entry is marked straight away, so opening it again takes the already-read path even
    // before the server has answered.
    entry["read"] = true;
    // The server leaves pal attachments out of the read reply's items: they are credited here only.
    const int pal = palOf(Json::field(entry, "attachment"));
    GameManager* hub = GameManager::i();
    // Nothing is credited for mail without pal or when there is no main character.
    if (pal > 0 && hub && hub->mainChar) {
        hub->mainChar->setPal(hub->mainChar->pal() + pal);
    }
}

// ---- buttons ----

void MailPanel::buttonHandler(plat::Event& e)
{
    const std::string name = pressed(e);
    if (name == BTN_CLOSE) {
        playSound(SELECT);
        // The card of a request and the panel use the same button name. An open card is closed
        // first, and only the next press closes the panel.
        if (_detail) {
            closeDetail();
        } else {
            closePanel();
        }
    } else if (name == BTN_DELETE) {
        playSound(SELECT);
        onDeleteTriggered();
    } else if (name == BTN_OK) {
        playSound(SELECT);
        closeDetail();
    } else if (name == BTN_ACCEPT) {
        playSound(SELECT);
        onAcceptTriggered();
    } else if (name == BTN_DELETE_ALL) {
        playSound(SELECT);
        onDeleteAllTriggered();
    }
}

void MailPanel::onDeleteTriggered()
{
    json* open = mail(_open);
    if (!open) {
        closeDetail();
        return;
    }
    NetManager::getInstance().deleteMail(_open);
    // A friend request deleted unread leaves the unread count as well as the box.
    controller::Account& account = controller::Account::getInstance();
    // Other mail was marked read when its card opened, so here only a request can still be unread.
    // The test against 0 keeps the count from going negative: 1 becomes 0, and 0 stays 0.
    if (!Json::boolField(*open, "read") && account.mail > 0) {
        --account.mail;
    }
    (*open)["deleted"] = true;
    // The flag keeps the mail out of later rebuilds, and this call removes the row already on
    // screen. Both are needed.
    removeData(_open);
    closeDetail();
}

void MailPanel::onAcceptTriggered()
{
    json* open = mail(_open);
    if (!open) {
        closeDetail();
        return;
    }
    // Accepting goes out as a read of the request, with the fetch of the friend list as its
    // follow-up. No delete is sent; the mail is only flagged and removed locally.
    setRead(*open, [] { NetManager::getInstance().getFriendList(); });
    (*open)["deleted"] = true;
    removeData(_open);
    closeDetail();
}

void MailPanel::onDeleteAllTriggered()
{
    Popup::getInstance().confirm(lang(DELETE_ALL_QUESTION), owner().bind(std::function<void()>([this] {
        for (json& entry : _mails) {
            // Unread mail is kept, including requests not yet accepted. Of four mails with one
            // already deleted, one unread and two read, two deletions are sent.
            if (!Json::boolField(entry, "deleted") && Json::boolField(entry, "read")) {
                entry["deleted"] = true;
                NetManager::getInstance().deleteMail(Json::textField(entry, "id"));
            }
        }
        // The rows are rebuilt once after the loop. The flagged entries still count in _mails, so
        // emptying the box this way does not bring up the message for no mail.
        setupData();
    })),
                                 {});
}

// ---- closing ----

void MailPanel::close()
{
    // Replacing the array ends the life of pointers got from mail(). From here on a lookup finds
    // nothing, so a late delete or accept sends no request.
    _mails = json::array();
    _open.clear();
    _detail.reset();
    PanelCore::close();
}

void MailPanel::dispose()
{
    // These are shared pointers, so resetting them gives up only the panel's own hold on the list
    // and the card.
    _list.reset();
    _detail.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
