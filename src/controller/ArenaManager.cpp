// One arena fight from the league pick to the result: set-up checks, both teams queued in the
// battle engine, the report of the outcome and the player's counters.
#include "controller/ArenaManager.h"

#include "controller/ArenaBattle.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/IArenaBattle.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Guardian.h"
#include "data/ArenaData.h"
#include "data/SceneData.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <array>
#include <string_view>

namespace vk::controller {

using character::CharacterMain;
using character::Guardian;
using character::Player;
using nlohmann::json;
using plat::Json;
using utils::Logger;

namespace {

constexpr const char* SOURCE = "ArenaManager";
// The rows of the player's first, second and third guardian.
constexpr std::array<int, 3> GUARDIAN_ROWS = {0, 2, 4};

std::unique_ptr<ArenaManager>& instanceSlot()
{
    static std::unique_ptr<ArenaManager> instance;
    return instance;
}

// Null without a hub and also with a hub that has no main character yet, so callers test one
// pointer for both.
CharacterMain* mainCharacter()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

void changeScene(std::string_view scene)
{
    if (GameManager* hub = GameManager::i()) {
        hub->changeScene(std::string(scene));
    } else {
        Logger::error(SOURCE, "changeScene :: no game hub >> %s", std::string(scene));
    }
}

} // namespace

ArenaManager& ArenaManager::getInstance()
{
    if (!instanceSlot()) {
        instanceSlot().reset(new ArenaManager());
    }
    return *instanceSlot();
}

void ArenaManager::destroyInstance()
{
    instanceSlot().reset();
}

ArenaManager::ArenaManager()
    : showPanel([](const std::string& panel) { PanelManager::getInstance().showPanel(panel); }),
      _battle(std::make_shared<ArenaBattle>())
{
}

// The opponent is disposed explicitly, since other holders of the shared pointer could keep the
// unit alive past this object.
ArenaManager::~ArenaManager()
{
    if (_enemyPlayer) {
        _enemyPlayer->dispose();
    }
}

void ArenaManager::setEnemyPlayer(std::shared_ptr<Player> player)
{
    // Setting the current opponent again must not dispose it, hence the comparison. Passing null
    // disposes the current one and leaves none.
    if (_enemyPlayer && _enemyPlayer != player) {
        _enemyPlayer->dispose();
    }
    _enemyPlayer = std::move(player);
}

bool ArenaManager::updateStamia()
{
    CharacterMain* main = mainCharacter();
    const auto& rows = data::ArenaData::DATA();
    const auto row = rows.find(battleRank);
    if (!main || row == rows.end()) {
        Logger::error(SOURCE, "updateStamia :: %s >> %s", main ? "no league row" : "no main character",
                      battleRank);
        return false;
    }
    // The row holds the cost as an amount to take, so it is negated: a row with 5 changes the
    // stamina by -5.
    main->changeStamina(-row->second.stamina);
    return true;
}

// Only reads state, so a refused fight leaves everything as it was. The first failing check gives
// the reason; an empty text means the fight can start.
std::string ArenaManager::cannotStart(bool friendFight) const
{
    if (!_battle) {
        return "no battle engine";
    }
    const CharacterMain* main = mainCharacter();
    if (!main) {
        return "no main character";
    }
    if (!main->hasArenaRecord()) {
        return "no arena record of the main character";
    }
    // A friend challenge takes no league row, so the table is asked only for the other fights.
    if (!friendFight && data::ArenaData::DATA().count(battleRank) == 0) {
        return "no league row >> " + std::to_string(battleRank);
    }
    if (!_enemyPlayer) {
        return "no opponent";
    }
    // A helper id of 0 means the player has no ally. With another id the record must already be
    // here, because queueTeams builds the unit from it without a request of its own.
    if (main->helper() != 0 && !_helper.is_object()) {
        return "the ally has not loaded yet >> " + std::to_string(main->helper());
    }
    return {};
}

// Returns false in every case, so a caller can refuse and leave in one statement. The exact reason
// goes to the log only; the player reads a general message from the language table.
bool ArenaManager::refuse(const char* method, const std::string& why)
{
    Logger::error(SOURCE, "%s :: the fight cannot start :: %s", method, why);
    Popup::getInstance().message(LanguageManager::getInstance().get("arena_not_ready"));
    return false;
}

bool ArenaManager::startBattle()
{
    const bool friendFight = battleRank == data::ArenaData::RANK_FRIEND;
    if (const std::string why = cannotStart(friendFight); !why.empty()) {
        return refuse("startBattle", why);
    }
    CharacterMain& main = *mainCharacter();
    // Comes after the checks so that a refused start does not alter the character.
    main.restoreStatus();
    if (friendFight) {
        return startBattleFriend();
    }
    queueTeams(main);
    listenForEnd([this](int winner) {
        // Whatever is not a win for the player counts as lost, including the 0 that listenForEnd
        // passes when there is no battle engine.
        if (winner == IArenaBattle::WINNER_PLAYER) {
            reportWin();
        } else {
            battleLose(); // a loss, or the quit button
        }
    });
    return true;
}

bool ArenaManager::startBattleFriend()
{
    // Checked here too because this method is public and can be called without startBattle.
    if (const std::string why = cannotStart(true); !why.empty()) {
        return refuse("startBattleFriend", why);
    }
    queueTeams(*mainCharacter());
    // The winner is ignored, as a challenge reports nothing. clear() comes last, after the scene
    // and the panel have been opened, and drops the opponent and the friend record.
    listenForEnd([this](int) {
        changeScene(data::SceneData::MAIN);
        if (showPanel) {
            showPanel("ArenaChallenge");
        }
        clear();
    });
    return true;
}

void ArenaManager::queueTeams(CharacterMain& main)
{
    // Numbers this fight so that a late reply can be matched to it. If this start makes the number
    // 1 and clear() raises it to 2 before the opponent's ally arrives, the reply still carries 1
    // and is dropped.
    const int fight = ++_fight;
    if (main.helper() != 0) {
        auto ally = Player::create(std::make_shared<json>(_helper));
        // The unit gets its own copy of the record, so changes made to it during the fight do not
        // reach _helper.
        ally->init();
        ally->side = 1;
        ally->refreshHealthBar();
        _battle->joinBattle(ally, 1, ALLY_COLUMN, ALLY_ROW);
    }
    // The player's guardians get fixed cells, while the opponent's team is queued without a cell
    // and takes the engine's default.
    queueGuardians(main, 1, true);
    _battle->joinBattle(_enemyPlayer, 2);
    queueGuardians(*_enemyPlayer, 2, false);

    const int enemyAlly = _enemyPlayer->helper();
    // Without an ally to wait for, the battle opens at once; otherwise the reply below opens it.
    if (enemyAlly <= 0) {
        _battle->show();
        return;
    }
    // The battle opens only once the opponent's ally is known, so it stands in the fight.
    const plat::OwnerToken alive = _lifetime.token();
    NetManager::getInstance().getCharacter(enemyAlly, [this, alive, fight, enemyAlly](const json& reply) {
        // The token is tested first because the other two conditions read members of this object,
        // which may be gone by then.
        if (!alive.alive() || fight != _fight || !_battle) {
            Logger::info(SOURCE, "startBattle :: the fight ended before the opponent's ally came >> %s",
                         enemyAlly);
            return;
        }
        const json& record = Json::field(reply, "character");
        if (record.is_object()) {
            auto ally = Player::create(std::make_shared<json>(record));
            ally->setArenaRecord(Json::field(Json::field(reply, "extra"), "arenaRecord"));
            _battle->joinBattle(ally, 2);
        } else {
            Logger::error(SOURCE,
                          "startBattle :: the opponent's ally did not load, fighting without it >> %s",
                          enemyAlly);
        }
        // Shown in both cases, since a missing ally record would otherwise leave the queued battle
        // unopened.
        _battle->show();
    });
}

void ArenaManager::queueGuardians(const Player& owner, int team, bool ownCells)
{
    // Counts only guardians that were created, so a missing record leaves no gap: if the second of
    // three fails, the first and third stand in rows 0 and 2. From the fourth on, no cell is
    // given.
    std::size_t placed = 0;
    for (const json& item : owner.guardian()) {
        auto guardian = Guardian::create(Json::intField(item, "id"), item);
        if (!guardian) {
            continue; // no record for it: the error is logged, the team fights without it
        }
        if (ownCells && placed < GUARDIAN_ROWS.size()) {
            _battle->joinBattle(guardian, team, GUARDIAN_COLUMN, GUARDIAN_ROWS[placed]);
        } else {
            _battle->joinBattle(guardian, team);
        }
        ++placed;
    }
}

// Wraps the handler so that it runs for one battle end only. The listeners are removed even when
// this manager is gone, but the handler is called only while it lives, because it uses the
// manager's members.
void ArenaManager::listenForEnd(std::function<void(int winner)> onEnd)
{
    const plat::OwnerToken alive = _lifetime.token();
    EventManager::getInstance().addEventListener(
        EventManager::BATTLE_END, [this, alive, onEnd = std::move(onEnd)](plat::Event&) {
            // Every listener of the event goes, so that none of this battle hears the next one.
            EventManager::getInstance().removeEventListeners(EventManager::BATTLE_END);
            if (alive.alive()) {
                onEnd(_battle ? _battle->winner() : 0);
            }
        });
}

// The counters and the result scene wait for the server's reply; nothing is counted when the fight
// ends. The 1 reports a win, where battleLose sends 0.
void ArenaManager::reportWin()
{
    const plat::OwnerToken alive = _lifetime.token();
    NetManager::getInstance().getArenaReward(1, [this, alive](const json& reply) {
        if (!alive.alive()) {
            return;
        }
        const json& won = Json::field(reply, "rewards");
        // Stored before takeReport, which opens the result scene. A reply without a reward list
        // gives an empty array, so readers find a list after each win.
        rewards = won.is_array() ? won : json::array();
        badgeEarned = Json::intField(reply, "badge");
        takeReport(reply, true);
    });
}

void ArenaManager::battleLose()
{
    const plat::OwnerToken alive = _lifetime.token();
    NetManager::getInstance().getArenaReward(0, [this, alive](const json& reply) {
        if (alive.alive()) {
            takeReport(reply, false);
        }
    });
}

// Common end of both reports. The result is stored before the scene changes, and the scene opens
// even without a main character; only the counting is skipped then.
void ArenaManager::takeReport(const json& reply, bool won)
{
    _battleResult = won ? 1 : 0;
    if (CharacterMain* main = mainCharacter()) {
        if (won) {
            main->setAttackWon(main->attackWon() + 1);
        } else {
            main->setAttackLost(main->attackLost() + 1);
        }
        // The reply holds a change and not a new total: 100 badges and a reply of -5 give 95.
        main->setBadge(main->badge() + Json::intField(reply, "badge"));
    } else {
        Logger::error(SOURCE, "takeReport :: no main character to count the fight for");
    }
    changeScene(data::SceneData::ARENA_RESULT);
}

void ArenaManager::clear()
{
    // Makes the number held by a pending ally request outdated, so its reply can no longer open a
    // battle.
    ++_fight;
    rewards = nullptr;
    badgeEarned = 0;
    // Also disposes the opponent unit, so it must not be used after this call. _battleResult is
    // not reset here and keeps the last outcome.
    setEnemyPlayer(nullptr);
    enemyPlayerObj = nullptr;
    enemyPlayerRank = QUEST_BATTLE;
    _helper = nullptr;
    _friend = nullptr;
    enemyPlayerHelper = nullptr;
    // The fight is over: a quest battle started later must not take itself for an arena fight.
    battleRank = QUEST_BATTLE;
}

} // namespace vk::controller
