/*
 * Runs the village scene: loads its pictures, sound and texts, builds the signs and chest buttons,
 * then routes taps on them to panels, chest draws or the tutorial. show() preloads, build() lays
 * out the buttons, and ready() fills the scene, starts the countdown timer and hands over to the
 * tutorial entry, which decides when input opens. A tap passes the tutorial gate, then the
 * button's own state, then the server's feature switches before anything opens. Input is switched
 * off during a draw and comes back through enableInput(), which also refreshes the badges. close()
 * resets _owner first, then releases the listener, the timer and the children.
 */
#include "mobile/view/MainScene.h"

#include "controller/Account.h"
#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/ISNSManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/account/FreeChest.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "data/TaskData.h"
#include "data/UIData.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/PopupView.h"
#include "mobile/view/StatusBar.h"
#include "platform/audio/Sound.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/SoundFile.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vk::mobile::view {

using controller::GameManager;
using controller::Popup;
using controller::QuestManager;
using controller::TutorialManager;
using controller::TutorialSubStep;
using controller::character::CharacterMain;
using nlohmann::json;
using plat::Json;
using vk::utils::Logger;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "MainScene";
constexpr const char* SELECT = "select";
constexpr const char* FORBID = "forbid";
constexpr const char* TAB_TREASURE = "PaymentPanel_TreasureTab";
constexpr const char* TAB_FRIEND_HUB = "FriendHub";
constexpr const char* STATUS_STAMINA = "btnStamina";
constexpr const char* STATUS_OPTION = "btnOption";

// One row of the tutorial gate: the step's button, the sub-step it reacts at and sets, its panel.
struct TutorialGate
{
    const char* step;
    const char* button;
    // The tap counts only while the tutorial's sub-step equals this value exactly; otherwise the
    // gate answers with the forbid sound.
    TutorialSubStep before;
    TutorialSubStep after;
    const char* panel;
    const char* tab;
};

// tutorialButton() stops at the first row whose step matches, so a second row for the same step
// would never be reached. Steps without a row, such as STEP_7 or STEP_10, leave taps to the
// ordinary handling.
constexpr TutorialGate GATES[] = {
    {TutorialManager::STEP_2, MainScene::BTN_PROFILE, 2.1, 2.2, "ProfilePanel", ""},
    {TutorialManager::STEP_3, MainScene::BTN_PAYMENT, 3.1, 3.2, "PaymentPanel", TAB_TREASURE},
    {TutorialManager::STEP_4, MainScene::BTN_QUEST, 4.1, 4.2, "QuestPanel", ""},
    {TutorialManager::STEP_5, MainScene::BTN_GUARDIAN, 5.1, 5.2, "GuardianPanel", ""},
    {TutorialManager::STEP_6, MainScene::BTN_QUEST, 6.1, 6.2, "QuestPanel", ""},
};

// The panel and tab each sign opens.
struct ButtonAction
{
    const char* button;
    const char* panel;
    const char* tab;
};

// The two chest buttons are absent because openButton() sends them to draw() before it searches
// here. An empty tab is still handed to showPanel() as an empty string.
constexpr ButtonAction ACTIONS[] = {
    {MainScene::BTN_MARKET, "MarketPanel", ""},
    {MainScene::BTN_QUEST, "QuestPanel", ""},
    {MainScene::BTN_PROFILE, "ProfilePanel", ""},
    {MainScene::BTN_PAYMENT, "PaymentPanel", TAB_TREASURE},
    {MainScene::BTN_SOCIAL, "FriendListPanel", TAB_FRIEND_HUB},
    {MainScene::BTN_MAIL, "MailPanel", ""},
    {MainScene::BTN_TASK, "TaskPanel", ""},
    {MainScene::BTN_NEWS, "NewsEventPanel", ""},
    {MainScene::BTN_GUARDIAN, "GuardianPanel", ""},
    {MainScene::BTN_TAMA, "TamaPanel", ""},
    {MainScene::BTN_ARENA, "ArenaPanel", ""},
    {MainScene::BTN_EVENT, "EventWorldcup2014", ""},
};

// Null while there is no GameManager or it holds no character, so callers test the result before
// use.
CharacterMain* mainCharacter()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

std::optional<std::string> tutorialStep()
{
    return TutorialManager::getInstance().getStep();
}

// False when no tutorial step is set. The comparison is by text, since one side is a std::string,
// so it does not depend on both pointing at the same constant.
bool onStep(const std::optional<std::string>& step, const char* which)
{
    return step && *step == which;
}

