// The quest runner: selection checks, the server start and end, the step machine with its
// battles, and the timer quests and bonus windows.
#include "controller/QuestManager.h"

#include "controller/Account.h"
#include "controller/BattleManager.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/ITrackingManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/battle/BattleField.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Enemy.h"
#include "controller/character/Guardian.h"
#include "controller/character/NPC.h"
#include "controller/character/Player.h"
#include "controller/character/Trap.h"
#include "data/PaymentData.h"
#include "data/SceneData.h"
#include "platform/core/FrameClock.h"
#include "platform/display/DisplayObject.h"
#include "platform/io/Json.h"
#include "utils/GF.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"
#include "utils/TimeUtil.h"
#include "view/IDialogPanel.h"
#include "view/IGameStage.h"
#include "view/ISceneCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <utility>

namespace vk::controller {

using character::CharacterMain;
using nlohmann::json;
using plat::Json;
using utils::Logger;
using utils::TimeUtil;

namespace {

constexpr const char* SOURCE = "QuestManager";
constexpr const char* TRACK_ACTION = "Quest";
// The jade price of today's tries of a quest.
constexpr int ATTEMPT_PRICE = data::PaymentData::QUEST_ATTEMPT_JADE;

// The slot is a function-local static, so it is built on first use and stays empty until
// getInstance fills it; exists can therefore test it without creating a manager.
std::unique_ptr<QuestManager>& instanceSlot()
{
    static std::unique_ptr<QuestManager> instance;
    return instance;
}

// Null both when there is no game hub and when the hub has no main character yet, so callers need
// just one check. The pointer is borrowed from the hub, which keeps ownership.
CharacterMain* mainCharacter()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

// Without a hub the request is logged and dropped, so reply and popup callbacks can call this at
// any time.
void changeScene(std::string_view scene)
{
    if (GameManager* hub = GameManager::i()) {
        hub->changeScene(std::string(scene));
    } else {
        Logger::error(SOURCE, "changeScene :: no game hub >> %s", std::string(scene));
    }
}

// A present, non-null field: the server leaves fields out or sends null alike.
bool present(const json& record, const char* key)
{
    return !Json::field(record, key).is_null();
}

// A cell coordinate of a spawn record, or fallback when it has none.
int coordinate(const json& record, const char* key, int fallback)
{
    return present(record, key) ? Json::toInt(Json::field(record, key), fallback) : fallback;
}

bool contains(const std::vector<plat::Tile>& cells, plat::Tile cell)
{
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// wanted when nobody has it yet, else the nearest free cell; the cell is then taken.
plat::Tile claimCell(plat::Tile wanted, std::vector<plat::Tile>& taken)
{
    // The caller's list grows with each claim, so claims made in a row never share a cell and
    // their order decides who gets the wanted one. If two units both want (1,0), the first keeps
    // it and the second is sent to the nearest cell not in the list.
    const plat::Tile cell =
        contains(taken, wanted) ? BattleManager::field().getNearestEmptyGrid(wanted, taken) : wanted;
    taken.push_back(cell);
    return cell;
}

// The ids in the main character's completed list (bare ids or {id} records).
std::set<int> completedIds(const CharacterMain& main)
{
    std::set<int> ids;
    const json& done = main.quests();
    // A list that is missing or of another kind counts as nothing completed.
    if (!done.is_array()) {
        return ids;
    }
    for (const json& entry : done) {
        ids.insert(entry.is_object() ? Json::intField(entry, "id") : Json::toInt(entry));
    }
    return ids;
}

} // namespace

QuestManager& QuestManager::getInstance()
{
    if (!instanceSlot()) {
        instanceSlot().reset(new QuestManager());
    }
    return *instanceSlot();
}

bool QuestManager::exists()
{
    return instanceSlot() != nullptr;
}

// References taken from getInstance dangle after this; the next getInstance call builds a new,
// empty manager.
void QuestManager::destroyInstance()
{
    instanceSlot().reset();
}

// Units have to be disposed and the dialog panel closed by explicit calls; letting the members go
// out of scope would not do either.
QuestManager::~QuestManager()
{
    clearRun();
}

// Builds the log prefix from the method name and the current quest, for example "runQuest :: 12".
std::string QuestManager::where(const char* method) const
{
    return std::string(method) + " :: " + std::to_string(_curQuest);
}

void QuestManager::track(const char* label, int id) const
{
    if (GameManager::trackingManager) {
        GameManager::trackingManager->trackAction(TRACK_ACTION, std::string(label), id);
    }
}

// ---------------------------------------------------------------------------------------------
// Choosing and starting

int QuestManager::staminaCost(int id) const
{
    // An unknown quest costs 0 here; selectQuest turns such a quest away before it asks for the
    // cost.
    const GameManager* hub = GameManager::i();
    const json* quest = hub ? hub->getQuestData(id) : nullptr;
    int cost = quest ? Json::intField(*quest, "stamina") : 0;
    if (const json* bonus = getBonusQuest(id);
        bonus && Json::intField(*bonus, "bonusType") == BONUS_HALF_STAMINA) {
        // Halving rounds up: 5 becomes 3, 4 becomes 2, and a cost of 1 stays 1 rather than
        // becoming free.
        cost = (cost + 1) / 2;
    }
    return cost;
}

// Checks run in a fixed order: bag space, tries left, then stamina. True means the quest is set up
// and the next panel is shown; false means it was refused, perhaps with an offer open that calls
// this method again once it is accepted.
bool QuestManager::selectQuest(int id)
{
    GameManager* hub = GameManager::i();
    CharacterMain* main = mainCharacter();
    const json* quest = hub ? hub->getQuestData(id) : nullptr;
    if (!main || !quest) {
        Logger::error(SOURCE, "selectQuest :: %s >> %s", main ? "no quest record" : "no main character", id);
        return false;
    }
    // The token comes from _lifetime and not from _run, because clearRun resets _run while this
    // wait belongs to no particular run. The retry goes through every check again, so tries bought
    // with jade do not get round the stamina check.
    const plat::OwnerToken alive = _lifetime.token();
    const auto selectAgain = [this, alive, id] {
        if (alive.alive()) {
            selectQuest(id);
        }
    };

    const json& bag = main->inv();
    // The bag must have at least one free place: with a size of 20, holding 20 items already
    // refuses the quest.
    if (bag.is_array() && static_cast<int>(bag.size()) >= main->inv_size()) {
        Popup::getInstance().message(lang("q1"), [] { PanelManager::getInstance().showPanel("GearPanel"); });
        return false;
    }
    // A record without a positive number of tries is one try a day: otherwise its tries would
    // always be used up and the jade offer would come back after every purchase.
    const int attempts = std::max(1, Json::intField(*quest, "attempt"));
    if (main->getQuestAttempt(id) >= attempts) {
        restoreAttempt(id, selectAgain);
        return false;
    }
    const int cost = staminaCost(id);
    if (cost > main->cur_stamina()) {
        // A refill cannot help when the cost is above the maximum. With a maximum of 20, a cost of
        // 25 only gets a message, while a cost of 15 with 10 left offers to restore stamina.
        if (cost > main->max_stamina()) {
            Popup::getInstance().message(lang("q3"));
        } else {
            hub->restoreStamina(selectAgain);
        }
        return false;
    }

    // The run is set up before a panel opens, since startQuest refuses to work while _curQuest is
    // 0.
    initQuest(id);
    // At this tutorial step the friend list is passed over and the battle preparation opens
    // directly.
    if (GameManager::tutorial().getStep() == std::optional<std::string>(TutorialManager::STEP_4)) {
        prepareQuest();
    } else {
        PanelManager::getInstance().showPanel("FriendListPanel");
    }
    return true;
}

// Clears the earlier run first, then sets the new id and the step counter. The chosen friends are
// left alone, which is what lets restartQuest play again with the same allies.
void QuestManager::initQuest(int id)
{
    clearRun();
    _curQuest = id;
    _step = 0;
    // The default background; it holds until a battle step names another one, and that one then
    // stays for later battles that name none.
    battleBg = 1;
    if (CharacterMain* main = mainCharacter()) {
        main->restoreStatus();
    }
}

void QuestManager::prepareQuest()
{
    PanelManager::getInstance().showPanel("BattlePreparation", "QuestPanel");
}

// The selection replaces the earlier one completely. Input that is no array leaves null, and an
// array without usable records leaves an empty array; both mean no allies.
void QuestManager::selectFriend(const json& friends)
{
    _friends = nullptr;
    if (!friends.is_array()) {
        return;
    }
    _friends = json::array();
    for (const json& entry : friends) {
        // A friend search that found nobody gives null: no ally, rather than a unit of nothing.
        if (entry.is_object()) {
            _friends.push_back(entry);
        }
    }
}

// Reduces the chosen friends to their ids, plus the uid where there is one. The uid is tested
// before it is read because operator[] on a constant json object is undefined for a missing key.
json QuestManager::questFriendRefs() const
{
    json refs = json::array();
    if (!_friends.is_array()) {
        return refs;
    }
    for (const json& entry : _friends) {
        json ref = {{"id", Json::intField(entry, "id")}};
        if (present(entry, "uid")) {
            ref["uid"] = entry["uid"];
        }
        refs.push_back(std::move(ref));
    }
    return refs;
}

// Locks input, sends the start request and leaves the rest to the reply: friends and stamina are
// used up only once the server has answered with a playable flow.
void QuestManager::startQuest()
{
    if (_curQuest == 0) {
        Logger::error(SOURCE, "startQuest :: no quest is set up");
        return;
    }
    const int id = _curQuest;
    Logger::info(SOURCE, "startQuest :: %s", id);
    track("QuestStart", id);
    GameManager* hub = GameManager::i();
    if (hub && hub->gameStage) {
        if (view::ISceneCore* scene = hub->gameStage->curScene()) {
            scene->disableInput();
        }
    }
    if (hub) {
        hub->disableInput();
    }
    // The cost is fixed before the request goes out. If a half-price window closes while the reply
    // is awaited, a quest of 10 stamina still takes the 5 that applied when it was started.
    const int cost = staminaCost(id);
    sendStart(id, [this, cost] {
        if (CharacterMain* main = mainCharacter()) {
            main->useFriends(_friends);
            main->changeStamina(-cost);
        }
        runQuest();
    });
}

// Plays the quest again without the selection checks and without taking stamina. initQuest must
// come before sendStart, because it resets _run and the reply has to be tied to the new run.
void QuestManager::restartQuest(int id)
{
    if (GameManager* hub = GameManager::i()) {
        hub->disableInput();
    }
    initQuest(id);
    sendStart(id, [this] {
        if (CharacterMain* main = mainCharacter()) {
            main->useFriends(_friends);
        }
        runQuest();
    });
}

// Shared by the first start and the restart. onReply runs only when the run that asked is still
// the current one and its flow is an array, so the callbacks passed in need no check of their own.
void QuestManager::sendStart(int id, std::function<void()> onReply)
{
    const plat::OwnerToken alive = _run.token();
    NetManager::getInstance().startQuest(id, [this, alive, id, onReply = std::move(onReply)] {
        // The stored reply is taken out before the run is checked, so the data of a dropped reply
        // cannot be left behind for a later quest.
        auto [rewards, flow] = std::exchange(_startReply, {});
        if (!alive.alive()) {
            Logger::info(SOURCE, "startQuest :: the quest ended before its start reply >> %s", id);
            return;
        }
        rewardArr = std::move(rewards);
        // Anything but an array is stored as null, so one is_array test tells the other methods
        // whether there is a flow.
        questFlow = flow.is_array() ? std::move(flow) : json();
        GameManager* hub = GameManager::i();
        if (!questFlow.is_array()) {
            // Without a flow nothing can be played; completing it would report a win never had.
            Logger::error(SOURCE, "%s :: the start reply has no quest flow", where("startQuest"));
            // Input comes back before failQuest puts up its message, which the player has to
            // answer.
            if (hub) {
                hub->enableInput();
            }
            failQuest();
            return;
        }
        // The first step is started while input is still locked, so the player cannot act between
        // the reply and that step.
        onReply();
        if (hub) {
            hub->enableInput();
        }
    });
}

void QuestManager::setQuestStart(const json& rewards, const json& flow)
{
    // Taken over by the start callback of the quest it answers; a late one is dropped there.
    _startReply = {rewards, flow};
}

// ---------------------------------------------------------------------------------------------
// The flow

bool QuestManager::runQuest()
{
    // Each call moves the quest on to its next dialog, battle or cutscene and then returns; the
    // call after that step continues from _step. With a skip, a dialog and a battle, the first
    // call passes the skip and shows the dialog, the second starts the battle, and the third finds
    // nothing left and finishes the quest.
    if (_curQuest == 0 || !questFlow.is_array()) {
        Logger::error(SOURCE, "runQuest :: no quest is running >> %s", _curQuest);
        return false;
    }
    // Once _closing is set the result is being reported, and another pass through here would
    // report it a second time.
    if (_closing) {
        Logger::info(SOURCE, "%s :: the quest's end is already on its way", where("runQuest"));
        return false;
    }
    const bool hadStep = _step < questFlow.size();
    // Skipped steps loop here rather than recurse, so a long run of them stays flat.
    while (_step < questFlow.size()) {
        // The counter moves on before the step runs, so a later call cannot repeat it.
        // getBattleStatus counts on this too.
        const json& step = questFlow[_step++];
        const json& type = Json::field(step, "type");
        // A missing or non-number type is turned into -1 here instead of being left to toInt's own
        // default.
        switch (type.is_number() ? Json::toInt(type) : -1) {
        case STEP_SKIP:
            continue;
        case STEP_DIALOG:
            if (runDialog(step)) {
                return true;
            }
            continue;
        case STEP_BATTLE:
            runBattle(step);
            return true;
        case STEP_CUTSCENE:
            // A scene change disposes what is on the panel layer: the kept dialog panel leaves it.
            hideDialog();
            changeScene(data::SceneData::CUTSCENE);
            return true;
        default: {
            const std::string line = where("runQuest") + " :: type is not found >> " + type.dump();
            Logger::error(SOURCE, "%s", line);
            if (GameManager* hub = GameManager::i()) {
                hub->debug(line);
            }
            continue;
        }
        }
    }
    finish();
    // True when steps were left at entry, even if all of them were skipped; false when the flow
    // was already used up.
    return hadStep;
}

// Reports the win and waits for the server. The quest stays current until completeQuest or
// endQuest is called, so the result screen can still use its id and reward.
void QuestManager::finish()
{
    hideDialog();
    _closing = true;
    const plat::OwnerToken alive = _run.token();
    NetManager::getInstance().completeQuest(1, [this, alive](const json& quest) {
        if (!alive.alive()) {
            Logger::info(SOURCE, "completeQuest :: the quest ended before its completion reply");
            return;
        }
        if (!quest.is_object()) {
            // The result screen needs the reward; without one the quest ends in the village.
            Logger::error(SOURCE, "%s :: the completion reply has no quest >> %s", where("completeQuest"),
                          quest);
            // The run is checked again inside the popup's callback, because another quest may have
            // begun before the player answers. The return to the village happens either way.
            Popup::getInstance().message(lang("quest_result_missing"), [this, alive] {
                if (alive.alive()) {
                    endQuest();
                }
                changeScene(data::SceneData::MAIN);
            });
            return;
        }
        // Stored before the scene changes: completeQuest records the quest only when this holds an
        // object.
        reward = quest;
        changeScene(data::SceneData::QUEST_RESULT);
    });
}

// True means the dialog is up and the flow waits for the next runQuest call. False makes runQuest
// go straight on to the following step, so a dialog that cannot be shown does not stop the quest.
bool QuestManager::runDialog(const json& step)
{
    GameManager* hub = GameManager::i();
    view::IGameStage* stage = hub ? hub->gameStage : nullptr;
    const auto skip = [this, hub](const std::string& why) {
        const std::string line = where("runQuest") + " :: " + why;
        Logger::error(SOURCE, "%s", line);
        if (hub) {
            hub->debug(line);
        }
        return false;
    };
    if (!stage) {
        return skip("no root stage for the dialog, the step is skipped");
    }
    // The panel is kept between dialogs, but a scene change may have disposed it in the meantime.
    // A disposed one is let go here and built anew below.
    auto object = std::dynamic_pointer_cast<plat::DisplayObject>(_dialog);
    if (_dialog && object && object->isDisposed()) {
        _dialog.reset();
    }
    if (!_dialog) {
        std::shared_ptr<view::IPanelCore> panel;
        // An exception while building costs this one dialog instead of breaking out of the step
        // machine.
        try {
            panel = stage->addPanel(DIALOG_PANEL);
        } catch (const std::exception& e) {
            return skip(std::string("the dialog panel cannot be built, the step is skipped >> ") + e.what());
        }
        _dialog = std::dynamic_pointer_cast<view::IDialogPanel>(panel);
        if (!_dialog) {
            // A panel of the wrong kind is already on the stage by now, so it is closed before the
            // step is given up.
            if (panel) {
                panel->close();
            }
            return skip(std::string("the panel built is no dialog panel, the step is skipped >> ") +
                        DIALOG_PANEL);
        }
        _dialog->show();
    } else if (object) {
        stage->addToLayer(data::SceneData::L_PANEL, object);
    }
    _dialog->showDialog(Json::intField(step, "npc"), lang(Json::textField(step, "dialog")));
    return true;
}

// The panel is only hidden, ready for the next dialog of the same run; clearRun is what closes it.
void QuestManager::hideDialog()
{
    if (_dialog) {
        _dialog->hide();
    }
}

// Order matters here: enemies, allied units with a full position and traps are queued first,
// because placeUnplaced reads the join queue to find which cells are free.
void QuestManager::runBattle(const json& step)
{
    hideDialog();
    if (const int bg = Json::intField(step, "bg"); bg != 0) {
        battleBg = bg;
    }
    createEnemyData(step);
    // The allies are built once per run and kept for its later battles, so one who falls in the
    // first battle is still fallen in the second.
    if (!friendArr) {
        if (CharacterMain* main = mainCharacter()) {
            createFriendData(*main);
        }
    }
    std::vector<std::pair<UnitPtr, plat::Tile>> unplaced;
    createTeamData(step, unplaced);
    createTrap(step);
    placeUnplaced(unplaced);

    EventManager& hub = EventManager::getInstance();
    const plat::OwnerToken alive = _run.token();
    // Both listeners are added before the battle is shown, so an event sent during show is not
    // missed. Each removes its event's listeners when it fires; otherwise the next battle of the
    // run would place its allies twice.
    hub.addEventListener(EventManager::BATTLE_START, [this, alive](plat::Event&) {
        EventManager::getInstance().removeEventListeners(EventManager::BATTLE_START);
        if (alive.alive()) {
            placeAllies();
        }
    });
    hub.addEventListener(EventManager::BATTLE_END, [this, alive](plat::Event&) {
        EventManager::getInstance().removeEventListeners(EventManager::BATTLE_END);
        if (alive.alive()) {
            battleEnded();
        }
    });
    BattleManager::i().show();
}

// A record with an id is returned as it is. One without an id is filled from a random entry of the
// named pool in the flow's first element, and the record's own fields win: {x: 3} with the entry
// {id: 7, x: 0, level: 2} gives x 3, id 7 and level 2.
std::optional<json> QuestManager::completeSpawn(const json& record, const char* pool,
                                                const char* method) const
{
    if (!record.is_object()) {
        Logger::error(SOURCE, "%s :: a spawn record is no record >> %s", where(method), record);
        return std::nullopt;
    }
    // Works on a copy, so the flow keeps the incomplete record unchanged.
    json spawn = record;
    if (present(spawn, "id")) {
        return spawn;
    }
    const json& entries = Json::arrayField(Json::item(questFlow, 0), pool);
    if (entries.empty()) {
        Logger::error(SOURCE, "%s :: no %s pool to draw the spawn from, it is skipped >> %s", where(method),
                      pool, record);
        return std::nullopt;
    }
    // The upper bound is the last index: three entries give a draw between 0 and 2. The empty pool
    // was turned away above, as its upper bound would be -1.
    const int drawn = utils::NumberUtil::randomInteger(0, static_cast<int>(entries.size()) - 1);
    const json& entry = entries[static_cast<std::size_t>(drawn)];
    if (entry.is_object()) {
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!present(spawn, it.key().c_str())) {
                spawn[it.key()] = it.value();
            }
        }
    }
    return spawn;
}

