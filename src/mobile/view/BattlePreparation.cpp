// The battle preparation: its rows, its overlays (gear page, skill page, guardian picker), Start
// and Close, and the tutorial's walk through the rows.
#include "mobile/view/BattlePreparation.h"

#include "controller/ArenaManager.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/IconParts.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"
#include "view/IInventoryPanel.h"
#include "view/IInventorySelection.h"

#include <algorithm>
#include <cmath>

namespace vk::mobile::view {

using controller::GameManager;
using controller::PanelManager;
using controller::Popup;
using controller::QuestManager;
using controller::TutorialManager;
using controller::TutorialSubStep;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "BattlePreparation";
constexpr const char* BACKGROUND = "panelbg";
constexpr const char* CLOSE_TEXTURE = "btn_close";
constexpr const char* TITLE = "title";
// The width over which the title and the skill and team rows are centred.
constexpr double STAGE_WIDTH = 960;

// Null while there is no game hub or no character; callers check for it before touching the
// record.
controller::character::CharacterMain* mainChar()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

// While this holds, buttonHandler() restricts the taps, and show() may start the walk through the
// rows.
bool onTutorialStep4()
{
    return TutorialManager::getInstance().getStep() == std::optional<std::string>(TutorialManager::STEP_4);
}

// Popup options that set only the height, so a message does not cover the row it explains: the
// gear and guardian rows at 140 get theirs at 400, the skill row at 290 gets its at 150.
json messageAt(double y)
{
    return json{{"y", y}};
}

} // namespace

const utils::AssetManifest& BattlePreparation::assets()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const utils::AssetManifest list{.owner = VIEW_NAME,
                                           .textures = {BACKGROUND, CLOSE_TEXTURE, "btn"},
                                           .sounds = {"select", "forbid"},
                                           .langKeys = {"q5", "btn14", "word13", "btn26", "btn13", "btn9",
                                                        "btn12", "t4_6", "t4_7", "t4_8", "t4_9", "t4_10",
                                                        "tg_1"}};
    return list;
}

BattlePreparation::BattlePreparation()
{
    setName(VIEW_NAME);
}

BattlePreparation::~BattlePreparation() = default;

// The tab open at this moment decides the mode. With any other tab _mode is empty, and the panel
// then behaves as for a quest, since the later choices only ask whether it is the arena.
void BattlePreparation::show()
{
    const std::string tab = PanelManager::getInstance().curTab().value_or("");
    _mode = tab == "ArenaChallenge" ? BATTLE_ARENA : tab == "QuestPanel" ? BATTLE_QUEST : "";
    const bool arena = _mode == BATTLE_ARENA;
    if (controller::character::CharacterMain* main = mainChar()) {
        // Runs before the rows are built, because the guardian row below reads the character's
        // guardians.
        main->verifyGuardians();
    }

    // The mask goes in first so that it lies under everything added after it. The tutorial later
    // finds it by name to move it up and down.
    utils::UICreator::addBackgroundMask(*this);
    auto background = utils::CommonAssets::imageOr(BACKGROUND, 932, 540, 0x2A170B);
    background->setX(14);
    background->setY(72);
    // The picture takes no touches, so it cannot be the target of a tap.
    background->setTouchable(false);
    addChild(background);

    auto title = std::make_shared<elements::TextFieldExtended>(STAGE_WIDTH, 40, lang(arena ? "word13" : "q5"),
                                                               "", 24, 0xFFFFFF, true);
    title->setName(TITLE);
    title->setY(75);
    title->setTouchable(false);
    addChild(title);

    // The name given here is what buttonHandler() goes by, so the two must agree.
    addChild(utils::UICreator::createButton(
        {{"name", BTN_START}, {"text", lang(arena ? "btn26" : "btn14")}, {"x", 417}, {"y", 550}}));
    auto close = utils::UICreator::createButton(
        {{"name", BTN_CLOSE}, {"texture", CLOSE_TEXTURE}, {"x", 880}, {"y", 80}});
    // In the arena the button is still a child of the panel, but it neither shows nor takes taps.
    close->setVisible(!arena);
    close->setTouchable(!arena);
    addChild(close);

    // The four holders are added once and stay. buildRow() finds each by its name and fills it, so
    // a row can be refreshed later without changing its place among the children.
    for (const char* name : {ROW_GEAR, ROW_GUARDIAN, ROW_SKILL, ROW_TEAM}) {
        auto made = std::make_shared<plat::Sprite>();
        made->setName(name);
        addChild(made);
        buildRow(name);
    }
    // shared_from_this() needs the panel to be owned by a shared pointer already, so show() must
    // not be called on one that is not.
    utils::TweenBite::tweenIn(std::static_pointer_cast<plat::DisplayObject>(shared_from_this()));
    enableInput();
    // The walk starts only at substep 4.3. It moves the substep on at its end, so opening the
    // panel again afterwards does not repeat it.
    if (onTutorialStep4() && TutorialManager::getInstance().stepData() == TutorialSubStep(4.3)) {
        runIntroduction();
    }
}

