// The state of one asynchronous arena fight against another player's stored team: the league,
// the friend or the opponent the server drew, the allies of both sides, and after the fight the
// rewards, the badge change and the result. It queues both teams in the battle engine, reports
// the outcome to the server and opens the result scene. A friend challenge (league 99) reports
// nothing and gives nothing.
#pragma once

#include "platform/core/OwnerToken.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace vk::controller::character {
class CharacterMain;
class Player;
} // namespace vk::controller::character

namespace vk::controller {

class IArenaBattle;

class ArenaManager
{
public:
    // battleRank outside the arena: the coming fight is a quest battle.
    static constexpr int QUEST_BATTLE = -1;
    // The cells of the player's own ally and guardians.
    static constexpr int ALLY_COLUMN = 3;
    static constexpr int ALLY_ROW = 3;
    static constexpr int GUARDIAN_COLUMN = 1;

    static ArenaManager& getInstance();
    // Test hook: forgets the instance (and the fight it holds).
    static void destroyInstance();
    ~ArenaManager();
    ArenaManager(const ArenaManager&) = delete;
    ArenaManager& operator=(const ArenaManager&) = delete;

    // The battle engine the fights are queued in: the game's BattleManager unless replaced.
    void setBattle(std::shared_ptr<IArenaBattle> battle) { _battle = std::move(battle); }
    // Opens a panel: the panel manager's showPanel unless replaced.
    std::function<void(const std::string& panel)> showPanel;

    // The league of the coming fight: 0 to 2, 99 a friend challenge, QUEST_BATTLE for none. A
    // fight's end (clear) puts it back to QUEST_BATTLE.
    int battleRank = QUEST_BATTLE;
    void setBattleRank(int rank) { battleRank = rank; }

    // The friend to challenge.
    void setBattleFriend(const nlohmann::json& friendRecord) { _friend = friendRecord; }
    const nlohmann::json& frdObj() const { return _friend; }

    // The opponent's CharacterRecord as the server sent it.
    nlohmann::json enemyPlayerObj;
    // The opponent unit; a new one disposes the one before.
    const std::shared_ptr<character::Player>& enemyPlayer() const { return _enemyPlayer; }
    void setEnemyPlayer(std::shared_ptr<character::Player> player);
    // The league the opponent was drawn for: an opponent is fought only in the league it was
    // drawn for (QUEST_BATTLE while there is none).
    int enemyPlayerRank = QUEST_BATTLE;
    // The opponent's recruited ally (a CharacterRecord) or null, for the preparation screen.
    nlohmann::json enemyPlayerHelper;
    // The player's own recruited ally (a CharacterRecord) or null, loaded by the arena screens.
    nlohmann::json _helper;
    // The rewards and the badge change of the last won fight.
    nlohmann::json rewards;
    int badgeEarned = 0;
    // 1 won, 0 lost; read by the result scene.
    int _battleResult = 0;

    // Takes the league's stamina from the player; false, with nothing taken, for a league
    // without a table row or without a signed-in character.
    bool updateStamia();
    // Queues both teams and opens the battle; the end is reported to the server. False, with an
    // error line and a message to the player and nothing changed, when the fight cannot start:
    // no battle engine, no signed-in character or arena record, a league without a table row,
    // no opponent, or the player's ally not loaded yet.
    bool startBattle();
    // The same for a friend challenge: its end goes back to the village's arena panel.
    bool startBattleFriend();
    // Reports a lost fight (also a quit, or a closed preparation screen) and opens the result.
    void battleLose();
    // Forgets the fight and marks the coming fight as no arena fight.
    void clear();

private:
    ArenaManager();

    // Why a fight cannot start, or empty when it can.
    std::string cannotStart(bool friendFight) const;
    bool refuse(const char* method, const std::string& why);
    // Steps shared by both kinds of fight: both teams queued, then the battle shown.
    void queueTeams(character::CharacterMain& mainChar);
    void queueGuardians(const character::Player& owner, int team, bool ownCells);
    void listenForEnd(std::function<void(int winner)> onEnd);
    void reportWin();
    // Counts the report's badge change and the won or lost attack, then opens the result.
    void takeReport(const nlohmann::json& reply, bool won);

    std::shared_ptr<IArenaBattle> _battle;
    nlohmann::json _friend;
    std::shared_ptr<character::Player> _enemyPlayer;
    // Raised by every clear and start: an ally that loads for an earlier fight is dropped.
    int _fight = 0;
    // Expires with this object, so a reply or battle end that comes after it is gone is dropped.
    plat::Owner _lifetime;
};

} // namespace vk::controller