void QuestManager::createEnemyData(const json& step)
{
    BattleManager& battle = BattleManager::i();
    for (const json& record : Json::arrayField(step, "enemies")) {
        std::optional<json> spawn = completeSpawn(record, "enemies", "createEnemyData");
        if (!spawn) {
            continue;
        }
        auto enemy = character::Enemy::create(Json::intField(*spawn, "id"), *spawn);
        if (!enemy) {
            continue; // no table row: logged by create
        }
        // Each coordinate falls back on its own, so a record may fix one of them and leave the
        // other to the battle.
        battle.joinBattle(enemy, BattleManager::TEAM_2, coordinate(*spawn, "x", BattleManager::RANDOM_CELL),
                          coordinate(*spawn, "y", BattleManager::RANDOM_CELL));
    }
}

void QuestManager::createFriendData(CharacterMain& main)
{
    // The list is created even when nobody joins, which marks the allies as built and keeps later
    // battles from building them again.
    friendArr.emplace();
    // These units do not enter the battle's join queue; placeAllies adds them when the battle
    // starts. That is why placeUnplaced has to reserve their cells separately.
    const auto join = [this](const UnitPtr& unit, plat::Tile cell) {
        unit->init();
        unit->side = BattleManager::TEAM_1;
        unit->refreshHealthBar();
        unit->gridX = cell.x;
        unit->gridY = cell.y;
        friendArr->push_back(unit);
    };
    if (_friends.is_array()) {
        for (const json& ally : _friends) {
            join(character::Player::create(std::make_shared<json>(ally)), ALLY_CELL);
        }
    }
    const std::vector<json> guardians = main.guardian();
    for (std::size_t place = 0; place < guardians.size() && place < MAX_GUARDIANS; ++place) {
        const json& item = guardians[place];
        const int id = Json::intField(item, "id");
        // The first place without an id ends the guardians, so any after it are not used.
        if (id == 0) {
            break;
        }
        if (auto guardian = character::Guardian::create(id, item)) {
            // Guardians stand in one column, two rows apart: place 0 is at row 0 and place 1 at
            // row 2.
            join(guardian, {GUARDIAN_COLUMN, 2 * static_cast<int>(place)});
        }
    }
}

