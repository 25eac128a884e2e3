// The quest runner: checks whether a quest chosen on the quest board may start (a free bag
// slot, a try left today, enough stamina), hands over to the ally choice and the battle
// preparation, starts the quest on the server, plays its flow step by step (story dialogs,
// battles built from spawn records, cut scenes), reports the end as success or failure, and
// keeps the server's time-limited quests and bonus windows.
//
// Records that cross between the server, the runner and the screens stay JSON as the server
// sends them: a flow step {type, npc, dialog, bg, enemies, npc, map, cutscene}, a spawn record
// {id?, x?, y?, level?, ...overrides}, a friend reference {id, uid?}, the completion reward
// {xp, reward}, a timer quest {questId, startDate, expiryDate} and a bonus window {questId,
// bonusType, startDate, expiryDate, startTime, endTime, weekday}.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/path/TileMap.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vk::view {
class IDialogPanel;
}

namespace vk::controller::character {
class CharacterDisplay;
class CharacterMain;
} // namespace vk::controller::character

namespace vk::controller {

class QuestManager
{
public:
    // Values of a quest record's type.
    static constexpr int TYPE_NORMAL = 1;
    static constexpr int TYPE_SPECIAL = 3;
    static constexpr int TYPE_ONETIME = 4;
    // Story quests that the village starts by itself.
    static constexpr int TYPE_EVENT = 5;

    // Values of a flow step's type.
    static constexpr int STEP_SKIP = 0;
    static constexpr int STEP_DIALOG = 1;
    static constexpr int STEP_BATTLE = 2;
    static constexpr int STEP_CUTSCENE = 3;

    // The bonus window type that halves the stamina cost (rounded up).
    static constexpr int BONUS_HALF_STAMINA = 1;
    // Run time between two periodic requests of the timer quests: 6 hours.
    static constexpr std::int64_t TIMER_REFRESH_MS = 21'600'000;
    // The class name of the dialog panel.
    static constexpr const char* DIALOG_PANEL = "DialogPanel";
    // Cells of the allies: friends stand at (3, 3), guardians in column 1 on rows 0, 2 and 4,
    // the main character at (3, 1).
    static constexpr plat::Tile ALLY_CELL{3, 3};
    static constexpr int GUARDIAN_COLUMN = 1;
    static constexpr int MAX_GUARDIANS = 3;
    static constexpr plat::Tile MAIN_CELL{3, 1};

    using UnitPtr = std::shared_ptr<character::CharacterDisplay>;

    // The number of battle steps of the running flow, and how many of them have started, the
    // running one included.
    struct BattleStatus
    {
        int totalBattle = 1;
        int passedBattle = 1;
    };

    // The one runner, made on first use.
    static QuestManager& getInstance();
    static bool exists();
    // Test hook: forgets the runner and the quest it holds.
    static void destroyInstance();
    ~QuestManager();
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // ---- choosing and starting a quest ----
    // The quest board's choice: the bag, today's tries and the stamina are checked in that
    // order; a failing check offers its remedy and changes nothing. True when the quest was set
    // up and the ally choice (or, in the tutorial, the preparation) opened.
    bool selectQuest(int id);
    // Sets a quest up: current quest, first step, background 1, the main character restored.
    void initQuest(int id);
    // Opens the battle preparation on its quest tab.
    void prepareQuest();
    // The allies chosen for the quest (FriendRecords); null when none were chosen.
    void selectFriend(const nlohmann::json& friends);
    const nlohmann::json& getFriends() const { return _friends; }
    // {id, uid?} of each chosen ally, in the order chosen: the start request sends them.
    nlohmann::json questFriendRefs() const;
    // Starts the set-up quest on the server with input off; the reply takes the stamina cost
    // and runs the first step.
    void startQuest();
    // Resumes at login a quest the server still holds open: no checks, no stamina, no analytics.
    void restartQuest(int id);
    // The start reply's rewards and flow, which become rewardArr and questFlow once the reply
    // is known to answer the quest set up now.
    void setQuestStart(const nlohmann::json& rewards, const nlohmann::json& flow);