// The hand-written table of the chests and their countdowns.
json layoutData()
{
    const json title = {{"size", 20}, {"color", 0xFFFFFF}, {"vAlign", "top"}, {"hAlign", "center"}};
    const json timer = {{"size", 24}, {"color", 0x0FFFFF}, {"vAlign", "top"}, {"hAlign", "center"}};
    // The chest buttons stand ahead of the texts that name them in "attach". The two timer fields
    // carry no text of their own: refresh() writes it.
    return json::array({
        {{"name", MainScene::BTN_DRAW_1},
         {"type", utils::UICreator::BUTTON},
         {"texture", MainScene::TEXTURE_ORDINARY},
         {"x", 570},
         {"y", 515}},
        {{"name", MainScene::BTN_DRAW_2},
         {"type", utils::UICreator::BUTTON},
         {"texture", MainScene::TEXTURE_PREMIUM},
         {"x", 700},
         {"y", 515}},
        {{"name", MainScene::TIMER_TITLE_1},
         {"type", utils::UICreator::TEXT_FIELD},
         {"width", 110},
         {"attach", MainScene::BTN_DRAW_1},
         {"x", 3},
         {"y", 0},
         {"text", "Next in:"},
         {"textFormat", title}},
        {{"name", MainScene::DRAW_TIMER_1},
         {"type", utils::UICreator::TEXT_FIELD},
         {"width", 110},
         {"attach", MainScene::BTN_DRAW_1},
         {"x", 3},
         {"y", 25},
         {"textFormat", timer}},
        {{"name", MainScene::TIMER_TITLE_2},
         {"type", utils::UICreator::TEXT_FIELD},
         {"width", 110},
         {"attach", MainScene::BTN_DRAW_2},
         {"x", 3},
         {"y", 0},
         {"text", "Next in:"},
         {"textFormat", title}},
        {{"name", MainScene::DRAW_TIMER_2},
         {"type", utils::UICreator::TEXT_FIELD},
         {"width", 110},
         {"attach", MainScene::BTN_DRAW_2},
         {"x", 3},
         {"y", 25},
         {"textFormat", timer}},
    });
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. A text key used in this scene's messages belongs in langKeys as well.
const utils::AssetManifest& MainScene::assets()
{
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .symbols = {{UI_NAME, std::vector<std::string>(BUTTONS.begin(), BUTTONS.end())}},
        .textures = {"circlebg", "icon_arrow"},
        .sounds = {SELECT, FORBID},
        .files = {"assets/textures/background/village.png", "assets/textures/background/village.xml",
                  "assets/textures/village/menubtn.png", "assets/textures/village/menubtn.xml",
                  "assets/sounds/main/Dozov Uziz.mp3"},
        .langKeys = {"loading4", "q2", "t2_1", "t2_2", "t3_19", "t4_1", "t4_2", "t4_3", "t4_4", "t5_1",
                     "t5_2", "t5_3", "t6_1", "t7_1", "t7_2", "t9_1", "t9_2", DRAW_REFUSED},
    };
    return list;
}

MainScene::MainScene()
{
    setName(VIEW_NAME);
    _backgroundLayer = std::make_shared<plat::Sprite>();
    _backgroundLayer->setName(BACKGROUND_LAYER);
    // Added before the menu layer, so it is drawn beneath it. The converted symbol and the
    // tutorial arrow go into this layer, while badges are added to the scene itself and therefore
    // lie above both layers.
    addChild(_backgroundLayer);
    _menuLayer = std::make_shared<plat::Sprite>();
    _menuLayer->setName(MENU_LAYER);
    addChild(_menuLayer);
}

MainScene::~MainScene() = default;

// Ties a callback to _owner, which close() resets before it takes anything else apart. Work that
// finishes later, such as loading, messages and server replies, is passed through here or through
// _owner directly.
std::function<void()> MainScene::bound(std::function<void()> fn) const
{
    return _owner.bind(std::move(fn));
}

// Looks inside the converted symbol only, and gives null before build() and after close(). Badges
// are children of the scene, so they are found with getChildByName() on the scene instead.
std::shared_ptr<plat::DisplayObject> MainScene::child(const std::string& name) const
{
    return _ui ? _ui->getChildByName(name) : nullptr;
}

// ---- opening ----

void MainScene::show()
{
    // The loading display opened here is closed in ready(), after both the preload and the
    // symbol's conversion have called back.
    GameManager* hub = GameManager::i();
    if (hub && hub->gameStage) {
        hub->gameStage->showLoading(lang("loading4"));
    }
    controller::AssetCore::i().preloadScene(
        VIEW_NAME, _owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
                       [this](const std::shared_ptr<plat::AssetSet>& set) {
                           // Kept as a member because the layout, the background picture and the
                           // music are all taken from it later.
                           _sceneAssets = set;
                           build();
                       })));
}

