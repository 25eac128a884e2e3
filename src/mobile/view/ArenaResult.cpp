// The arena result scene.
#include "mobile/view/ArenaResult.h"

#include "controller/ArenaManager.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/QuestManager.h"
#include "controller/character/CharacterMain.h"
#include "data/ArenaData.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/ArenaIcons.h"
#include "mobile/elements/RewardRow.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/PopupView.h"
#include "mobile/view/QuestResult.h"
#include "platform/display/AssetSet.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::ArenaManager;
using controller::GameManager;
using data::Config;
using nlohmann::json;
using vk::utils::Logger;

namespace {

using vk::controller::lang;

// The scene loads its assets with input off, then build lays out the outcome held in ArenaManager
// and fades it in. A lost fight gets OK and input at once, while a won fight gets them by way of
// the reward row and its caption, whose callback opens input. A tap lifted on OK changes the scene
// and asks for the challenge panel. The outcome is read from ArenaManager during build, and close
// clears it there as its last step.
constexpr const char* SOURCE = "ArenaResult";
constexpr const char* SELECT = "select";
constexpr double ROW_Y = 410;
constexpr double MEDAL_X = 400;
constexpr double MEDAL_Y = 290;

// Null when there is no GameManager yet or it holds no main character, so callers have to check.
controller::character::CharacterMain* mainCharacter()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

} // namespace

const utils::AssetManifest& ArenaResult::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{
            .owner = VIEW_NAME,
            .sounds = {SOUND_DROP, SOUND_VICTORY, SELECT},
            .files = {"assets/textures/battle/resultscreen.atf", "assets/textures/battle/resultscreen.xml",
                      "assets/sounds/battle/drop.mp3", "assets/sounds/battle/victory.mp3",
                      "assets/sounds/battle/defeat.mp3"},
            .langKeys = {"word4", "word14", "btn18"}};
        // The list is made once, on the first call, and does not depend on the player's league, so
        // it takes the icon of every league row. Changes to the table after that call are not
        // picked up.
        for (const auto& [league, row] : data::ArenaData::DATA()) {
            made.textures.push_back(row.icon);
        }
        return made;
    }();
    return list;
}

// Does nothing until show has stored the loaded set, so an early call is silent and does no harm.
void ArenaResult::playSound(const char* name) const
{
    GameManager* hub = GameManager::i();
    if (hub && _sceneAssets) {
        hub->playSoundEffect(*_sceneAssets, name);
    }
}

void ArenaResult::show()
{
    disableInput();
    preloadSilently(VIEW_NAME, _owner, [this](const std::shared_ptr<plat::AssetSet>& set) {
        // Stored before build runs, because build plays the victory sound out of this set.
        _sceneAssets = set;
        build();
    });
}

