// The item page: its rows, its cells, the detail of a tama, item, scroll or guardian food, and
// mount mode, where the workshop's socket takes the tama picked here.
#include "mobile/view/ItemPanel.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <algorithm>

namespace vk::mobile::view {

using data::AssetData;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;

namespace {

constexpr const char* SOURCE = "ItemPanel";
constexpr const char* TITLE_KEY = "item1";
constexpr const char* ACTION_LABEL = "btn11";
constexpr double DIMMED = 0.5;

controller::GameManager* hub()
{
    return controller::GameManager::i();
}

// Null without a game hub or a character, so callers check it. The game keeps ownership of the
// character.
controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = hub();
    return game ? game->mainChar.get() : nullptr;
}

} // namespace

const AssetManifest& ItemPanel::assets()
{
    static const AssetManifest list{
        .owner = VIEW_NAME,
        .symbols = {layoutSymbol(),
                    {DETAIL_POPUP,
                     {"posBackground", "itemname", "description", "price", "posIcon", BTN_TRADE, BTN_ACTION,
                      CLOSE}}},
        .textures = {DETAIL_BACKGROUND},
        .sounds = {SELECT, FORBID},
        .langKeys = {TITLE_KEY, ACTION_LABEL},
    };
    return list;
}

// The kinds of asset this page opens a detail for. Sorting, dimming and taps all ask here, so a
// kind added to the list changes all three together.
bool ItemPanel::actsOn(int assetId)
{
    const int kind = AssetData::typeOf(assetId);
    return kind == AssetData::TAMA_ID || kind == AssetData::ITEM_ID || kind == AssetData::SCROLL_ID ||
           kind == AssetData::GUARDIAN_FOOD;
}

ItemPanel::ItemPanel() : InventoryPanel(VIEW_NAME)
{
    // A virtual call made in a constructor runs this class's own version, so a subclass's
    // setupData would not be reached from here.
    setupData();
}

ItemPanel::~ItemPanel() = default;

// Stores the gear and socket for embed to pass to embedTama; close clears both. Set them before
// the page is wired, because the tabs are turned off only in uiReady.
void ItemPanel::mountGear(const nlohmann::json& gear, int slot)
{
    _gear = gear;
    _slot = slot;
}

// Entries the page acts on get sort 0 and the rest 1, then each group goes by id: usable 9, other
// 4, usable 2 become 2, 9, 4. Equal ids keep their bag order, and a bag that is not an array gives
// no rows.
void ItemPanel::setupData()
{
    vk::utils::Logger::info(SOURCE, "setupData");
    std::vector<InventoryRow> rows;
    if (const controller::character::CharacterMain* main = mainChar(); main && main->inv().is_array()) {
        for (const nlohmann::json& entry : main->inv()) {
            const int id = Json::intField(entry, "id");
            rows.push_back(InventoryRow{entry, id, actsOn(id) ? 0 : 1, 0, 0});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const InventoryRow& a, const InventoryRow& b) {
        return a.sort != b.sort ? a.sort < b.sort : a.id < b.id;
    });
    setData(std::move(rows));
}

void ItemPanel::uiReady()
{
    setTitle(TITLE_KEY);
    InventoryPanel::uiReady();
    // Done after the base has wired the page, since the tabs are looked up in the built layout.
    if (mounting()) {
        hideNavigation();
    }
}

// The tabs are disabled, not taken off the page; eventTriggered answers a tap on one with the
// FORBID sound.
void ItemPanel::hideNavigation()
{
    if (!_ui) {
        return;
    }
    for (const std::string& tab : pageButtons()) {
        if (auto button = _ui->child<plat::Button>(tab)) {
            button->setEnabled(false);
        }
    }
}

void ItemPanel::customizeIcon(elements::IconRenderer& cell)
{
    // Restores the defaults first, so a cell dimmed in an earlier pass does not stay dimmed when
    // drawn for another entry.
    cell.setAlpha(1);
    cell.setTouchable(true);
    cell.setEnable(true);
    const nlohmann::json& entry = cell.dataSource();
    if (entry.is_null()) {
        // The empty slot only fills the grid; the add-slot buys room.
        cell.setTouchable(cell.id() == AssetData::ICON_ADD);
        return;
    }
    const int id = Json::intField(entry, "id");
    // In mount mode only a tama can be picked, so items, scrolls and guardian food are dimmed as
    // well.
    const bool active = mounting() ? AssetData::typeOf(id) == AssetData::TAMA_ID : actsOn(id);
    if (!active) {
        cell.setTouchable(false);
        cell.setAlpha(DIMMED);
    }
}

void ItemPanel::eventTriggered(plat::Event& e)
{
    InventoryPanel::eventTriggered(e);
    // A disabled button sends nothing of its own (the tabs in mount mode): the page refuses it.
    if (const std::optional<plat::Touch> touch = tapEnded(e)) {
        if (const plat::Button* button = UICreator::isButtonTouch(&*touch); button && !button->enabled()) {
            playSound(FORBID);
            return;
        }
    }
    const InventoryRow* cell = tappedCell(e);
    // A filler has a null src and only a pseudo id, so it must be turned away before anything
    // reads it as an entry.
    if (!cell || cell->src.is_null() || !actsOn(cell->id)) {
        return;
    }
    if (mounting() && AssetData::typeOf(cell->id) != AssetData::TAMA_ID) {
        return;
    }
    playSound(SELECT);
    showDetail(cell->src);
}

// ---- the detail ----

