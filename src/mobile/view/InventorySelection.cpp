// The bag picker: its rows from the caller's entries, the strip of picks, the limit, Clear and
// OK, and the guardian pick of the quest lesson.
#include "mobile/view/InventorySelection.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "data/AssetData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <algorithm>
#include <stdexcept>

namespace vk::mobile::view {

using controller::TutorialManager;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;
using vk::controller::lang;

namespace {

constexpr const char* TITLE_KEY = "inv1";
constexpr const char* LIMIT_REACHED = "inv4";
constexpr const char* CLEAR_LABEL = "btn17";
constexpr const char* OK_LABEL = "btn18";
constexpr const char* LESSON_TEXT = "tg_2";
constexpr const char* LEVEL_PREFIX = "Lv.";
constexpr const char* MASK_TEXTURE = "blackbg";
// The strip: its place on the page, its mask, its text field and buttons.
constexpr double STRIP_X = 40;
constexpr double STRIP_Y = 530;
constexpr double STRIP_WIDTH = 750;
constexpr double STRIP_HEIGHT = 85;
constexpr double STRIP_ALPHA = 0.2;
constexpr double ICONS_X = 150;
constexpr double TEXT_WIDTH = 450;
constexpr double TEXT_HEIGHT = 30;
// The text field is a child of the strip, so a negative y puts it above: 530 - 30 = 500 on the
// page, its 30 points of height ending where the strip begins. Across, it runs from 150 to 600 and
// so stops short of OK at 620.
constexpr double TEXT_Y = -30;
constexpr double TEXT_SIZE = 20;
constexpr double BUTTON_Y = 18;
constexpr double CLEAR_X = 10;
constexpr double OK_X = 620;
// The lesson's arrow: into the grid, then beside OK.
constexpr double LESSON_ARROW_X = 60;
constexpr double ARROW_BESIDE_OK = 30;
constexpr double LESSON_MESSAGE_Y = 400;
constexpr double LESSON_PICK = 4.41;

// An entry is identified by "id" and "u" together: two entries with the same "id" but a different
// "u" are separate picks. Other fields are ignored, so a changed level alone does not make it
// another entry.
bool sameEntry(const nlohmann::json& a, const nlohmann::json& b)
{
    return Json::intField(a, "id") == Json::intField(b, "id") && Json::field(a, "u") == Json::field(b, "u");
}

} // namespace

const AssetManifest& InventorySelection::assets()
{
    static const AssetManifest list{
        .owner = VIEW_NAME,
        .symbols = {layoutSymbol()},
        .textures = {MASK_TEXTURE},
        .sounds = {SELECT, FORBID},
        .langKeys = {TITLE_KEY, LIMIT_REACHED, CLEAR_LABEL, OK_LABEL, LESSON_TEXT},
    };
    return list;
}

InventorySelection::InventorySelection() : InventoryPanel(VIEW_NAME) {}

InventorySelection::~InventorySelection() = default;

// Overridden because an opening without a caller's list would have nowhere to write the picks.
// showSelection gets past this by calling InventoryPanel::show by its qualified name.
void InventorySelection::show()
{
    throw std::logic_error(
        "[object InventorySelection] :: InventorySelection cannot be called by method show(). "
        "Use method showSelection() instead.");
}

void InventorySelection::showSelection(const nlohmann::json& items, std::vector<nlohmann::json>& selected,
                                       int limit)
{
    showSelection(items, selected, limit, {});
}

// Keeps the address of the caller's list, not a copy, so that list must outlive the picker up to
// OK or dispose. The entries in items are copied into rows and need not be kept.
void InventorySelection::showSelection(const nlohmann::json& items, std::vector<nlohmann::json>& selected,
                                       int limit, OnChange onChange)
{
    std::vector<InventoryRow> rows;
    // Anything but an array gives an empty grid, and the picker still opens. An entry without an
    // asset record gets type and level 0.
    if (items.is_array()) {
        const controller::GameManager* game = controller::GameManager::i();
        for (const nlohmann::json& entry : items) {
            const int id = Json::intField(entry, "id");
            const nlohmann::json* record = game ? game->getAssetData(id) : nullptr;
            rows.push_back(InventoryRow{entry, id, 0, record ? Json::intField(*record, "type") : 0,
                                        record ? Json::intField(*record, "level") : 0});
        }
    }
    // Orders by id and leaves entries of equal id in the order they came: ids 30, 10, 30 become
    // 10, then the first 30, then the second.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const InventoryRow& a, const InventoryRow& b) { return a.id < b.id; });
    setData(std::move(rows));
    _selection = &selected;
    _picks = selected;
    // A negative limit counts as 0: no slot is drawn and each new pick is refused.
    _limit = std::max(limit, 0);
    _onChange = std::move(onChange);
    _confirmed = false;
    // Called last, because uiReady and the cells read the rows, picks and limit set above.
    InventoryPanel::show();
}

void InventorySelection::uiReady()
{
    disableNavigation();
    InventoryPanel::uiReady();
    setTitle(TITLE_KEY);
    // The strip has to exist before the next two steps: refreshSelection returns at once without
    // it, and startLesson looks up Clear and OK inside it.
    buildStrip();
    refreshSelection();
    if (atLesson()) {
        startLesson();
    }
}

bool InventorySelection::atLesson() const
{
    const TutorialManager& tutorial = TutorialManager::getInstance();
    return tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN) &&
           tutorial.stepData() == controller::TutorialSubStep(LESSON_PICK);
}

