// The tama workshop: the gear or tama list of each mode, the embed detail with its sockets, the
// extract detail with its fee, the merge detail with its materials and prices, and the popup of
// the tama that come out.
#include "mobile/view/TamaPanel.h"

#include "controller/Account.h"
#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/ItemPanel.h"
#include "mobile/view/TamaRules.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScrollContainer.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <algorithm>

namespace vk::mobile::view {

using controller::Account;
using controller::character::RecordReader;
using data::AssetData;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;

namespace {

constexpr const char* SOURCE = "TamaPanel";
// These are language keys, not shown text: from here to RESULT_TITLE each goes through lang()
// where it is used.
constexpr const char* TITLE_KEY = "p1";
constexpr const char* NOTHING_KEY = "th1";
constexpr const char* EXTRACT_CONFIRM = "s3";
constexpr const char* MERGE_REFUSED = "th2";
constexpr const char* RARITY_CAPTION = "gear3";
constexpr const char* WORN_CAPTION = "gear2";
constexpr const char* COUNT_CAPTION = "gear4";
constexpr const char* EMBED_LABEL = "btn11";
constexpr const char* MERGE_LABEL = "btn16";
constexpr const char* EXTRACT_LABEL = "btn44";
constexpr const char* OK_LABEL = "btn18";
constexpr const char* RESULT_TITLE = "popup1";
constexpr const char* POPUP_BACKGROUND = "popupbg";
constexpr const char* RESULT_BACKGROUND = "confirm_box";
constexpr const char* ICON_GOLD = "icon_gold";
constexpr const char* ICON_JADE = "icon_jade";
constexpr const char* CLOSE_TEXTURE = "btn_close";
constexpr const char* DROP_SOUND = "drop";
// Opacity of the list icons whose gear cannot be extracted or whose tama cannot be merged. It is
// only a look, the icon can still be tapped.
constexpr double DIMMED = 0.5;
// The embed detail's sockets: 100.8 wide, 110.8 apart, their buttons at y 88 at 0.8.
constexpr double SOCKET_STEP = 110.8;
// With a step of 110.8 this leaves 10 between two sockets. Icon and button are both centred on
// this width.
constexpr double SOCKET_WIDTH = 100.8;
constexpr double SOCKET_BUTTON_Y = 88;
constexpr double SOCKET_BUTTON_SCALE = 0.8;
// The extract detail's sockets: 60 wide, 70 apart.
constexpr double SMALL_SOCKET = 60;
constexpr double SMALL_SOCKET_STEP = 70;
constexpr double MATERIAL_SIZE = 70;
constexpr double MATERIAL_STEP = 80;
constexpr double RESULT_DROP = 60;
constexpr double RESULT_GAP = 10;
constexpr double RESULT_FADE = 0.2;
// Stands in for a tama id when an icon is made for an open socket that holds nothing.
// LOCKED_SOCKET does the same for a socket the gear does not have.
constexpr int EMPTY_SOCKET = 2;
constexpr double ICON_SIZE = 83;
// The descriptions' colour of the drawn details.
constexpr std::uint32_t DESCRIPTION_COLOR = 0x5FE0E6;
constexpr int LOCKED_SOCKET = 0;

controller::GameManager* hub()
{
    return controller::GameManager::i();
}

// Null without a hub or before the character exists, so callers test it each time.
controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = hub();
    return game ? game->mainChar.get() : nullptr;
}

const nlohmann::json* recordOf(int id)
{
    controller::GameManager* game = hub();
    return game ? game->getAssetData(id) : nullptr;
}

// Notes the key with the manifest before looking it up, which is why the panel's texts go through
// here. An empty arg means the lookup is made without an argument.
std::string lang(const std::string& key, const std::string& arg = "")
{
    AssetManifest::note(AssetManifest::Kind::LangKey, key);
    return arg.empty() ? controller::LanguageManager::getInstance().get(key)
                       : controller::LanguageManager::getInstance().get(key, arg);
}

// An empty text for a null record, so the fills need no check of their own.
std::string recordText(const nlohmann::json* record, const char* field)
{
    return record ? RecordReader::textOf(Json::field(*record, field)) : std::string();
}

// Takes the gear kinds as one unbroken range of type numbers, both ends included.
bool isGear(int id)
{
    const int kind = AssetData::typeOf(id);
    return kind >= AssetData::WEAPON_ID && kind <= AssetData::BACK_ID;
}

// Asks with the entry's id and its "u" together, so the answer is for this entry and not for its
// id alone. Without a main character nothing counts as worn.
bool worn(const nlohmann::json& gear)
{
    const controller::character::CharacterMain* main = mainChar();
    return main && main->isEquipped(Json::intField(gear, "id"), Json::field(gear, "u"));
}

// The bag's copy of an entry, which later changes (a tama embedded) have reached.
nlohmann::json current(const nlohmann::json& entry)
{
    // Returns a copy, so the result stays usable after the entry has been taken out of the bag. An
    // entry that is no longer in the bag comes back as it was passed in.
    const controller::character::CharacterMain* main = mainChar();
    const nlohmann::json* owned =
        main ? main->getInv(Json::intField(entry, "id"), RecordReader::textOf(Json::field(entry, "u")))
             : nullptr;
    return owned ? *owned : entry;
}

// Null when the named child is of another type than T, so each caller tests the result before
// using it.
template <class T> std::shared_ptr<T> childOf(plat::Sprite& container, const std::string& name)
{
    return std::dynamic_pointer_cast<T>(container.getChildByName(name));
}

// An icon shown at a square of side size (its frame is 83 points).
void fitIcon(elements::AssetIcon& icon, double size)
{
    // A material at 70 is scaled by 70 / 83, about 0.84, and a small socket at 60 by about 0.72.
    icon.setScaleX(size / ICON_SIZE);
    icon.setScaleY(size / ICON_SIZE);
}

// One line per tama in the first count sockets, in socket order: what each does.
std::string socketDescriptions(const std::vector<int>& held, int count)
{
    std::string lines;
    // Stops at the shorter of the list and count. Empty sockets and tama without a description add
    // no line, so with a tama in sockets 0 and 2 and a count of 2 only the first one is described.
    for (std::size_t i = 0; i < held.size() && static_cast<int>(i) < count; ++i) {
        const int tama = held[i];
        const std::string text = tama > 0 ? recordText(recordOf(tama), "description") : std::string();
        if (!text.empty()) {
            lines += (lines.empty() ? "" : "\n") + text;
        }
    }
    return lines;
}

std::shared_ptr<plat::DisplayObject> currencyIcon(const char* texture, double x, double y)
{
    AssetManifest::note(AssetManifest::Kind::Texture, texture);
    // The colour is chosen by comparing pointers, not characters, so callers pass the ICON_GOLD or
    // ICON_JADE constant itself. The colour goes to imageOr along with the texture and the size.
    std::shared_ptr<plat::DisplayObject> icon = utils::CommonAssets::imageOr(
        texture, 40, 40, texture == ICON_GOLD ? AssetData::GOLD_COLOR : AssetData::JADE_COLOR);
    icon->setName(texture);
    icon->setX(x);
    icon->setY(y);
    icon->setTouchable(false);
    return icon;
}

} // namespace

