// The arena preparation: the opponent, the set pager and the ways into the fight or out of it.
#include "mobile/view/ArenaPreparation.h"

#include "controller/ArenaManager.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "data/ArenaData.h"
#include "mobile/elements/ArenaIcons.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/ArenaPreparationRenderer.h"
#include "mobile/view/ProfilePanel.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::ArenaManager;
using controller::PanelManager;
using controller::character::Player;
using elements::ArenaIcons;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "ArenaPreparation";
constexpr const char* BTN_START = "btnStart";
constexpr const char* BTN_DETAILS = "btnDetails";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* LBL_NAME = "lblNameEnemy";
constexpr const char* RATING = "rating1";
constexpr const char* LBL_LEVEL = "lblLevelEnemy";
constexpr const char* LBL_LEVEL_HELPER = "lblLevelEnemyHelper";
constexpr const char* POS_HEAD = "posHead1";
constexpr const char* POS_GROUP = "posGroup1";
constexpr const char* POS_GEAR = "posAttribute1";
constexpr const char* POS_GUARDIAN = "posGuardian1";
constexpr const char* POS_SKILL = "posSkill1";
constexpr const char* POS_HELPER = "posHead2";
constexpr const char* POS_SCROLL = "posScroll";
constexpr const char* MODE = "ArenaChallenge";
constexpr const char* NO_LEAGUE = "arena_no_league";

// Null while there is no hub or no character in it; uiReady then falls back to set 0 and settleSet
// changes nothing.
controller::character::CharacterMain* mainCharacter()
{
    controller::GameManager* hub = controller::GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

} // namespace

// Built once, on the first call. The pager's pages are drawn by their own renderer, so its symbols
// and texts are joined to the panel's.
const utils::AssetManifest& ArenaPreparation::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{
            .owner = VIEW_NAME,
            .symbols = {{std::string(LAYOUT_PREFIX) + VIEW_NAME,
                         {BTN_START, BTN_DETAILS, BTN_CLOSE, LBL_NAME, RATING, LBL_LEVEL, LBL_LEVEL_HELPER,
                          POS_HEAD, POS_GROUP, POS_GEAR, POS_GUARDIAN, POS_SKILL, POS_HELPER, POS_SCROLL}}},
            .sounds = {SELECT},
            .langKeys = {"btn14", "btn50", "btn12", "arena10", NO_LEAGUE}};
        const utils::AssetManifest& page = ArenaPreparationRenderer::assets();
        made.symbols.insert(made.symbols.end(), page.symbols.begin(), page.symbols.end());
        made.langKeys.insert(made.langKeys.end(), page.langKeys.begin(), page.langKeys.end());
        return made;
    }();
    return list;
}

ArenaPreparation::ArenaPreparation() : PanelCore(VIEW_NAME) {}
ArenaPreparation::~ArenaPreparation() = default;

// Asked of ArenaManager each time, not kept here, so the answer changes as soon as the manager's
// rank does. Code that clears the manager must ask first.
bool ArenaPreparation::friendFight() const
{
    return ArenaManager::getInstance().battleRank == data::ArenaData::RANK_FRIEND;
}

// Sets the panel to a blank state and then asks for the opponent. Names and numbers stay empty
// until updateUI fills them, which may be two network replies later; the pager is not built before
// then either.
void ArenaPreparation::uiReady()
{
    PanelCore::uiReady();
    controller::character::CharacterMain* main = mainCharacter();
    // Both start at the set in use. _defaultIndex keeps that value while _curIndex follows the
    // pager, and settleSet compares the two to see whether the player chose another set.
    _defaultIndex = _curIndex = main ? main->curEquipSet() : 0;
    if (auto start = _ui->child<plat::Button>(BTN_START)) {
        start->setText(lang("btn14"));
    }
    if (auto details = _ui->child<plat::Button>(BTN_DETAILS)) {
        details->setText(lang("btn50"));
    }
    // Emptied so that the layout's own sample text is not seen while the opponent loads.
    for (const char* emptied : {LBL_NAME, RATING}) {
        if (auto field = _ui->child<plat::TextField>(emptied)) {
            field->setText("");
            field->setTouchable(false);
        }
    }
    // These two stay hidden for good: the levels are drawn as part of the head icons.
    for (const char* hidden : {LBL_LEVEL, LBL_LEVEL_HELPER}) {
        if (auto field = _ui->child(hidden)) {
            field->setVisible(false);
        }
    }
    drawOpponent(ArenaManager::getInstance().battleRank);
}