void MainScene::build()
{
    // The callback dereferences _ui, so it has to run after this assignment is complete, not from
    // inside the converter's constructor.
    _ui = std::make_shared<utils::UIConverter>(UI_NAME, bound([this] {
                                                   json table = layoutData();
                                                   utils::UICreator::renderLayout(*_ui, table,
                                                                                  _sceneAssets.get());
                                                   if (auto payment = child(BTN_PAYMENT)) {
                                                       payment->setY(PAYMENT_Y);
                                                   }
                                                   // Comes last in the callback, because ready() looks
                                                   // up chest texts and buttons that the layout step
                                                   // has just added.
                                                   ready();
                                               }));
    _backgroundLayer->addChild(_ui);
}

void MainScene::ready()
{
    GameManager* hub = GameManager::i();
    if (hub && hub->gameStage) {
        hub->gameStage->closeLoading();
    }
    std::shared_ptr<plat::Texture> picture = _sceneAssets ? _sceneAssets->getTexture(PICTURE) : nullptr;
    if (picture) {
        auto image = std::make_shared<plat::Image>(picture);
        image->setName(PICTURE);
        image->setWidth(data::Config::STAGE_WIDTH);
        image->setHeight(data::Config::STAGE_HEIGHT);
        image->setTouchable(false);
        // Index 0 puts the picture behind the symbol that build() already added; a plain addChild
        // would cover the buttons. A missing picture is logged and the scene opens without it.
        _backgroundLayer->addChildAt(image, 0);
    } else {
        Logger::error(SOURCE, "ready :: no picture >> %s", PICTURE);
    }
    if (hub && hub->gameStage) {
        hub->gameStage->addToLayer(data::SceneData::L_MENU, StatusBar::getInstance());
    }
    // Both the sound and the GameManager are needed to play; if either is absent the scene goes on
    // in silence and the log line names the music.
    if (const auto music = _sceneAssets ? _sceneAssets->getSound(MUSIC) : nullptr; music && hub) {
        hub->playSound(plat::Sound::fromBytes(music->bytes, MUSIC));
    } else {
        Logger::error(SOURCE, "ready :: no music >> %s", MUSIC);
    }
    if (auto chat = child(BTN_CHAT)) {
        chat->setVisible(false);
    }

    // The first call decides whether the countdown texts are visible, the second fills them in, so
    // the right time shows before the timer's first tick.
    refreshFreeChestDisplay();
    refresh();
    // The tick rewrites the countdown text only; visibility is worked out again on
    // FREECHEST_UPDATE. The handle is kept so that close() can stop the timer.
    _freeChestTimer = controller::EventManager::getInstance().createTimer(bound([this] { refresh(); }), 1.0);
    plat::FrameClock::main().setRepeatCount(_freeChestTimer, 0);
    // This listener captures the scene directly instead of going through _owner, so close() must
    // remove it by its handle before the scene goes away.
    _chestListener = controller::EventManager::getInstance().addEventListener(
        controller::EventManager::FREECHEST_UPDATE, [this](plat::Event&) { refreshFreeChestDisplay(); });

    applySwitches();
    // Must be set before the tutorial entry runs: enableInput() returns at once while this is
    // false, and the village would stay closed to taps.
    _ready = true;
    runTutorialEntry();
}

// Reads the array at BUTTON_ENABLED, then this scene's name. A missing list quietly enables
// nothing, a list of another type is logged and enables nothing, and entries that are not strings
// are passed over.
bool MainScene::serverEnables(const std::string& button, const json& uiControl)
{
    const json& list = Json::field(Json::field(uiControl, "BUTTON_ENABLED"), VIEW_NAME);
    if (list.is_null()) {
        return false;
    }
    if (!list.is_array()) {
        Logger::error(SOURCE, "applySwitches :: BUTTON_ENABLED cannot be read, nothing enabled >> %s", list);
        return false;
    }
    return std::any_of(list.begin(), list.end(), [&](const json& name) {
        return name.is_string() && name.get<std::string>() == button;
    });
}

// The local list hides first and the server's list shows afterwards, so a button named in both
// ends up visible and touchable. A button in neither list keeps the state it had.
void MainScene::applySwitches()
{
    const auto& disabled = data::UIData::BUTTON_DISABLED();
    const auto own = disabled.find(VIEW_NAME);
    GameManager* hub = GameManager::i();
    // A local copy that outlives the loop, since serverEnables() works on references into it.
    const json control = hub ? hub->uiControl() : json();
    for (const char* name : BUTTONS) {
        auto button = child(name);
        if (!button) {
            continue;
        }
        if (own != disabled.end() &&
            std::find(own->second.begin(), own->second.end(), name) != own->second.end()) {
            button->setVisible(false);
            button->setTouchable(false);
        }
        if (serverEnables(name, control)) {
            button->setVisible(true);
            button->setTouchable(true);
        }
    }
}