// Lists what the panel asks of its layouts: a child that uiReady or one of the fills looks up
// stands here under its symbol. The merge detail and the result popup have no symbol, as they are
// drawn in code, so only their textures and texts appear.
const AssetManifest& TamaPanel::assets()
{
    static const AssetManifest list{
        .owner = VIEW_NAME,
        .symbols = {{LAYOUT,
                     {"posBackground", "title", "posList", CLOSE, BTN_EMBED_MODE, BTN_MERGE_MODE,
                      BTN_EXTRACT_MODE, "btnHelp"}},
                    {EMBED_DETAIL,
                     {"posBackground", "itemname", "description", "posIcon", "posTama", "tamadesc", CLOSE}},
                    {EXTRACT_DETAIL,
                     {"posBackground", "itemname", "description", "posIcon", "posTama", "tamadesc",
                      "posCurrency", "price", BTN_TRADE, CLOSE}}},
        .textures = {POPUP_BACKGROUND, RESULT_BACKGROUND, ICON_GOLD, ICON_JADE, CLOSE_TEXTURE},
        .sounds = {SELECT, FORBID, DROP_SOUND},
        .langKeys = {TITLE_KEY, NOTHING_KEY, EXTRACT_CONFIRM, MERGE_REFUSED, RARITY_CAPTION, WORN_CAPTION,
                     COUNT_CAPTION, EMBED_LABEL, MERGE_LABEL, EXTRACT_LABEL, OK_LABEL, RESULT_TITLE},
    };
    return list;
}

// ---- the panel ----

TamaPanel::TamaPanel() : PanelCore(VIEW_NAME, LAYOUT)
{
    // The rows are gathered before there is a layout. They wait in _rows until uiReady has made
    // the list and calls fillList.
    setupData();
}

TamaPanel::~TamaPanel() = default;