// Three ways to an opponent: a friend is built from the stored record, a league opponent already
// drawn for this rank is used again, and otherwise one is requested. The first two reach updateUI
// within this call, the last through opponentArrived.
void ArenaPreparation::drawOpponent(int rank)
{
    ArenaManager& arena = ArenaManager::getInstance();
    if (rank == data::ArenaData::RANK_FRIEND) {
        // A fresh opponent from the friend record at every opening: no call, no stamina.
        arena.setEnemyPlayer(Player::create(std::make_shared<json>(arena.frdObj())));
        updateUI();
        return;
    }
    if (!data::ArenaData::get(rank)) {
        // No fight to prepare (no league row): nothing is drawn or charged, and Close still works.
        enableInput();
        // No opponent and no pager exist on this path, so settleSet will find no list and leave
        // the sets alone.
        controller::Popup::getInstance().message(lang(NO_LEAGUE));
        return;
    }
    // An opponent drawn for another league is not this league's: a new one is drawn.
    if (arena.enemyPlayer() && arena.enemyPlayerRank == rank) {
        // For example, an opponent drawn for rank 2 is shown again when the panel reopens with
        // rank 2, without a new request or stamina update; with rank 1 the request below is made.
        updateUI();
        return;
    }
    // The rank travels with the callback, so the opponent is filed under the league it was
    // requested for, even if the manager's rank has changed by then.
    controller::NetManager::getInstance().getArenaChallenge(
        rank, owner().bind(std::function<void(const json&, const json&)>(
                  [this, rank](const json& character, const json& extra) {
                      opponentArrived(rank, character, extra);
                  })));
}

// Stores the new opponent in ArenaManager, where it outlives this panel, and then gets the
// opponent's own ally if it has one. The screen is drawn once, after the last of these replies.
void ArenaPreparation::opponentArrived(int rank, const json& character, const json& extra)
{
    ArenaManager& arena = ArenaManager::getInstance();
    // Called on the arrival of a new opponent, so neither a friend fight nor a reused opponent
    // comes through here.
    arena.updateStamia();
    // The raw record is kept beside the player object because the details button builds a separate
    // player from it.
    arena.enemyPlayerObj = character;
    auto enemy = Player::create(std::make_shared<json>(character));
    // The arena record is set before the opponent is handed to the manager, so updateUI finds it
    // complete.
    enemy->setArenaRecord(Json::field(extra, "arenaRecord"));
    arena.setEnemyPlayer(enemy);
    // Goes together with the opponent: drawOpponent compares this rank before it uses the opponent
    // again. Setting one without the other would show a league the wrong opponent or request one
    // needlessly.
    arena.enemyPlayerRank = rank;
    const int helper = enemy->helper();
    if (helper <= 0) {
        // Clears the ally of the opponent before; otherwise updateUI would draw that one beside
        // the new opponent.
        arena.enemyPlayerHelper = nullptr;
        updateUI();
        return;
    }
    controller::NetManager::getInstance().getCharacter(
        helper, owner().bind(std::function<void(const json&)>([this](const json& reply) {
            const json& record = Json::field(reply, "character");
            // A failed fetch is stored as null and drawn as an empty slot. The ally's picture is
            // not worth stopping for, so the panel goes on to updateUI either way.
            ArenaManager::getInstance().enemyPlayerHelper = record.is_object() ? record : json();
            updateUI();
        })));
}