// Needs the scene to be owned by a shared_ptr already, because shared_from_this() throws
// otherwise; it cannot be called from the constructor.
void MainScene::fadeIn()
{
    setAlpha(0);
    utils::TweenBite::toAlpha(std::static_pointer_cast<plat::DisplayObject>(shared_from_this()), 1, FADE_IN);
}

void MainScene::message(std::vector<std::string> keys, std::function<void()> then)
{
    std::vector<std::string> texts;
    for (const std::string& key : keys) {
        texts.push_back(lang(key));
    }
    // An empty follow-up is passed on as an empty Callback. Wrapping it would produce something
    // that looks callable with nothing behind it.
    Popup::getInstance().message(texts, then ? bound(std::move(then)) : Popup::Callback{});
}

// Chooses how the scene starts. STEP_1 goes straight into quest 2 and STEP_2 opens input from its
// message. STEP_4, STEP_7 and STEP_9 leave everything to refreshTutorial(). All the others,
// including no step at all, reach afterEntry(), the one place here that dispatches SCENE_READY.
void MainScene::runTutorialEntry()
{
    TutorialManager& tutorial = TutorialManager::getInstance();
    const std::optional<std::string> step = tutorialStep();
    if (onStep(step, TutorialManager::STEP_1)) {
        fadeIn();
        tutorial.setStepData(1);
        QuestManager::getInstance().initQuest(2);
        QuestManager::getInstance().startQuest();
        return;
    }
    if (onStep(step, TutorialManager::STEP_2)) {
        tutorial.setStepData(2.1);
        fadeIn();
        putArrow(BTN_PROFILE);
        message({"t2_1", "t2_2"}, [this] { enableInput(); });
        return;
    }
    if (onStep(step, TutorialManager::STEP_4) || onStep(step, TutorialManager::STEP_7) ||
        onStep(step, TutorialManager::STEP_9)) {
        refreshTutorial();
        return;
    }
    if (onStep(step, TutorialManager::STEP_3) || onStep(step, TutorialManager::STEP_5) ||
        onStep(step, TutorialManager::STEP_6)) {
        // These steps go on to afterEntry(), so input is enabled here and once more from the
        // message's callback; listenScene() keeps that from doubling the listener.
        refreshTutorial();
    } else if (onStep(step, TutorialManager::STEP_10)) {
        message({"t9_1", "t9_2"}, nullptr);
    }
    afterEntry();
}

void MainScene::afterEntry()
{
    Logger::info(SOURCE, "afterEntry :: the village takes input");
    enableInput();
    controller::EventManager::getInstance().dispatchEventWith(controller::EventManager::SCENE_READY);
}

// Callable without a scene at hand. It does nothing when there is no stage or when the current
// scene is not the village, because the dynamic_cast then gives null.
void MainScene::refreshShownTutorial()
{
    controller::GameManager* game = controller::GameManager::i();
    if (auto* village =
            game && game->gameStage ? dynamic_cast<MainScene*>(game->gameStage->curScene()) : nullptr) {
        village->refreshTutorial();
    }
}

// Sets up the lesson for the current step: its sub-step, arrow and message. A repeated call starts
// the lesson over, except in STEP_6 while the sub-step is 6.1. STEP_1, STEP_2 and STEP_10 have no
// branch here.
void MainScene::refreshTutorial()
{
    TutorialManager& tutorial = TutorialManager::getInstance();
    const std::optional<std::string> step = tutorialStep();
    if (onStep(step, TutorialManager::STEP_3)) {
        fadeIn();
        putArrow(BTN_PAYMENT);
        message({"t3_19"}, [this] {
            // The sub-step moves to 3.1 only once the message calls back. Until then the gate for
            // the payment sign, which waits for 3.1, refuses the tap even though input may already
            // be on.
            TutorialManager::getInstance().setStepData(3.1);
            enableInput();
        });
    } else if (onStep(step, TutorialManager::STEP_4)) {
        tutorial.setStepData(4.1);
        putArrow(BTN_QUEST);
        message({"t4_1", "t4_2", "t4_3", "t4_4"}, [this] { enableInput(); });
    } else if (onStep(step, TutorialManager::STEP_5)) {
        tutorial.setStepData(5.1);
        putArrow(BTN_GUARDIAN);
        message({"t5_1", "t5_2", "t5_3"}, [this] { enableInput(); });
    } else if (onStep(step, TutorialManager::STEP_6)) {
        // Breaks a loop: the message's callback calls enableInput(), which in STEP_6 calls this
        // method again. With 6.1 already set the second pass ends here; without the check each
        // closed message would bring up the next. After the quest sign has moved the sub-step to
        // 6.2, a return to the village in the same step does show the lesson again.
        if (tutorial.stepData() == TutorialSubStep(6.1)) {
            return;
        }
        tutorial.setStepData(6.1);
        putArrow(BTN_QUEST);
        message({"t6_1"}, [this] { enableInput(); });
    } else if (onStep(step, TutorialManager::STEP_7)) {
        message({"t7_1", "t7_2"}, [] {
            if (GameManager* hub = GameManager::i()) {
                hub->changeScene(std::string(data::SceneData::LANDING), "input");
            }
        });
    } else if (onStep(step, TutorialManager::STEP_9)) {
        Popup::getInstance().playStoryEvent(bound([] {
            TutorialManager::getInstance().setStepData(9);
            QuestManager::getInstance().initQuest(1);
            QuestManager::getInstance().startQuest();
        }));
    }
}