void ArenaResult::build()
{
    const ArenaManager& arena = ArenaManager::getInstance();
    // Any result other than 0 counts as won; 0 covers the rest and gets the defeat banner.
    const bool won = arena._battleResult != 0;
    // This is the league the fight was in and gives the name shown, while the medal further down
    // follows the player's own league. An unknown rank gives a null row and an empty name.
    const data::ArenaRankRow* row = data::ArenaData::get(arena.battleRank);
    json elements = QuestResult::backdrop();
    // The backdrop must be a JSON array, as insert throws on anything else. Its entries stay in
    // front of these, so the banner and texts are created after the backdrop.
    elements.insert(elements.end(), {
                                        {{"type", utils::UICreator::CONTAINER},
                                         {"name", BANNER},
                                         {"texture", won ? VICTORY_TEXTURE : DEFEAT_TEXTURE},
                                         {"anchor", true},
                                         {"x", 480},
                                         {"y", 100}},
                                        {{"type", utils::UICreator::TEXT_FIELD},
                                         {"name", LEAGUE},
                                         {"text", row ? row->name : ""},
                                         {"y", 185},
                                         {"width", Config::STAGE_WIDTH},
                                         {"height", 50},
                                         {"fontSize", 36}},
                                        {{"type", utils::UICreator::TEXT_FIELD},
                                         {"name", BADGE_TITLE},
                                         {"text", lang("word14")},
                                         {"y", 240},
                                         {"width", Config::STAGE_WIDTH},
                                         {"height", 50},
                                         {"fontSize", 36}},
                                        {{"type", utils::UICreator::TEXT_FIELD},
                                         {"name", BADGE_GAIN},
                                         {"text", "0"},
                                         {"x", 330},
                                         {"y", 290},
                                         {"width", 200},
                                         {"height", 50},
                                         {"fontSize", 28},
                                         {"hAlign", "right"}},
                                        {{"type", utils::UICreator::CONTAINER}, {"name", BOTTOM_LAYER}},
                                    });
    // The children exist only from here on; the lookups by name below depend on it.
    utils::UICreator::create(*this, elements);
    _built = true;

    const controller::character::CharacterMain* main = mainCharacter();
    // Without a main character league 0 is asked for, and when no icon comes back the scene simply
    // has no medal.
    if (auto medal = elements::ArenaIcons::leagueIcon(main ? main->arenaLeague() : 0)) {
        medal->setName(MEDAL);
        medal->setX(MEDAL_X);
        medal->setY(MEDAL_Y);
        addChild(medal);
    }
    QuestResult::playTitle(getChildByName(BANNER));
    // The count-up needs the extended text field, hence the cast. If the child is missing or of
    // another type, the error is logged and the scene carries on, so the player can still reach
    // OK.
    if (auto gain = std::dynamic_pointer_cast<elements::TextFieldExtended>(getChildByName(BADGE_GAIN))) {
        gain->tweenValue(arena.badgeEarned);
    } else {
        Logger::error(SOURCE, "build :: no child >> %s", BADGE_GAIN);
    }
    if (won) {
        playSound(SOUND_VICTORY);
        showResultReward();
    } else {
        _ok = QuestResult::addOk(*this);
        openInput();
    }
    // Made transparent only after everything is in place, then faded to full in 0.2 seconds.
    // shared_from_this requires the scene to be held by a shared_ptr.
    setAlpha(0);
    plat::TweenRunner::main().tween(shared_from_this(), FADE_IN)->fadeTo(1);
}

// Meant to run once for each fight: a second call would pass the same rewards to creditRewards
// again. If the bottom layer is missing, the row goes straight onto the scene.
void ArenaResult::showResultReward()
{
    auto layer = std::dynamic_pointer_cast<plat::Sprite>(getChildByName(BOTTOM_LAYER));
    if (layer) {
        layer->removeChildren(0, -1, true);
    }
    auto row = std::make_shared<elements::RewardRow>();
    row->setName("rewards");
    (layer ? static_cast<plat::Sprite&>(*layer) : static_cast<plat::Sprite&>(*this)).addChild(row);
    // Every type the character model takes is shown (pal points and skills too), so the player
    // sees all the server credited.
    row->show(QuestResult::creditRewards(ArenaManager::getInstance().rewards, SOURCE), Config::STAGE_WIDTH,
              ROW_Y, [this](std::size_t) { playSound(SOUND_DROP); });
    // Input stays closed until the caption calls back, so the player cannot leave before that. The
    // callback is bound to _owner, which close resets.
    _ok = QuestResult::addRewardCaption(*this, _owner.bind(std::function<void()>([this] { openInput(); })));
}

void ArenaResult::openInput()
{
    // Scripts that play the game in a window tap OK on this line.
    Logger::info(SOURCE, "waits for a tap >> ok");
    enableInput();
}

void ArenaResult::inputEvent(const plat::TouchEvent& event)
{
    controller::EventManager::getInstance().assetTooltip(event, this);
    // The end of the touch is what counts, so a finger that slides off OK before lifting does not
    // trigger it.
    const std::optional<plat::Touch> touch = event.getTouch(this, plat::TouchPhase::Ended);
    if (touch && utils::UICreator::liftedOn(*touch, _ok.get())) {
        onOkTriggered();
    }
}

void ArenaResult::onOkTriggered()
{
    // Input goes off first, so that a second tap cannot start another scene change.
    disableInput();
    PopupView::playCommonSound(SELECT);
    if (GameManager* hub = GameManager::i()) {
        hub->changeScene(std::string(data::SceneData::MAIN));
    }
    controller::PanelManager::getInstance().showPanel("ArenaChallenge");
}

void ArenaResult::close()
{
    // Resetting the owner and removing the tweens comes before the base class closes, so neither
    // the caption's callback nor the fade acts on a closed scene.
    _owner.reset();
    disableInput();
    plat::TweenRunner::main().removeTweens(this);
    SceneCore::close();
    // Comes last because it wipes the outcome and rewards that the scene reads.
    ArenaManager::getInstance().clear();
}

} // namespace vk::mobile::view