    // ---- the flow ----
    // Runs the next step; false when the flow had already ended (the completion then goes to
    // the server) or when no quest runs.
    bool runQuest();
    // The result screen's OK: the quest is recorded as completed, then ended.
    void completeQuest();
    // A lost or quit battle: "q4", whose OK ends the quest and opens the village; the server
    // hears of the failure at once.
    void failQuest();
    // Forgets the quest: units, flow, rewards, chosen allies, dialog panel, available list.
    void endQuest();
    // {1, 1} without a flow (an arena fight).
    BattleStatus getBattleStatus() const;

    // ---- tries, timer quests and bonus windows ----
    // Offers to buy back today's tries of a quest for jade; nothing shows with too little jade.
    void restoreAttempt(int id, std::function<void()> onSuccess = {}, std::function<void()> onFail = {});
    // The timer quest reply's lists; null gives empty ones.
    void setTimerQuests(const nlohmann::json& list);
    void setBonusQuests(const nlohmann::json& list);
    const nlohmann::json& timerQuests() const { return _timerQuests; }
    // The bonus window of a quest open now, or null.
    const nlohmann::json* getBonusQuest(int id) const;
    // Whether a quest record is on offer today by its weekday or an open timer window.
    bool isTimerQuest(const nlohmann::json& quest) const;
    // The central timer's tick: the timer quests are asked for again once 6 hours of run time
    // have passed since the last periodic request.
    void refreshTimerQuests();
    // Ids of the quests on offer and not completed, in the static data's order; kept until the
    // quest ends.
    const std::vector<int>& getImcompleteQuests();
    // The stamina a quest costs now (halved while a half-stamina bonus window is open).
    int staminaCost(int id) const;

    // ---- state read by the screens ----
    // The selected or running quest; 0 when there is none.
    int curQuest() const { return _curQuest; }
    // The background number of the battle and result screens.
    int battleBg = 1;
    // The ally units of the running quest (friends, then the main character's guardians),
    // built at its first battle and kept with their state for its later battles.
    std::optional<std::vector<UnitPtr>> friendArr;
    // The running flow, the start reply's rewards and the completion reply's reward; null
    // outside a quest.
    nlohmann::json questFlow;
    nlohmann::json rewardArr;
    nlohmann::json reward;

private:
    QuestManager() = default;

    // Releases what the running quest holds; the chosen allies stay.
    void clearRun();
    void sendStart(int id, std::function<void()> onReply);
    // The flow has ended: the completion goes to the server, the result scene follows.
    void finish();
    bool runDialog(const nlohmann::json& step);
    void hideDialog();
    void runBattle(const nlohmann::json& step);
    void createEnemyData(const nlohmann::json& step);
    void createFriendData(character::CharacterMain& main);
    void createTeamData(const nlohmann::json& step, std::vector<std::pair<UnitPtr, plat::Tile>>& unplaced);
    void createTrap(const nlohmann::json& step);
    // Puts allied units without a cell of their own on distinct free cells, then queues them.
    void placeUnplaced(std::vector<std::pair<UnitPtr, plat::Tile>>& unplaced);
    // The cell each ally unit stands on at a battle's start, in friendArr's order.
    std::vector<plat::Tile> allyCells() const;
    // "BattleStart": the ally units join the battle's unit list on their cells.
    void placeAllies();
    void battleEnded();
    // A copy of a spawn record, completed from the flow's first-step pool when it has no id;
    // none when there is nothing to draw from.
    std::optional<nlohmann::json> completeSpawn(const nlohmann::json& record, const char* pool,
                                                const char* method) const;
    // The cells already taken in the battle being built, for the allies placed by the runner.
    std::vector<plat::Tile> takenCells() const;
    void track(const char* label, int id) const;
    std::string where(const char* method) const;

    int _curQuest = 0;
    std::size_t _step = 0;
    // The end of the quest (success or failure) has gone to the server: no step runs any more.
    bool _closing = false;
    nlohmann::json _friends;
    std::shared_ptr<view::IDialogPanel> _dialog;
    nlohmann::json _timerQuests = nlohmann::json::array();
    std::map<int, nlohmann::json> _bonus;
    std::optional<std::vector<int>> _available;
    std::int64_t _lastTimerRequest = 0;
    // The rewards and flow of the start reply on its way to its callback.
    std::pair<nlohmann::json, nlohmann::json> _startReply;
    // Reset by every set-up and end: replies, battle events and answers of an earlier run are
    // dropped.
    plat::Owner _run;
    // Expires with the runner.
    plat::Owner _lifetime;
};

} // namespace vk::controller