// Builds the rows of the current mode from the bag: gear for embed and extract, tama for merge. It
// draws nothing, so a caller that changed the bag or the mode follows it with fillList. Without a
// character or a bag the rows stay empty.
void TamaPanel::setupData()
{
    _rows.clear();
    const controller::character::CharacterMain* main = mainChar();
    if (!main || !main->inv().is_array()) {
        return;
    }
    const bool gearModes = _mode != MERGE;
    for (const nlohmann::json& entry : main->inv()) {
        const int id = Json::intField(entry, "id");
        if (gearModes ? !isGear(id) : AssetData::typeOf(id) != AssetData::TAMA_ID) {
            continue;
        }
        const nlohmann::json* record = recordOf(id);
        const int type = record ? Json::intField(*record, "type") : 0;
        // Worn gear is filed under type 0 with its record's type in place of the id. The sort
        // below therefore puts it ahead of gear with a higher type and orders it by kind. Other
        // gear and tama keep their own type and id.
        if (gearModes && worn(entry)) {
            _rows.push_back(InventoryRow{entry, type, 0, 0, 0});
        } else {
            _rows.push_back(InventoryRow{entry, id, 0, type, 0});
        }
    }
    // Stable, so entries with equal type and id keep the order they have in the bag.
    std::stable_sort(_rows.begin(), _rows.end(), [](const InventoryRow& a, const InventoryRow& b) {
        return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
}

// Runs once the layout is built: turns input on, labels the three mode buttons and makes the list.
// A layout without "posList" leaves _list null, and fillList then does nothing.
void TamaPanel::uiReady()
{
    PanelCore::uiReady();
    enableInput();
    _ui->setChildText("title", lang(TITLE_KEY));
    UICreator::setupNavigation({{BTN_EMBED_MODE, lang(EMBED_LABEL)},
                                {BTN_MERGE_MODE, lang(MERGE_LABEL)},
                                {BTN_EXTRACT_MODE, lang(EXTRACT_LABEL)}},
                               *_ui);
    if (auto place = _ui->child<plat::Sprite>("posList")) {
        place->removeChildren(0, -1, true);
        _list = UICreator::createScrollContainer("list");
        guardScrolling(*_list);
        place->addChild(_list);
    }
    fillList();
}

// Redraws the list from _rows, freeing the old icons first. With no rows the list stays empty and
// a message says so, which also happens after an extraction or merge has used up the last entry.
void TamaPanel::fillList()
{
    if (!_list) {
        return;
    }
    _list->removeItems(true);
    if (_rows.empty()) {
        controller::Popup::getInstance().message(lang(NOTHING_KEY));
        return;
    }
    // The log line's array is built only when this level is written.
    if (vk::utils::Logger::writes(vk::utils::Logger::LOG_INFO)) {
        nlohmann::json shown = nlohmann::json::array();
        for (const InventoryRow& row : _rows) {
            shown.push_back(row.toJson());
        }
        vk::utils::Logger::info(SOURCE, "fillList :: cells >> %s", InventoryRow::cellIds(shown));
    }
    for (const InventoryRow& row : _rows) {
        std::shared_ptr<elements::AssetIcon> icon =
            elements::AssetIcon::create(Json::intField(row.src, "id"));
        // The icon carries the whole bag entry, which eventTriggered hands to showDetail when the
        // icon is tapped.
        icon->setData(row.src);
        // A tap on the list opens the detail, not the tooltip.
        icon->setEnableTooltip(false);
        styleIcon(*icon, row.src);
        _list->addItem(icon);
    }
}

// Captions and dims one list icon for the current mode. Embed shows the number of open sockets,
// extract marks worn gear, and merge adds no caption. Dimming is a hint only: the buttons in the
// details and the checks in extract and merge decide what may be done.
void TamaPanel::styleIcon(elements::AssetIcon& icon, const nlohmann::json& entry) const
{
    icon.setAlpha(1);
    if (_mode == EMBED) {
        icon.setText(lang(RARITY_CAPTION, std::to_string(TamaRules::socketsOf(entry))));
    } else if (_mode == EXTRACT) {
        const bool isWorn = worn(entry);
        if (isWorn) {
            icon.setText(lang(WORN_CAPTION));
        }
        // Worn gear has to be taken off first, and gear without a "tama" list has nothing to give
        // back.
        if (isWorn || !Json::field(entry, "tama").is_array()) {
            icon.setAlpha(DIMMED);
        }
    } else if (!TamaRules::mergeRefusal(TamaRules::mergeTarget(Json::intField(entry, "id"))).empty()) {
        // The tapped tama's own merge target is tested, so the icon is dimmed for whatever reason
        // mergeRefusal gives.
        icon.setAlpha(DIMMED);
    }
}

// The rows depend on the mode, so it is set first, then they are gathered and drawn again.
// Pressing the mode that is already on refreshes the list the same way.
void TamaPanel::setMode(const std::string& mode)
{
    _mode = mode;
    setupData();
    fillList();
}

// Counts what lies on the popup layer, the background mask included, so the list is blocked from
// the moment the mask is up, even while a detail's layout is still being built.
bool TamaPanel::popupOpen() const
{
    return _popupLayer && _popupLayer->numChildren() > 0;
}

// Empties the popup layer, mask included. The dispose flag reaches only what was drawn in code, as
// the two layout details have been taken off by then.
void TamaPanel::clearPopups(bool dispose)
{
    if (!_popupLayer) {
        return;
    }
    // The two layout details come again: they are taken off, never freed here.
    for (const auto& detail : {_embedDetail, _extractDetail}) {
        if (detail) {
            detail->removeFromParent();
        }
    }
    _popupLayer->removeChildren(0, -1, dispose);
}

void TamaPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    // Icons in an open popup get their tooltip from the hub. The list's icons have theirs turned
    // off.
    if (popupOpen()) {
        controller::EventManager::getInstance().assetTooltip(e, _popupLayer.get());
    }
    const std::optional<plat::Touch> touch = tapEnded(e);
    if (!touch) {
        return;
    }
    // A disabled button sends nothing of its own: the panel refuses it.
    if (const plat::Button* button = UICreator::isButtonTouch(&*touch); button && !button->enabled()) {
        playSound(FORBID);
        return;
    }
    // A tap counts for the list only when no popup is open, so one on the mask does not open a
    // second detail.
    if (popupOpen() || !_list) {
        return;
    }
    if (const elements::AssetIcon* icon = iconUnder(*touch, *_list)) {
        playSound(SELECT);
        showDetail(icon->data());
    }
}

void TamaPanel::buttonHandler(plat::Event& e)
{
    const std::string name = enabledPressed(e);
    if (name.empty()) {
        return;
    }
    playSound(SELECT);
    if (name == CLOSE) {
        // Close works from the top down: the first press takes the popup away, the next one closes
        // the panel.
        if (popupOpen()) {
            clearPopups(false);
        } else {
            closePanel();
        }
    } else if (name == BTN_EMBED_MODE) {
        setMode(EMBED);
    } else if (name == BTN_EXTRACT_MODE) {
        setMode(EXTRACT);
    } else if (name == BTN_MERGE_MODE) {
        setMode(MERGE);
    } else if (name == BTN_EMBED) {
        // The embed buttons share one name, so the socket is told by the button's parent, named
        // SLOT_PREFIX and its index. The digits after the prefix are the slot: the third socket
        // gives 2.
        const auto* button = dynamic_cast<const plat::DisplayObject*>(e.target());
        const plat::DisplayObject* socket = button ? button->parent() : nullptr;
        const std::string slot = socket ? socket->name() : "";
        if (slot.starts_with(SLOT_PREFIX)) {
            openMount(std::stoi(slot.substr(std::string_view(SLOT_PREFIX).size())));
        }
    } else if (name == BTN_TRADE) {
        // The answer may come after the panel has gone. Bound to the owner, the callback then does
        // nothing.
        controller::Popup::getInstance().confirm(
            lang(EXTRACT_CONFIRM), owner().bind(std::function<void()>([this] { extract(); })), nullptr);
    } else if (name == BTN_UPGRADE) {
        merge();
    } else if (name == BTN_OK) {
        clearPopups(true);
    }
}

// Keeps the entry in _selected, which the fills, openMount, extract and merge all work from, and
// opens the detail that suits its kind and the mode. A kind that does not go with the mode means
// the list is out of step with the mode, which is logged and stops the game.
void TamaPanel::showDetail(const nlohmann::json& entry)
{
    const int id = Json::intField(entry, "id");
    _selected = entry;
    if (isGear(id) && _mode != MERGE) {
        if (_mode == EMBED) {
            showLayoutDetail(_embedDetail, EMBED_DETAIL, &TamaPanel::fillEmbedDetail);
        } else {
            showLayoutDetail(_extractDetail, EXTRACT_DETAIL, &TamaPanel::fillExtractDetail);
        }
    } else if (AssetData::typeOf(id) == AssetData::TAMA_ID && _mode == MERGE) {
        showMergeDetail();
    } else {
        vk::utils::Logger::error(SOURCE, "showDetail :: asset type not found :: id >> %s", id);
        if (controller::GameManager* game = hub()) {
            game->stopGame();
        }
    }
}

// ---- embed ----

void TamaPanel::showLayoutDetail(std::shared_ptr<utils::UIConverter>& detail, const char* symbol,
                                 void (TamaPanel::*fill)())
{
    // The mask goes up first and at once, so it lies under the detail and blocks the list while
    // the layout is being built.
    UICreator::addBackgroundMask(*_popupLayer);
    // Each detail is built once and kept in its member. The first call leaves the filling to the
    // ready callback, later ones fill at once. If the layout is still being built, that callback
    // does the fill and reads _selected then, so the latest choice is shown. The callback refers
    // to the member itself, hence the binding to the owner.
    if (!detail) {
        detail = std::make_shared<utils::UIConverter>(
            symbol, owner().bind(std::function<void()>([this, &detail, fill] {
                UICreator::addBackground(*detail, POPUP_BACKGROUND);
                (this->*fill)();
            })));
        return;
    }
    if (detail->isReady()) {
        (this->*fill)();
    }
}

// Fills the embed detail from _selected and puts it on the popup layer if it is not there yet. It
// clears each place before filling it, so it can run again on an open detail, as it does after a
// mount.
void TamaPanel::fillEmbedDetail()
{
    if (closing() || !_embedDetail || _selected.is_null()) {
        return;
    }
    // Read again from the bag, since the kept entry does not know about a tama embedded after it
    // was tapped.
    _selected = current(_selected);
    const nlohmann::json* record = recordOf(Json::intField(_selected, "id"));
    _embedDetail->setChildText("itemname", recordText(record, "name"));
    _embedDetail->setChildText("description", recordText(record, "description"));
    const int open = TamaRules::socketsOf(_selected);
    if (auto place = _embedDetail->child<plat::Sprite>("posIcon")) {
        place->removeChildren(0, -1, true);
        std::shared_ptr<elements::AssetIcon> icon =
            elements::AssetIcon::create(Json::intField(_selected, "id"));
        icon->setText(lang(RARITY_CAPTION, std::to_string(open)));
        icon->setTouchable(false);
        place->addChild(icon);
    }
    if (auto place = _embedDetail->child<plat::Sprite>("posTama")) {
        place->removeChildren(0, -1, true);
        const std::vector<int> held = TamaRules::sockets(_selected);
        // All possible sockets are drawn. With 2 open and a tama in the first, socket 0 shows the
        // tama, socket 1 the empty icon and the rest the locked one. The held list may be shorter
        // than the sockets, and a place past its end counts as empty.
        for (int i = 0; i < TamaRules::MAX_SOCKETS; ++i) {
            auto socket = std::make_shared<plat::Sprite>();
            socket->setName(SLOT_PREFIX + std::to_string(i));
            socket->setX(SOCKET_STEP * i);
            const int tama = i < static_cast<int>(held.size()) ? held[static_cast<std::size_t>(i)] : 0;
            const bool filled = tama > 0;
            std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(i >= open ? LOCKED_SOCKET
                                                                                    : filled  ? tama
                                                                                              : EMPTY_SOCKET);
            icon->setEnableTooltip(false);
            icon->setData(i);
            icon->setX((SOCKET_WIDTH - icon->width()) / 2);
            socket->addChild(icon);
            // Only an open socket gets a button, filled or not. A locked one takes no touches.
            if (i < open) {
                nlohmann::json descriptor = nlohmann::json::array({{{"type", UICreator::BUTTON_EXTENDED},
                                                                    {"name", BTN_EMBED},
                                                                    {"text", lang(EMBED_LABEL)},
                                                                    {"y", SOCKET_BUTTON_Y},
                                                                    {"scaleX", SOCKET_BUTTON_SCALE},
                                                                    {"scaleY", SOCKET_BUTTON_SCALE}}});
                UICreator::create(*socket, descriptor);
                if (auto button = socket->getChildByName(BTN_EMBED)) {
                    // The button is centred after it has been created, as its width is not known
                    // before.
                    button->setX((SOCKET_WIDTH - button->width()) / 2);
                }
            } else {
                icon->setTouchable(false);
            }
            place->addChild(socket);
        }
        // What the socketed tama do, on lines of their own under the sockets: a caption on an
        // icon this small is unreadable.
        _embedDetail->setChildText("tamadesc", socketDescriptions(held, open));
        if (auto lines = _embedDetail->child<plat::TextField>("tamadesc")) {
            lines->setVAlign(plat::VAlign::Top);
        }
    }
    // On a refill the detail is already there and keeps its place in the layer.
    if (_embedDetail->parent() != _popupLayer.get()) {
        _popupLayer->addChild(_embedDetail);
    }
}

// Opens the item page on top to choose a tama for the given socket of the selected gear. The panel
// stays beneath it and catches up when the page leaves the stage.
void TamaPanel::openMount(int slot)
{
    controller::GameManager* game = hub();
    if (!game || !game->gameStage || _selected.is_null()) {
        return;
    }
    auto page = std::make_shared<ItemPanel>();
    // Whether or not something was mounted, the rows and the list are made again from the bag. The
    // embed detail then rereads its gear, so a new tama shows in its socket.
    page->addEventListener(plat::Event::REMOVED_FROM_STAGE,
                           owner().bind(std::function<void(plat::Event&)>([this](plat::Event&) {
                               setupData();
                               fillList();
                               // The list's refill may bring "th1" up; the detail stays the open popup.
                               if (_embedDetail && _embedDetail->parent() == _popupLayer.get()) {
                                   fillEmbedDetail();
                               }
                           })));
    game->gameStage->addToLayer(data::SceneData::L_PANEL, page);
    // The page is told the gear and the slot before it is shown. The gear is read fresh from the
    // bag, as an earlier mount may have changed it.
    page->mountGear(current(_selected), slot);
    page->show();
}

// ---- extract ----

void TamaPanel::fillExtractDetail()
{
    if (closing() || !_extractDetail || _selected.is_null()) {
        return;
    }
    _selected = current(_selected);
    const int gearId = Json::intField(_selected, "id");
    const nlohmann::json* record = recordOf(gearId);
    _extractDetail->setChildText("itemname", recordText(record, "name"));
    _extractDetail->setChildText("description", recordText(record, "description"));
    const int open = TamaRules::socketsOf(_selected);
    if (auto place = _extractDetail->child<plat::Sprite>("posIcon")) {
        place->removeChildren(0, -1, true);
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(gearId);
        icon->setText(lang(RARITY_CAPTION, std::to_string(open)));
        icon->setTouchable(false);
        place->addChild(icon);
    }
    if (auto place = _extractDetail->child<plat::Sprite>("posTama")) {
        place->setTouchable(false);
        place->removeChildren(0, -1, true);
        const std::vector<int> held = TamaRules::sockets(_selected);
        for (int i = 0; i < TamaRules::MAX_SOCKETS; ++i) {
            const int tama = i < static_cast<int>(held.size()) ? held[static_cast<std::size_t>(i)] : 0;
            // The same choice as in the embed detail: locked past the open sockets, then the tama
            // held, or else the empty icon.
            std::shared_ptr<elements::AssetIcon> icon =
                elements::AssetIcon::create(i >= open  ? LOCKED_SOCKET
                                            : tama > 0 ? tama
                                                       : EMPTY_SOCKET);
            fitIcon(*icon, SMALL_SOCKET);
            icon->setX(SMALL_SOCKET_STEP * i);
            place->addChild(icon);
        }
    }
    // Describes the tama in every socket, not just the open ones.
    _extractDetail->setChildText("tamadesc",
                                 socketDescriptions(TamaRules::sockets(_selected), TamaRules::MAX_SOCKETS));
    if (auto place = _extractDetail->child<plat::Sprite>("posCurrency")) {
        place->removeChildren(0, -1, true);
        std::shared_ptr<plat::DisplayObject> gold =
            utils::CommonAssets::imageOr(ICON_GOLD, 56, 56, AssetData::GOLD_COLOR);
        gold->setName(ICON_GOLD);
        place->addChild(gold);
    }
    // Worked out again on each fill, as it depends on the gear shown.
    _fee = TamaRules::extractFee(_selected);
    _extractDetail->setChildText("price", std::to_string(_fee));
    if (auto trade = _extractDetail->child<plat::Button>(BTN_TRADE)) {
        trade->setText(lang(EXTRACT_LABEL));
        // Enabled only for gear that has a fee, that the account's gold covers and that is not
        // worn. A fee equal to the balance is enough. extract tests the same again when the
        // question is answered.
        trade->setEnabled(_fee > 0 && _fee <= Account::getInstance().gold() && !worn(_selected));
    }
    if (_extractDetail->parent() != _popupLayer.get()) {
        _popupLayer->addChild(_extractDetail);
    }
}

// Gives up the gear for its tama once the player has agreed. Input goes off here and comes back in
// showResult when the last icon has faded in. The gear leaves the bag and the fee is paid before
// the server answers, and showResult puts the tama into the bag.
void TamaPanel::extract()
{
    controller::character::CharacterMain* main = mainChar();
    const nlohmann::json gear = current(_selected);
    // The balance or the bag may have moved while the question was up.
    const int fee = TamaRules::extractFee(gear);
    if (!main || !main->hasInv(gear) || worn(gear) || fee <= 0 || fee > Account::getInstance().gold()) {
        vk::utils::Logger::error(SOURCE, "extract :: refused >> %s", gear);
        return;
    }
    disableInput();
    clearPopups(false);
    // gear is a copy, so the tama and the request below can still be taken from it after its
    // removal.
    main->removeInv(gear);
    Account& account = Account::getInstance();
    account.setGold(account.gold() - fee);
    setupData();
    fillList();
    // The tama come back from what the game knows; the reply only confirms it.
    const nlohmann::json back = TamaRules::extractedTama(gear);
    // Captures only the expected tama and not the panel, so the reply may come after the workshop
    // has closed. A difference is logged and the bag is left as it is.
    controller::NetManager::getInstance().extract(gear, [back](const nlohmann::json& reply) {
        if (reply != back) {
            vk::utils::Logger::error(SOURCE, "extract :: the server gave back other tama >> %s :: %s", reply,
                                     back);
        }
    });
    showResult(back);
}

// ---- merge ----

void TamaPanel::showMergeDetail()
{
    // The merge popup is drawn anew each time, so an earlier one is freed and not kept like the
    // layout details.
    clearPopups(true);
    UICreator::addBackgroundMask(*_popupLayer);
    // The record of what the selected tama merges into. It supplies the name, description, prices
    // and materials shown, while the icon at the top is the selected tama. When it is null the
    // popup opens with empty texts.
    const nlohmann::json* target = TamaRules::mergeTarget(Json::intField(_selected, "id"));
    auto popup = std::make_shared<plat::Sprite>();
    popup->setName(MERGE_POPUP);
    // The window's ribbon carries the name, as on the drawn details; the icon sits on its end.
    nlohmann::json layout = nlohmann::json::array({
        {{"type", UICreator::CONTAINER}, {"name", "posBackground"}},
        {{"type", UICreator::TEXT_FIELD},
         {"name", "title"},
         {"text", recordText(target, "name")},
         {"width", 432},
         {"height", 40},
         {"x", 120},
         {"y", 73},
         {"fontSize", 26}},
        {{"type", UICreator::BUTTON}, {"name", CLOSE}, {"texture", CLOSE_TEXTURE}, {"x", 548}, {"y", 8}},
        {{"type", UICreator::CONTAINER}, {"name", "posIcon"}, {"x", 28}, {"y", 18}},
        {{"type", UICreator::TEXT_FIELD},
         {"name", "description"},
         {"text", recordText(target, "description")},
         {"width", 548},
         {"height", 50},
         {"x", 34},
         {"y", 130},
         {"fontSize", 18},
         {"color", DESCRIPTION_COLOR},
         {"hAlign", "left"}},
        {{"type", UICreator::CONTAINER}, {"name", "posMaterial"}, {"x", 64}, {"y", 192}},
        {{"type", UICreator::TEXT_FIELD},
         {"name", "price"},
         {"text", target ? std::to_string(Json::intField(*target, "gold")) : ""},
         {"width", 130},
         {"height", 31},
         {"x", 238},
         {"y", 289},
         {"color", AssetData::GOLD_COLOR},
         {"hAlign", "left"}},
        {{"type", UICreator::BUTTON_EXTENDED},
         {"name", BTN_UPGRADE},
         {"text", lang(MERGE_LABEL)},
         {"x", 233},
         {"y", 332},
         {"enabled", false}},
    });
    // The background goes into "posBackground", which the layout has to create first.
    UICreator::create(*popup, layout);
    UICreator::addBackground(*popup, POPUP_BACKGROUND);
    popup->addChild(currencyIcon(ICON_GOLD, 176, 284));
    if (auto place = childOf<plat::Sprite>(*popup, "posIcon")) {
        std::shared_ptr<elements::AssetIcon> icon =
            elements::AssetIcon::create(Json::intField(_selected, "id"));
        icon->setData(_selected);
        place->addChild(icon);
    }
    // Centred only after the background is in, since the popup's width and height come from what
    // it holds.
    popup->setX((data::Config::STAGE_WIDTH - popup->width()) / 2);
    popup->setY((data::Config::STAGE_HEIGHT - popup->height()) / 2);
    _popupLayer->addChild(popup);
    // The popup stays up with its merge button disabled, as the layout made it.
    if (!target) {
        return;
    }
    // A jade price shows beside the gold one; the merge takes both.
    if (const int jade = Json::intField(*target, "jade"); jade > 0) {
        // Icon and figure are spaced as for gold: 176 to 238 and 366 to 428 are both 62 apart.
        popup->addChild(currencyIcon(ICON_JADE, 366, 284));
        nlohmann::json jadeText = nlohmann::json::array({{{"type", UICreator::TEXT_FIELD},
                                                          {"name", "jadePrice"},
                                                          {"text", std::to_string(jade)},
                                                          {"width", 120},
                                                          {"height", 31},
                                                          {"x", 428},
                                                          {"y", 289},
                                                          {"color", AssetData::JADE_COLOR},
                                                          {"hAlign", "left"}}});
        UICreator::create(*popup, jadeText);
    }
    const controller::character::CharacterMain* main = mainChar();
    if (auto place = childOf<plat::Sprite>(*popup, "posMaterial"); place && main) {
        const std::vector<int> wanted = RecordReader::numberList(Json::field(*target, "material"));
        // One flag for each wanted material, in the same order, so the two lists share the index.
        // The caption gives how many the bag holds of that id, while the flag tells whether this
        // place is covered: a material wanted twice takes two places.
        const std::vector<bool> matched = TamaRules::matchMaterials(*target, main->inv());
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(wanted[i]);
            icon->setText(lang(COUNT_CAPTION, std::to_string(main->countItem(wanted[i]))));
            fitIcon(*icon, MATERIAL_SIZE);
            icon->setX(MATERIAL_STEP * static_cast<double>(i));
            icon->setEnable(matched[i]);
            place->addChild(icon);
        }
    }
    if (auto upgrade = childOf<plat::Button>(*popup, BTN_UPGRADE)) {
        // The same test as in merge, so the button and the action agree on what is refused.
        upgrade->setEnabled(TamaRules::mergeRefusal(target).empty());
    }
}

