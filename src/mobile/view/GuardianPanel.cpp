// The guardian screen: its tabs, its lists, its touches, the opening of its details, the gallery's
// profile, the fusion lesson's masks, and what the fusion and the evolution share.
#include "mobile/view/GuardianPanel.h"

#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "mobile/elements/GuardianSpiral.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/GuardianProfile.h"
#include "mobile/view/InventoryRow.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/List.h"
#include "utils/Logger.h"

#include <algorithm>

namespace vk::mobile::view {

using controller::TutorialManager;
using data::AssetData;
using nlohmann::json;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;

namespace {

// The selected tab, held as a string in _state, decides which rows are built, how cells look and
// which detail a tap opens. show() builds the rows before the base shows the panel, uiReady()
// hands them to the list, and from there a tap runs through eventTriggered(), onIconTapped() and
// openDetail(). Detail layouts are built on first use, taken off the popup layer when closed, and
// freed by close() or dispose(). While _state is RESULT, buttons are ignored and a finished touch
// moves the fusion or evolution result on instead. clearAction() calls off a running animation
// together with its callbacks.
constexpr const char* SOURCE = "GuardianPanel";
constexpr const char* TITLE = "title";
constexpr const char* LEVEL_PREFIX = "Lv.";
constexpr const char* TOP_LEVEL = "gp5";
constexpr const char* LESSON_MASK = "lessonMask";
constexpr double LESSON_ARROW_X = 60;
constexpr double BANNER_WIDTH = 500;
constexpr double BANNER_HEIGHT = 200;
constexpr double BANNER_SIZE = 52;

// One tab: the button's child name, the language key of its caption, the _state value it selects
// and the language key of the panel title shown after switching to it.
struct Tab
{
    const char* button;
    const char* label;
    const char* state;
    const char* title;
};
// Captions, enabling, press handling, titles and the manifest's keys all loop over this table, so
// a change to a tab belongs here. For example, a press on BTN_EVOLVE_TAB matches the second row
// and calls switchTab(EVOLVE), which sets the title from "gp2".
constexpr std::array<Tab, 3> TABS{{{GuardianPanel::BTN_FUSION_TAB, "btn37", GuardianPanel::FUSION, "gp1"},
                                   {GuardianPanel::BTN_EVOLVE_TAB, "btn38", GuardianPanel::EVOLVE, "gp2"},
                                   {GuardianPanel::BTN_GALLERY_TAB, "btn39", GuardianPanel::GALLERY, "gp3"}}};

controller::GameManager* hub()
{
    return controller::GameManager::i();
}

// Null while there is no game manager or it holds no character, so callers check the result before
// use.
controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = hub();
    return game ? game->mainChar.get() : nullptr;
}

// Also notes the key with the asset manifest, which is why texts here go through this helper
// rather than straight to the language manager.
std::string lang(const std::string& key)
{
    AssetManifest::note(AssetManifest::Kind::LangKey, key);
    return controller::LanguageManager::getInstance().get(key);
}

const json* record(int id)
{
    const controller::GameManager* game = hub();
    return game ? game->getAssetData(id) : nullptr;
}

// Compares the owned guardian's level with "levelmax" of its asset record. With a levelmax of 30,
// level 29 reads "Lv.29" and level 30 reads the translated top level text. Without a record the
// plain number is shown.
std::string levelCaption(const json& guardian)
{
    const json* own = record(Json::intField(guardian, "id"));
    const int level = Json::intField(guardian, "level");
    return own && level >= Json::intField(*own, "levelmax") ? lang(TOP_LEVEL)
                                                            : LEVEL_PREFIX + std::to_string(level);
}

} // namespace