// Draws everything about the opponent from ArenaManager, then builds the pager and turns input on.
// It takes no arguments because each path stores its results in the manager first. Children
// missing from the symbol are skipped one by one.
void ArenaPreparation::updateUI()
{
    ArenaManager& arena = ArenaManager::getInstance();
    const std::shared_ptr<Player>& enemy = arena.enemyPlayer();
    if (!enemy) {
        vk::utils::Logger::error(SOURCE, "updateUI :: no opponent");
        // Input still comes on, so the player can close the panel.
        enableInput();
        return;
    }
    if (auto head = _ui->child<plat::Sprite>(POS_HEAD)) {
        ArenaIcons::lineUp(*head,
                           {ArenaIcons::headIcon(enemy->head(), enemy->level(), ArenaIcons::LEVEL_GREEN)}, 0);
    }
    if (auto name = _ui->child<plat::TextField>(LBL_NAME)) {
        name->setText(enemy->name());
    }
    if (auto rating = _ui->child<plat::TextField>(RATING)) {
        rating->setText(std::to_string(enemy->badge()));
    }
    if (auto group = _ui->child<plat::Sprite>(POS_GROUP)) {
        // Emptied first, so a second draw does not stack medals and an unknown league leaves the
        // place bare.
        group->removeChildren(0, -1, true);
        if (auto medal = ArenaIcons::leagueIcon(enemy->arenaLeague())) {
            group->addChild(medal);
        }
    }
    if (auto gear = _ui->child<plat::Sprite>(POS_GEAR)) {
        ArenaIcons::lineUpInCells(*gear, ArenaIcons::gearIcons(*enemy), GEAR_GAP, ArenaIcons::LEAGUE_SCALE);
    }
    if (auto guardians = _ui->child<plat::Sprite>(POS_GUARDIAN)) {
        const std::vector<json> equipped = enemy->guardian();
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        // The row has a fixed number of slots whatever is equipped. With two guardians and three
        // slots, the third gets an empty icon with a caption; guardians beyond the last slot are
        // not shown.
        for (int i = 0; i < GUARDIAN_SLOTS; ++i) {
            if (i < static_cast<int>(equipped.size())) {
                icons.push_back(ArenaIcons::iconOf(equipped[static_cast<std::size_t>(i)]));
            } else {
                auto empty = elements::AssetIcon::create(ArenaIcons::EMPTY_SLOT);
                empty->setText(lang("btn12"));
                icons.push_back(empty);
            }
        }
        // Scaling the placeholder sizes the whole row together, while the 1 passed to
        // lineUpInCells leaves the icons' own scale alone.
        guardians->setScaleX(ROW_SCALE);
        guardians->setScaleY(ROW_SCALE);
        ArenaIcons::lineUpInCells(*guardians, icons, SLOT_GAP, 1);
    }
    if (auto skills = _ui->child<plat::Sprite>(POS_SKILL)) {
        const std::vector<int> learned = enemy->skill();
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        for (int i = 0; i < SKILL_SLOTS; ++i) {
            // A slot is empty if the list is too short or its entry is not above 0. With three
            // slots and the skills {12, 0}, the first shows 12, the second is empty by its value
            // and the third by its absence. The length test must come first, as it guards the
            // index.
            const bool filled =
                i < static_cast<int>(learned.size()) && learned[static_cast<std::size_t>(i)] > 0;
            auto icon = elements::AssetIcon::create(filled ? learned[static_cast<std::size_t>(i)]
                                                           : ArenaIcons::EMPTY_SLOT);
            // The data is the slot's position, not the skill's id, and is set on empty slots too.
            icon->setData(i);
            icons.push_back(icon);
        }
        skills->setScaleX(ROW_SCALE);
        skills->setScaleY(ROW_SCALE);
        ArenaIcons::lineUpInCells(*skills, icons, SLOT_GAP, 1);
    }
    if (auto helper = _ui->child<plat::Sprite>(POS_HELPER)) {
        // An object means an ally was fetched; null, for no ally or a failed fetch, takes the
        // empty slot.
        const json& ally = arena.enemyPlayerHelper;
        ArenaIcons::lineUp(*helper,
                           {ally.is_object()
                                ? ArenaIcons::headIcon(Json::field(ally, "head"),
                                                       Json::intField(ally, "level"), ArenaIcons::LEVEL_GREEN)
                                : ArenaIcons::iconOf(ArenaIcons::EMPTY_SLOT)},
                           0);
    }
    // The pager comes before the input, so by the time the player can press Start or Close there
    // is a list for settleSet to work with, if the symbol has a place for one.
    buildPager();
    enableInput();
}

// Runs once per panel: an existing list makes it return, so another updateUI keeps the page the
// player is on. Each page is one equipment set of the profile character.
void ArenaPreparation::buildPager()
{
    auto place = _ui->child<plat::Sprite>(POS_SCROLL);
    if (!place || _list) {
        return;
    }
    _list = utils::UICreator::createList("list", LIST_WIDTH, LIST_HEIGHT, "horizontal");
    _list->setItemSize(ArenaPreparationRenderer::WIDTH, ArenaPreparationRenderer::HEIGHT);
    _list->setSnapToPages(true);
    _list->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Hidden);
    _list->setSelectable(false);
    // Pages get a function rather than a pointer, so they look the character up when they need it.
    // After the set is settled it returns null: by then onDetailsTriggered may have made the
    // opponent the profile character, and a page of this list must not work on that one.
    _list->setItemRendererFactory([this] {
        return std::make_shared<ArenaPreparationRenderer>([this]() -> Player* {
            return _settled ? nullptr : PanelManager::getInstance().profileCharacter();
        });
    });
    place->addChild(_list);
    Player* character = PanelManager::getInstance().profileCharacter();
    // Without a character the list has no pages, and _curIndex stays at the set in use.
    _list->setDataProvider(character ? ProfilePanel::pageRows(*character) : json::array());
    // Done before the listener below is added, so the jump to the starting page is not taken for a
    // choice of the player while it is being made.
    _list->scrollToPage(_defaultIndex);
    guardScrolling(*_list);
    _list->addEventListener(plat::ui::Scroller::SCROLL, [this](plat::Event&) {
        const int page = _list->selectedPage();
        // While the list is dragged past an end the page may lie outside the sets. Such a value is
        // ignored and the last good one kept: with 3 sets, pages 0 to 2 are accepted, -1 and 3 are
        // not.
        if (page >= 0 && page < Player::EQUIP_SET_COUNT) {
            _curIndex = page;
        }
    });
}