// Null when there is no child of that name or when it is not a sprite.
std::shared_ptr<plat::Sprite> BattlePreparation::row(const std::string& name) const
{
    return std::dynamic_pointer_cast<plat::Sprite>(getChildByName(name));
}

// Builds one icon with a change button below it. The cell is named by its index in the row and
// every button shares the name BTN_CHANGE, so a tap is told apart by the names of the cell and the
// row above it.
std::shared_ptr<plat::Sprite> BattlePreparation::makeCell(const std::string& name, int iconId,
                                                          const std::string& label,
                                                          const std::string& iconText)
{
    auto cell = std::make_shared<plat::Sprite>();
    cell->setName(name);
    auto button = utils::UICreator::createButton({{"name", BTN_CHANGE}, {"text", label}});
    button->setScaleX(BUTTON_SCALE);
    button->setScaleY(BUTTON_SCALE);
    button->setY(BUTTON_TOP);
    auto icon = elements::AssetIcon::create(iconId);
    if (!iconText.empty()) {
        icon->setText(iconText);
        // An empty slot's caption sits over its dark well, not across the frame's lower edge.
        if (auto* caption =
                dynamic_cast<plat::TextField*>(icon->getChildByName(elements::IconParts::TEXT).get())) {
            caption->setVAlign(plat::VAlign::Center);
            caption->setWidth(icon->width() - 2 * CAPTION_INSET);
            caption->setX(CAPTION_INSET);
            caption->setY((icon->height() - caption->height()) / 2);
        }
    }
    // The wider of the two sets the cell's width and the other is centred in it: a button 80 wide
    // under an icon 100 wide gets x = 10, the icon 0.
    const double width = std::max(button->width(), icon->width());
    button->setX((width - button->width()) / 2);
    icon->setX((width - icon->width()) / 2);
    // The icon must stay the first child, because buildRow() fetches it with getChildAt(0) in the
    // skill row.
    cell->addChild(icon);
    cell->addChild(button);
    return cell;
}