const AssetManifest& GuardianPanel::assets()
{
    // Built once, on the first call, and returned by reference from then on.
    static const AssetManifest list = [] {
        AssetManifest made{
            .owner = VIEW_NAME,
            .symbols = {{VIEW_NAME,
                         {TITLE, LIST_HOLDER, BTN_FUSION_TAB, BTN_EVOLVE_TAB, BTN_GALLERY_TAB, BTN_CLOSE}},
                        {DETAIL_FUSION,
                         {"title",       "titleLevel",  "titleHP", "titleCP", "titlePower", "titleXP",
                          "titleXPNext", "titleXPGain", "xp",      "xpnext",  "xpgain",     "price",
                          "level",       "hp",          "cp",      "power",   "posIcon",    "posMaterial",
                          BTN_ADD,       BTN_FUSION,    BTN_CLOSE}},
                        {DETAIL_EVOLVE,
                         {"title", "titleLevel", "titleHP", "titleCP", "titlePower", "level", "hp", "cp",
                          "power", "level2", "hp2", "cp2", "power2", "price", "posIcon", "posIcon2",
                          "posMaterial", BTN_EVOLVE, BTN_CLOSE}}},
            .textures = {FLASH, "popupbg", PanelCore::BACKGROUND},
            .sounds = {SELECT, FORBID, "start", MIX_SOUND, RARE_SOUND},
            .files = {MIX_FILE, RARE_FILE},
            .langKeys = {TOP_LEVEL, "btn40", "q20",  "gp4",  "gp6",      "gp7",      "gp12",
                         "gp13",    "gp15",  "gp18", "s4",   "profile3", "profile4", "profile6",
                         "t5_4",    "t5_5",  "t5_6", "t5_7", "gp30",     "gp31"},
        };
        // Taken from TABS, so a tab added there has its caption and title keys listed here without
        // another edit.
        for (const Tab& tab : TABS) {
            made.langKeys.emplace_back(tab.label);
            made.langKeys.emplace_back(tab.title);
        }
        made.langKeys.emplace_back("btn12");
        return made;
    }();
    return list;
}

GuardianPanel::GuardianPanel() : PanelCore(VIEW_NAME, VIEW_NAME) {}

GuardianPanel::~GuardianPanel() = default;

const json* GuardianPanel::recordOf(const json& guardian)
{
    return record(Json::intField(guardian, "id"));
}

// An empty step compares unequal to a filled optional, so no running lesson gives false.
bool GuardianPanel::atLesson() const
{
    return TutorialManager::getInstance().getStep() == std::optional<std::string>(TutorialManager::STEP_5);
}

void GuardianPanel::show()
{
    // Must come before the base shows the panel: uiReady() passes _rows to the list but doesn't
    // build them.
    buildRows();
    loadSounds();
    PanelCore::show();
}

void GuardianPanel::loadSounds()
{
    // Each group arrives through a callback carrying the panel owner's token. Until then its
    // pointer stays null and playEffect() skips the sound.
    controller::AssetCore& assets = controller::AssetCore::i();
    assets.getAssets(
        MIX_GROUP, {MIX_FILE}, [this](const std::shared_ptr<plat::AssetSet>& group) { _mixSounds = group; },
        owner().token());
    assets.getAssets(
        RARE_GROUP, {RARE_FILE},
        [this](const std::shared_ptr<plat::AssetSet>& group) { _rareSounds = group; }, owner().token());
}

// A group that hasn't arrived yet makes this a silent no-op; the effect isn't queued for later.
void GuardianPanel::playEffect(const std::shared_ptr<plat::AssetSet>& group, const std::string& name) const
{
    controller::GameManager* game = hub();
    if (game && group) {
        game->playSoundEffect(*group, name);
    }
}

void GuardianPanel::uiReady()
{
    PanelCore::uiReady();
    if (auto title = _ui->child<plat::TextField>(TITLE)) {
        title->setText(lang("btn12"));
    }
    // Maps button names to captions, such as "btnActionFusion" to the text of "btn37", the form
    // setupNavigation() takes.
    json labels = json::object();
    for (const Tab& tab : TABS) {
        labels[tab.button] = lang(tab.label);
    }
    UICreator::setupNavigation(labels, *_ui);

    if (const std::shared_ptr<plat::Sprite> place = _ui->child<plat::Sprite>(LIST_HOLDER)) {
        place->removeChildren(0, -1, true);
        _list = UICreator::createList();
        _list->setItemSize(elements::IconRenderer::SIZE, elements::IconRenderer::SIZE);
        // The list makes its cells through this factory. Each cell calls customizeIcon() on
        // refresh, so its look follows the current _state rather than the tab it was created
        // under.
        _list->setItemRendererFactory([this] {
            auto cell = std::make_shared<elements::IconRenderer>();
            cell->setOnRefresh([this](elements::IconRenderer& drawn) { customizeIcon(drawn); });
            return cell;
        });
        place->addChild(_list);
        guardScrolling(*_list);
    }
    refreshList();
    refreshTabs();
    // Comes after refreshTabs(), which would enable the evolve tab again, and after the list is
    // placed, so that the arrow is added above it.
    if (atLesson()) {
        lessonMasks();
    }
    enableInput();
}

