/*
 * Shows the outcome of a won quest, pays out its XP and rewards, and leads back to the main scene.
 * show() loads the assets, build() lays out the screen and countXp() adds the XP; on a level-up
 * showLevelUp() plays first and waits for a tap, otherwise showResultReward() follows at once.
 * That step credits the rewards, shows their icons and adds the OK button, whose tap completes the
 * quest. _stateResult tells inputEvent() what a tap means, and input stays off between the steps
 * until waitForTap() turns it on. Payout happens while the screen is shown, not on OK, so each
 * step must run only once.
 */
#include "mobile/view/QuestResult.h"

#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/Formula.h"
#include "data/SceneData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ProgressBar.h"
#include "mobile/elements/RewardRow.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/PopupView.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vk::mobile::view {

using controller::GameManager;
using controller::QuestManager;
using controller::character::CharacterMain;
using data::AssetData;
using data::Config;
using elements::ProgressBar;
using elements::TextFieldExtended;
using nlohmann::json;
using plat::Json;
using vk::utils::Logger;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "QuestResult";
constexpr const char* SELECT = "select";
constexpr const char* LEVEL_UP_WORD = "LEVEL UP";
constexpr std::uint32_t LEVEL_UP_COLOR = 0x00FFFF;
constexpr double LETTER_WIDTH = 40;
constexpr double LETTER_HEIGHT = 100;
// The distance from one letter's left edge to the next: boxes 40 wide leave gaps of 10. At the
// peak scale of 2.5 a box is 100 wide and overlaps its neighbours for a moment.
constexpr double LETTER_PITCH = 50;
constexpr double LETTER_SCALE = 2.5;
constexpr double LETTER_RISE = 50;
// The letters' ink shadow, and the ribbon under the word: its band's middle on the letters' middle.
constexpr double LETTER_SHADOW = 3;
constexpr std::uint32_t LETTER_INK = 0x1A0A06;
constexpr double RIBBON_X = 205;
constexpr double RIBBON_Y = 314;
constexpr double RIBBON_SECONDS = 0.3;
constexpr double ROW_Y = 410;

// Null without a game manager or a main character, so callers check it. The pointer is borrowed;
// the game manager's mainChar holds the character.
CharacterMain* mainCharacter()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

// The types the result shows: gold, jade and what goes into the bag.
bool shownType(int type)
{
    // The range includes both ends and relies on the order of the type ids: a new type numbered
    // between gold and guardian would be shown without a change here.
    return (type >= AssetData::GOLD_ID && type <= AssetData::GUARDIAN_ID) || type == AssetData::GUARDIAN_FOOD;
}

} // namespace

const utils::AssetManifest& QuestResult::assets()
{
    // The langKeys cover the texts of the whole screen: the caption, the OK button, the level-up
    // message and the tutorial's three lines.
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .sounds = {SOUND_DROP, SOUND_VICTORY, SOUND_LEVELUP, SELECT},
        .files = {"assets/textures/battle/resultscreen.atf", "assets/textures/battle/resultscreen.xml",
                  "assets/sounds/battle/drop.mp3", "assets/sounds/battle/victory.mp3",
                  "assets/sounds/battle/levelup.mp3"},
        .langKeys = {"word4", "btn18", "qr1", "qr2", "qr3", "t1_16", "t1_17", "t1_18"},
    };
    return list;
}

json QuestResult::backdrop()
{
    // The battle's own background, dimmed to 0.4, with the mask and the two side pictures after
    // it. A battleBg of 3 gives the texture "bg3". build() appends its own elements behind these
    // in the array, so the backdrop is created first.
    return json::array({
        {{"type", utils::UICreator::IMAGE},
         {"texture", "bg" + std::to_string(QuestManager::getInstance().battleBg)},
         {"src", "scene"},
         {"width", Config::STAGE_WIDTH},
         {"height", Config::STAGE_HEIGHT},
         {"alpha", 0.4}},
        {{"type", utils::UICreator::BGMASK}},
        {{"type", utils::UICreator::IMAGE},
         {"texture", LEFT_TEXTURE},
         {"src", "scene"},
         {"x", 0},
         {"y", 306}},
        {{"type", utils::UICreator::IMAGE},
         {"texture", RIGHT_TEXTURE},
         {"src", "scene"},
         {"x", 720},
         {"y", 306}},
    });
}