// Makes the cells of one row from the character's current data, then lays them out from left to
// right. It is called again when an overlay closes, so it has to work on a filled row as well as
// on an empty one.
void BattlePreparation::buildRow(const std::string& name)
{
    std::shared_ptr<plat::Sprite> holder = row(name);
    controller::character::CharacterMain* main = mainChar();
    if (!holder || !main) {
        return;
    }
    // The old cells are disposed of first; otherwise a refresh would put the new ones on top of
    // them.
    holder->removeChildren(0, -1, true);
    std::vector<std::shared_ptr<plat::Sprite>> cells;
    if (name == ROW_GEAR) {
        // This order fixes the cells: 0 is the weapon, 1 the clothing and 2 the head.
        const json* worn[] = {&main->weapon(), &main->clothing(), &main->head()};
        for (int i = 0; i < 3; ++i) {
            cells.push_back(makeCell(std::to_string(i), Json::intField(*worn[i], "id"), lang("btn13"), ""));
        }
        holder->setX(130);
        holder->setY(140);
    } else if (name == ROW_GUARDIAN) {
        const std::vector<json> equipped = main->guardian();
        // Equipped guardians fill the slots from the left. With one equipped, cell 0 shows it and
        // the others get the empty icon with a caption.
        for (int i = 0; i < GUARDIAN_SLOTS; ++i) {
            const bool filled = i < static_cast<int>(equipped.size());
            cells.push_back(makeCell(std::to_string(i),
                                     filled ? Json::intField(equipped[i], "id") : EMPTY_SLOT, lang("btn9"),
                                     filled ? "" : lang("btn12")));
        }
        holder->setX(510);
        holder->setY(140);
    } else if (name == ROW_SKILL) {
        const std::vector<int> skills = main->skill();
        for (int slot = 0; slot < SKILL_SLOTS; ++slot) {
            // A slot past the end of the list and a slot holding 0 or less both count as empty:
            // for the skills 12, 0 slot 0 shows 12 and slot 1 is empty.
            const int id =
                slot < static_cast<int>(skills.size()) && skills[slot] > 0 ? skills[slot] : EMPTY_SLOT;
            auto cell = makeCell(std::to_string(slot), id, lang("btn13"), "");
            // The icon carries its slot number as data, besides the cell's name.
            if (auto icon = std::dynamic_pointer_cast<elements::AssetIcon>(cell->getChildAt(0))) {
                icon->setData(slot);
            }
            cells.push_back(cell);
        }
        holder->setY(290);
    } else if (name == ROW_TEAM) {
        json friends = QuestManager::getInstance().getFriends();
        const controller::ArenaManager& arena = controller::ArenaManager::getInstance();
        // In the arena a chosen helper takes the place of the friends list. It is wrapped in an
        // array so that the loop below serves both cases.
        if (_mode == BATTLE_ARENA && main->helper() != 0 && arena._helper.is_object()) {
            friends = json::array({arena._helper});
        }
        if (friends.is_array()) {
            int i = 0;
            for (const json& frd : friends) {
                // A friend with a uid gets a photo cell and the photo is loaded into it; one
                // without is drawn with the icon of the head it wears.
                const std::string uid = Json::textField(frd, "uid");
                auto icon = elements::AssetIcon::create(
                    uid.empty() ? Json::intField(Json::field(frd, "head"), "id") : PHOTO_CELL);
                if (!uid.empty()) {
                    icon->loadFBPhoto(uid);
                }
                icon->setText("Lv." + std::to_string(Json::intField(frd, "level")));
                icon->setTextColor(LEVEL_GREEN);
                auto cell = std::make_shared<plat::Sprite>();
                // Team cells get no change button, so this row never leads to onChangeTriggered().
                cell->setName(std::to_string(i++));
                cell->addChild(icon);
                cells.push_back(cell);
            }
        }
        holder->setY(440);
    }
    // x is where the next cell goes. After the loop it counts one gap too many, which the centring
    // below takes off again.
    double x = 0;
    for (const auto& cell : cells) {
        cell->setX(x);
        x += cell->width() + CELL_GAP;
        holder->addChild(cell);
    }
    if (name == ROW_SKILL || name == ROW_TEAM) {
        // Three cells of 100 with gaps of 20 leave x at 360; the row is 340 wide and starts at
        // (960 - 340) / 2 = 310. For an empty row the difference would be negative, so it is held
        // at 0. Rounding down keeps the row on whole pixels.
        holder->setX(std::floor((STAGE_WIDTH - std::max(0.0, x - CELL_GAP)) / 2));
    }
}

// ---- input ----

void BattlePreparation::enableInput()
{
    // A second listener would handle each tap twice. The check on _closing matters because
    // guardiansPicked() calls this when the picker leaves, which may come after the panel began to
    // close.
    if (_inputOn || _closing) {
        return;
    }
    _inputOn = true;
    // The line every panel writes when it takes input; the real-window scripts wait on it.
    vk::utils::Logger::info(SOURCE, "enableInput >> %s", VIEW_NAME);
    addEventListener(plat::Event::TRIGGERED, [this](plat::Event& e) { buttonHandler(e); });
}

// Removes every TRIGGERED listener of the panel, not just the one added by enableInput().
void BattlePreparation::disableInput()
{
    _inputOn = false;
    removeEventListeners(plat::Event::TRIGGERED);
}

void BattlePreparation::buttonHandler(plat::Event& e)
{
    // The target is the button that was tapped, not this panel, which only listens.
    const auto* target = dynamic_cast<const plat::DisplayObject*>(e.target());
    if (!target) {
        return;
    }
    const std::string name = target->name();
    if (onTutorialStep4()) {
        TutorialManager& tutorial = TutorialManager::getInstance();
        // During this lesson a tap on whichever button opens the picker, even Start, so the player
        // cannot go past it.
        if (tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN)) {
            utils::CommonAssets::playSound("select");
            openGuardianPicker(true);
        } else if (name == BTN_START) {
            utils::CommonAssets::playSound("select");
            onStartTriggered();
        } else {
            // The other buttons answer with the refusal sound only.
            utils::CommonAssets::playSound("forbid");
        }
        // Returning here keeps step 4 out of the ordinary routing, so Close and the change buttons
        // do nothing of their own.
        return;
    }
    utils::CommonAssets::playSound("select");
    if (name == BTN_CLOSE) {
        onCloseTriggered();
    } else if (name == BTN_START) {
        onStartTriggered();
    } else if (name == BTN_CHANGE) {
        // The way up from a change button is cell, then row holder. A change in the nesting made
        // by makeCell() and buildRow() would break this.
        const plat::DisplayObject* cell = target->parent();
        const plat::DisplayObject* holder = cell ? cell->parent() : nullptr;
        if (cell && holder) {
            onChangeTriggered(holder->name(), cell->name());
        }
    }
}

