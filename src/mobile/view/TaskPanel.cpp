// The task panel: its rows, the claim and the claim's refusal.
#include "mobile/view/TaskPanel.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "data/TaskData.h"
#include "mobile/elements/TaskItem.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollContainer.h"
#include "utils/Logger.h"

namespace vk::mobile::view {

using elements::TaskItem;
using nlohmann::json;
using vk::controller::lang;
using vk::utils::Logger;

namespace {

// Brings the panel up in two stages, then keeps its rows in step with the main character's tasks.
// uiReady sets the title and goes on to plateReady, either at once or when the row plate's layout
// has been built; plateReady creates the list and turns input on. The first fill, a refresh and a
// claim all redraw through showList, which reads the tasks anew. A tap on a claim button leads to
// claim, which sends the request and applies the reward and the task's progress without waiting,
// leaving a callback that undoes both if the server refuses.
constexpr const char* SOURCE = "TaskPanel";
constexpr const char* TXT = "txt";
constexpr const char* TITLE_KEY = "q16";
constexpr const char* POS_LIST = "posList";
constexpr const char* BTN_CLOSE = "btnClose";

controller::character::CharacterMain* mainCharacter()
{
    controller::GameManager* hub = controller::GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

// Takes a credited reward back: the task rewards are jade, gold is handled the same way.
void takeBack(int rewardId)
{
    // Subtracts the reward from the balance of this moment instead of restoring an old one, so
    // what was earned or spent since the claim still counts: 500 jade plus a reward of 100, less
    // 50 spent, goes from 550 to 450.
    controller::Account& account = controller::Account::getInstance();
    switch (data::AssetData::typeOf(rewardId)) {
    case data::AssetData::JADE_ID:
        account.setJade(account.jade() - data::AssetData::jadeAmount(rewardId));
        break;
    case data::AssetData::GOLD_ID:
        account.setGold(account.gold() - data::AssetData::goldAmount(rewardId));
        break;
    default:
        Logger::error(SOURCE, "takeBack :: a reward of this kind is not taken back >> %s", rewardId);
    }
}

} // namespace

const utils::AssetManifest& TaskPanel::assets()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = VIEW_NAME,
                                  .symbols = {{VIEW_NAME, {TXT, POS_LIST, BTN_CLOSE}}},
                                  .langKeys = {TITLE_KEY, CLAIM_REFUSED_KEY}};
        // The rows are created by this panel, so their assets are listed with its own. Symbols and
        // language keys are appended to those above, while textures are simply assigned because
        // the panel has set none itself.
        const utils::AssetManifest& row = TaskItem::assets();
        made.symbols.insert(made.symbols.end(), row.symbols.begin(), row.symbols.end());
        made.textures = row.textures;
        made.langKeys.insert(made.langKeys.end(), row.langKeys.begin(), row.langKeys.end());
        return made;
    }();
    return list;
}

TaskPanel::TaskPanel() : PanelCore(VIEW_NAME, VIEW_NAME) {}

TaskPanel::~TaskPanel() = default;

void TaskPanel::uiReady()
{
    PanelCore::uiReady();
    if (auto title = _ui->child<plat::TextField>(TXT)) {
        title->setText(lang(TITLE_KEY));
    }
    if (TaskItem::plate()) {
        plateReady();
        return;
    }
    // The row plate is baked from its symbol once and shared by every row.
    _plateLayout = std::make_shared<utils::UIConverter>(
        TaskItem::SYMBOL, owner().bind(std::function<void()>([this] { plateReady(); })));
    // This layout serves only as the source of the plate's texture, so it stays hidden until
    // plateReady removes it.
    _plateLayout->setVisible(false);
    _popupLayer->addChild(_plateLayout);
}

void TaskPanel::plateReady()
{
    // Null when uiReady found the plate already there and came here directly.
    if (_plateLayout) {
        if (auto plate = _plateLayout->child<plat::Image>(TaskItem::PLATE)) {
            // The plate has to be handed over before the layout that holds it is disposed below.
            TaskItem::useTextures(plate->texture());
        }
        _plateLayout->removeFromParent(true);
        _plateLayout.reset();
    }
    auto posList = _ui->child<plat::Sprite>(POS_LIST);
    if (!posList) {
        Logger::error(SOURCE, "plateReady :: the layout has no list place >> %s", POS_LIST);
        // Input is turned on even without a list, so the close button still answers; showList then
        // returns early because _list is null.
        enableInput();
        return;
    }
    _list = std::make_shared<plat::ui::ScrollContainer>(
        LIST_WIDTH, LIST_HEIGHT,
        plat::ui::Layout::vertical(utils::UICreator::LIST_GAP, plat::ui::LayoutAlign::Center));
    _list->setName(LIST);
    _list->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Always);
    guardScrolling(*_list);
    posList->addChild(_list);
    showList();
    enableInput();
}

