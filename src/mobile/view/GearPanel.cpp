// The gear page: its rows and cells, the gear detail and its fillers, equipping and upgrading.
#include "mobile/view/GearPanel.h"

#include "controller/Account.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <algorithm>

namespace vk::mobile::view {

using controller::Account;
using controller::character::RecordReader;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;
using vk::controller::lang;

namespace {

constexpr const char* SOURCE = "GearPanel";
constexpr const char* TITLE_KEY = "gear6";
constexpr const char* EQUIPPED = "gear1";
constexpr const char* WORN = "gear2";
constexpr const char* SLOTS_CAPTION = "gear3";
constexpr const char* MATERIAL_COUNT = "gear4";
constexpr const char* MAXED = "gear5";
constexpr const char* UPGRADE_LABEL = "btn16";
constexpr const char* EQUIP_LABEL = "btn30";
constexpr const char* POPUP_BACKGROUND = "popupbg";
// SpecialIconIds of the sockets and material slots.
constexpr int DISABLED_SLOT = 0;
constexpr int EMPTY_SLOT = 2;

// The children both detail layouts have in common; assets() puts them in front of each layout's
// own.
const std::vector<std::string> SIMPLE_CHILDREN = {"posBackground", "itemname", "description", "price",
                                                  "posIcon",       "posTama",  "tamadesc",    "btnClose"};

controller::GameManager* hub()
{
    return controller::GameManager::i();
}

controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = hub();
    return game ? game->mainChar.get() : nullptr;
}

const nlohmann::json* recordOf(int id)
{
    const controller::GameManager* game = hub();
    return game ? game->getAssetData(id) : nullptr;
}

bool isGear(int id)
{
    // Gear kinds form one unbroken range, both ends included; upgradeOf() walks the same range.
    const int kind = data::AssetData::typeOf(id);
    return kind >= data::AssetData::WEAPON_ID && kind <= data::AssetData::BACK_ID;
}

bool worn(const nlohmann::json& entry)
{
    // Passes the entry's "u" along with the id, since a bag can hold several entries with the same
    // id. Without a character nothing counts as worn.
    const controller::character::CharacterMain* main = mainChar();
    return main && entry.is_object() &&
           main->isEquipped(Json::intField(entry, "id"), Json::field(entry, "u"));
}

std::string slotsCaption(const nlohmann::json& record)
{
    return lang(SLOTS_CAPTION, std::to_string(Json::intField(record, "rarity")));
}

template <class T> std::shared_ptr<T> child(utils::UIConverter& ui, const std::string& name)
{
    return ui.child<T>(name);
}

// The placeholder emptied of what an earlier fill put there.
std::shared_ptr<plat::Sprite> emptied(utils::UIConverter& ui, const std::string& name)
{
    std::shared_ptr<plat::Sprite> place = child<plat::Sprite>(ui, name);
    if (place) {
        // One detail object is refilled for each gear chosen, so without this the icons of the
        // previous gear would pile up under the new ones.
        place->removeChildren(0, -1, true);
    }
    return place;
}

std::shared_ptr<elements::AssetIcon> slotIcon(int id, int index)
{
    std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(id);
    // Tooltips start switched off; updateDetail() turns them on again for the materials it lists.
    icon->setEnableTooltip(false);
    icon->setX(GearPanel::SLOT_STEP * index);
    // Brings any icon to the slot's width: one 100 wide is scaled by SLOT_SIZE / 100. The lower
    // bound of 1.0 avoids a division by zero for an icon that has no width yet.
    icon->setScale(GearPanel::SLOT_SIZE / std::max(icon->width(), 1.0));
    return icon;
}

} // namespace

const AssetManifest& GearPanel::assets()
{
    static const AssetManifest list = [] {
        AssetManifest made{
            .owner = VIEW_NAME,
            .symbols = {layoutSymbol(),
                        {DETAIL_POPUP,
                         {"posMaterial", "posAttribute", "posUpgrade", "upgradePrice", BTN_UPGRADE,
                          BTN_EQUIP}},
                        {SIMPLE_DETAIL, {"btnTrade", "posCurrency"}}},
            .textures = {POPUP_BACKGROUND},
            .sounds = {SELECT, FORBID},
            // gear7: the server client's word on a refused upgrade, shown over this page.
            .langKeys = {TITLE_KEY, EQUIPPED, WORN, SLOTS_CAPTION, MATERIAL_COUNT, MAXED, UPGRADE_LABEL,
                         EQUIP_LABEL, "gear7"},
        };
        // Starts at 1 because symbol 0 is the page's own layout, which has none of the detail's
        // children.
        for (std::size_t i = 1; i < made.symbols.size(); ++i) {
            made.symbols[i].children.insert(made.symbols[i].children.begin(), SIMPLE_CHILDREN.begin(),
                                            SIMPLE_CHILDREN.end());
        }
        return made;
    }();
    return list;
}