void InventorySelection::buildStrip()
{
    _strip = std::make_shared<plat::Sprite>();
    _strip->setName(STRIP);
    _strip->setX(STRIP_X);
    _strip->setY(STRIP_Y);
    std::shared_ptr<plat::DisplayObject> mask =
        utils::CommonAssets::imageOr(MASK_TEXTURE, STRIP_WIDTH, STRIP_HEIGHT, 0x000000);
    // The size is set on whatever image came back, so the backing fills 750 by 85 even if the
    // texture has other dimensions.
    mask->setWidth(STRIP_WIDTH);
    mask->setHeight(STRIP_HEIGHT);
    mask->setAlpha(STRIP_ALPHA);
    mask->setTouchable(false);
    _strip->addChild(mask);

    auto text = std::make_shared<elements::TextFieldExtended>(TEXT_WIDTH, TEXT_HEIGHT, "", "", TEXT_SIZE);
    text->setName(STRIP_TEXT);
    text->setX(ICONS_X);
    text->setY(TEXT_Y);
    text->setHAlign(plat::HAlign::Right);
    text->setTouchable(false);
    _strip->addChild(text);

    _strip->addChild(UICreator::createButton(
        {{"name", BTN_CLEAR}, {"text", lang(CLEAR_LABEL)}, {"x", CLEAR_X}, {"y", BUTTON_Y}}));
    _strip->addChild(
        UICreator::createButton({{"name", BTN_OK}, {"text", lang(OK_LABEL)}, {"x", OK_X}, {"y", BUTTON_Y}}));
    // The icons get a layer of their own so that refreshSelection can empty it without touching
    // the buttons, the text or the mask.
    auto icons = std::make_shared<plat::Sprite>();
    icons->setName(ICON_LAYER);
    icons->setX(ICONS_X);
    _strip->addChild(icons);
    _contentLayer->addChild(_strip);
}

// Null while the strip is not built, and also when the named child is absent or is not a button,
// so callers check the result.
std::shared_ptr<plat::Button> InventorySelection::stripButton(const char* name) const
{
    return _strip ? std::dynamic_pointer_cast<plat::Button>(_strip->getChildByName(name)) : nullptr;
}