void GuardianPanel::lessonMasks()
{
    for (const char* name : {BTN_FUSION_TAB, BTN_EVOLVE_TAB, BTN_CLOSE}) {
        if (auto button = _ui->child<plat::Button>(name)) {
            button->setEnabled(false);
        }
    }
    // The order of the two moves matters: the mask goes over the whole screen first, then the list
    // holder goes over the mask, leaving the grid and its arrow on top.
    std::shared_ptr<plat::DisplayObject> mask = UICreator::addBackgroundMask(*_ui, {{"name", LESSON_MASK}});
    UICreator::moveFront(mask.get());
    if (std::shared_ptr<plat::Sprite> place = _ui->child<plat::Sprite>(LIST_HOLDER)) {
        UICreator::moveFront(place.get());
        std::shared_ptr<plat::DisplayObject> arrow = UICreator::createArrow("down");
        arrow->setX(LESSON_ARROW_X);
        place->addChild(arrow);
        utils::TweenVibration::create(arrow);
        utils::LessonPointer::log(
            "cell", place,
            plat::Point{utils::LessonPointer::FIRST_CELL_X, utils::LessonPointer::FIRST_CELL_Y});
    }
}

// ---- rows and cells ----

void GuardianPanel::buildRows()
{
    // Emptied before the checks, so a missing game or character leaves an empty list rather than
    // the rows of the previous tab.
    _rows = json::array();
    const controller::GameManager* game = hub();
    const controller::character::CharacterMain* main = mainChar();
    if (!game || !main) {
        return;
    }
    struct Row
    {
        json src;
        int id;
        int level;
        int sequence;
    };
    std::vector<Row> rows;
    // The gallery draws on every guardian the game knows and leaves out those without a positive
    // "sequence". The other states list what the player owns.
    if (_state == GALLERY) {
        for (const auto& [id, guardian] : game->guardianData()) {
            const int sequence = Json::intField(guardian, "sequence");
            if (sequence > 0) {
                rows.push_back(
                    {guardian, Json::intField(guardian, "id"), Json::intField(guardian, "level"), sequence});
            }
        }
        // Orders by sequence, with the id settling ties: (sequence 2, id 7), (1, 9), (2, 3) come
        // out as ids 9, 3, 7.
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.sequence != b.sequence ? a.sequence < b.sequence : a.id < b.id;
        });
    } else {
        for (const json& owned : main->getInvByType({AssetData::GUARDIAN_ID})) {
            const json* own = recordOf(owned);
            // The sort level comes from the asset record, not from the owned entry, so levelling a
            // guardian up doesn't move its cell. An entry without a record counts as level 0 and
            // sorts to the front.
            rows.push_back({owned, Json::intField(owned, "id"), own ? Json::intField(*own, "level") : 0,
                            own ? Json::intField(*own, "sequence") : 0});
        }
        // Stable because a player can own several guardians with the same id: they tie on both
        // keys and keep their inventory order.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.level != b.level ? a.level < b.level : a.id < b.id;
        });
    }
    // "src" carries the full entry, which eventTriggered() passes on when the cell is tapped; the
    // other fields are the sort values.
    for (Row& row : rows) {
        _rows.push_back(
            {{"src", std::move(row.src)}, {"id", row.id}, {"level", row.level}, {"sequence", row.sequence}});
    }
}

void GuardianPanel::refreshList()
{
    if (_list) {
        // The level is checked first so the id text is only put together when it will be written.
        if (vk::utils::Logger::writes(vk::utils::Logger::LOG_INFO)) {
            vk::utils::Logger::info(SOURCE, "refreshList :: cells >> %s", InventoryRow::cellIds(_rows));
        }
        _list->setDataProvider(_rows);
    }
}

