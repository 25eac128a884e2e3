// The quest board: its tabs, its two states, its rows and the tutorial's one-row board.
#include "mobile/view/QuestPanel.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/QuestBoardRows.h"
#include "mobile/view/QuestItem.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "utils/TimeUtil.h"

#include <cmath>

namespace vk::mobile::view {

using controller::PanelManager;
using controller::QuestManager;
using controller::TutorialManager;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

// The button, list and title constants are child names in the panel's symbol. assets() declares
// them and uiReady(), buildRows() and buttonHandler() look children up by them, so a rename must
// match the symbol.
constexpr const char* BTN_NORMAL = "btnNormal";
constexpr const char* BTN_SPECIAL = "btnSpecial";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* POS_LIST = "posList";
constexpr const char* TITLE = "txt";

// Collects the ids the main character has completed, for QuestBoardRows::build(). Without a game
// manager or character the result is empty, so no quest counts as completed; entries that are not
// numbers are skipped.
std::vector<int> completedQuests()
{
    std::vector<int> ids;
    const controller::GameManager* hub = controller::GameManager::i();
    if (!hub || !hub->mainChar) {
        return ids;
    }
    const json& done = hub->mainChar->quests();
    if (done.is_array()) {
        for (const json& id : done) {
            if (id.is_number()) {
                ids.push_back(id.get<int>());
            }
        }
    }
    return ids;
}

} // namespace

const utils::AssetManifest& QuestPanel::assets()
{
    // Built once and returned by reference. The langKeys are the ones this panel passes to lang():
    // the two tab labels, the title and the tutorial message.
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .symbols = {{VIEW_NAME, {TITLE, POS_LIST, BTN_NORMAL, BTN_SPECIAL, BTN_CLOSE, "btnHelp"}}},
        .sounds = {SELECT, FORBID},
        .langKeys = {"btn33", "btn34", "q16", "t4_5"}};
    return list;
}

json& QuestPanel::completedCategories()
{
    // One object for the whole program, so the rows can read it without a pointer to their panel.
    // It outlives the panel, which is why close() empties it.
    static json shared = json::object();
    return shared;
}

QuestPanel::QuestPanel() : PanelCore(VIEW_NAME, VIEW_NAME) {}
QuestPanel::~QuestPanel() = default;

void QuestPanel::uiReady()
{
    _state = STATE_CATEGORY;
    const std::optional<std::string>& tab = PanelManager::getInstance().curTab();
    if (tab) {
        // The tab word "3" gives 3; a word that is not a number, or one that comes to 0, falls
        // back to the normal tab. With no word set, the member's initial value stays.
        const std::optional<double> word = Json::parseNumber(*tab);
        selectedType_ = word ? static_cast<int>(*word) : 0;
        if (selectedType_ == 0) {
            selectedType_ = QuestBoardRows::TAB_NORMAL;
        }
    }
    // The labels sit in the middle of the plates, as on every lacquer button.
    for (const auto& [name, key] : {std::pair{BTN_NORMAL, "btn33"}, std::pair{BTN_SPECIAL, "btn34"}}) {
        if (auto button = _ui->child<plat::Button>(name)) {
            button->setText(lang(key));
        }
    }
    if (auto title = _ui->child<plat::TextField>(TITLE)) {
        title->setText(lang("q16"));
    }
    // The slide-in, the background and the help button.
    PanelCore::uiReady();
    // The two lesson steps return early: buildRows() never runs for them, so _list stays null and
    // rows() stays empty.
    const std::optional<std::string> step = TutorialManager::getInstance().getStep();
    if (step == std::optional<std::string>(TutorialManager::STEP_4)) {
        showTutorial(TUTORIAL_QUEST_4);
        return;
    }
    if (step == std::optional<std::string>(TutorialManager::STEP_6)) {
        showTutorial(TUTORIAL_QUEST_6);
        return;
    }
    buildRows();
    enableInput();
}

void QuestPanel::buildRows()
{
    // Must come before the list gets its data: a QuestItem reads the state from here at its first
    // data and picks its layout by it.
    PanelManager::getInstance().data() = _state;
    auto place = _ui ? _ui->child<plat::Sprite>(POS_LIST) : nullptr;
    if (!place) {
        return;
    }
    // Each rebuild drops the old list with its rows and makes a new one, because a row keeps the
    // layout it made first and the two states need different layouts and sizes.
    place->removeChildren(0, -1, true);
    _list = utils::UICreator::createList(LIST_NAME, LIST_WIDTH, LIST_HEIGHT, "vertical");
    const bool listState = _state == STATE_LIST;
    _list->setItemSize(listState ? QuestItem::QUEST_WIDTH : QuestItem::CATEGORY_WIDTH,
                       listState ? QuestItem::QUEST_HEIGHT : QuestItem::CATEGORY_HEIGHT);
    // The list's own selection is off; taps reach onRowTapped() through eventTriggered().
    _list->setSelectable(false);
    _list->setItemRendererFactory([] { return std::make_shared<QuestItem>(); });
    guardScrolling(*_list);
    place->addChild(_list);

    const controller::GameManager* hub = controller::GameManager::i();
    static const json none = json::array();
    const std::vector<int> completed = completedQuests();
    // The time is floored to whole seconds, so 12.9 becomes 12, and one value serves the whole
    // build.
    const QuestBoardRows::Source source{
        hub ? hub->questData() : none, QuestManager::getInstance().timerQuests(), completed,
        static_cast<std::int64_t>(std::floor(vk::utils::TimeUtil::nowSeconds()))};
    // The builder is also handed completedCategories(), which the rows share, so it has to run
    // before setDataProvider() gives the rows their data.
    _data = QuestBoardRows::build(source, _state, selectedType_, _selectedCat, completedCategories());
    _list->setDataProvider(_data);
}