void TaskPanel::showList()
{
    if (!_list) {
        return;
    }
    // The old rows go before the tasks are checked, so without a character or a task array the
    // list ends up empty rather than outdated.
    _list->content().removeChildren(0, -1, true);
    const controller::character::CharacterMain* main = mainCharacter();
    const json& tasks = main ? main->tasks() : plat::Json::null();
    if (!tasks.is_array()) {
        return;
    }
    for (const json& task : tasks) {
        _list->addItem(std::make_shared<TaskItem>(plat::Json::intField(task, "t"),
                                                  plat::Json::intField(task, "s"),
                                                  plat::Json::intField(task, "v")));
    }
    _list->invalidateLayout();
}

void TaskPanel::refresh()
{
    showList();
}

void TaskPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    // No tap while the list scrolls: the finger lifted after a drag closes or claims nothing.
    const std::optional<plat::Touch> touch = tapEnded(e);
    if (!touch) {
        return;
    }
    plat::Button* button = utils::UICreator::pressedButton(*touch);
    if (!button) {
        return;
    }
    // A disabled button still answers with a sound, but its action is not run.
    if (!button->enabled()) {
        playSound(FORBID);
        return;
    }
    playSound(SELECT);
    if (button->name() == BTN_CLOSE) {
        closePanel();
    } else if (button->name() == TaskItem::BTN_CLAIM) {
        // The button carries no task itself; its parent row tells which one is claimed, and a
        // button of that name under any other parent does nothing.
        if (const auto* row = dynamic_cast<const TaskItem*>(button->parent())) {
            claim(*row);
        }
    }
}

void TaskPanel::claim(const TaskItem& row)
{
    controller::GameManager* hub = controller::GameManager::i();
    controller::character::CharacterMain* main = mainCharacter();
    const data::TaskRow* task = data::TaskData::searchTask(row.type, row.step);
    // Everything is checked before the request goes out, so a finished row or a step without a
    // task record changes neither the account nor the tasks.
    if (!hub || !main || !task || row.finished()) {
        return;
    }
    // Copied out of the row because showList below disposes the rows, while the refusal callback
    // may still need the type and the reward much later.
    const int type = row.type;
    const int step = row.step;
    const int reward = task->reward;
    // A copy of the task's entry as it was before updateTask changes it. It stays null when no
    // entry has this type, and the callback then skips restoring the tasks.
    json before;
    for (const json& entry : main->tasks()) {
        if (plat::Json::intField(entry, "t") == type) {
            before = entry;
        }
    }
    // A weak pointer lets the pending request outlive the panel without keeping it alive.
    std::weak_ptr<plat::DisplayObject> self = weak_from_this();
    controller::NetManager::getInstance().claimTask(type, [self, type, reward, before] {
        // A refusal can come after the panel closed: the bag and the tasks are the hub's.
        takeBack(reward);
        if (controller::character::CharacterMain* owner = mainCharacter(); owner && before.is_object()) {
            // Only the entry of the claimed type is put back, so progress made on other tasks in
            // the meantime is kept.
            json tasks = owner->tasks();
            for (json& entry : tasks) {
                if (plat::Json::intField(entry, "t") == type) {
                    entry = before;
                }
            }
            owner->setTask(tasks);
        }
        controller::Popup::getInstance().message(lang(CLAIM_REFUSED_KEY));
        // The message above is shown either way, but the rows are redrawn only in a panel that
        // still exists and is not closing, since close disposes the row textures.
        if (auto panel = std::dynamic_pointer_cast<TaskPanel>(self.lock()); panel && !panel->closing()) {
            panel->refresh();
        }
    });
    hub->addReward(json(reward));
    main->updateTask(type, step);
    showList();
}

void TaskPanel::close()
{
    Logger::info(SOURCE, "close");
    // The row textures are shared through TaskItem rather than held by this panel, so they are
    // released here explicitly.
    TaskItem::disposeTextures();
    PanelCore::close();
}

void TaskPanel::dispose()
{
    _list.reset();
    // Still set if the panel is disposed before the plate's layout was ready.
    _plateLayout.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