// After the panel's own handling the event goes to the tooltip code, which serves the gear,
// guardian and skill icons drawn above.
void ArenaPreparation::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    controller::EventManager::getInstance().assetTooltip(e, this);
}

void ArenaPreparation::buttonHandler(plat::Event& e)
{
    const std::string button = pressed(e);
    // An empty name means that no button was pressed; leaving here keeps the sound for real
    // presses. The edit button belongs to the pager's page, not to the panel's symbol, yet its
    // name arrives here as well.
    if (button.empty()) {
        return;
    }
    playSound(SELECT);
    if (button == BTN_START) {
        onStartTriggered();
    } else if (button == BTN_DETAILS) {
        onDetailsTriggered();
    } else if (button == BTN_CLOSE) {
        onCloseTriggered();
    } else if (button == ArenaPreparationRenderer::BTN_EDIT) {
        onEditTriggered();
    }
}

// The panel is closed first because the set chosen on the pager is put to use in close() or
// dispose(), through settleSet, and the battle should start with it.
void ArenaPreparation::onStartTriggered()
{
    closePanel();
    ArenaManager::getInstance().startBattle();
}

// The record's source depends on the fight: the friend's own record, or the one kept by
// opponentArrived. Without a record, as when no opponent was drawn, the button does nothing.
void ArenaPreparation::onDetailsTriggered()
{
    ArenaManager& arena = ArenaManager::getInstance();
    const json& record = friendFight() ? arena.frdObj() : arena.enemyPlayerObj;
    if (!record.is_object()) {
        return;
    }
    // A new player with its own copy of the record, so the profile panel does not share the object
    // that the fight uses. It must be initialised and made the profile character before the panel
    // that shows it opens.
    auto player = std::make_shared<Player>(Json::intField(record, "id"), std::make_shared<json>(record));
    player->init();
    PanelManager& panels = PanelManager::getInstance();
    panels.setProfileCharacter(player);
    panels.showPanel("ProfilePanel", MODE);
}

void ArenaPreparation::onEditTriggered()
{
    // No tab word: the battle preparation keeps "ArenaChallenge" and runs in its arena mode.
    PanelManager::getInstance().showPanel("BattlePreparation");
}

// Closing gives up the fight, so it happens in the callback for a confirmed question; the empty
// second callback means that a refusal changes nothing here.
void ArenaPreparation::onCloseTriggered()
{
    controller::Popup::getInstance().confirm(lang("arena10"),
                                             owner().bind(std::function<void()>([this] { forfeit(); })), {});
}

// Both outcomes return to the challenge list. They differ in what ArenaManager is told: a league
// fight counts as a loss, the others are just cleared.
void ArenaPreparation::forfeit()
{
    ArenaManager& arena = ArenaManager::getInstance();
    // The rank is read before clear(), which may forget it. An unknown league belongs with the
    // friend fight because drawOpponent drew no opponent for it, so there is nothing to lose.
    if (friendFight() || !data::ArenaData::get(arena.battleRank)) {
        // A friend fight reports nothing, fought or forfeited (nor does a panel with no league
        // fight): back to the list, the fight forgotten.
        arena.clear();
    } else {
        arena.battleLose();
    }
    PanelManager::getInstance().showPanel("ArenaChallenge");
}

// Puts the chosen set to use, once. Both close() and dispose() call it, since either may come
// first, and the flag makes the second call do nothing. Without a pager there was no choice, so
// the set in use is left as it is.
void ArenaPreparation::settleSet()
{
    if (_settled || !_list) {
        return;
    }
    // Raised before useEquipSet, so anything which that call sets off already finds the pages
    // without a character and cannot settle a second time.
    _settled = true;
    controller::character::CharacterMain* main = mainCharacter();
    if (!main) {
        return;
    }
    // The last page counts, not the way to it. Opened on set 0 and left on page 2, it calls
    // useEquipSet(2); paged to 2 and back to 0, it calls useEquipSet(0, false), as if nothing had
    // been turned.
    if (_curIndex != _defaultIndex) {
        main->useEquipSet(_curIndex);
    } else {
        main->useEquipSet(_defaultIndex, false);
    }
}

// Settles before the base class closes the panel, while the pager and its page are still there.
void ArenaPreparation::close()
{
    settleSet();
    PanelCore::close();
}

// The order matters: settleSet gives up when _list is null, so resetting the list first would lose
// the player's choice on a panel disposed of without close(). The base class comes last.
void ArenaPreparation::dispose()
{
    settleSet();
    _list.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