void BattlePreparation::onStartTriggered()
{
    if (_mode == BATTLE_ARENA) {
        // The panel goes first, so it is no longer the current one when the next panel opens.
        leave();
        PanelManager::getInstance().showPanel("ArenaPreparation", "ArenaChallenge");
        return;
    }
    leave();
    // Must be set before the quest starts: the battle intro reads it to tell a quest battle from
    // an arena fight when it picks the background.
    controller::ArenaManager::getInstance().battleRank = controller::ArenaManager::QUEST_BATTLE;
    QuestManager::getInstance().startQuest();
}

void BattlePreparation::onCloseTriggered()
{
    // Nothing is closed here directly, because the panel manager closes the current panel when it
    // shows another.
    PanelManager::getInstance().showPanel(_mode == BATTLE_ARENA ? "ArenaChallenge" : "FriendListPanel");
}

// Closes through the panel manager when this is its current panel, so that the manager does not go
// on holding a closed one. Otherwise the panel closes itself.
void BattlePreparation::leave()
{
    auto self = std::dynamic_pointer_cast<vk::view::IPanelCore>(shared_from_this());
    PanelManager& panels = PanelManager::getInstance();
    if (panels.curPanel() == self) {
        panels.closePanel(self);
    } else {
        close();
    }
}

void BattlePreparation::onChangeTriggered(const std::string& rowName, const std::string& cell)
{
    if (rowName == ROW_GEAR) {
        openPage("GearPanel", ROW_GEAR);
    } else if (rowName == ROW_GUARDIAN) {
        openGuardianPicker(false);
    } else if (rowName == ROW_SKILL) {
        // The cell's name is its slot number as text, so "2" gives slot 2; a name that is not a
        // number gives -1. The slot is set before the page opens so that it is there from the
        // page's start.
        const std::optional<double> slot = Json::parseNumber(cell);
        PanelManager::getInstance().skillSlot = slot ? static_cast<int>(*slot) : -1;
        openPage("SkillPanel", ROW_SKILL);
    }
}

void BattlePreparation::openPage(const std::string& panel, const std::string& rowName)
{
    GameManager* hub = GameManager::i();
    if (!hub || !hub->gameStage) {
        return;
    }
    std::shared_ptr<vk::view::IPanelCore> page;
    // A page that cannot be made is logged and the preparation stays open and usable.
    try {
        page = hub->gameStage->addPanel(panel);
    } catch (const std::exception& error) {
        vk::utils::Logger::error(SOURCE, "openPage :: %s >> %s", error.what(), panel);
        return;
    }
    auto shown = std::dynamic_pointer_cast<plat::DisplayObject>(page);
    if (shown) {
        // What was changed on the page shows once it leaves the stage, because the row is then
        // rebuilt. The owner binding stops the call if this panel has gone before the page.
        shown->addEventListener(plat::Event::REMOVED_FROM_STAGE,
                                _owner.bind(std::function<void(plat::Event&)>(
                                    [this, rowName](plat::Event&) { buildRow(rowName); })));
        // The page opens over the preparation without its tabs, once it is wired.
        std::weak_ptr<vk::view::IPanelCore> weakPage = page;
        // The page holds this listener, so a shared pointer to the page in here would keep it
        // alive for good; hence the weak one. A page that is not an inventory panel fails the cast
        // and is left as it is.
        shown->addEventListener(controller::EventManager::UI_READY, [weakPage](plat::Event&) {
            if (auto bag = std::dynamic_pointer_cast<vk::view::IInventoryPanel>(weakPage.lock())) {
                bag->disableNavigation();
            }
        });
    }
    // Shown only after both listeners are in place, so neither event can be missed.
    page->show();
}