void QuestPanel::showTutorial(int questId)
{
    // The lesson's row is a quest, not a category, so the list state is stored before show() makes
    // the row read it.
    _state = STATE_LIST;
    PanelManager::getInstance().data() = _state;
    TutorialManager& tutorial = TutorialManager::getInstance();
    // Marks the lesson as waiting for the tap on the row; onTutorialTap() accepts a tap only at
    // 4.2 or 6.2.
    tutorial.setStepData(questId == TUTORIAL_QUEST_4 ? controller::TutorialSubStep(4.2)
                                                     : controller::TutorialSubStep(6.2));
    const controller::GameManager* hub = controller::GameManager::i();
    const json* quest = hub ? hub->getQuestData(questId) : nullptr;
    auto place = _ui->child<plat::Sprite>(POS_LIST);
    if (quest && place) {
        _tutorialRow = std::make_shared<QuestItem>();
        // The row gets a record of the same shape as a list entry, with the quest under "src";
        // onTutorialTap() later reads "id" back from it.
        _tutorialRow->show({{"src", *quest}, {"id", questId}, {"sort", 0}, {"time", 0}});
        place->addChild(_tutorialRow);
        std::shared_ptr<plat::DisplayObject> arrow = utils::UICreator::createArrow("down");
        // The arrow is added to _ui, not to the list's place, so the place's x is added in. An
        // arrow 40 wide stands (760 - 40) / 2 = 360 right of the place's left edge.
        arrow->setX(place->x() + (LIST_WIDTH - arrow->width()) / 2);
        arrow->setY(place->y());
        _ui->addChild(arrow);
        utils::TweenVibration::create(arrow);
        utils::LessonPointer::log("quest" + std::to_string(questId), _tutorialRow);
    }
    controller::Popup::getInstance().message(lang("t4_5"), {}, json{{"y", TUTORIAL_MESSAGE_Y}});
    enableInput();
}

void QuestPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    // While the lesson's row exists it takes the event, and the list branch below is not reached.
    if (_tutorialRow) {
        onTutorialTap(e);
        return;
    }
    if (_list) {
        const int row = tappedRow(e, *_list);
        if (row >= 0) {
            onRowTapped(row);
        }
    }
}

void QuestPanel::onTutorialTap(plat::Event& e)
{
    const std::optional<plat::Touch> touch = tapEnded(e);
    if (!touch) {
        return;
    }
    TutorialManager& tutorial = TutorialManager::getInstance();
    const controller::TutorialSubStep at = tutorial.stepData();
    // Sub-step 4.2 moves on to 4.3 and 6.2 to 6.3. As the accepted tap changes the sub-step, a
    // second tap ends in the FORBID branch and cannot select the quest twice.
    const bool four = at == controller::TutorialSubStep(4.2);
    if (!four && at != controller::TutorialSubStep(6.2)) {
        playSound(FORBID);
        return;
    }
    // The touch target may be a child deep inside the row, such as its icon or a text, so the
    // parents are climbed until the row is met. A target that is already gone locks to null and
    // counts as off the row.
    const std::shared_ptr<plat::DisplayObject> target = touch->target.lock();
    bool onRow = false;
    for (const plat::DisplayObject* at2 = target.get(); at2; at2 = at2->parent()) {
        if (at2 == _tutorialRow.get()) {
            onRow = true;
            break;
        }
    }
    if (!onRow) {
        return;
    }
    tutorial.setStepData(four ? controller::TutorialSubStep(4.3) : controller::TutorialSubStep(6.3));
    playSound(SELECT);
    QuestManager::getInstance().selectQuest(Json::intField(_tutorialRow->data(), "id"));
}

void QuestPanel::onRowTapped(int row)
{
    const json& picked = _list->itemAt(row);
    const int id = Json::intField(picked, "id");
    playSound(SELECT);
    if (_state == STATE_CATEGORY) {
        const controller::GameManager* hub = controller::GameManager::i();
        const json* quest = hub ? hub->getQuestData(id) : nullptr;
        // The category comes from the quest's record, or from the row's own "src" when there is no
        // record. It is stored before buildRows(), which filters by it and replaces the list that
        // picked came from.
        _selectedCat = quest ? Json::textField(*quest, "category")
                             : Json::textField(Json::field(picked, "src"), "category");
        _state = STATE_LIST;
        buildRows();
        return;
    }
    QuestManager::getInstance().selectQuest(id);
}

void QuestPanel::buttonHandler(plat::Event& e)
{
    const std::string name = pressed(e);
    if (_tutorialRow) {
        // The lesson's board takes only its row; the touch handler answers every tap.
        return;
    }
    if (name == BTN_NORMAL) {
        onTabTriggered(QuestBoardRows::TAB_NORMAL);
    } else if (name == BTN_SPECIAL) {
        onTabTriggered(QuestBoardRows::TAB_SPECIAL);
    } else if (name == BTN_CLOSE) {
        playSound(SELECT);
        closePanel();
    }
}

void QuestPanel::onTabTriggered(int type)
{
    playSound(SELECT);
    // From a quest list either tab leads back to the categories, even the tab already chosen.
    // Among the categories only a change of tab rebuilds the rows; the sound plays in each case.
    if (_state == STATE_LIST) {
        selectedType_ = type;
        _state = STATE_CATEGORY;
        buildRows();
    } else if (selectedType_ != type) {
        selectedType_ = type;
        buildRows();
    }
}

void QuestPanel::close()
{
    completedCategories() = json::object();
    _data = json::array();
    PanelCore::close();
}

void QuestPanel::dispose()
{
    // The panel's own references to the list and the lesson's row are let go before the base class
    // disposes of the rest.
    _list.reset();
    _tutorialRow.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