GearPanel::GearPanel() : InventoryPanel(VIEW_NAME)
{
    // The rows need only the character's bag, not the layout, so they can be ready before
    // uiReady().
    setupData();
}

GearPanel::~GearPanel() = default;

// Searches backwards: an upgrade names the gear it grows from in its "dependency" field. If record
// 502 has dependency 501, then upgradeOf(501) returns 502. The first match in kind order wins.
// Null means there is no further step, and is also the answer for an id of 0 or less or when there
// is no hub.
const nlohmann::json* GearPanel::upgradeOf(int gearId)
{
    const controller::GameManager* game = hub();
    if (!game || gearId <= 0) {
        return nullptr;
    }
    for (int kind = data::AssetData::WEAPON_ID; kind <= data::AssetData::BACK_ID; ++kind) {
        if (const nlohmann::json* target = game->getAssetByField(kind, "dependency", gearId)) {
            return target;
        }
    }
    return nullptr;
}

// Rebuilds all rows from the character's bag. Gear gets sort 0 and everything else sort 1, and
// rows with the same sort are ordered by their id. Without a character, or with a bag that is not
// an array, the list becomes empty.
void GearPanel::setupData()
{
    std::vector<InventoryRow> rows;
    const controller::character::CharacterMain* main = mainChar();
    if (main && main->inv().is_array()) {
        for (const nlohmann::json& entry : main->inv()) {
            const int id = Json::intField(entry, "id");
            const nlohmann::json* record = recordOf(id);
            const int sort = isGear(id) ? 0 : 1;
            if (worn(entry)) {
                // A worn entry carries its record's type where the others carry the item id, so a
                // worn piece of type 3 sorts ahead of an unworn one with id 1200. The row's id is
                // therefore not always an item id, and readers must take the id from the source
                // entry.
                rows.push_back(InventoryRow{entry, record ? Json::intField(*record, "type") : 0, sort, 0, 0});
                continue;
            }
            rows.push_back(InventoryRow{entry, id, sort, record ? Json::intField(*record, "type") : 0,
                                        record ? Json::intField(*record, "level") : 0});
        }
    }
    // Stable, so entries with equal keys, such as two copies of the same gear, keep their order in
    // the bag.
    std::stable_sort(rows.begin(), rows.end(), [](const InventoryRow& a, const InventoryRow& b) {
        return a.sort != b.sort ? a.sort < b.sort : a.id < b.id;
    });
    setData(std::move(rows));
}

void GearPanel::uiReady()
{
    setTitle(TITLE_KEY);
    InventoryPanel::uiReady();
}

void GearPanel::customizeIcon(elements::IconRenderer& cell)
{
    const nlohmann::json& entry = cell.dataSource();
    // The entry's own id comes first, because the row of a worn piece holds a type in its id. The
    // cell's id serves only for cells with no entry behind them.
    const int id = entry.is_object() ? Json::intField(entry, "id") : cell.id();
    // Both flags are set before the cases below, so a gear cell does not depend on what the cell
    // showed earlier.
    cell.setEnable(true);
    cell.setTouchable(true);
    if (entry.is_object() && isGear(id)) {
        if (worn(entry)) {
            cell.setText(lang(WORN));
            cell.setTextColor(WORN_COLOR);
        } else if (const nlohmann::json* record = recordOf(id)) {
            cell.setText(slotsCaption(*record));
        }
        return;
    }
    // The add cell has no entry but stays enabled and touchable.
    if (!entry.is_object() && id == data::AssetData::ICON_ADD) {
        return;
    }
    cell.setTouchable(false);
    // The remaining cells cannot be tapped. Those with an asset record are also disabled;
    // placeholders without a record keep their normal look.
    if (recordOf(id)) {
        cell.setEnable(false);
    }
}

void GearPanel::eventTriggered(plat::Event& e)
{
    // The base handles the event first; only a tap on a gear cell goes on from here. The id is
    // read from the entry, for the reason given in setupData().
    InventoryPanel::eventTriggered(e);
    const InventoryRow* cell = tappedCell(e);
    if (!cell || !cell->src.is_object() || !isGear(Json::intField(cell->src, "id"))) {
        return;
    }
    playSound(SELECT);
    // A copy, because equipping or upgrading rebuilds the rows while the detail is still working
    // with this entry.
    _selected = cell->src;
    showDetail();
}