// Keeps a single tutorial arrow, a third of the way across the button: one at x 300 with width 90
// gets it at 330. If the button is missing, an earlier arrow stays, since the return comes before
// removeArrow(). Button coordinates are used unchanged in the background layer, which fits only
// while _ui sits at that layer's origin.
void MainScene::putArrow(const char* button)
{
    auto target = child(button);
    if (!target) {
        Logger::error(SOURCE, "putArrow :: no button >> %s", button);
        return;
    }
    removeArrow();
    auto arrow = utils::UICreator::createArrow();
    arrow->setX(target->x() + target->width() / 3);
    arrow->setY(target->y());
    _backgroundLayer->addChild(arrow);
    utils::TweenVibration::create(arrow);
    utils::LessonPointer::log(button, target);
}

// Finds the arrow by its shared name in the background layer. The skill arrow is renamed and hangs
// on the scene, so it is not taken away here.
void MainScene::removeArrow()
{
    if (auto arrow = _backgroundLayer->getChildByName(utils::UICreator::ARROW)) {
        arrow->removeFromParent(true);
    }
}

// ---- input ----

void MainScene::enableInput()
{
    // A callback can arrive before ready() has finished or after close(); neither may start
    // listening.
    if (!_ready) {
        return;
    }
    const std::optional<std::string> step = tutorialStep();
    // In STEP_6 only the scene itself listens: the status bar and the badges are left alone.
    if (onStep(step, TutorialManager::STEP_6)) {
        refreshTutorial();
        listenScene();
        return;
    }
    // When a story quest is due, its message has taken over and input stays off, so neither the
    // date check nor the badges run.
    if (!step && startStoryQuest()) {
        return;
    }
    if (!step) {
        controller::EventManager::getInstance().checkNewDate();
    }
    refreshNotifications();
    listen();
}

void MainScene::listenScene()
{
    // Input comes back from several paths (a message's close, a panel's close): one listener.
    removeEventListeners(plat::TouchEvent::TOUCH);
    // Named through the base class on purpose: a plain enableInput() would call this class's
    // override and recurse through listen() or the STEP_6 branch.
    SceneCore::enableInput();
}

void MainScene::listen()
{
    // The line the road scripts wait on before a tap on the village.
    Logger::info(SOURCE, "enableInput >> %s", VIEW_NAME);
    listenScene();
    std::shared_ptr<StatusBar> bar = StatusBar::getInstance();
    // The status bar is shared and can outlast one round of input, so the previous touch listener
    // is dropped first; otherwise one tap would be handled twice.
    bar->removeEventListeners(plat::TouchEvent::TOUCH);
    bar->addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) {
        if (const plat::TouchEvent* touch = plat::TouchEvent::from(event)) {
            onStatusBarTouch(*touch);
        }
    });
}

void MainScene::disableInput()
{
    SceneCore::disableInput();
    // The check avoids asking for a bar that is not there, which matters in close(), where the bar
    // has just been disposed of. All of the bar's listeners go, not just the touch one.
    if (StatusBar::exists()) {
        StatusBar::getInstance()->removeAllEventListeners();
    }
}

// Starts the first listed quest that is not done but whose requirement is. With quests 1 and 2
// done, an entry with id 5 and requirement 2 starts, while id 6 with requirement 5 waits. An entry
// whose requirement is 0 or less is never started here. Returns true when a message was put up,
// which tells enableInput() to stop.
bool MainScene::startStoryQuest()
{
    GameManager* hub = GameManager::i();
    CharacterMain* main = mainCharacter();
    if (!hub || !main) {
        return false;
    }
    const json& done = main->quests();
    auto completed = [&](int id) {
        return done.is_array() &&
               std::any_of(done.begin(), done.end(), [&](const json& q) { return Json::toInt(q) == id; });
    };
    for (const json& quest : hub->questEvents()) {
        const int id = Json::intField(quest, "id");
        const int requirement = Json::intField(quest, "requirement");
        if (id <= 0 || completed(id) || requirement <= 0 || !completed(requirement)) {
            continue;
        }
        SceneCore::disableInput();
        Popup::getInstance().message(lang("q2"), bound([id] {
                                         QuestManager::getInstance().initQuest(id);
                                         QuestManager::getInstance().startQuest();
                                     }));
        return true;
    }
    return false;
}