std::shared_ptr<utils::UIConverter> ItemPanel::createDetail(std::function<void()> built)
{
    // The completion runs a frame later, when the layout is held by its caller.
    auto self = std::make_shared<std::weak_ptr<utils::UIConverter>>();
    // The callback needs the layout that owns it, so it gets the pointer through a holder filled
    // just after construction. The pointer is weak because a strong one would form a cycle and
    // keep the layout alive; if the layout is gone, the callback does nothing.
    auto layout = std::make_shared<utils::UIConverter>(DETAIL_POPUP, [self, built = std::move(built)] {
        const std::shared_ptr<utils::UIConverter> ui = self->lock();
        if (!ui) {
            return;
        }
        UICreator::addBackground(*ui, DETAIL_BACKGROUND);
        // Centred here because the size is known only once the layout is built: 400 wide on a
        // stage of 1000 would give x 300. The caller's callback runs after this.
        ui->setX((data::Config::STAGE_WIDTH - ui->width()) / 2);
        ui->setY((data::Config::STAGE_HEIGHT - ui->height()) / 2);
        if (built) {
            built();
        }
    });
    *self = layout;
    return layout;
}

// Fills one layout for whichever entry is shown. Without an asset record the name and description
// are blanked, so the previous entry's text does not remain.
void ItemPanel::updateDetail(const nlohmann::json& entry, utils::UIConverter& layout)
{
    const controller::GameManager* game = hub();
    const int id = Json::intField(entry, "id");
    const nlohmann::json* record = game ? game->getAssetData(id) : nullptr;
    using controller::character::RecordReader;
    layout.setChildText("itemname", record ? RecordReader::textOf(Json::field(*record, "name")) : "");
    layout.setChildText("description",
                        record ? RecordReader::textOf(Json::field(*record, "description")) : "");
    layout.setChildText("price", std::to_string(saleValue(entry)));
    if (auto place = layout.child<plat::Sprite>("posIcon")) {
        // The layout is reused between entries, so the last icon is disposed before the new one
        // goes in.
        place->removeChildren(0, -1, true);
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(id);
        icon->setTouchable(false);
        place->addChild(icon);
    }
}

void ItemPanel::showDetail(const nlohmann::json& entry)
{
    // Copied into a member because the first detail is filled later, from the completion, after
    // the caller's row may have gone.
    _shown = entry;
    // The page hears nothing until the detail is answered.
    disableInput();
    UICreator::addBackgroundMask(*_popupLayer);
    // The first detail is built, gets its listener once and is filled on completion. Later ones
    // reuse it.
    if (!_detail) {
        _detail = createDetail(owner().bind(std::function<void()>([this] {
            _detail->addEventListener(plat::Event::TRIGGERED, [this](plat::Event& e) { detailButton(e); });
            fillDetail();
        })));
        return;
    }
    // A layout still being built is left alone: its completion calls fillDetail, which reads the
    // newest _shown.
    if (_detail->isReady()) {
        fillDetail();
    }
}

void ItemPanel::fillDetail()
{
    // The completion can arrive after the page began to close or the entry was cleared; nothing
    // may be put on the popup layer then.
    if (closing() || !_detail || _shown.is_null()) {
        return;
    }
    if (auto trade = _detail->child<plat::Button>(BTN_TRADE)) {
        trade->setVisible(false);
    }
    if (auto action = _detail->child<plat::Button>(BTN_ACTION)) {
        // The action button appears only for a tama in mount mode; otherwise the detail is just
        // for reading.
        const bool offered =
            mounting() && AssetData::typeOf(Json::intField(_shown, "id")) == AssetData::TAMA_ID;
        action->setVisible(offered);
        action->setEnabled(offered);
        if (offered) {
            action->setText(controller::LanguageManager::getInstance().get(ACTION_LABEL));
            UICreator::alignButtons({action});
        }
    }
    updateDetail(_shown, *_detail);
    _popupLayer->addChild(_detail);
}

void ItemPanel::detailButton(plat::Event& e)
{
    // The page's own handler hears nothing of the detail.
    e.stopPropagation();
    const std::string name = enabledPressed(e);
    if (name.empty()) {
        return;
    }
    playSound(SELECT);
    if (name == CLOSE) {
        clearPopupLayer();
        // Pairs with the disableInput in showDetail; without it the page would stay deaf after the
        // detail closes.
        enableInput();
    } else if (name == BTN_ACTION && mounting()) {
        embed();
    }
}

// The tama is embedded before close, which clears the gear, the entry and the slot passed here.
// Without a character the page simply closes.
void ItemPanel::embed()
{
    if (controller::character::CharacterMain* main = mainChar()) {
        main->embedTama(_gear, _shown, _slot);
    }
    clearPopupLayer();
    close();
}

// Takes the detail off the popup layer and drops its listener, which captures this page, before
// disposing it. With the pointer reset, the next showDetail builds a new layout.
void ItemPanel::close()
{
    if (_detail) {
        _detail->removeFromParent();
        _detail->removeAllEventListeners();
        _detail->dispose();
        _detail.reset();
    }
    _shown = nullptr;
    _gear = nullptr;
    _slot = -1;
    InventoryPanel::close();
}

void ItemPanel::dispose()
{
    // Covers a page disposed without close; after close the pointer is already null and this is
    // skipped.
    if (_detail) {
        _detail->dispose();
        _detail.reset();
    }
    InventoryPanel::dispose();
}

} // namespace vk::mobile::view