// ---- the detail ----

std::shared_ptr<utils::UIConverter> GearPanel::createDetail(const std::string& layout,
                                                            std::function<void()> onComplete)
{
    // The layout reports after it is made, so the callback finds it through a slot set below.
    auto made = std::make_shared<std::weak_ptr<utils::UIConverter>>();
    // The slot holds a weak pointer: a shared one would let the callback keep its own layout
    // alive.
    auto detail = std::make_shared<utils::UIConverter>(layout, [made, onComplete = std::move(onComplete)] {
        const std::shared_ptr<utils::UIConverter> built = made->lock();
        // If the layout was released before it reported, neither the setup below nor onComplete
        // runs.
        if (!built) {
            return;
        }
        if (auto description = built->child<plat::TextField>("description")) {
            description->setVAlign(plat::VAlign::Bottom);
        }
        if (auto sockets = built->child<plat::TextField>("tamadesc")) {
            sockets->setVAlign(plat::VAlign::Top);
        }
        // Done once per layout and before onComplete, so every fill finds the background in place.
        UICreator::addBackground(*built, POPUP_BACKGROUND);
        if (onComplete) {
            onComplete();
        }
    });
    *made = detail;
    return detail;
}

// Fills what both detail layouts share. The entry is the player's own piece, with its price and
// sockets; the record holds what is common to all pieces of that id. Without a record the layout
// is left as it was.
void GearPanel::updateSimpleDetail(const nlohmann::json& entry, utils::UIConverter& layout)
{
    const int id = Json::intField(entry, "id");
    const nlohmann::json* record = recordOf(id);
    if (!record) {
        vk::utils::Logger::error(SOURCE, "updateSimpleDetail :: no gear record >> %s", id);
        return;
    }
    layout.setChildText("itemname", RecordReader::textOf(Json::field(*record, "name")));
    layout.setChildText("description", RecordReader::textOf(Json::field(*record, "description")));
    layout.setChildText("price", std::to_string(saleValue(entry)));

    if (auto place = emptied(layout, "posIcon")) {
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(id);
        icon->setText(slotsCaption(*record));
        icon->setTouchable(false);
        place->addChild(icon);
    }

    // Rarity is the number of open sockets, held between 0 and SLOTS. With five slots, a rarity of
    // 3 opens indexes 0 to 2 and closes 3 and 4.
    const int rarity = std::clamp(Json::intField(*record, "rarity"), 0, SLOTS);
    const nlohmann::json& sockets = Json::field(entry, "tama");
    std::string descriptions;
    if (auto place = emptied(layout, "posTama")) {
        for (int i = 0; i < SLOTS; ++i) {
            // The "tama" list may be missing or shorter than the slots; a position it does not
            // cover reads as 0, an empty socket.
            const int tama = sockets.is_array() && i < static_cast<int>(sockets.size())
                                 ? Json::toInt(sockets[static_cast<std::size_t>(i)])
                                 : 0;
            if (i >= rarity) {
                std::shared_ptr<elements::AssetIcon> closed = slotIcon(DISABLED_SLOT, i);
                closed->setTouchable(false);
                place->addChild(closed);
                continue;
            }
            std::shared_ptr<elements::AssetIcon> socket = slotIcon(tama > 0 ? tama : EMPTY_SLOT, i);
            // Open sockets, filled or empty, carry their index as data; closed ones carry none and
            // take no touches.
            socket->setData(i);
            place->addChild(socket);
        }
    }
    // Kept apart from the icon loop so that the text is built even if the layout has no "posTama".
    // Each filled socket whose record is known adds one line; the others add nothing.
    if (sockets.is_array()) {
        for (const nlohmann::json& tama : sockets) {
            if (const nlohmann::json* socketed =
                    Json::toInt(tama) > 0 ? recordOf(Json::toInt(tama)) : nullptr) {
                descriptions += RecordReader::textOf(Json::field(*socketed, "description")) + "\r";
            }
        }
    }
    layout.setChildText("tamadesc", descriptions);
}