void GuardianPanel::customizeIcon(elements::IconRenderer& cell)
{
    const json& src = cell.dataSource();
    // A result has no cell style of its own, so the cells behind it keep the look of the tab it
    // was started from.
    const std::string state = _state == RESULT ? _stateBefore : _state;
    if (state == GALLERY) {
        const controller::character::CharacterMain* main = mainChar();
        // Guardians the player has none of are dimmed; without a character that applies to the
        // whole gallery. Gallery cells return here and get no level caption.
        if (!main || main->countItem(Json::intField(src, "id")) == 0) {
            cell.dim();
        }
        return;
    }
    if (state == EVOLVE) {
        // A guardian without a successor gets a disabled cell, and eventTriggered() ignores taps
        // on those, so its evolve detail can't be opened from the list.
        cell.setEnable(controller::character::GuardianGrowth::successorOf(Json::intField(src, "id")) !=
                       nullptr);
    }
    cell.setText(levelCaption(src));
}

// The button of the current tab is disabled and the others enabled. Does nothing before the layout
// exists.
void GuardianPanel::refreshTabs()
{
    for (const Tab& tab : TABS) {
        if (auto button = _ui ? _ui->child<plat::Button>(tab.button) : nullptr) {
            button->setEnabled(_state != tab.state);
        }
    }
}

void GuardianPanel::switchTab(const std::string& state)
{
    // Set before the calls below, since both refreshTabs() and buildRows() read it. The rows must
    // in turn be rebuilt before refreshList() hands them over.
    _state = state;
    refreshTabs();
    buildRows();
    refreshList();
    for (const Tab& tab : TABS) {
        if (state == tab.state) {
            if (auto title = _ui->child<plat::TextField>(TITLE)) {
                title->setText(lang(tab.title));
            }
        }
    }
}

// ---- touches ----

std::shared_ptr<utils::UIConverter> GuardianPanel::openDetailView() const
{
    // A closed detail is kept for reuse, so a non-null pointer doesn't mean it is visible; being
    // on the stage does. The gallery's profile isn't considered here.
    for (const auto& detail : {_fusionDetail, _evolveDetail}) {
        if (detail && detail->stage()) {
            return detail;
        }
    }
    return nullptr;
}

void GuardianPanel::eventTriggered(plat::Event& e)
{
    if (const std::shared_ptr<utils::UIConverter> detail = openDetailView()) {
        controller::EventManager::getInstance().assetTooltip(e, detail.get());
    }
    PanelCore::eventTriggered(e);
    const plat::TouchEvent* touches = plat::TouchEvent::from(e);
    // Only the end of a touch counts, so one tap leads to one action.
    if (!touches || !touches->getTouch(this, plat::TouchPhase::Ended)) {
        return;
    }
    if (_state == RESULT) {
        if (_onTouch) {
            // Moved out and cleared before the call, so the step can set the next _onTouch itself
            // without having it wiped afterwards, and the function isn't replaced while it is
            // running.
            std::function<void()> next = std::move(_onTouch);
            _onTouch = nullptr;
            next();
        } else if (_action == Action::Fusion) {
            endFusionResult();
        } else if (_action == Action::Evolution) {
            endEvolutionResult();
        }
        return;
    }
    if (!_list) {
        return;
    }
    const int index = tappedRow(e, *_list);
    if (index < 0 || index >= static_cast<int>(_rows.size())) {
        return;
    }
    auto* cell = dynamic_cast<elements::IconRenderer*>(_list->rendererAt(index));
    // Anything on the popup layer, even just the background mask of a detail still loading, blocks
    // taps on the list beneath.
    if (!cell || !cell->enabled() || _popupLayer->numChildren() > 0) {
        return;
    }
    onIconTapped(_rows[static_cast<std::size_t>(index)]["src"]);
}

void GuardianPanel::onIconTapped(const json& src)
{
    playSound(SELECT);
    openDetail(src);
}