// Allied units need an id of their own, as nothing is drawn from a pool here. A unit with both
// coordinates joins at once; any other is handed back with 0 for what is missing, so {x: 3} asks
// for (3,0) and gets it if that cell is free.
void QuestManager::createTeamData(const json& step, std::vector<std::pair<UnitPtr, plat::Tile>>& unplaced)
{
    BattleManager& battle = BattleManager::i();
    for (const json& record : Json::arrayField(step, "npc")) {
        if (!present(record, "id")) {
            Logger::error(SOURCE, "%s :: an allied unit without id is skipped >> %s", where("createTeamData"),
                          record);
            continue;
        }
        auto unit = character::NPC::create(Json::intField(record, "id"), record);
        if (!unit) {
            continue;
        }
        const plat::Tile cell{coordinate(record, "x", 0), coordinate(record, "y", 0)};
        if (present(record, "x") && present(record, "y")) {
            battle.joinBattle(unit, BattleManager::TEAM_1, cell.x, cell.y);
        } else {
            unplaced.emplace_back(unit, cell);
        }
    }
}

void QuestManager::createTrap(const json& step)
{
    BattleManager& battle = BattleManager::i();
    for (const json& record : Json::arrayField(step, "map")) {
        std::optional<json> spawn = completeSpawn(record, "map", "createTrap");
        if (!spawn) {
            continue;
        }
        // A trap whose creation gives null is passed over, and the rest of the list still goes in.
        auto trap = character::Trap::create(Json::intField(*spawn, "id"), *spawn);
        if (!trap) {
            continue;
        }
        battle.joinTrap(trap, coordinate(*spawn, "x", BattleManager::RANDOM_CELL),
                        coordinate(*spawn, "y", BattleManager::RANDOM_CELL));
    }
}