// The part of the current level already earned, for the XP bar. If a level starts at 100 XP and
// the next at 300, a total of 150 gives 50 / 200 = 0.25.
double QuestResult::xpFraction(int level, int xp)
{
    const int from = data::Formula::levelToXp(level);
    const int to = data::Formula::levelToXp(level + 1);
    // When the next level asks for no more XP than this one, the bar counts as full; this also
    // keeps the division below from dividing by zero.
    if (to <= from) {
        return 1;
    }
    return std::clamp(static_cast<double>(xp - from) / static_cast<double>(to - from), 0.0, 1.0);
}

// Ties a callback that uses this screen to its owner token, which close() resets. Tween endings
// that call back into the screen go through here.
std::function<void()> QuestResult::bound(std::function<void()> fn) const
{
    return _owner.bind(std::move(fn));
}

void QuestResult::playSound(const char* name) const
{
    GameManager* hub = GameManager::i();
    // Silent until show() has its asset set, because the sounds played here come from that set.
    if (hub && _sceneAssets) {
        hub->playSoundEffect(*_sceneAssets, name);
    }
}

// ---- opening ----

void QuestResult::show()
{
    // Input goes off before loading starts and comes back only in waitForTap(), so no tap can skip
    // the loading or the opening animation.
    disableInput();
    preloadSilently(VIEW_NAME, _owner, [this](const std::shared_ptr<plat::AssetSet>& set) {
        _sceneAssets = set;
        // inputEvent() ignores taps until this state is set; it is set together with the assets
        // that build() needs.
        _state = STATE_RESULT;
        build();
    });
}

void QuestResult::build()
{
    const QuestManager& quests = QuestManager::getInstance();
    const json* quest = GameManager::i() ? GameManager::i()->getQuestData(quests.curQuest()) : nullptr;
    // A missing record leaves the name empty and is logged, but the screen is still built, since
    // the XP and rewards come from the quest manager's reward and not from this record.
    const std::string name = quest ? Json::textField(*quest, "name") : "";
    if (!quest) {
        Logger::error(SOURCE, "build :: no record of the quest >> %s", quests.curQuest());
    }
    json elements = backdrop();
    elements.insert(elements.end(), {
                                        {{"type", utils::UICreator::CONTAINER},
                                         {"name", VICTORY},
                                         {"texture", TITLE_TEXTURE},
                                         {"anchor", true},
                                         {"x", 480},
                                         {"y", 100}},
                                        {{"type", utils::UICreator::TEXT_FIELD},
                                         {"name", QUEST_NAME},
                                         {"text", name},
                                         {"y", 200},
                                         {"width", Config::STAGE_WIDTH},
                                         {"height", 50},
                                         {"fontSize", 36}},
                                        {{"type", utils::UICreator::TEXT_FIELD},
                                         {"name", XP_LABEL},
                                         {"text", "XP"},
                                         {"x", 330},
                                         {"y", 250},
                                         {"width", 100},
                                         {"height", 50},
                                         {"fontSize", 28},
                                         {"hAlign", "left"}},
                                        {{"type", utils::UICreator::TEXT_FIELD},
                                         {"name", XP},
                                         {"text", "0"},
                                         {"x", 330},
                                         {"y", 250},
                                         {"width", 300},
                                         {"height", 50},
                                         {"fontSize", 28},
                                         {"hAlign", "right"}},
                                        {{"type", utils::UICreator::PROGRESS_BAR},
                                         {"name", XP_BAR},
                                         {"color", ProgressBar::DRAWXP},
                                         {"x", 480},
                                         {"y", 300},
                                         {"width", 300},
                                         {"height", 20}},
                                        {{"type", utils::UICreator::CONTAINER}, {"name", BOTTOM_LAYER}},
                                    });
    utils::UICreator::create(*this, elements);

    // The children are found by the names given above. One that is missing or of another type
    // comes out null and is logged; the later steps test these pointers before using them.
    _xp = std::dynamic_pointer_cast<TextFieldExtended>(getChildByName(XP));
    _xpBar = std::dynamic_pointer_cast<ProgressBar>(getChildByName(XP_BAR));
    _bottomLayer = std::dynamic_pointer_cast<plat::Sprite>(getChildByName(BOTTOM_LAYER));
    for (const auto& [child, found] : {std::pair{XP, _xp != nullptr}, std::pair{XP_BAR, _xpBar != nullptr},
                                       std::pair{BOTTOM_LAYER, _bottomLayer != nullptr}}) {
        if (!found) {
            Logger::error(SOURCE, "build :: no child >> %s", child);
        }
    }

    playTitle(getChildByName(VICTORY));
    // The XP is added here, before the screen has faded in. Without a level-up this call also runs
    // the whole reward step, so the elements it looks for must exist by now.
    countXp();
    setAlpha(0);
    // The tween targets the scene itself, which must therefore be held by a shared_ptr; close()
    // removes it again.
    plat::TweenRunner::main().tween(shared_from_this(), FADE_IN)->fadeTo(1);
}