void GuardianPanel::buttonHandler(plat::Event& e)
{
    // Touches during a result are handled in eventTriggered(); a button press must not close the
    // panel or switch tabs in the middle of it.
    if (_state == RESULT) {
        return;
    }
    const std::string name = enabledPressed(e);
    if (name.empty()) {
        return;
    }
    playSound(SELECT);
    if (name == BTN_CLOSE) {
        // The panel and its details name their close button alike, so the popup layer decides:
        // with something on it the detail closes, otherwise the whole panel.
        if (_popupLayer->numChildren() > 0) {
            closeDetail();
        } else {
            closePanel();
        }
    } else if (name == BTN_ADD) {
        openPicker();
    } else if (name == BTN_FUSION) {
        startFusion();
    } else if (name == BTN_EVOLVE) {
        startEvolution();
    } else {
        for (const Tab& tab : TABS) {
            if (name == tab.button) {
                switchTab(tab.state);
            }
        }
    }
}

void GuardianPanel::closeDetail()
{
    stopBlinks();
    // Removed without disposing, so openDetail() can fill and show the same layout again. The
    // background mask goes with it.
    _popupLayer->removeChildren(0, -1, false);
}

// ---- details ----

void GuardianPanel::openDetail(const json& src)
{
    // Copied because the argument refers into _rows, which buildRows() replaces, while a layout
    // still loading needs the guardian later. Materials picked for the previous guardian are
    // dropped too.
    _selected = src;
    _selection.clear();
    // Added first so it lies under the detail. It also keeps the popup layer non-empty while a
    // layout loads, which blocks the list and tells showGallery()'s callback that the popup is
    // still wanted.
    UICreator::addBackgroundMask(*_popupLayer);
    if (_state == FUSION) {
        // Three cases: no layout yet starts building one, a ready one is refilled and shown at
        // once, and one still being built is left to its pending callback.
        if (!_fusionDetail) {
            _fusionDetail = std::make_shared<utils::UIConverter>(
                DETAIL_FUSION, owner().bind(std::function<void()>([this] { fusionBuilt(); })));
        } else if (_fusionDetail->isReady()) {
            fillFusion();
            _popupLayer->addChild(_fusionDetail);
            utils::TweenBite::tweenIn(_fusionDetail);
        }
    } else if (_state == EVOLVE) {
        if (!_evolveDetail) {
            _evolveDetail = std::make_shared<utils::UIConverter>(
                DETAIL_EVOLVE, owner().bind(std::function<void()>([this] { evolveBuilt(); })));
        } else if (_evolveDetail->isReady()) {
            fillEvolve();
            _popupLayer->addChild(_evolveDetail);
            utils::TweenBite::tweenIn(_evolveDetail);
        }
    } else if (_state == GALLERY) {
        showGallery(src);
    }
}

void GuardianPanel::showGallery(const json& guardian)
{
    // The callback below reads this member rather than the argument. If guardian A is tapped,
    // closed, and B tapped before the layout is complete, the profile opens on B.
    _selected = guardian;
    if (!_galleryDetail) {
        _galleryDetail = GuardianProfile::createDetail(owner().bind(std::function<void()>([this] {
            // If the popup was closed while the layout loaded, nothing is shown; the finished
            // layout stays for the next tap.
            if (!closing() && _popupLayer->numChildren() > 0) {
                _popupLayer->addChild(_galleryDetail);
                GuardianProfile::updateDetail(_selected, *_galleryDetail);
            }
        })));
        return;
    }
    if (_galleryDetail->isReady()) {
        _popupLayer->addChild(_galleryDetail);
        GuardianProfile::updateDetail(_selected, *_galleryDetail);
    }
}

// ---- shared by the fusion and the evolution ----

std::vector<std::shared_ptr<plat::DisplayObject>> GuardianPanel::takeMaterialIcons(utils::UIConverter& detail,
                                                                                   std::size_t count)
{
    std::vector<std::shared_ptr<plat::DisplayObject>> icons;
    const std::shared_ptr<plat::Sprite> place = detail.child<plat::Sprite>("posMaterial");
    if (!place) {
        return icons;
    }
    // Index 0 is read each time because every removal shifts the rest down. With 4 children and a
    // count of 3, the first three are taken and the fourth is disposed below. Fewer children than
    // count gives a shorter vector.
    for (std::size_t i = 0; i < count && place->numChildren() > 0; ++i) {
        std::shared_ptr<plat::DisplayObject> icon = place->getChildAt(0);
        icon->removeFromParent();
        // Undoes any transparency the icon had in the detail, so it starts the animation fully
        // visible.
        icon->setAlpha(1);
        icons.push_back(std::move(icon));
    }
    place->removeChildren(0, -1, true);
    return icons;
}