// Extends the simple detail with attributes, the next upgrade, its price and its materials, and
// decides whether the upgrade button is enabled. It can run again on the same layout, so each part
// is cleared before it is filled.
void GearPanel::updateDetail(const nlohmann::json& entry, utils::UIConverter& layout)
{
    updateSimpleDetail(entry, layout);
    const nlohmann::json* record = recordOf(Json::intField(entry, "id"));
    const controller::character::CharacterMain* main = mainChar();
    // Emptied up here, before the early return for a gear with no upgrade, which would otherwise
    // keep the previous gear's materials on show.
    const std::shared_ptr<plat::Sprite> materials = emptied(layout, "posMaterial");
    if (auto place = emptied(layout, "posAttribute"); place && record) {
        double x = 0;
        for (int attribute : RecordReader::numberList(Json::field(*record, "attribute"))) {
            std::shared_ptr<elements::IconFactory> icon =
                elements::IconFactory::createAttributeIcon(attribute);
            icon->setX(x);
            place->addChild(icon);
            // Icons may differ in width, so each starts where the last one ended plus the gap:
            // widths 30 and 40 put the first three at 0, 30 + gap and 70 + 2 * gap.
            x += icon->width() + ATTRIBUTE_GAP;
        }
    }
    const std::shared_ptr<plat::Sprite> upgradePlace = emptied(layout, "posUpgrade");
    layout.setChildText("upgradePrice", "");
    const std::shared_ptr<plat::Button> button = layout.child<plat::Button>(BTN_UPGRADE);

    // A missing record ends up on the same path as a fully upgraded gear: the button is disabled
    // and the method stops.
    const nlohmann::json* target = record ? upgradeOf(Json::intField(*record, "id")) : nullptr;
    if (!target) {
        if (button) {
            button->setText(lang(MAXED));
            button->setEnabled(false);
        }
        return;
    }
    if (upgradePlace) {
        std::shared_ptr<elements::AssetIcon> icon =
            elements::AssetIcon::create(Json::intField(*target, "id"));
        icon->setText(slotsCaption(*target));
        icon->setTouchable(false);
        upgradePlace->addChild(icon);
    }
    // A negative price counts as 0.
    const int price = std::max(Json::intField(*target, "gold"), 0);
    if (auto field = layout.child<plat::TextField>("upgradePrice")) {
        field->setText(std::to_string(price));
        field->setColor(data::AssetData::GOLD_COLOR);
    }
    const std::vector<int> wanted = RecordReader::numberList(Json::field(*target, "material"));
    // Starts from the conditions that hold for the whole upgrade; the steps below can only take it
    // back. An empty material list makes it false, and gold exactly equal to the price is enough.
    bool craftable = !wanted.empty() && price <= Account::getInstance().gold() && main;
    if (static_cast<int>(wanted.size()) > controller::character::CharacterMain::MAX_MATERIALS) {
        // The detail has five slots: a longer list could never be shown whole, so it is refused.
        vk::utils::Logger::error(SOURCE, "updateDetail :: more than five materials >> %s",
                                 Json::intField(*target, "id"));
        craftable = false;
    }
    // One flag for each wanted position, so a material listed twice has two flags. Without a
    // character the flags are all false.
    const std::vector<bool> matched = main ? main->matchMaterials(wanted) : std::vector<bool>(wanted.size());
    // Draws all slots whatever the length of the list: with two materials, indexes 0 and 1 show
    // them and 2 to 4 show the disabled icon.
    for (int i = 0; i < SLOTS; ++i) {
        const bool listed = i < static_cast<int>(wanted.size());
        std::shared_ptr<elements::AssetIcon> icon =
            slotIcon(listed ? wanted[static_cast<std::size_t>(i)] : DISABLED_SLOT, i);
        if (listed) {
            const int material = wanted[static_cast<std::size_t>(i)];
            icon->setEnableTooltip(true);
            icon->setText(lang(MATERIAL_COUNT, std::to_string(main ? main->countItem(material) : 0)));
            // One unmatched material greys out its own icon and blocks the whole upgrade.
            if (!matched[static_cast<std::size_t>(i)]) {
                icon->setEnable(false);
                craftable = false;
            }
        }
        // Checked only here, so that the loop still settles craftable when the layout has no place
        // for the icons.
        if (materials) {
            materials->addChild(icon);
        }
    }
    if (button) {
        button->setText(lang(UPGRADE_LABEL));
        button->setEnabled(craftable);
    }
}

void GearPanel::showDetail()
{
    // The mask goes up at once, before a detail that still has to load.
    UICreator::addBackgroundMask(*_popupLayer);
    if (!_detail) {
        _detail = createDetail(DETAIL_POPUP, owner().bind(std::function<void()>([this] {
            if (closing()) {
                return;
            }
            // The listeners are attached once, when the layout is ready. In fillDetail(), which
            // runs for every selection, they would be added again each time.
            _detail->addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& e) { detailTouched(e); });
            _detail->addEventListener(plat::Event::TRIGGERED, [this](plat::Event& e) { detailButton(e); });
            fillDetail();
        })));
        return;
    }
    // If the layout is still loading nothing is done here: its callback fills it from _selected,
    // which by then holds the latest choice.
    if (_detail->isReady()) {
        fillDetail();
    }
}