void QuestResult::playTitle(const std::shared_ptr<plat::DisplayObject>& title)
{
    if (!title) {
        return;
    }
    // The resting place is read before the title is moved. The title first shrinks or grows to its
    // normal size while fading in, displaced by TITLE_DROP, and then a second tween brings it to
    // restY.
    const double restY = title->y();
    title->setScale(TITLE_SCALE);
    title->setY(restY + TITLE_DROP);
    title->setAlpha(0);
    // A weak pointer keeps the callback from holding the title alive; if the title is gone by
    // then, the second tween is not started.
    std::weak_ptr<plat::DisplayObject> weak = title;
    plat::TweenRunner::main().tween(title, TITLE_SECONDS)->scaleTo(1).fadeTo(1).onComplete([weak, restY] {
        if (auto shown = weak.lock()) {
            plat::TweenRunner::main().tween(shown, TITLE_SECONDS)->to(plat::TweenProp::Y, restY);
        }
    });
}

void QuestResult::waitForTap()
{
    Logger::info(SOURCE, "waits for a tap >> %s", _stateResult);
    enableInput();
}

void QuestResult::countXp()
{
    const json& reward = QuestManager::getInstance().reward;
    // A negative amount counts as 0, so a reward can never take XP away.
    const int gained = std::max(0, Json::intField(reward, "xp"));
    if (!reward.is_object()) {
        Logger::error(SOURCE, "countXp :: the quest's reward cannot be read >> %s", reward);
    }
    CharacterMain* main = mainCharacter();
    // Without a character or the XP display nothing can be counted, but the rewards still follow,
    // so the player reaches the OK button.
    if (!main || !_xp || !_xpBar) {
        Logger::error(SOURCE, "countXp :: no character or XP display, the rewards follow");
        showResultReward();
        return;
    }
    // The old level and the old bar position must be taken before addXP() changes both.
    const int level = main->level();
    _xpBar->setBarScale(xpFraction(level, main->xp()));
    main->addXP(gained);
    _xp->tweenValue(gained);
    // A gain of several levels still plays one level-up: the bar fills to the end once, and
    // showResultReward() then starts it from 0 towards the position in the new level.
    if (main->level() > level) {
        _leveledUp = true;
        _xpBar->tweenBarScale(1, bound([this] { showLevelUp(); }), COUNT_SECONDS);
    } else {
        playSound(SOUND_VICTORY);
        showResultReward();
    }
}