// Redraws the strip from _picks, reusing icons where it can. With limit 5 and picks A, B, C,
// removing B keeps A's icon in slot 0, moves C's to slot 1, disposes B's and fills slots 2 to 4
// with plain borders.
void InventorySelection::refreshSelection()
{
    if (!_strip) {
        return;
    }
    auto layer = std::dynamic_pointer_cast<plat::Sprite>(_strip->getChildByName(ICON_LAYER));
    if (!layer) {
        return;
    }
    // Icons of entries still picked are kept, by their place among the picks.
    std::vector<std::shared_ptr<elements::AssetIcon>> kept(_picks.size());
    for (std::shared_ptr<elements::AssetIcon>& icon : _slotIcons) {
        const int at = icon ? pickIndex(icon->data()) : -1;
        // A place takes one icon only; a second icon for the same pick, or one whose entry is no
        // longer picked, is disposed below. The move leaves a null in _slotIcons, which is cleared
        // after the loop.
        if (at >= 0 && !kept[static_cast<std::size_t>(at)]) {
            kept[static_cast<std::size_t>(at)] = std::move(icon);
        } else if (icon) {
            icon->removeFromParent(true);
        }
    }
    // Detached without disposal, since the kept icons go straight back in. The plain borders of
    // the last pass are dropped here and made anew.
    layer->removeChildren(0, -1, false);
    _slotIcons.clear();
    double x = 0;
    for (int i = 0; i < _limit; ++i) {
        std::shared_ptr<elements::AssetIcon> icon;
        if (i < static_cast<int>(_picks.size())) {
            icon = kept[static_cast<std::size_t>(i)];
            if (!icon) {
                const nlohmann::json& entry = _picks[static_cast<std::size_t>(i)];
                icon = elements::AssetIcon::create(Json::intField(entry, "id"));
                icon->setData(entry);
            }
            // Only icons of picks are remembered; a border has no entry to match in the next pass.
            _slotIcons.push_back(icon);
        } else {
            icon = elements::AssetIcon::create(PLAIN_BORDER);
        }
        icon->setX(x);
        layer->addChild(icon);
        // Slots follow each other by real width plus the gap: with icons 80 wide they would start
        // at 0, 90, 180 and so on.
        x += icon->width() + SLOT_GAP;
    }
    // Runs once the strip is complete, so the hook may read or change its children. The first fill
    // from uiReady calls it too, before the player has picked anything.
    if (_onChange) {
        _onChange(*_strip);
    }
    // Openers that hold the picker only by its contract hear of a change as an event.
    dispatchEventWith(plat::Event::CHANGE);
}