void GearPanel::fillDetail()
{
    // close() sets _selected to null, so a late call finds nothing to show.
    if (!_detail || !_selected.is_object()) {
        return;
    }
    updateDetail(_selected, *_detail);
    if (auto equip = _detail->child<plat::Button>(BTN_EQUIP)) {
        equip->setText(lang(EQUIP_LABEL));
        // A piece already worn cannot be equipped again.
        equip->setEnabled(!worn(_selected));
    }
    // Added and animated only when it is not on the popup layer yet; a refill after an upgrade
    // changes the open detail in place.
    if (_detail->parent() != _popupLayer.get()) {
        _popupLayer->addChild(_detail);
        utils::TweenBite::tweenIn(_detail);
    }
}

void GearPanel::detailTouched(plat::Event& e)
{
    controller::EventManager::getInstance().assetTooltip(e, _detail.get());
}

void GearPanel::detailButton(plat::Event& e)
{
    const std::string name = pressed(e);
    if (name != BTN_EQUIP && name != BTN_UPGRADE) {
        // The close button is the page's: it takes the detail off first.
        return;
    }
    // Stopped even when the button turns out to be disabled, so that handlers further up do not
    // see presses of these two buttons. Hence the enabled check comes after it.
    e.stopPropagation();
    if (enabledPressed(e).empty()) {
        return;
    }
    playSound(SELECT);
    if (name == BTN_EQUIP) {
        equip();
    } else {
        upgrade();
    }
}

void GearPanel::equip()
{
    controller::character::CharacterMain* main = mainChar();
    const nlohmann::json* record = recordOf(Json::intField(_selected, "id"));
    // _selected is a copy and the bag may have changed since the tap, so the piece must still be
    // in it.
    if (!main || !record || !main->hasInv(_selected)) {
        return;
    }
    main->equipGear(_selected);
    controller::Popup::getInstance().info(lang(EQUIPPED, RecordReader::textOf(Json::field(*record, "name"))));
    // The detail is taken down first; the rebuilt list then shows the new worn mark.
    clearPopupLayer();
    afterChange();
}

// Works ahead of the server: craftGear() hands back the upgraded entry and the page shows it at
// once. The callback runs on a refusal and returns the page to the earlier state.
void GearPanel::upgrade()
{
    controller::character::CharacterMain* main = mainChar();
    const nlohmann::json* target = upgradeOf(Json::intField(_selected, "id"));
    if (!main || !target) {
        return;
    }
    // A refusal puts the bag and the gold back: the page follows if it is still open.
    const nlohmann::json before = _selected;
    nlohmann::json upgraded = main->craftGear(
        _selected, Json::intField(*target, "id"), owner().bind(std::function<void()>([this, before] {
            if (closing()) {
                return;
            }
            // Matching "u" values mean the refused piece is still the one selected. If the player
            // has picked another gear meanwhile, that choice stays.
            if (_selected.is_object() && RecordReader::textOf(Json::field(_selected, "u")) ==
                                             RecordReader::textOf(Json::field(before, "u"))) {
                _selected = before;
                // Only for a detail still on screen: fillDetail() would put a closed one back on
                // the popup layer.
                if (_detail && _detail->parent()) {
                    fillDetail();
                }
            }
            // The bag was put back whichever gear is selected, so the list is rebuilt in both
            // cases.
            afterChange();
        })));
    // Null means no upgrade was started; selection and list stay unchanged.
    if (upgraded.is_null()) {
        playSound(FORBID);
        return;
    }
    // The new entry becomes the selection, so the detail moves on to the next step: after 501
    // became 502, upgradeOf() looks for a record that depends on 502.
    _selected = std::move(upgraded);
    fillDetail();
    afterChange();
}

void GearPanel::afterChange()
{
    // The rows come first, since the refreshed list is drawn from them.
    setupData();
    refreshList();
}

void GearPanel::close()
{
    // Cleared before the detail is freed, so that fillDetail() does nothing if it is still called.
    _selected = nullptr;
    freeDetail(_detail);
    InventoryPanel::close();
}

void GearPanel::dispose()
{
    // Repeated here for a panel that is disposed without having been closed.
    freeDetail(_detail);
    InventoryPanel::dispose();
}

} // namespace vk::mobile::view