// ---- level-up ----

void QuestResult::showLevelUp()
{
    _stateResult = STATE_LEVELUP;
    playSound(SOUND_LEVELUP);
    CharacterMain* main = mainCharacter();
    if (main) {
        // Runs after countXp() has added the XP, so max_stamina() is read at the new level.
        main->changeStamina(main->max_stamina());
    }
    // With no layer to draw on, the animation is left out, but a tap is still awaited so that the
    // rewards can follow.
    if (!_bottomLayer) {
        waitForTap();
        return;
    }
    // The word is a title, like the victory's: its letters pop up over a ribbon that fades in.
    if (const auto texture = _sceneAssets ? _sceneAssets->getTexture(RIBBON_TEXTURE) : nullptr) {
        auto ribbon = std::make_shared<plat::Image>(texture);
        ribbon->setName(RIBBON_TEXTURE);
        ribbon->setTouchable(false);
        ribbon->setX(RIBBON_X);
        ribbon->setY(RIBBON_Y);
        ribbon->setAlpha(0);
        _bottomLayer->addChild(ribbon);
        plat::TweenRunner::main().tween(ribbon, RIBBON_SECONDS)->fadeTo(1);
    }
    auto letters = std::make_shared<plat::Sprite>();
    letters->setName(LEVEL_UP);
    letters->setX(280);
    letters->setY(320);
    letters->setTouchable(false);
    _bottomLayer->addChild(letters);
    const std::string word = LEVEL_UP_WORD;
    for (std::size_t i = 0; i < word.size(); ++i) {
        auto letter =
            std::make_shared<TextFieldExtended>(LETTER_WIDTH, LETTER_HEIGHT, std::string(1, word[i]),
                                                Config::FONT_NAME, 40, LEVEL_UP_COLOR, true);
        letter->setAutoScale(true);
        letter->setDropShadow(plat::TextField::DropShadow{LETTER_SHADOW, 0.785398, LETTER_INK, 1.0});
        // Each letter pops about its own middle, where it rests as if placed by its corner.
        letter->setPivotX(LETTER_WIDTH / 2);
        letter->setPivotY(LETTER_HEIGHT / 2);
        const double restX = LETTER_PITCH * static_cast<double>(i) + LETTER_WIDTH / 2;
        const double restY = LETTER_HEIGHT / 2;
        letter->setX(restX);
        letter->setY(restY);
        letter->setScale(0);
        letters->addChild(letter);
        std::weak_ptr<plat::DisplayObject> weak = letter;
        // Letters start one after another, each LETTER_GAP later than the one before. A letter
        // grows from nothing to 2.5 while rising 50, then the second tween returns it to scale 1
        // and its resting height. The space in the word takes its turn as well.
        plat::TweenRunner::main()
            .tween(letter, LETTER_SECONDS)
            ->scaleTo(LETTER_SCALE)
            .to(plat::TweenProp::Y, restY - LETTER_RISE)
            .setDelay(LETTER_GAP * static_cast<double>(i))
            .onComplete([weak, restY] {
                if (auto shown = weak.lock()) {
                    plat::TweenRunner::main()
                        .tween(shown, LETTER_SECONDS)
                        ->scaleTo(1)
                        .to(plat::TweenProp::Y, restY);
                }
            });
    }

    // Even and odd levels have different first lines: level 8 reads "qr1", level 9 "qr2". Without
    // a character the level counts as 0, hence "qr1".
    const int level = main ? main->level() : 0;
    const std::string first = level % 2 == 0 ? lang("qr1") : lang("qr2");
    auto message = std::make_shared<TextFieldExtended>(500, 150, first + "\r" + lang("qr3"),
                                                       Config::FONT_NAME, 24, 0xFFFFFF);
    message->setName(LEVEL_UP_TEXT);
    message->setAutoScale(true);
    message->setTouchable(false);
    message->setX(230 - SLIDE);
    message->setY(400);
    message->setAlpha(0);
    _bottomLayer->addChild(message);
    // The message slides in from SLIDE to the left, and only its end turns input on, so a tap
    // cannot cut the level-up short.
    plat::TweenRunner::main()
        .tween(message, MESSAGE_SECONDS)
        ->to(plat::TweenProp::X, 230)
        .fadeTo(1)
        .setDelay(MESSAGE_DELAY)
        .onComplete(bound([this] { waitForTap(); }));
}