// Collects the main character's cell and the cells of what is queued for the battle. The chosen
// friends and guardians are not in the queue, so callers have to deal with those themselves.
std::vector<plat::Tile> QuestManager::takenCells() const
{
    std::vector<plat::Tile> taken{MAIN_CELL};
    for (const auto& queued : BattleManager::i().joinQueue()) {
        if (queued->gridX < 0 || queued->gridY < 0) {
            continue; // placed at random by the battle, among the cells left free
        }
        // A trap takes up room only when it blocks, and then with all the cells it covers; a trap
        // that does not block leaves its cell open to units.
        if (dynamic_cast<const character::Trap*>(queued.get())) {
            if (queued->blockage) {
                for (plat::Tile cell : battle::BattleField::coveredCells(*queued)) {
                    taken.push_back(cell);
                }
            }
        } else {
            taken.push_back({queued->gridX, queued->gridY});
        }
    }
    return taken;
}

// Gives one wanted cell per unit, in the order of friendArr, and both callers rely on matching
// indexes. Cells are worked out from the unit's kind rather than its grid position, which
// placeAllies overwrites, so the allies aim for the same cells in each battle. A player and two
// guardians get ALLY_CELL, row 0 and row 2.
std::vector<plat::Tile> QuestManager::allyCells() const
{
    std::vector<plat::Tile> cells;
    if (!friendArr) {
        return cells;
    }
    int guardians = 0;
    for (const UnitPtr& unit : *friendArr) {
        const bool guardian = unit->type == character::Guardian::TYPE;
        cells.push_back(guardian ? plat::Tile{GUARDIAN_COLUMN, 2 * guardians} : ALLY_CELL);
        guardians += guardian ? 1 : 0;
    }
    return cells;
}