void MainScene::inputEvent(const plat::TouchEvent& event)
{
    // Acts on the release of a finger only, so a press or a drag opens nothing until it ends.
    const std::optional<plat::Touch> touch = event.getTouch(this, plat::TouchPhase::Ended);
    if (!touch) {
        return;
    }
    plat::Button* button = utils::UICreator::isButtonTouch(&*touch);
    if (!button) {
        return;
    }
    onButton(button->name(), *button);
}

// True means the tap is used up, whether it was accepted or refused. In STEP_4 at 4.1, the quest
// sign sets 4.2 and opens QuestPanel; a second tap finds 4.2 instead of 4.1 and gets the forbid
// sound, as does any other sign.
bool MainScene::tutorialButton(const std::string& step, const std::string& name)
{
    for (const TutorialGate& gate : GATES) {
        if (step != gate.step) {
            continue;
        }
        TutorialManager& tutorial = TutorialManager::getInstance();
        if (name != gate.button || tutorial.stepData() != gate.before) {
            PopupView::playCommonSound(FORBID);
            return true;
        }
        // Moved on before the panel is shown, so whatever the panel reads while opening is already
        // the new sub-step.
        tutorial.setStepData(gate.after);
        removeArrow();
        controller::PanelManager::getInstance().showPanel(gate.panel, gate.tab);
        PopupView::playCommonSound(SELECT);
        return true;
    }
    return false;
}

void MainScene::onButton(const std::string& name, plat::Button& button)
{
    // The tutorial gate comes first, so a gated step bypasses both the button's enabled state and
    // the feature switches below.
    if (const std::optional<std::string> step = tutorialStep(); step && tutorialButton(*step, name)) {
        return;
    }
    if (!button.enabled()) {
        PopupView::playCommonSound(FORBID);
        return;
    }
    PopupView::playCommonSound(SELECT);
    if (featureDisabled(name)) {
        return;
    }
    openButton(name);
}

// True means a notice was shown and the tap must go no further. The switch is an object under this
// scene's name that maps a button to a text key; a key the language data lacks is replaced by
// FEATURE_FALLBACK.
bool MainScene::featureDisabled(const std::string& name)
{
    GameManager* hub = GameManager::i();
    const json control = hub ? hub->uiControl() : json();
    const json& all = Json::field(control, "FEATURE_DISABLED");
    // Having no entry for this scene is the ordinary case and returns without a log line. A value
    // that is neither null nor an object gets past this test, makes at() throw, and ends in the
    // handler below.
    if (all.is_null() || (all.is_object() && !all.contains(VIEW_NAME))) {
        return false;
    }
    try {
        const json& features = all.at(VIEW_NAME);
        if (!features.is_object() || !features.contains(name)) {
            return false;
        }
        const std::string key = features.at(name).get<std::string>();
        const bool known = controller::LanguageManager::getInstance().has(key);
        Popup::getInstance().message(known ? lang(key) : std::string(FEATURE_FALLBACK));
        return true;
    } catch (const std::exception& e) {
        // A switch list that cannot be read: the tap goes on as if none applied.
        Logger::error(SOURCE, "feature status error :: %s", e.what());
        return false;
    }
}

// Chests ask the server for a prize, so they are sorted out before the panel table. A name found
// in neither place is ignored without a log line.
void MainScene::openButton(const std::string& name)
{
    if (name == BTN_DRAW_1) {
        draw(controller::account::FreeChest::HR3);
        return;
    }
    if (name == BTN_DRAW_2) {
        draw(controller::account::FreeChest::HR36);
        return;
    }
    for (const ButtonAction& action : ACTIONS) {
        if (name == action.button) {
            controller::PanelManager::getInstance().showPanel(action.panel, action.tab);
            return;
        }
    }
}