void BattlePreparation::openGuardianPicker(bool tutorial)
{
    GameManager* hub = GameManager::i();
    controller::character::CharacterMain* main = mainChar();
    if (!hub || !hub->gameStage || !main) {
        return;
    }
    std::shared_ptr<vk::view::IPanelCore> page;
    try {
        page = hub->gameStage->addPanel("InventorySelection");
    } catch (const std::exception& error) {
        vk::utils::Logger::error(SOURCE, "openGuardianPicker :: %s", error.what());
        return;
    }
    // Input stays off while the picker is open; guardiansPicked() turns it on again. This comes
    // after the last early return, so a picker that fails to open does not leave the panel dead.
    disableInput();
    // The picker works on a copy: only its OK makes the picks the equipped guardians.
    _guardianPicks = main->guardianList();
    auto picker = std::dynamic_pointer_cast<vk::view::IInventorySelection>(page);
    auto shown = std::dynamic_pointer_cast<plat::DisplayObject>(page);
    if (shown) {
        std::weak_ptr<vk::view::IInventorySelection> weakPicker = picker;
        // Leaving the stage is the one signal for both outcomes, and confirmed() tells them apart.
        // A picker that no longer exists counts as cancelled.
        shown->addEventListener(
            plat::Event::REMOVED_FROM_STAGE,
            _owner.bind(std::function<void(plat::Event&)>([this, weakPicker, tutorial](plat::Event&) {
                const auto still = weakPicker.lock();
                guardiansPicked(still && still->confirmed(), tutorial);
            })));
    }
    // The picker opens through showSelection alone.
    if (picker) {
        picker->showSelection(main->getInvByType({data::AssetData::GUARDIAN_ID}), _guardianPicks,
                              GUARDIAN_SLOTS);
    }
}

// Takes over the picks when the picker was confirmed, and in either case refreshes the row and
// gives input back.
void BattlePreparation::guardiansPicked(bool confirmed, bool tutorial)
{
    controller::character::CharacterMain* main = mainChar();
    if (confirmed && main) {
        // The equipment set stores only the key of each guardian, while guardianList() takes the
        // whole records, so both forms are written.
        json keys = json::array();
        for (const json& item : _guardianPicks) {
            keys.push_back(controller::character::RecordReader::idKey(item));
        }
        // Read once, so all the writes below go to the same set even if the check in between
        // changes the current one.
        const int set = main->curEquipSet();
        main->equipSets()[set]["guardian"] = keys;
        main->guardianList() = _guardianPicks;
        main->checkAndUpdateEquipSet();
        // Written again after the check, so that useEquipSet() works from the picked keys whatever
        // the check left in the set.
        main->equipSets()[set]["guardian"] = keys;
        main->useEquipSet(set);
    }
    _guardianPicks.clear();
    buildRow(ROW_GUARDIAN);
    // Does nothing if the panel is already closing.
    enableInput();
    if (tutorial) {
        if (std::shared_ptr<plat::DisplayObject> mask = getChildByName(utils::UICreator::BGMASK)) {
            // The walk raised the mask above the other rows. At index 0 it lies behind everything
            // again, so Start is no longer covered.
            setChildIndex(mask.get(), 0);
        }
        pointAtStart();
        Popup::getInstance().message(lang("t4_10"));
    }
}

// ---- the tutorial ----

void BattlePreparation::removeArrow()
{
    // Both pointing methods call this first, so an earlier arrow does not stay beside the new one.
    if (std::shared_ptr<plat::DisplayObject> old = getChildByName(ARROW)) {
        old->removeFromParent(true);
    }
}

// The arrow belongs to the panel, not to the row, so rebuilding the row does not remove it. It
// sits at the row's left edge, dy below its top: the gear row at 130, 140 with dy 40 puts it at
// 130, 180.
void BattlePreparation::pointAt(const std::string& rowName, const std::string& dir, double dy)
{
    removeArrow();
    std::shared_ptr<plat::Sprite> target = row(rowName);
    if (!target) {
        return;
    }
    auto arrow = utils::UICreator::createArrow(dir);
    arrow->setX(target->x());
    arrow->setY(target->y() + dy);
    addChild(arrow);
    utils::TweenVibration::create(arrow);
}