// ---- rewards ----

void QuestResult::showResultReward()
{
    // Input goes off and the state changes before anything is credited. A second tap on the
    // level-up therefore cannot run this step again and pay the rewards twice.
    disableInput();
    // The bar was filled to the end for the level-up; the new level's progress is drawn from
    // empty.
    if (_leveledUp && _xpBar) {
        _xpBar->setBarScale(0);
    }
    _stateResult = STATE_REWARD;
    if (_bottomLayer) {
        // Clears the ribbon, the word and the message of a level-up, whose place the rewards take.
        _bottomLayer->removeChildren(0, -1, true);
    }
    if (CharacterMain* main = mainCharacter(); main && _xpBar) {
        _xpBar->tweenBarScale(xpFraction(main->level(), main->xp()), nullptr, COUNT_SECONDS);
    }

    auto row = std::make_shared<elements::RewardRow>();
    row->setName(REWARD_ICONS);
    addChild(row);
    // Decides only whether an icon appears: creditRewards() has already credited the reward when
    // it asks.
    const auto shown = [](int id) {
        if (shownType(AssetData::typeOf(id))) {
            return true;
        }
        // Credited as the character model takes it (pal points, say), but not shown.
        Logger::error(SOURCE, "reward type not found >> %s", id);
        return false;
    };
    // Crediting happens while the arguments are evaluated, before the row shows its first icon.
    // Each icon's callback plays the same sound, so the index is not used.
    row->show(creditRewards(Json::arrayField(QuestManager::getInstance().reward, "reward"), SOURCE, shown),
              Config::STAGE_WIDTH, ROW_Y, [this](std::size_t) { playSound(SOUND_DROP); });

    // The button is created at once, but input stays off until the caption has slid in and
    // waitForTap() runs.
    _ok = addRewardCaption(*this, bound([this] { waitForTap(); }));
    tellTutorial();
}

// Credits each readable reward to the main character and returns the icons to show, in the order
// of the list. An empty shown function lets every icon through; without a character the icons are
// still made, though nothing is credited.
std::vector<std::shared_ptr<plat::DisplayObject>>
QuestResult::creditRewards(const json& items, const char* source, const std::function<bool(int id)>& shown)
{
    std::vector<std::shared_ptr<plat::DisplayObject>> icons;
    CharacterMain* main = mainCharacter();
    if (!main && !items.empty()) {
        Logger::error(source, "showResultReward :: no character to credit the rewards to");
    }
    for (const json& entry : items.is_array() ? items : json::array()) {
        // An entry may be a full record or a bare id: 1200003 becomes {"id": 1200003}, so the rest
        // of the loop handles one shape.
        const json record = entry.is_object() ? entry : json{{"id", Json::toInt(entry)}};
        const int id = Json::intField(record, "id");
        // An id of 0 or less means the entry could not be read; it is skipped before it can reach
        // the character.
        if (id <= 0) {
            Logger::error(source, "showResultReward :: a reward that cannot be read, skipped >> %s", entry);
            continue;
        }
        // Comes before the filter below, so that a reward without an icon is still paid out.
        if (main) {
            main->addReward(record);
        }
        if (shown && !shown(id)) {
            continue;
        }
        auto icon = elements::AssetIcon::create(id);
        icon->setData(record);
        icons.push_back(icon);
    }
    return icons;
}