// Takes the materials and the price at once, shows the new tama and lets the server confirm. On a
// refusal the callback below puts everything back. The target and its refusal are worked out
// afresh, as the bag may have changed since the detail was drawn.
void TamaPanel::merge()
{
    controller::character::CharacterMain* main = mainChar();
    const nlohmann::json* target = TamaRules::mergeTarget(Json::intField(_selected, "id"));
    if (const std::string refusal = TamaRules::mergeRefusal(target); !refusal.empty() || !main) {
        vk::utils::Logger::error(SOURCE, "merge :: refused >> %s", refusal);
        return;
    }
    const int targetId = Json::intField(*target, "id");
    // A negative price counts as 0, so a merge can never add to the balance.
    const int gold = std::max(Json::intField(*target, "gold"), 0);
    const int jade = std::max(Json::intField(*target, "jade"), 0);
    nlohmann::json taken = nlohmann::json::array();
    for (int material : RecordReader::numberList(Json::field(*target, "material"))) {
        // Keeps the very entries that were removed, both for the request and for putting them back
        // after a refusal.
        taken.push_back(main->removeMaterial(material));
    }
    // The new tama takes over the "u" of the first material removed.
    const nlohmann::json made = {{"id", targetId}, {"u", RecordReader::textOf(Json::field(taken[0], "u"))}};
    Account& account = Account::getInstance();
    account.setJade(account.jade() - jade);
    account.setGold(account.gold() - gold);
    // The workshop may be closed by the time the server answers: the bag and the balances are put
    // back whatever becomes of it, and only its list follows when it is still there.
    std::function<void()> relist = owner().bind(std::function<void()>([this] {
        // The result popup may still be up with input switched off, so both are undone before the
        // list is redrawn.
        clearPopups(true);
        enableInput();
        setupData();
        fillList();
    }));
    // The captures are copies and the character is looked up again, so the callback needs nothing
    // of the panel except relist, which is bound to the owner.
    controller::NetManager::getInstance().combine(targetId, taken, [taken, made, gold, jade, relist] {
        // The server kept its bag: what the merge took comes back, what it made goes.
        if (controller::character::CharacterMain* back = mainChar()) {
            // The new tama may have left the bag again by now, so it is looked for before it is
            // removed.
            if (back->hasInv(made)) {
                back->removeInv(made);
            }
            for (const nlohmann::json& entry : taken) {
                back->insertInv(entry);
            }
        }
        Account& refunded = Account::getInstance();
        refunded.setGold(refunded.gold() + gold);
        refunded.setJade(refunded.jade() + jade);
        relist();
        controller::Popup::getInstance().message(lang(MERGE_REFUSED));
    });
    disableInput();
    clearPopups(true);
    // showResult is what puts the new tama into the bag, so the rows are gathered after it. The
    // other way round the list would lack it.
    showResult(nlohmann::json::array({made}));
    setupData();
    fillList();
}