void QuestManager::placeUnplaced(std::vector<std::pair<UnitPtr, plat::Tile>>& unplaced)
{
    if (unplaced.empty()) {
        return;
    }
    std::vector<plat::Tile> taken = takenCells();
    // The allies' own cells are kept for them; they join at the battle's start.
    const std::vector<plat::Tile> allies = allyCells();
    for (std::size_t i = 0; i < allies.size(); ++i) {
        // Fallen allies reserve nothing. friendArr is set whenever this loop runs, since allyCells
        // is empty without it.
        if (!(*friendArr)[i]->isDead) {
            taken.push_back(allies[i]);
        }
    }
    for (auto& [unit, wanted] : unplaced) {
        const plat::Tile cell = claimCell(wanted, taken);
        BattleManager::i().joinBattle(unit, BattleManager::TEAM_1, cell.x, cell.y);
    }
    unplaced.clear();
}

// Runs on the battle's start event and adds the allies directly to its character list. Several
// friends all want ALLY_CELL, so the first gets it and the others are moved to free cells nearby.
void QuestManager::placeAllies()
{
    if (!friendArr) {
        return;
    }
    BattleManager& battle = BattleManager::i();
    std::vector<plat::Tile> taken = takenCells();
    const std::vector<plat::Tile> wanted = allyCells();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const UnitPtr& unit = (*friendArr)[i];
        // A fallen ally stays in the list but takes no cell: the battle places living units only.
        const plat::Tile cell = unit->isDead ? wanted[i] : claimCell(wanted[i], taken);
        unit->gridX = cell.x;
        unit->gridY = cell.y;
        battle.charArr().push_back(unit);
        Logger::debug(SOURCE, "char >> %s", unit->toString());
    }
}