void MainScene::onStatusBarTouch(const plat::TouchEvent& event)
{
    std::shared_ptr<StatusBar> bar = StatusBar::getInstance();
    const std::optional<plat::Touch> touch = event.getTouch(bar.get(), plat::TouchPhase::Ended);
    plat::Button* button = touch ? utils::UICreator::isButtonTouch(&*touch) : nullptr;
    if (!button) {
        return;
    }
    const std::optional<std::string> step = tutorialStep();
    // Only these two steps lock the status bar; in the other steps its buttons answer as usual.
    if (onStep(step, TutorialManager::STEP_2) || onStep(step, TutorialManager::STEP_3)) {
        PopupView::playCommonSound(FORBID);
        return;
    }
    GameManager* hub = GameManager::i();
    if (button->name() == STATUS_STAMINA && hub) {
        hub->restoreStamina();
    } else if (button->name() == STATUS_OPTION) {
        controller::PanelManager::getInstance().showPanel("OptionPanel");
    }
}

// ---- free chests ----

void MainScene::refresh()
{
    const controller::account::FreeChest* chests = controller::Account::getInstance().freeChest();
    const std::int64_t now = vk::utils::TimeUtil::nowMs();
    const std::pair<const char*, const char*> rows[] = {{controller::account::FreeChest::HR3, DRAW_TIMER_1},
                                                        {controller::account::FreeChest::HR36, DRAW_TIMER_2}};
    for (const auto& [chest, field] : rows) {
        const auto* record = chests ? chests->getRecord(chest) : nullptr;
        const int remain = record ? record->getRemainTime(now) : 0;
        if (auto text = std::dynamic_pointer_cast<plat::TextField>(child(field))) {
            text->setText(remain > 0 ? vk::utils::TimeUtil::formatSecondsDisplay(remain) : "");
        }
    }
}

// Shows a chest's title and countdown together while it still has time to wait, and hides both
// otherwise. A chest without a record counts as not waiting.
void MainScene::refreshFreeChestDisplay()
{
    Logger::debug(SOURCE, "refreshFreeChestDisplay");
    const controller::account::FreeChest* chests = controller::Account::getInstance().freeChest();
    const std::int64_t now = vk::utils::TimeUtil::nowMs();
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {controller::account::FreeChest::HR3, TIMER_TITLE_1, DRAW_TIMER_1},
        {controller::account::FreeChest::HR36, TIMER_TITLE_2, DRAW_TIMER_2}};
    for (const auto& [chest, title, timer] : rows) {
        const auto* record = chests ? chests->getRecord(chest) : nullptr;
        const bool waiting = record && record->getRemainTime(now) > 0;
        for (const char* name : {title, timer}) {
            if (auto text = child(name)) {
                text->setVisible(waiting);
            }
        }
    }
}

void MainScene::draw(const std::string& chest)
{
    // Input goes off before the request so a second tap cannot send another draw. Each path
    // through onDrawReply() arranges for it to come back.
    disableInput();
    controller::NetManager::getInstance().requestService(
        DRAW_PATH, json{{"chestType", chest}},
        _owner.bind(std::function<void(const json&)>(
            [this, chest](const json& reply) { onDrawReply(chest, reply); })));
}

// Three things are required: a positive id, an asset record for it in the game, and a non-empty
// "u" field.
bool MainScene::isPrize(const json& item)
{
    const int id = Json::intField(item, "id");
    const GameManager* hub = GameManager::i();
    return hub && id > 0 && hub->getAssetData(id) && !Json::textField(item, "u").empty();
}

void MainScene::onDrawReply(const std::string& chest, const json& reply)
{
    controller::account::FreeChest* chests = controller::Account::getInstance().freeChest();
    // Taken over before the status is looked at, so a refused draw also updates the chests and the
    // wait shown below comes from the server's latest data.
    if (chests && reply.is_object() && reply.contains("free_chest")) {
        chests->setServerData(reply["free_chest"]);
    }
    CharacterMain* main = mainCharacter();
    if (Json::intField(reply, "status") <= 0) {
        const auto* record = chests ? chests->getRecord(chest) : nullptr;
        const int remain = record ? record->getRemainTime() : 0;
        Popup::getInstance().message(NOT_READY + vk::utils::TimeUtil::formatSecondsDisplay(remain));
        enableInput();
        return;
    }
    // A prize the game has no record of cannot be shown or kept: refused, the bag stays as it was.
    const json& item = Json::field(reply, "item");
    if (!main || !isPrize(item)) {
        Logger::error(SOURCE, "draw :: the prize cannot be read, nothing enters the bag >> %s", reply);
        Popup::getInstance().message(lang(DRAW_REFUSED));
        enableInput();
        return;
    }
    // The prize enters the bag before the reveal, so closing the reveal early cannot lose it.
    main->insertInv(item);
    auto reveal = std::make_shared<DrawPanel>();
    reveal->setAssetId(Json::intField(item, "id"));
    std::function<void()> back = bound([this] { enableInput(); });
    // Input returns when the reveal leaves the stage, not when it appears, so the village cannot
    // be tapped beneath it.
    reveal->addEventListener(plat::Event::REMOVED_FROM_STAGE, [back](plat::Event&) { back(); });
    reveal->show();
}