// ---- the tama that come out ----

void TamaPanel::showResult(const nlohmann::json& tama)
{
    UICreator::addBackgroundMask(*_popupLayer);
    auto popup = std::make_shared<plat::Sprite>();
    popup->setName(RESULT_POPUP);
    nlohmann::json layout = nlohmann::json::array({
        {{"type", UICreator::CONTAINER}, {"name", "posBackground"}},
        {{"type", UICreator::TEXT_FIELD},
         {"name", "title"},
         {"text", lang(RESULT_TITLE)},
         {"width", 456},
         {"height", 35},
         {"y", 44}},
        {{"type", UICreator::CONTAINER}, {"name", "posTama"}, {"y", 85}},
        {{"type", UICreator::BUTTON_EXTENDED},
         {"name", BTN_OK},
         {"text", lang(OK_LABEL)},
         {"x", 161},
         {"y", 196}},
    });
    UICreator::create(*popup, layout);
    UICreator::addBackground(*popup, RESULT_BACKGROUND);
    popup->setX((data::Config::STAGE_WIDTH - popup->width()) / 2);
    // Sits 60 below the centre of the stage.
    popup->setY((data::Config::STAGE_HEIGHT - popup->height()) / 2 + RESULT_DROP);
    _popupLayer->addChild(popup);

    const std::shared_ptr<plat::Sprite> row = childOf<plat::Sprite>(*popup, "posTama");
    controller::character::CharacterMain* main = mainChar();
    // With nothing to fade in no callback would come, so input is given back here.
    if (!row || !main || tama.empty()) {
        enableInput();
        return;
    }
    const double width = popup->width();
    double x = 0;
    std::size_t left = tama.size();
    for (std::size_t i = 0; i < tama.size(); ++i) {
        // The bag gets the whole entry at once, without waiting for the fade.
        main->insertInv(tama[i]);
        std::shared_ptr<elements::AssetIcon> icon =
            elements::AssetIcon::create(Json::intField(tama[i], "id"));
        icon->setData(tama[i]);
        icon->setX(x);
        icon->setAlpha(0);
        x += icon->width() + RESULT_GAP;
        row->addChild(icon);
        // The icons appear one after another, 0.2 s apart, each with the drop sound. left is
        // captured by value: for three tama the callbacks hold 3, 2 and 1, and the one with 1, the
        // last to finish, turns input back on.
        utils::TweenBite::toAlpha(icon, 1, RESULT_FADE, owner().bind(std::function<void()>([this, left] {
            if (const auto& scene = controller::AssetCore::i().sceneAssets(); scene && hub()) {
                hub()->playSoundEffect(*scene, DROP_SOUND);
            }
            if (left == 1) {
                enableInput();
            }
        })))->setDelay(RESULT_FADE * static_cast<double>(i));
        --left;
    }
    // x has one gap too many after the last icon. Two icons 83 wide end at 186, so the row is 176
    // wide and starts at 140 in a popup of 456.
    row->setX((width - (x - RESULT_GAP)) / 2);
}

// ---- lifecycle ----

void TamaPanel::close()
{
    _rows.clear();
    for (auto* detail : {&_embedDetail, &_extractDetail}) {
        if (*detail) {
            (*detail)->removeFromParent();
            (*detail)->removeAllEventListeners();
            (*detail)->dispose();
            detail->reset();
        }
    }
    // A null selection makes the fills and openMount return early if they are still called after
    // this.
    _selected = nullptr;
    PanelCore::close();
}

// Also covers a panel disposed without close. After close both details are already null and are
// skipped.
void TamaPanel::dispose()
{
    for (auto* detail : {&_embedDetail, &_extractDetail}) {
        if (*detail) {
            (*detail)->dispose();
            detail->reset();
        }
    }
    _list.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