// A win goes back into runQuest, which starts the next step or finishes the quest after the last
// one.
void QuestManager::battleEnded()
{
    if (BattleManager::i().winner == 1) {
        runQuest();
    } else {
        failQuest(); // lost, or quit by the player
    }
}

// Setting _closing makes the failure happen once and also keeps runQuest from going on behind the
// message. The server is told right away, while the local run is kept until the player answers.
void QuestManager::failQuest()
{
    if (_curQuest == 0 || _closing) {
        Logger::info(SOURCE, "%s :: nothing to fail, or its end is already on its way", where("failQuest"));
        return;
    }
    _closing = true;
    hideDialog();
    const plat::OwnerToken alive = _run.token();
    Popup::getInstance().message(lang("q4"), [this, alive] {
        // If another run has begun by then, endQuest would wipe that one, so it is left alone.
        if (alive.alive()) {
            endQuest();
        }
        changeScene(data::SceneData::MAIN);
    });
    NetManager::getInstance().completeQuest(0);
}

// Records the win locally and ends the run; the server was already told in finish. The id must be
// recorded before endQuest, which sets it back to 0.
void QuestManager::completeQuest()
{
    if (_curQuest == 0) {
        Logger::error(SOURCE, "completeQuest :: no quest to complete");
        return;
    }
    if (!reward.is_object()) {
        // Only a completion the server confirmed counts as done.
        Logger::error(SOURCE, "%s :: the server has not confirmed the completion, not recorded",
                      where("completeQuest"));
    } else if (CharacterMain* main = mainCharacter()) {
        main->completedQuest(_curQuest);
    }
    endQuest();
}