// ---- badges ----

void MainScene::putNotice(const char* name, const char* button, int number, bool topLeft, bool blinks)
{
    if (auto old = getChildByName(name)) {
        old->removeFromParent(true);
    }
    auto target = child(button);
    if (number <= 0 || !target) {
        return;
    }
    auto notice = utils::UICreator::createNotice(name, std::to_string(number));
    // The badge overlaps its button, so it must let touches through or it would swallow taps
    // there.
    notice->setTouchable(false);
    const double x =
        topLeft ? target->x() - notice->width() / 3 : target->x() + target->width() - target->width() / 3;
    notice->setX(x);
    notice->setY(target->y() - notice->height() / 3);
    addChild(notice);
    if (blinks) {
        utils::TweenBite::blink(notice);
    }
}

// One arrow stands for any number of trainable skills, so the search ends at the first. The old
// arrow goes first, which clears it when nothing can be trained any more.
void MainScene::putSkillArrow()
{
    if (auto old = getChildByName(SKILL_ARROW)) {
        old->removeFromParent(true);
    }
    GameManager* hub = GameManager::i();
    CharacterMain* main = mainCharacter();
    auto target = child(BTN_PROFILE);
    if (!hub || !main || !target) {
        return;
    }
    for (const json& skill : hub->skillData()) {
        const int id = Json::intField(skill, "id");
        if (id > 0 && main->isTrainable(id, false)) {
            auto arrow = utils::UICreator::createArrow("up");
            arrow->setName(SKILL_ARROW);
            arrow->setX(target->x() + target->width() - arrow->width());
            arrow->setY(target->y() - arrow->height() / 3);
            addChild(arrow);
            utils::TweenBite::blink(arrow);
            return;
        }
    }
}

void MainScene::refreshNotifications()
{
    // Badges are left untouched during the tutorial and while there is no symbol to place them on.
    if (tutorialStep() || !_ui) {
        return;
    }
    CharacterMain* main = mainCharacter();
    if (!main) {
        return;
    }
    // The quotient is cut to a whole number: points for two and a half notices show 2, and fewer
    // than PAL_PER_NOTICE show no badge.
    putNotice(NOTICE, BTN_PAYMENT, main->pal() / PAL_PER_NOTICE, true, true);
    putSkillArrow();
    putNotice(MAIL_NOTICE, BTN_MAIL, controller::Account::getInstance().mail, false, true);

    int tasks = 0;
    for (const json& task : main->tasks()) {
        const data::TaskRow* row =
            data::TaskData::searchTask(Json::intField(task, "t"), Json::intField(task, "s"));
        // A task counts once its value has reached the amount in its table row; one without a row
        // is left out.
        if (row && Json::intField(task, "v") >= row->amount) {
            ++tasks;
        }
    }
    putNotice(TASK_NOTICE, BTN_TASK, tasks, false, true);

    if (GameManager::snsManager && GameManager::snsManager->isEnabled()) {
        const json& asked = main->lv_up_request();
        // Requests still open at this level. Anything but an array counts as none asked, which
        // leaves the full number; once all are used the result is 0 or less and the badge
        // disappears.
        const int left = REQUESTS_PER_LEVEL - static_cast<int>(asked.is_array() ? asked.size() : 0);
        putNotice(REQUEST_NOTICE, BTN_SOCIAL, left, false, false);
    }
    putNotice(QUEST_NOTICE, BTN_QUEST,
              static_cast<int>(QuestManager::getInstance().getImcompleteQuests().size()), false, false);
}

// ---- closing ----

void MainScene::close()
{
    // Comes first so that callbacks bound to the scene are let go before the things they use are
    // taken down.
    _owner.reset();
    if (GameManager* hub = GameManager::i()) {
        hub->stopSound();
    }
    if (_chestListener) {
        controller::EventManager::getInstance().removeEventListener(_chestListener);
        // Handles are zeroed once released, so a second close() skips them.
        _chestListener = 0;
    }
    if (_ui) {
        _ui->removeFromParent(true);
        _ui.reset();
    }
    if (_freeChestTimer) {
        controller::EventManager::getInstance().stopTimer(_freeChestTimer);
        _freeChestTimer = 0;
    }
    if (StatusBar::exists()) {
        StatusBar::getInstance()->dispose();
    }
    // Cleared so that a late enableInput() returns at once instead of listening on a closed scene.
    _ready = false;
    disableInput();
    SceneCore::close();
}

} // namespace vk::mobile::view