// Adds the OK button to the scene it is given and looks it up again by name; the result is null if
// no such child was created.
std::shared_ptr<plat::DisplayObject> QuestResult::addOk(plat::Sprite& scene)
{
    json button = json::array({{{"type", utils::UICreator::BUTTON},
                                {"name", OK},
                                {"text", lang("btn18")},
                                {"y", 530},
                                {"hAlign", "center"}}});
    utils::UICreator::create(scene, button);
    return scene.getChildByName(OK);
}

std::shared_ptr<plat::DisplayObject> QuestResult::addRewardCaption(plat::Sprite& scene,
                                                                   std::function<void()> shown)
{
    json caption = json::array({{{"type", utils::UICreator::TEXT_FIELD},
                                 {"name", REWARD_CAPTION},
                                 {"text", lang("word4")},
                                 {"y", 360},
                                 {"width", Config::STAGE_WIDTH},
                                 {"height", 50},
                                 {"fontSize", 28}}});
    utils::UICreator::create(scene, caption);
    std::shared_ptr<plat::DisplayObject> ok = addOk(scene);
    // The caption starts SLIDE to the right of its resting place and reports back when it arrives.
    // If it was not created, the callback runs at once; otherwise the screen would never turn
    // input on.
    if (auto shownCaption = scene.getChildByName(REWARD_CAPTION)) {
        const double restX = shownCaption->x();
        shownCaption->setX(restX + SLIDE);
        shownCaption->setAlpha(0);
        plat::TweenRunner::main()
            .tween(shownCaption, CAPTION_SECONDS)
            ->to(plat::TweenProp::X, restX)
            .fadeTo(1)
            .onComplete(std::move(shown));
    } else if (shown) {
        shown();
    }
    return ok;
}

void QuestResult::tellTutorial()
{
    controller::TutorialManager& tutorial = controller::TutorialManager::getInstance();
    // The lesson speaks only in step 1 and only once: when the sub-step has reached TUTORIAL_TOLD,
    // nothing is said again.
    if (tutorial.getStep() != controller::TutorialManager::STEP_1 || tutorial.stepData() >= TUTORIAL_TOLD) {
        return;
    }
    // The mark is stored before the message opens, so a repeated call finds it already set.
    tutorial.setStepData(TUTORIAL_TOLD);
    controller::Popup::getInstance().message(
        std::vector<std::string>{lang("t1_16"), lang("t1_17"), lang("t1_18")});
}

// ---- input ----

void QuestResult::inputEvent(const plat::TouchEvent& event)
{
    // The tooltip sees every touch that arrives here, before the filter below lets through only
    // finished ones.
    controller::EventManager::getInstance().assetTooltip(event, this);
    const std::optional<plat::Touch> touch = event.getTouch(this, plat::TouchPhase::Ended);
    if (!touch || _state != STATE_RESULT) {
        return;
    }
    // During the level-up a tap anywhere moves on; in the reward state only a finger lifted on the
    // OK button does.
    if (_stateResult == STATE_LEVELUP) {
        PopupView::playCommonSound(SELECT);
        showResultReward();
        return;
    }
    if (utils::UICreator::liftedOn(*touch, _ok.get())) {
        onOkTriggered();
    }
}

void QuestResult::onOkTriggered()
{
    // Turned off first, so a second tap cannot complete the quest twice while the scene changes.
    disableInput();
    PopupView::playCommonSound(SELECT);
    GameManager* hub = GameManager::i();
    controller::Popup::getInstance().refreshAds();
    // The quest is completed before the scene changes, so the main scene opens with it already
    // settled.
    QuestManager::getInstance().completeQuest();
    if (hub) {
        hub->changeScene(std::string(data::SceneData::MAIN));
    }
}

void QuestResult::close()
{
    // The owner token goes first, then input and the fade-in tween, so the screen's own activity
    // is ended before the base class closes the scene.
    _owner.reset();
    disableInput();
    plat::TweenRunner::main().removeTweens(this);
    SceneCore::close();
}

} // namespace vk::mobile::view