// Drops what belongs to one run but keeps _curQuest, _step and the chosen friends, which initQuest
// and endQuest handle in their own ways. _run is reset first, so callbacks still waiting on the
// old run find their token expired.
void QuestManager::clearRun()
{
    _run.reset();
    if (friendArr) {
        for (const UnitPtr& unit : *friendArr) {
            unit->dispose();
        }
        friendArr.reset();
    }
    utils::GF::destroyObject(questFlow);
    questFlow = nullptr;
    rewardArr = nullptr;
    reward = nullptr;
    if (_dialog) {
        // The member is emptied before close is called, so code reached from close already finds
        // no dialog here.
        std::exchange(_dialog, nullptr)->close();
    }
    _closing = false;
}

// The id is logged and tracked before it is cleared. The list of available quests is dropped as
// well, because a completed quest can leave it and unlock others.
void QuestManager::endQuest()
{
    Logger::info(SOURCE, "endQuest :: %s", _curQuest);
    track("QuestEnd", _curQuest);
    clearRun();
    _curQuest = 0;
    _step = 0;
    _friends = nullptr;
    _available.reset();
}

// The battle being fought already counts as passed, because runQuest advances _step before
// starting it. For a dialog and two battles, _step is 2 during the first battle, which gives 1 of
// 2.
QuestManager::BattleStatus QuestManager::getBattleStatus() const
{
    if (!questFlow.is_array()) {
        return {};
    }
    BattleStatus status{0, 0};
    for (std::size_t i = 0; i < questFlow.size(); ++i) {
        if (Json::intField(questFlow[i], "type", -1) == STEP_BATTLE) {
            ++status.totalBattle;
            status.passedBattle += i < _step ? 1 : 0;
        }
    }
    return status;
}

// ---------------------------------------------------------------------------------------------
// Tries, timer quests and bonus windows

void QuestManager::restoreAttempt(int id, std::function<void()> onSuccess, std::function<void()> onFail)
{
    if (Account::getInstance().jade() < ATTEMPT_PRICE) {
        return;
    }
    // The token guards only the two callbacks. The purchase itself touches no member, so a
    // confirmed one goes through even if the manager has been destroyed meanwhile.
    const plat::OwnerToken alive = _lifetime.token();
    Popup::getInstance().confirmJade(
        LanguageManager::getInstance().get("q26", ATTEMPT_PRICE), ATTEMPT_PRICE,
        [alive, id, onSuccess = std::move(onSuccess)] {
            Account& wallet = Account::getInstance();
            // Jade spent elsewhere while the question was open must not take the balance below 0.
            if (wallet.jade() < ATTEMPT_PRICE) {
                Logger::error(SOURCE, "restoreAttempt :: not enough jade >> %s", wallet.jade());
                Popup::getInstance().message(LanguageManager::getInstance().get("pp1", ATTEMPT_PRICE));
                return;
            }
            // The tries are reset before onSuccess runs; otherwise selectQuest would find them
            // still used up and offer the purchase again.
            if (CharacterMain* main = mainCharacter()) {
                main->resetQuestAttempt(id);
            }
            wallet.setJade(wallet.jade() - ATTEMPT_PRICE);
            NetManager::getInstance().useJade(data::PaymentData::ACTION_QUEST_ATTEMPT, json{{"quest", id}});
            if (onSuccess && alive.alive()) {
                onSuccess();
            }
        },
        [alive, onFail = std::move(onFail)] {
            if (onFail && alive.alive()) {
                onFail();
            }
        });
}