// Place of the entry among the picks, or -1. An entry that is not an object never matches, so null
// data cannot pass for a pick.
int InventorySelection::pickIndex(const nlohmann::json& entry) const
{
    if (!entry.is_object()) {
        return -1;
    }
    for (std::size_t i = 0; i < _picks.size(); ++i) {
        if (sameEntry(_picks[i], entry)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void InventorySelection::customizeIcon(elements::IconRenderer& cell)
{
    const nlohmann::json& entry = cell.dataSource();
    if (!entry.is_object()) {
        return;
    }
    if (data::AssetData::typeOf(Json::intField(entry, "id")) == data::AssetData::GUARDIAN_ID) {
        cell.setText(LEVEL_PREFIX + std::to_string(Json::intField(entry, "level")));
    }
    // Set both ways, so a cell dropped from the picks is enabled again when refreshList draws it.
    cell.setEnable(pickIndex(entry) < 0);
}

void InventorySelection::eventTriggered(plat::Event& e)
{
    InventoryPanel::eventTriggered(e);
    const InventoryRow* cell = tappedCell(e);
    if (!cell || !cell->src.is_object()) {
        return;
    }
    // Asked before toggle, because in the lesson a tap may add a pick but must not take one back.
    if (atLesson()) {
        lessonPick(cell->src);
        return;
    }
    toggle(cell->src);
}

// Looks for an existing pick before checking the limit, so a full strip can still be thinned out.
// With limit 5 and five picks, tapping a picked entry leaves four, while tapping a new one plays
// FORBID and shows the message.
void InventorySelection::toggle(const nlohmann::json& entry)
{
    const int at = pickIndex(entry);
    if (at >= 0) {
        playSound(SELECT);
        _picks.erase(_picks.begin() + at);
    } else if (static_cast<int>(_picks.size()) >= _limit) {
        playSound(FORBID);
        controller::Popup::getInstance().message(lang(LIMIT_REACHED, std::to_string(_limit)));
        // Nothing changed, so the redraw, the hook and the CHANGE event are skipped.
        return;
    } else {
        playSound(SELECT);
        _picks.push_back(entry);
    }
    refreshList();
    refreshSelection();
}

// Disables Close, Clear and OK, so that picking a cell is the way forward; lessonPick turns only
// OK back on. The arrow is a child of the grid's place, where lessonPick later finds it by name.
void InventorySelection::startLesson()
{
    const std::shared_ptr<plat::Button> close = _ui ? _ui->child<plat::Button>(CLOSE) : nullptr;
    for (const std::shared_ptr<plat::Button>& button : {close, stripButton(BTN_CLEAR), stripButton(BTN_OK)}) {
        if (button) {
            button->setEnabled(false);
        }
    }
    if (auto place = _ui ? _ui->child<plat::Sprite>(LIST) : nullptr) {
        auto arrow = UICreator::createArrow("down");
        arrow->setX(LESSON_ARROW_X);
        place->addChild(arrow);
        utils::TweenVibration::create(arrow);
        utils::LessonPointer::log(
            "cell", place,
            plat::Point{utils::LessonPointer::FIRST_CELL_X, utils::LessonPointer::FIRST_CELL_Y});
    }
    controller::Popup::getInstance().message(lang(LESSON_TEXT), {}, nlohmann::json{{"y", LESSON_MESSAGE_Y}});
}

// Adds the entry and opens the way to OK. Tapping the same entry again is refused with a sound
// instead of unpicking it.
void InventorySelection::lessonPick(const nlohmann::json& entry)
{
    if (pickIndex(entry) >= 0) {
        playSound(FORBID);
        return;
    }
    playSound(SELECT);
    _picks.push_back(entry);
    refreshList();
    refreshSelection();
    const std::shared_ptr<plat::Button> ok = stripButton(BTN_OK);
    if (ok) {
        ok->setEnabled(true);
    }
    // The arrow leaves the grid for the strip, beside OK.
    if (auto place = _ui ? _ui->child<plat::Sprite>(LIST) : nullptr) {
        if (std::shared_ptr<plat::DisplayObject> old = place->getChildByName(UICreator::ARROW)) {
            old->removeFromParent(true);
        }
    }
    if (ok && _strip) {
        auto arrow = UICreator::createArrow("down");
        // Placed from the button's measured width: an OK 120 wide at x 620 would put the arrow at
        // 620 + 120 + 30 = 770 in the strip.
        arrow->setX(ok->x() + ok->width() + ARROW_BESIDE_OK);
        arrow->setY(ok->y());
        _strip->addChild(arrow);
        utils::TweenVibration::create(arrow);
        utils::LessonPointer::log(BTN_OK, ok);
    }
}

// Handles Clear and OK and leaves other buttons, Close among them, to the base. A press on a
// disabled Clear or OK ends here and is not passed on.
void InventorySelection::buttonHandler(plat::Event& e)
{
    const std::string name = pressed(e);
    if (name != BTN_CLEAR && name != BTN_OK) {
        InventoryPanel::buttonHandler(e);
        return;
    }
    if (enabledPressed(e).empty()) {
        return;
    }
    playSound(SELECT);
    if (name == BTN_CLEAR) {
        // Empties the working copy only; the picker stays open and the caller's list is unchanged
        // until OK.
        _picks.clear();
        refreshList();
        refreshSelection();
        return;
    }
    if (const std::shared_ptr<plat::Button> ok = stripButton(BTN_OK)) {
        // A second tap on OK while the panel closes then stops at the enabledPressed check above.
        ok->setEnabled(false);
    }
    // The flag and the caller's list are both set before closePanel, so code that runs on closing
    // already finds the result.
    _confirmed = true;
    if (_selection) {
        *_selection = _picks;
    }
    closePanel();
}

// Lets go of the borrowed list and the caller's hook, neither of which may be used after this. The
// picks and the confirmed flag are not reset here, so the opener can still read them.
void InventorySelection::dispose()
{
    _selection = nullptr;
    _onChange = nullptr;
    _slotIcons.clear();
    _strip.reset();
    InventoryPanel::dispose();
}

} // namespace vk::mobile::view