// Draws nothing itself: it reports the first change button in the guardian row to LessonPointer
// and stops there. An empty or missing row reports nothing.
void BattlePreparation::pointAtGuardianChange()
{
    const std::shared_ptr<plat::Sprite> guardians = row(ROW_GUARDIAN);
    for (int i = 0; guardians && i < guardians->numChildren(); ++i) {
        if (auto cell = std::dynamic_pointer_cast<plat::Sprite>(guardians->getChildAt(i))) {
            if (std::shared_ptr<plat::DisplayObject> change = cell->getChildByName(BTN_CHANGE)) {
                utils::LessonPointer::log(BTN_CHANGE, change);
                return;
            }
        }
    }
}

void BattlePreparation::pointAtStart()
{
    removeArrow();
    std::shared_ptr<plat::DisplayObject> start = getChildByName(BTN_START);
    if (!start) {
        return;
    }
    auto arrow = utils::UICreator::createArrow("down");
    // Start lies at x 417, so the arrow comes to 457.
    arrow->setX(start->x() + 40);
    arrow->setY(start->y());
    addChild(arrow);
    utils::TweenVibration::create(arrow);
    utils::LessonPointer::log(BTN_START, start);
}

// Explains the gear, skill and guardian rows in turn, each step running as the callback of the
// message before it. Every callback is bound to _owner, so closing the panel midway ends the
// chain.
void BattlePreparation::runIntroduction()
{
    const auto front = [this](const char* rowName) {
        std::shared_ptr<plat::DisplayObject> mask = getChildByName(utils::UICreator::BGMASK);
        // The order counts: the mask covers everything, then the row is lifted above it and alone
        // stays bright. pointAt() adds its arrow afterwards, so that lies on top as well.
        utils::UICreator::moveFront(mask.get());
        utils::UICreator::moveFront(row(rowName).get());
    };
    Popup& popup = Popup::getInstance();
    popup.message(lang("t4_6"), _owner.bind(std::function<void()>([this, front, &popup] {
        front(ROW_GEAR);
        pointAt(ROW_GEAR, "right", 40);
        popup.message(lang("t4_7"), _owner.bind(std::function<void()>([this, front, &popup] {
            front(ROW_SKILL);
            pointAt(ROW_SKILL, "right", 40);
            popup.message(lang("t4_8"), _owner.bind(std::function<void()>([this, front, &popup] {
                front(ROW_GUARDIAN);
                pointAt(ROW_GUARDIAN, "right", 40);
                popup.message(lang("t4_9"), _owner.bind(std::function<void()>([this, &popup] {
                    TutorialManager& tutorial = TutorialManager::getInstance();
                    // Moves past 4.3, the only substep at which show() starts this walk.
                    tutorial.setStepData(TutorialSubStep(4.4));
                    // There are two endings. The guardian lesson sends the player to the picker
                    // first; otherwise the walk goes straight to the Start button.
                    if (tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN)) {
                        tutorial.setStepData(TutorialSubStep(4.41));
                        popup.message(lang("tg_1"), _owner.bind(std::function<void()>([this] {
                            // BUTTON_TOP is the height of the change button inside a cell, so the
                            // arrow points at the button and not at the icon.
                            pointAt(ROW_GUARDIAN, "right", BUTTON_TOP);
                            pointAtGuardianChange();
                        })));
                        // In this case the t4_10 message and the arrow at Start come later, from
                        // guardiansPicked().
                        return;
                    }
                    popup.message(lang("t4_10"), _owner.bind(std::function<void()>([this] {
                        if (std::shared_ptr<plat::DisplayObject> mask =
                                getChildByName(utils::UICreator::BGMASK)) {
                            setChildIndex(mask.get(), 0);
                        }
                        pointAtStart();
                    })));
                })),
                              messageAt(400));
            })),
                          messageAt(150));
        })),
                      messageAt(400));
    })));
}

// ---- closing ----

void BattlePreparation::close()
{
    // Closing can be asked for more than once, for instance by the panel manager and by leave();
    // only the first call does the work.
    if (_closing) {
        return;
    }
    // Set before anything is taken down, so that enableInput() refuses from here on.
    _closing = true;
    disableInput();
    // The parent may hold the last reference. Without this one, removeFromParent() could destroy
    // the panel before dispose() runs.
    const std::shared_ptr<plat::DisplayObject> keep = shared_from_this();
    // The listeners go before the removal, so none of them hears this panel leave the stage.
    removeAllEventListeners();
    removeFromParent();
    dispose();
}

void BattlePreparation::dispose()
{
    // Set here too, because dispose() can be called without close().
    _closing = true;
    // Cuts off the pending popup callbacks and the overlays' removal listeners, which would
    // otherwise call into a panel already disposed of.
    _owner.reset();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