// The member always ends up an array, so isTimerQuest can walk it without a check.
void QuestManager::setTimerQuests(const json& list)
{
    _timerQuests = list.is_array() ? list : json::array();
}

// The new list replaces the old one completely. If two records name the same quest, the later one
// wins.
void QuestManager::setBonusQuests(const json& list)
{
    _bonus.clear();
    if (!list.is_array()) {
        return;
    }
    for (const json& record : list) {
        if (record.is_object()) {
            _bonus[Json::intField(record, "questId")] = record;
        }
    }
}

// Null when the quest has no bonus or its window is closed at this moment. The pointer leads into
// _bonus and is invalid after the next setBonusQuests.
const json* QuestManager::getBonusQuest(int id) const
{
    const auto it = _bonus.find(id);
    if (it == _bonus.end()) {
        return nullptr;
    }
    const json& bonus = it->second;
    const int weekday = Json::intField(bonus, "weekday");
    // The date range, the hours and the weekday must all fit. The end hour itself is outside: 12
    // to 18 is checked as 12 to 17. Weekdays count from 1 in the record and from 0 in
    // checkWeekday, and 0 in the record means any day.
    const bool open =
        TimeUtil::checkTimeRange(static_cast<std::int64_t>(Json::numberField(bonus, "startDate")),
                                 static_cast<std::int64_t>(Json::numberField(bonus, "expiryDate"))) &&
        TimeUtil::checkHourRange(Json::intField(bonus, "startTime"), Json::intField(bonus, "endTime") - 1) &&
        (weekday == 0 || TimeUtil::checkWeekday(weekday - 1));
    return open ? &bonus : nullptr;
}

// Open today by its own weekday, or by a matching timer record whose dates include now. A weekday
// of 0 opens nothing by itself here, unlike in a bonus record, where it stands for any day.
bool QuestManager::isTimerQuest(const json& quest) const
{
    const int weekday = Json::intField(quest, "weekday");
    if (weekday > 0 && TimeUtil::checkWeekday(weekday - 1)) {
        return true;
    }
    const int id = Json::intField(quest, "id");
    return std::any_of(_timerQuests.begin(), _timerQuests.end(), [id](const json& timer) {
        return Json::intField(timer, "questId") == id &&
               TimeUtil::checkTimeRange(static_cast<std::int64_t>(Json::numberField(timer, "startDate")),
                                        static_cast<std::int64_t>(Json::numberField(timer, "expiryDate")));
    });
}

void QuestManager::refreshTimerQuests()
{
    // The frame clock's seconds become whole milliseconds, so 12.3456 s is 12345. The time is
    // noted when the request is sent, so calls made before the reply arrives are held back as
    // well.
    const auto now = static_cast<std::int64_t>(std::floor(plat::FrameClock::main().elapsed() * 1000.0));
    if (now - _lastTimerRequest < TIMER_REFRESH_MS) {
        return;
    }
    _lastTimerRequest = now;
    NetManager::getInstance().getTimerQuests();
}

// The list is built on first use and then reused until endQuest drops it. The returned reference
// becomes invalid at that point, so callers should not hold on to it.
const std::vector<int>& QuestManager::getImcompleteQuests()
{
    if (_available) {
        return *_available;
    }
    // Being static, this empty list outlives the call, so returning a reference to it is valid.
    static const std::vector<int> none;
    const GameManager* hub = GameManager::i();
    const CharacterMain* main = mainCharacter();
    if (!hub || !main) {
        return none; // nothing cached: the list is built once somebody is signed in
    }
    const std::set<int> done = completedIds(*main);
    std::vector<int>& ids = _available.emplace();
    for (const json& quest : hub->questData()) {
        const int id = Json::intField(quest, "id");
        const int requirement = Json::intField(quest, "requirement");
        // A quest is listed when it is not done, its required quest is done or it has none, and it
        // has a vendor or is open as a timer quest. Quest 5 with requirement 4 appears once 4 is
        // completed and goes once 5 is.
        if (done.count(id) == 0 && (requirement == 0 || done.count(requirement) != 0) &&
            (Json::intField(quest, "vendor") != 0 || isTimerQuest(quest))) {
            ids.push_back(id);
        }
    }
    return ids;
}

} // namespace vk::controller
