// The bag pages' base: the icon grid, the bag count, the add-slot, the sale, the tab bar and the
// layout handed over between pages.
#include "mobile/view/InventoryPanel.h"

#include "controller/Account.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/MarketRows.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/List.h"
#include "utils/Logger.h"

#include <cmath>

namespace vk::mobile::view {

using controller::Account;
using utils::AssetManifest;
using utils::UICreator;

namespace {

constexpr const char* SOURCE = "InventoryPanel";
constexpr const char* CONFIRM_SLOTS = "inv3";
// The tabs that open another bag page, which takes the built layout over.
constexpr std::array<const char*, 4> BAG_TABS = {"btnSkill", "btnGear", "btnItem", "btnGuardian"};

// Null when there is no game manager or no character; the callers here test for it.
controller::character::CharacterMain* mainChar()
{
    controller::GameManager* hub = controller::GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

bool isBagTab(const std::string& name)
{
    return std::find(BAG_TABS.begin(), BAG_TABS.end(), name) != BAG_TABS.end();
}

} // namespace

// The fixed children plus one per tab, taken from pageButtons() so that the manifest follows the
// tab list.
AssetManifest::Symbol InventoryPanel::layoutSymbol()
{
    AssetManifest::Symbol symbol{LAYOUT, {"posBackground", LIST, TOTAL, TITLE, CLOSE, "btnHelp"}};
    for (const std::string& tab : pageButtons()) {
        symbol.children.push_back(tab);
    }
    return symbol;
}

const AssetManifest& InventoryPanel::assets()
{
    static const AssetManifest list{
        .owner = "InventoryPanel",
        .symbols = {layoutSymbol()},
        .sounds = {SELECT, FORBID},
        // inv5: the server client's word on a refused enlargement, shown over this page.
        .langKeys = {CONFIRM_SLOTS, "inv5"},
    };
    return list;
}

// The one slot, shared by all bag pages, through which a built layout passes from the page being
// left to the next. It is filled in parkAndNavigate and emptied in show.
std::shared_ptr<utils::UIConverter>& InventoryPanel::parked()
{
    static std::shared_ptr<utils::UIConverter> layout;
    return layout;
}

bool InventoryPanel::hasParkedLayout()
{
    return parked() != nullptr;
}

InventoryPanel::InventoryPanel(const std::string& name) : PanelCore(name, LAYOUT) {}

InventoryPanel::~InventoryPanel() = default;

// Takes over a parked layout if there is one, else has the base build a new one. A second call, or
// one on a closing page, does nothing.
void InventoryPanel::show()
{
    if (_ui || closing()) {
        return;
    }
    // Moving out leaves the slot null, which is how parkAndNavigate sees that the layout was
    // taken.
    std::shared_ptr<utils::UIConverter> handed = std::move(parked());
    if (!handed) {
        PanelCore::show();
        return;
    }
    // Tells uiReady that the layout still carries the frame of the page before.
    _tookParked = true;
    _ui = std::move(handed);
    _backgroundLayer->addChild(_ui);
    // A parked layout is already complete, so no build will report it ready; the call is made by
    // hand.
    uiReady();
}

// Runs for new and taken-over layouts alike. The list has to exist before refreshList fills it,
// and UI_READY goes out last, when the cells and the navigation are in place.
void InventoryPanel::uiReady()
{
    if (_tookParked) {
        // The page before left its frame in place: the base puts a fresh one in.
        if (auto slot = _ui->child<plat::Sprite>("posBackground")) {
            slot->removeChildren(0, -1, true);
        }
    }
    PanelCore::uiReady();

    const std::shared_ptr<plat::Sprite> place = _ui->child<plat::Sprite>(LIST);
    if (place) {
        // A list left by the page before makes its cells through a factory bound to that page, so
        // it is freed and a new one made instead of being reused.
        place->removeChildren(0, -1, true);
        _list = UICreator::createList("list", LIST_WIDTH, listHeight());
        _list->setItemSize(elements::IconRenderer::SIZE, elements::IconRenderer::SIZE);
        _list->setItemRendererFactory([this] {
            auto cell = std::make_shared<elements::IconRenderer>();
            // customizeIcon is virtual, so a derived page decides here how its cells look and
            // whether they take touches.
            cell->setOnRefresh([this](elements::IconRenderer& drawn) { customizeIcon(drawn); });
            return cell;
        });
        place->addChild(_list);
        guardScrolling(*_list);
        place->setAlpha(LIST_FADE_FROM);
        utils::TweenBite::toAlpha(place, 1, LIST_FADE_SECONDS);
    }
    refreshList();
    setupNavigation();
    enableInput();
    dispatchEventWith(controller::EventManager::UI_READY);
}

// Clearing _cells ends the life of the rows that tappedCell hands out.
void InventoryPanel::close()
{
    destroyData();
    _cells.clear();
    PanelCore::close();
}

void InventoryPanel::dispose()
{
    _rows.clear();
    _cells.clear();
    _list.reset();
    PanelCore::dispose();
}

// Disables every tab and leaves visible just the one that belongs to this page.
void InventoryPanel::disableNavigation()
{
    if (!_ui) {
        return;
    }
    for (const PageButton& page : PAGES) {
        const std::shared_ptr<plat::Button> button = _ui->child<plat::Button>(page.button);
        if (!button) {
            continue;
        }
        button->setEnabled(false);
        button->setTouchable(false);
        button->setVisible(name() == page.panel);
    }
    // The trainable-skill marker belongs to the skill tab, which is hidden now.
    if (std::shared_ptr<plat::DisplayObject> marker =
            _contentLayer ? _contentLayer->getChildByName(ARROW) : nullptr) {
        marker->removeFromParent(true);
    }
}

// Rebuilds the cells from _rows and hands them to the list. With 7 rows, a bag of 10 and fillers
// on, 3 empty slots and the add-slot follow, 11 cells in all. Rows beyond the bag size are kept
// and get no empty slots. _cells must match the list's data index for index, since tappedCell goes
// from one to the other.
void InventoryPanel::refreshList()
{
    _cells = _rows;
    const controller::character::CharacterMain* main = mainChar();
    const int size = main ? main->inv_size() : 0;
    if (showsFillers()) {
        while (static_cast<int>(_cells.size()) < size) {
            _cells.push_back(InventoryRow::filler(data::AssetData::ICON_EMPTY));
        }
        _cells.push_back(InventoryRow::filler(data::AssetData::ICON_ADD));
    }
    if (_list) {
        nlohmann::json rows = nlohmann::json::array();
        for (const InventoryRow& cell : _cells) {
            rows.push_back(cell.toJson());
        }
        // Asked first so that the id text is not put together when nothing would be written.
        if (vk::utils::Logger::writes(vk::utils::Logger::LOG_INFO)) {
            vk::utils::Logger::info(SOURCE, "refreshList :: cells of %s >> %s", name(),
                                    InventoryRow::cellIds(rows));
        }
        _list->setDataProvider(std::move(rows));
    }
    if (auto total = _ui ? _ui->child<plat::TextField>(TOTAL) : nullptr) {
        // Counted from the bag, not from _rows, so the total stays right on a page that shows only
        // part of it.
        const int entries = main && main->inv().is_array() ? static_cast<int>(main->inv().size()) : 0;
        total->setText(std::to_string(entries) + "/" + std::to_string(size));
    }
}

void InventoryPanel::customizeIcon(elements::IconRenderer& /*cell*/) {}

// Replaces the rows but not the grid; what is on screen changes at the next refreshList.
void InventoryPanel::setData(std::vector<InventoryRow> rows)
{
    destroyData();
    _rows = std::move(rows);
}

void InventoryPanel::destroyData()
{
    _rows.clear();
}

// The pointer leads into _cells and is good until the next refresh or close. A touch off the rows,
// or no list yet, gives null.
const InventoryRow* InventoryPanel::tappedCell(const plat::Event& e) const
{
    if (!_list) {
        return nullptr;
    }
    const int index = tappedRow(e, *_list);
    return index >= 0 && index < static_cast<int>(_cells.size()) ? &_cells[static_cast<std::size_t>(index)]
                                                                 : nullptr;
}

void InventoryPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    const InventoryRow* cell = tappedCell(e);
    // Both tests are needed: empty slots have a null src too, and only the id singles out the
    // add-slot.
    if (cell && cell->src.is_null() && cell->id == data::AssetData::ICON_ADD) {
        onAddSlot();
    }
}

void InventoryPanel::onAddSlot()
{
    playSound(SELECT);
    // A balance equal to the price is enough.
    if (Account::getInstance().jade() < SLOT_PRICE) {
        return;
    }
    const std::string text =
        controller::LanguageManager::getInstance().get(CONFIRM_SLOTS, std::to_string(SLOT_PRICE));
    controller::Popup::getInstance().confirmJade(
        text, SLOT_PRICE, owner().bind(std::function<void()>([this] { buySlots(); })), nullptr);
}

void InventoryPanel::buySlots()
{
    // The balance may have moved while the question was up.
    if (Account::getInstance().jade() < SLOT_PRICE || !mainChar()) {
        return;
    }
    // A refusal gives the slots back: the grid follows.
    controller::NetManager::getInstance().upgradeInvSize(owner().bind(std::function<void()>([this] {
        setupData();
        refreshList();
    })));
    // The grid is redrawn right after the request as well as in the callback. setupData is
    // virtual, so each page gathers its own rows, and it must run before refreshList, which copies
    // them.
    setupData();
    refreshList();
}

// The close button works in two steps: with a popup up it clears just that, and the next press
// closes the panel. The first page's tab navigates without parking the layout; the bag tabs park
// it.
void InventoryPanel::buttonHandler(plat::Event& e)
{
    const std::string name = enabledPressed(e);
    if (name.empty()) {
        return;
    }
    if (name == CLOSE) {
        playSound(SELECT);
        if (popupOpen()) {
            clearPopupLayer();
        } else {
            closePanel();
        }
    } else if (name == PAGES[0].button) {
        playSound(SELECT);
        navigateTo(name);
    } else if (isBagTab(name)) {
        playSound(SELECT);
        parkAndNavigate(name);
    }
}

// The layout must be in the slot before navigateTo, because the next page looks for it in show.
void InventoryPanel::parkAndNavigate(const std::string& button)
{
    if (_ui) {
        // The layout may be in the middle of a tween. It is stopped and put back to its resting
        // place and full alpha, or the next page would take it over shifted or faded.
        plat::TweenRunner::main().removeTweens(_ui.get());
        _ui->setX(0);
        _ui->setAlpha(1);
        _ui->removeFromParent();
        // Moving _ui out leaves this page without a layout, so its own teardown can't dispose of
        // the one handed on.
        parked() = std::move(_ui);
    }
    navigateTo(button);
    // A page that is no bag page leaves the layout where it was: nothing may keep it alive.
    if (std::shared_ptr<utils::UIConverter> left = std::move(parked())) {
        left->removeAllEventListeners();
        left->dispose();
    }
}

bool InventoryPanel::popupOpen() const
{
    return _popupLayer && _popupLayer->numChildren() > 0;
}

void InventoryPanel::clearPopupLayer()
{
    if (_popupLayer) {
        // The children are taken off but not disposed of, so a derived page can keep its popup
        // layout and show it again.
        _popupLayer->removeChildren(0, -1, false);
    }
}

void InventoryPanel::setTitle(const std::string& key)
{
    AssetManifest::note(AssetManifest::Kind::LangKey, key);
    // Before the layout exists the key is noted but no text is set.
    if (auto title = _ui ? _ui->child<plat::TextField>(TITLE) : nullptr) {
        title->setText(controller::LanguageManager::getInstance().get(key));
    }
}

// MarketRows does the valuing; this supplies the asset lookup, which gives null when there is no
// game manager.
int InventoryPanel::saleValue(const nlohmann::json& item)
{
    return MarketRows::value(item, [](int id) -> const nlohmann::json* {
        const controller::GameManager* hub = controller::GameManager::i();
        return hub ? hub->getAssetData(id) : nullptr;
    });
}

// Returns true once the entry is out of the bag and the gold is added. The popup is cleared on
// success and stays up on a refusal. The rows and the grid are not rebuilt here.
bool InventoryPanel::sellItem(const nlohmann::json& item)
{
    controller::character::CharacterMain* main = mainChar();
    // A detail left open over an entry that another change took out of the bag sells nothing.
    if (!main || !main->hasInv(item)) {
        vk::utils::Logger::error(SOURCE, "sellItem :: not in the bag >> %s", item.dump());
        playSound(FORBID);
        return false;
    }
    // Worked out before the request and the removal, while the entry is still in the bag.
    const int value = saleValue(item);
    controller::NetManager::getInstance().sellItem(item);
    main->removeInv(item);
    Account& account = Account::getInstance();
    account.setGold(account.gold() + value);
    clearPopupLayer();
    return true;
}

} // namespace vk::mobile::view