void GuardianPanel::startSpiral(const json& guardianRecord,
                                std::vector<std::shared_ptr<plat::DisplayObject>> icons,
                                std::function<void()> faded)
{
    _spiral =
        std::make_shared<elements::GuardianSpiral>(Json::textField(guardianRecord, "swf"), std::move(icons));
    // The spiral goes in before the flash, so the flash lies over it.
    _popupLayer->addChild(_spiral);
    AssetManifest::note(AssetManifest::Kind::Texture, FLASH);
    _flash =
        utils::CommonAssets::imageOr(FLASH, data::Config::STAGE_WIDTH, data::Config::STAGE_HEIGHT, 0xFFFFFF);
    _flash->setName(FLASH);
    _flash->setWidth(data::Config::STAGE_WIDTH);
    _flash->setHeight(data::Config::STAGE_HEIGHT);
    // Starts invisible and lets touches through, so the full-stage picture changes nothing until
    // its alpha is raised.
    _flash->setAlpha(0);
    _flash->setTouchable(false);
    _popupLayer->addChild(_flash);
    // Bound to the action's own owner, so clearAction() can expire this callback while the panel
    // itself stays open.
    _spiral->start(_actionOwner.bind(std::move(faded)));
}

std::shared_ptr<plat::TextField> GuardianPanel::bannerText(const std::string& text, std::uint32_t color,
                                                           double y)
{
    auto field = std::make_shared<plat::TextField>(BANNER_WIDTH, BANNER_HEIGHT, text, data::Config::FONT_NAME,
                                                   BANNER_SIZE, color, true);
    // The pivot is the middle of the 500 by 200 field, so y names the banner's centre line and x
    // centres it on the stage. The caller adds the field to the display.
    field->setPivotX(BANNER_WIDTH / 2);
    field->setPivotY(BANNER_HEIGHT / 2);
    field->setX(data::Config::STAGE_WIDTH / 2.0);
    field->setY(y);
    field->setTouchable(false);
    return field;
}

void GuardianPanel::clearAction()
{
    // Expired first, so no pending step of the action runs against the pictures removed below. Can
    // be called again at any time, as the pointers are null afterwards; _action and _state are
    // left alone.
    _actionOwner.reset();
    _onTouch = nullptr;
    for (const auto& shown :
         {std::static_pointer_cast<plat::DisplayObject>(_spiral), _flash, _successorPicture}) {
        if (shown) {
            // Tweens are stopped before the object is disposed; otherwise they would go on
            // changing a picture that is gone.
            plat::TweenRunner::main().removeTweens(shown);
            shown->removeFromParent(true);
        }
    }
    _spiral.reset();
    _flash.reset();
    _successorPicture.reset();
}

// ---- close ----

void GuardianPanel::close()
{
    _rows = json::array();
    _selected = nullptr;
    clearAction();
    // Loops over the members' addresses, so the reset clears the members themselves and the next
    // opening builds new layouts. Copies of the pointers would leave disposed layouts behind.
    for (auto* detail : {&_fusionDetail, &_evolveDetail, &_galleryDetail}) {
        if (*detail) {
            (*detail)->removeFromParent();
            (*detail)->dispose();
            detail->reset();
        }
    }
    _selection.clear();
    stopBlinks();
    PanelCore::close();
}

void GuardianPanel::dispose()
{
    clearAction();
    // After a close() these are already null and the loop does nothing; it matters when the panel
    // is disposed while details still exist.
    for (auto* detail : {&_fusionDetail, &_evolveDetail, &_galleryDetail}) {
        if (*detail) {
            (*detail)->dispose();
            detail->reset();
        }
    }
    _list.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
