// The market panel: the offers' icons, the item card and the purchase, the picker-based sale
// with its confirmation box.
#include "mobile/view/MarketPanel.h"

#include "controller/Account.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/ui/ScrollContainer.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"
#include "view/IInventorySelection.h"

namespace vk::mobile::view {

using controller::Account;
using controller::character::RecordReader;
using data::AssetData;
using nlohmann::json;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;

namespace {

using vk::controller::lang;

// Every text key and texture name below also stands in assets(), so a new constant of either kind
// goes into both places.
constexpr const char* SOURCE = "MarketPanel";
constexpr const char* TITLE_KEY = "p2";
constexpr const char* SHOP_LABEL = "btn35";
constexpr const char* SELL_LABEL = "btn21";
constexpr const char* BUY_LABEL = "btn10";
constexpr const char* SOLD_KEY = "market1";
constexpr const char* SALE_QUESTION = "market2";
constexpr const char* SALE_TOTAL = "market3";
constexpr const char* NO_GOLD = "market4";
constexpr const char* NO_JADE = "market5";
constexpr const char* REFUSED = "s20";
constexpr const char* RARITY_CAPTION = "gear3";
constexpr const char* POPUP_BACKGROUND = "popupbg";
constexpr const char* SALE_BACKGROUND = "confirm_box";
constexpr const char* ICON_GOLD = "icon_gold";
constexpr const char* ICON_JADE = "icon_jade";
constexpr const char* CLOSE_TEXTURE = "btn_close";
constexpr std::uint32_t GOLD_PRICE = 0xF8D00C;
constexpr std::uint32_t JADE_PRICE = 0x00FF00;
constexpr double ATTRIBUTE_GAP = 5;
constexpr double SALE_GAP = 10;
constexpr double SALE_DROP = 60;
constexpr double CURRENCY_SIZE = 40;

// Can return null; callers test the pointer before use, because panel code may run without a game
// behind it.
controller::GameManager* hub()
{
    return controller::GameManager::i();
}

// Borrowed pointer, still owned by the game manager; null without a manager or a character. The
// sale code gives up on null rather than offering an empty bag.
controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = hub();
    return game ? game->mainChar.get() : nullptr;
}

// Serves as the Lookup of MarketRows, so one source decides which offers get a row, what the card
// shows and what a sale pays. Null means there is no record for the id, or no game.
const json* recordOf(int id)
{
    const controller::GameManager* game = hub();
    return game ? game->getAssetData(id) : nullptr;
}

std::string recordText(const json* record, const char* field)
{
    return record ? RecordReader::textOf(Json::field(*record, field)) : std::string();
}

// Filter handed to MarketRows::sellable. A match needs both the id and the "u" field, so a second
// entry with the same id but another "u" stays on offer. Without a character nothing counts as in
// use.
bool inUse(const json& entry)
{
    controller::character::CharacterMain* main = mainChar();
    if (!main) {
        return false;
    }
    const int id = Json::intField(entry, "id");
    if (main->isEquipped(id, Json::field(entry, "u"))) {
        return true;
    }
    // A guardian of the team would vanish from battles it is set up for.
    if (AssetData::typeOf(id) == AssetData::GUARDIAN_ID) {
        for (const json& guardian : main->guardianList()) {
            if (Json::intField(guardian, "id") == id &&
                Json::field(guardian, "u") == Json::field(entry, "u")) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid. The child names given for the two symbols are those uiReady() and fillDetail() look
// up, along with the buttons that buttonHandler() tells apart.
const AssetManifest& MarketPanel::assets()
{
    static const AssetManifest list{
        .owner = VIEW_NAME,
        .symbols = {{VIEW_NAME,
                     {"posBackground", "title", BTN_SHOP, BTN_SELL, "posList", BTN_CLOSE, "btnHelp"}},
                    {DETAIL,
                     {"posBackground", "itemname", "description", "posIcon", "posCurrency", "price",
                      "posAttribute", BTN_BUY, BTN_CLOSE}}},
        .textures = {POPUP_BACKGROUND, SALE_BACKGROUND, ICON_GOLD, ICON_JADE, CLOSE_TEXTURE},
        .sounds = {SELECT, FORBID},
        .langKeys = {TITLE_KEY, SHOP_LABEL, SELL_LABEL, BUY_LABEL, SOLD_KEY, SALE_QUESTION, SALE_TOTAL,
                     NO_GOLD, NO_JADE, REFUSED, RARITY_CAPTION},
    };
    return list;
}

MarketPanel::MarketPanel() : PanelCore(VIEW_NAME, VIEW_NAME) {}
MarketPanel::~MarketPanel() = default;

// The overlay goes up before the base class starts its work, and onListed() takes it down again
// once the reply has come.
void MarketPanel::show()
{
    if (controller::GameManager* game = hub(); game && game->gameStage) {
        game->gameStage->showLoading("");
    }
    PanelCore::show();
}

// The icons hold indexes into _rows, so rows and icons are emptied together. With the rows gone
// and _selected at -1, a card layout that becomes ready late finds nothing to show in
// fillDetail().
void MarketPanel::close()
{
    _rows.clear();
    _selected = -1;
    _sale.clear();
    if (_list) {
        _list->removeItems(true);
    }
    PanelCore::close();
}

// The card is off the display tree whenever clearPopups() has detached it, so disposing of the
// tree would not reach it. It is therefore freed here by hand, before the base class tears down
// the rest.
void MarketPanel::dispose()
{
    _list.reset();
    if (_detail) {
        _detail->removeFromParent(true);
        _detail.reset();
    }
    PanelCore::dispose();
}

// The base class goes first, since the children are looked up in the layout after it. The request
// comes last, so that _list already exists when the reply reaches refreshList().
void MarketPanel::uiReady()
{
    PanelCore::uiReady();
    enableInput();
    _ui->setChildText("title", lang(TITLE_KEY));
    UICreator::setupNavigation({{BTN_SHOP, lang(SHOP_LABEL)}, {BTN_SELL, lang(SELL_LABEL)}}, *_ui);
    if (auto place = _ui->child<plat::Sprite>("posList")) {
        // Whatever the layout drew as a placeholder is freed, leaving the list as the only child
        // of its place.
        place->removeChildren(0, -1, true);
        _list = UICreator::createScrollContainer("list");
        guardScrolling(*_list);
        place->addChild(_list);
    }
    controller::NetManager::getInstance().getMarketList(
        owner().bind(std::function<void(const json&)>([this](const json& reply) { onListed(reply); })));
}

// The overlay comes down before the reply is looked at, so an empty offer list still leaves a
// usable panel. The rows are replaced as a whole, which makes every old index stale; the icons are
// rebuilt right after for that reason.
void MarketPanel::onListed(const json& reply)
{
    if (controller::GameManager* game = hub(); game && game->gameStage) {
        game->gameStage->closeLoading(true);
    }
    _rows = MarketRows::build(Json::arrayField(reply, "items"), recordOf);
    refreshList();
}

// Rebuilds the icons from _rows and asks the server for nothing, so the shop tab can call it
// freely. Without a list, as after dispose(), it does nothing.
void MarketPanel::refreshList()
{
    if (!_list) {
        return;
    }
    _list->removeItems(true);
    for (std::size_t k = 0; k < _rows.size(); ++k) {
        const MarketRows::Row& row = _rows[k];
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(row.id);
        // The icon carries its position in _rows, not the asset id: a tap on the third icon gives
        // 2, which showDetail() uses directly. Reordering _rows without calling this method again
        // would open the wrong card.
        icon->setData(static_cast<int>(k));
        // A tap on the list opens the card, not the tooltip.
        icon->setEnableTooltip(false);
        icon->setText("x" + std::to_string(row.stock));
        // The mark depends on the "hot" field of the item's record, while MarketRows::build reads
        // the field of the same name in the offer to sort featured items first.
        if (const json* record = recordOf(row.id); record && Json::intField(*record, "hot") == 1) {
            icon->showNew();
        }
        _list->addItem(icon);
    }
}

// Anything in the popup layer counts, be it a mask, the card, the picker or the sale box. The
// answer decides what btnClose does and whether taps reach the list.
bool MarketPanel::popupOpen() const
{
    return _popupLayer && _popupLayer->numChildren() > 0;
}

void MarketPanel::clearPopups()
{
    if (!_popupLayer) {
        return;
    }
    // The card comes again: it is taken off, never freed here.
    if (_detail) {
        // Must come before removeChildren below, which frees whatever is still in the layer;
        // _detail would then point to a card that can no longer be shown.
        _detail->removeFromParent();
    }
    _popupLayer->removeChildren(0, -1, true);
}

// Undoes both ways of leaving the list: a popup laid over it, and openSale(), which takes _ui off
// the stage. The parent test leaves _ui alone when it is already in place, as after closing the
// card.
void MarketPanel::backToShop()
{
    clearPopups();
    if (_ui && _backgroundLayer && _ui->parent() != _backgroundLayer.get()) {
        _backgroundLayer->addChild(_ui);
    }
}

void MarketPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    // Tooltips are offered only for icons inside the popup layer, such as those of the sale box.
    if (popupOpen()) {
        controller::EventManager::getInstance().assetTooltip(e, _popupLayer.get());
    }
    const std::optional<plat::Touch> touch = tapEnded(e);
    // The open popup blocks taps on the list, so the selection cannot change beneath a card that
    // is being read or bought from.
    if (!touch || popupOpen() || !_list) {
        return;
    }
    if (const elements::AssetIcon* icon = iconUnder(*touch, *_list)) {
        playSound(SELECT);
        // Data that is not an integer becomes -1, which showDetail() rejects as out of range.
        showDetail(icon->data().is_number_integer() ? icon->data().get<int>() : -1);
    }
}

void MarketPanel::buttonHandler(plat::Event& e)
{
    const std::string name = enabledPressed(e);
    if (name.empty()) {
        return;
    }
    playSound(SELECT);
    if (name == BTN_CLOSE) {
        // The panel, the card and the sale box all name their close button btnClose, so the name
        // alone cannot tell them apart. With a popup open the press only leads back to the list;
        // otherwise it closes the panel.
        if (popupOpen()) {
            backToShop();
        } else {
            closePanel();
        }
    } else if (name == BTN_BUY) {
        buyItem();
    } else if (name == BTN_OK) {
        clearPopups();
    } else if (name == BTN_SHOP) {
        refreshList();
    } else if (name == BTN_SELL) {
        openSale();
    } else if (name == BTN_CONFIRM_SELL) {
        confirmSale();
    }
}

// ---- the item card and the purchase ----

void MarketPanel::showDetail(int row)
{
    if (row < 0 || row >= static_cast<int>(_rows.size())) {
        return;
    }
    // Stored before the card is created or filled, because fillDetail() takes its row from here,
    // possibly some time later.
    _selected = row;
    // The mask goes in first for two reasons: it must lie below the card, and fillDetail() does
    // nothing while the popup layer is empty.
    UICreator::addBackgroundMask(*_popupLayer);
    if (!_detail) {
        _detail = std::make_shared<utils::UIConverter>(DETAIL, owner().bind(std::function<void()>([this] {
            UICreator::addBackground(*_detail, POPUP_BACKGROUND);
            fillDetail();
        })));
        return;
    }
    if (_detail->isReady()) {
        fillDetail();
    }
}

void MarketPanel::fillDetail()
{
    // The ready callback can arrive after the player has moved on. If the panel is closing, the
    // rows are gone or the popup was dismissed meanwhile, the card must not appear.
    if (closing() || !_detail || _selected < 0 || _selected >= static_cast<int>(_rows.size()) ||
        !popupOpen()) {
        return;
    }
    const MarketRows::Row& row = _rows[static_cast<std::size_t>(_selected)];
    const json* record = recordOf(row.id);
    _detail->setChildText("itemname", recordText(record, "name"));
    if (auto description = _detail->child<plat::TextField>("description")) {
        description->setText(recordText(record, "description"));
        UICreator::setVerticalAlignment(*description, "top");
    }
    // A row from MarketRows::build has at most one of the two prices above zero. If neither is,
    // the price text stays empty and no coin is drawn.
    const bool inGold = row.gold > 0;
    const bool inJade = row.jade > 0;
    if (auto price = _detail->child<plat::TextField>("price")) {
        price->setText(inGold ? std::to_string(row.gold) : inJade ? std::to_string(row.jade) : "");
        price->setColor(inGold ? GOLD_PRICE : JADE_PRICE);
    }
    if (auto place = _detail->child<plat::Sprite>("posCurrency")) {
        // The card is reused, so the coin of the item shown before has to go first; the icon and
        // attribute places below are emptied for the same reason.
        place->removeChildren(0, -1, true);
        if (inGold || inJade) {
            const char* texture = inGold ? ICON_GOLD : ICON_JADE;
            std::shared_ptr<plat::DisplayObject> icon =
                utils::CommonAssets::imageOr(texture, CURRENCY_SIZE, CURRENCY_SIZE,
                                             inGold ? AssetData::GOLD_COLOR : AssetData::JADE_COLOR);
            icon->setName(texture);
            icon->setTouchable(false);
            // The common set's coin is drawn larger than the card's place for it.
            if (icon->width() > CURRENCY_SIZE) {
                // One factor serves both axes to keep the proportions: a coin 80 wide gets 40 / 80
                // = 0.5. Smaller images are not enlarged.
                const double scale = CURRENCY_SIZE / icon->width();
                icon->setScaleX(scale);
                icon->setScaleY(scale);
            }
            place->addChild(icon);
        }
    }
    if (auto place = _detail->child<plat::Sprite>("posIcon")) {
        place->removeChildren(0, -1, true);
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(row.id);
        icon->setTouchable(false);
        const int type = AssetData::typeOf(row.id);
        // The rarity caption is limited to the type codes from weapon to back, which relies on
        // those codes being consecutive.
        if (type >= AssetData::WEAPON_ID && type <= AssetData::BACK_ID) {
            icon->setText(lang(RARITY_CAPTION, std::to_string(row.rarity)));
        }
        place->addChild(icon);
    }
    if (auto buy = _detail->child<plat::Button>(BTN_BUY)) {
        buy->setText(lang(BUY_LABEL));
    }
    if (auto place = _detail->child<plat::Sprite>("posAttribute")) {
        place->removeChildren(0, -1, true);
        double x = 0;
        for (const int attribute :
             record ? RecordReader::numberList(Json::field(*record, "attribute")) : std::vector<int>{}) {
            std::shared_ptr<elements::IconFactory> icon =
                elements::IconFactory::createAttributeIcon(attribute);
            icon->setX(x);
            // Icons are laid left to right by their own widths: after one 30 wide at 0, the next
            // starts at 35.
            x += icon->width() + ATTRIBUTE_GAP;
            place->addChild(icon);
        }
    }
    // The card joins the layer only once it is filled, and above the mask added by showDetail().
    if (_detail->parent() != _popupLayer.get()) {
        _popupLayer->addChild(_detail);
    }
}

// Checks the balance held locally and sends the request, but takes no money yet; onBought() does
// that when the server agrees. A price of 0 skips its check, so only the currency in use is
// compared.
void MarketPanel::buyItem()
{
    if (_selected < 0 || _selected >= static_cast<int>(_rows.size())) {
        return;
    }
    const MarketRows::Row row = _rows[static_cast<std::size_t>(_selected)];
    const Account& account = Account::getInstance();
    if (row.gold > 0 && account.gold() < row.gold) {
        controller::Popup::getInstance().message(lang(NO_GOLD, std::to_string(row.gold)));
        return;
    }
    if (row.jade > 0 && account.jade() < row.jade) {
        controller::Popup::getInstance().message(lang(NO_JADE, std::to_string(row.jade)));
        return;
    }
    // The reply handler gets the item id rather than the row index, because an index may no longer
    // fit the rows when the reply arrives.
    controller::NetManager::getInstance().buyItem(
        row.id, owner().bind(std::function<void(const json&)>(
                    [this, id = row.id](const json& reply) { onBought(id, reply); })));
}

// Status -1 tells the player of the refusal, 1 completes the purchase, and any other value changes
// nothing.
void MarketPanel::onBought(int id, const json& reply)
{
    const int status = Json::intField(reply, "status");
    if (status == -1) {
        controller::Popup::getInstance().message(lang(REFUSED));
        return;
    }
    if (status != 1) {
        return;
    }
    auto row =
        std::find_if(_rows.begin(), _rows.end(), [id](const MarketRows::Row& r) { return r.id == id; });
    if (row == _rows.end()) {
        return;
    }
    Account& account = Account::getInstance();
    // Both lines can run for either currency, since the unused price is 0: with 500 gold and a
    // price of 120 gold, gold becomes 380 and jade stays the same.
    account.setGold(account.gold() - row->gold);
    account.setJade(account.jade() - row->jade);
    row->stock -= 1;
    if (controller::GameManager* game = hub()) {
        game->addReward(Json::field(reply, "item"));
    }
    // The icon shows the stock as text, so the list is redrawn to turn "x3" into "x2".
    refreshList();
}

// ---- the sale ----

void MarketPanel::openSale()
{
    controller::character::CharacterMain* main = mainChar();
    const Picker picker = main ? makePicker("openSale") : Picker{};
    if (!picker.shown) {
        return;
    }
    // Input stays off while the picker is up; pickerClosed() turns it on again.
    disableInput();
    // Must precede adding the picker, or the picker would be removed with the old popups.
    clearPopups();
    _ui->removeFromParent();
    _sale.clear();
    _popupLayer->addChild(picker.shown);
    // The picker's removal from the stage is the signal that choosing has ended. Whether anything
    // was picked is then read from _sale, which was emptied above so that an earlier choice cannot
    // count.
    picker.shown->addEventListener(
        plat::Event::REMOVED_FROM_STAGE,
        owner().bind(std::function<void(plat::Event&)>([this](plat::Event&) { pickerClosed(); })));
    const std::vector<int> types(std::begin(MarketRows::SELLABLE), std::end(MarketRows::SELLABLE));
    // The bag is narrowed twice: by type in getInvByType, then by sellable(), which also drops
    // entries in use. At most five can be picked.
    picker.selection->showSelection(MarketRows::sellable(main->getInvByType(types), inUse), _sale,
                                    MarketRows::MAX_SALE);
}

// Closing the whole panel also takes the picker off the stage, so that case is left at once.
// Otherwise an empty choice brings the shop back, and a filled one leads to the confirmation box.
void MarketPanel::pickerClosed()
{
    if (closing() || !_ui) {
        return;
    }
    enableInput();
    // The picker is still on its way out of the popup layer: the layer is left to it.
    if (_sale.empty()) {
        if (_backgroundLayer) {
            _backgroundLayer->addChild(_ui);
        }
        return;
    }
    showSaleBox();
}

// Called with at least one pick in _sale. The box is made afresh for each sale, so clearPopups()
// may free it, unlike the card.
void MarketPanel::showSaleBox()
{
    UICreator::addBackgroundMask(*_popupLayer);
    auto box = std::make_shared<plat::Sprite>();
    box->setName(SALE_BOX);
    json layout = json::array({
        {{"type", UICreator::CONTAINER}, {"name", "posBackground"}},
        {{"type", UICreator::TEXT_FIELD},
         {"name", "txt"},
         {"text", lang(SALE_QUESTION)},
         {"width", 456},
         {"height", 35},
         {"y", 40}},
        {{"type", UICreator::BUTTON}, {"name", BTN_CLOSE}, {"texture", CLOSE_TEXTURE}, {"x", 410}, {"y", 0}},
        {{"type", UICreator::CONTAINER}, {"name", "posItems"}, {"y", 82}},
        {{"type", UICreator::TEXT_FIELD},
         {"name", "tfPrice"},
         {"text", lang(SALE_TOTAL, std::to_string(MarketRows::total(_sale, recordOf)))},
         {"width", 456},
         {"height", 31},
         {"y", 172},
         {"color", GOLD_PRICE}},
        {{"type", UICreator::BUTTON_EXTENDED},
         {"name", BTN_CONFIRM_SELL},
         {"text", lang(SELL_LABEL)},
         {"x", 161},
         {"y", 206}},
    });
    UICreator::create(*box, layout);
    UICreator::addBackground(*box, SALE_BACKGROUND);
    if (auto row = std::dynamic_pointer_cast<plat::Sprite>(box->getChildByName("posItems"))) {
        double x = 0;
        for (const json& pick : _sale) {
            std::shared_ptr<elements::AssetIcon> icon =
                elements::AssetIcon::create(Json::intField(pick, "id"));
            icon->setData(pick);
            icon->setX(x);
            x += icon->width() + SALE_GAP;
            row->addChild(icon);
        }
        // x has one gap too many after the last icon. Two icons 60 wide give x = 140 and a row of
        // 130; in a box 456 wide the row starts at (456 - 130) / 2 = 163.
        row->setX((box->width() - (x - SALE_GAP)) / 2);
    }
    box->setX((data::Config::STAGE_WIDTH - box->width()) / 2);
    // Centred on the stage, then moved 60 down.
    box->setY((data::Config::STAGE_HEIGHT - box->height()) / 2 + SALE_DROP);
    _popupLayer->addChild(box);
}

// Takes the picks out of the bag, sends them in one request and credits the gold at once. If none
// is left in the bag, no request goes out and the total is 0.
void MarketPanel::confirmSale()
{
    controller::character::CharacterMain* main = mainChar();
    if (!main || _sale.empty()) {
        return;
    }
    // Only what is still in the bag is sold and paid for.
    json sold = json::array();
    for (const json& pick : _sale) {
        // Each pick is tested right before its own removal, so an entry listed twice is sold twice
        // only if the bag still holds it the second time.
        if (main->hasInv(pick)) {
            main->removeInv(pick);
            sold.push_back(pick);
        }
    }
    std::vector<json> paid(sold.begin(), sold.end());
    const int total = MarketRows::total(paid, recordOf);
    if (!sold.empty()) {
        controller::NetManager::getInstance().sellItem(sold);
    }
    Account& account = Account::getInstance();
    account.setGold(account.gold() + total);
    controller::Popup::getInstance().info(lang(SOLD_KEY, std::to_string(total)));
    // Emptied so that another press of the confirm button finds nothing to sell.
    _sale.clear();
    backToShop();
    refreshList();
}

} // namespace vk::mobile::view
