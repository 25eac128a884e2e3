// The battle engine: one battle at a time on a field of 9 columns by 5 rows. It holds the units
// of both sides and the traps, picks whose turn it is by tick and id, applies the start-of-turn
// effects, hands the turn to the player, to auto mode or to the unit's AI, applies hits and
// traps, and moves on only when the screen reports that an action's animations have ended.
#pragma once

#include "controller/IBattleHost.h"
#include "controller/TutorialSubStep.h"
#include "controller/battle/ScreenPoint.h"
#include "controller/character/BattleEffectEntry.h"
#include "controller/character/SkillRow.h"
#include "platform/path/TileMap.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vk::view {
class IBattleScene;
}

namespace vk::controller::character {
class CharacterCore;
class CharacterDisplay;
class Trap;
} // namespace vk::controller::character

namespace vk::controller::battle {
class BattleField;
}

namespace vk::controller {

class BattleManager
{
public:
    static constexpr int BASE_TICK = 600;
    static constexpr int MAX_ORB_COUNT = 6;
    static constexpr int MOVE_RANGE = 3;
    static constexpr int GRID_WIDTH = 100;
    static constexpr int GRID_HEIGHT = 90;
    static constexpr int FIELD_ROW = 5;
    static constexpr int FIELD_COL = 9;
    static constexpr int TEAM_1 = 1;
    static constexpr int TEAM_2 = 2;
    // The charge skill every unit has first in its skill bar.
    static constexpr int CHARGE_SKILL = 2100001;
    static constexpr int RESURRECTION_STONE = 1900054;
    static constexpr int REVIVE_JADE = 10;
    // A queued cell of -9 is chosen at random.
    static constexpr int RANDOM_CELL = -9;
    static constexpr const char* EVT_BATTLE_START = "BattleStart";
    static constexpr const char* EVT_BATTLE_END = "BattleEnd";
    static constexpr const char* BATTLE_SCENE = "BattleScene";
    // The orb of the battle lesson: a Heal Orb of level 3 on (6, 3).
    static constexpr int LESSON_ORB = 30011;
    static constexpr int LESSON_ORB_LEVEL = 3;
    // The trap lesson's cells: the trap its player walks onto, then the orb beside it.
    static constexpr plat::Tile LESSON_TRAP_CELL{5, 3};
    static constexpr plat::Tile LESSON_ORB_CELL{6, 3};

    using UnitPtr = std::shared_ptr<character::CharacterDisplay>;
    using TrapPtr = std::shared_ptr<character::Trap>;

    // Inline: the units and their AI ask for the engine hundreds of times a battle.
    static BattleManager& getInstance() { return _current != nullptr ? *_current : create(); }
    static BattleManager& i() { return getInstance(); }
    // The field of the battles.
    static battle::BattleField& field();
    // Test hook: a fresh engine and field for the next test.
    static void resetInstance();

    BattleManager();
    ~BattleManager();
    BattleManager(const BattleManager&) = delete;
    BattleManager& operator=(const BattleManager&) = delete;

    // The scene switch, main character, event hub, popups and revive means; returns the
    // previous host. Without one, defaults of IBattleHost apply.
    std::shared_ptr<IBattleHost> setHost(std::shared_ptr<IBattleHost> host);
    IBattleHost& host() const { return *_host; }

    // ---- set-up and flow ----
    // Queues a unit for the next battle on a side and cell (-9: at random), initialised and
    // turned to face the other side.
    void joinBattle(const UnitPtr& unit, int team, int gridX = RANDOM_CELL, int gridY = RANDOM_CELL);
    // Queues a trap for the next battle.
    void joinTrap(const TrapPtr& trap, int gridX = RANDOM_CELL, int gridY = RANDOM_CELL);
    // Opens the battle screen, or replays its intro when it is open; the screen calls start().
    void show();
    // Sets the battle up on the current screen and runs the first turn.
    void start();
    // Picks the next unit and starts its turn.
    void nextAction();
    // An animation ended; the battle goes on once nothing plays any more.
    void actionComplete();
    // Ends the battle.
    void end();
    // The player leaves the battle (the screen's quit): the battle ends with no winner, except
    // during a tutorial step, when the lesson goes on and false is returned.
    bool quit();
    // Drops up to two orbs on the field once 600 ticks have passed; none during a tutorial step,
    // except the one orb of the battle lesson, which the lesson's screen asks for.
    void generateRandomOrbs();
    // True between start() and end(): callbacks that come outside it are ignored.
    bool running() const { return _running; }

    // ---- input and skill use ----
    // Selects a skill of the attacker (0 deselects); an unusable skill is refused.
    void selectSkill(int skillId = 0);
    // A tapped or AI-chosen cell: a move, a deselection or a skill used on a marked unit.
    void clickGrid(int gridX, int gridY);
    // The field's walk for the attacker, start cell first.
    void movePath(const std::vector<plat::Tile>& paths);
    // The attacker's status to the screen's skill menu.
    void updateMenu();
    // The defender view's current position.
    plat::Point getDefendPoint() const;
    // An item used by the acting unit takes effect.
    void effectItem(int id);
    // A hit frame of the selected skill: every unit of its area around the defender is hit.
    void effectHit();

    // ---- targeting ----
    // The living units that skill sid can target from the attacker.
    std::vector<character::CharacterDisplay*> getTargets(int sid) const;
    // The same for the attacker's selected skill, each marked; none without a selected skill.
    // The list is the battle's own, kept until the next call.
    const std::vector<character::CharacterDisplay*>& showTargets();

    // ---- queries ----
    std::vector<UnitPtr>& charArr() { return _charArr; }
    const std::vector<TrapPtr>& getTrap() const { return _trapArr; }
    std::vector<character::CharacterDisplay*> activeChar() const;
    // Living units followed by every trap.
    std::vector<character::CharacterCore*> getFieldObjects() const;
    int emptyGridSize() const;
    // The first living unit whose own cell is that cell.
    character::CharacterDisplay* gridToChar(int gridX, int gridY) const;
    character::CharacterDisplay* getCharacter(const std::string& type, int id) const;
    // Units of a side, the dead included; none outside a battle.
    std::vector<character::CharacterCore*> getTeam(int side) const;
    // The same units written into team.
    void collectTeam(int side, std::vector<character::CharacterCore*>& team) const;
    // The nearest living unit of another side (earliest in the list on a tie), or the attacker.
    character::CharacterDisplay* getNearestOpponent(const character::CharacterCore& unit) const;
    character::CharacterDisplay* attacker() const { return _attacker; }
    // The row of a skill's record, read once a battle (the skill records do not change while a
    // battle is set up and fought): the units that hold a skill share its row. Nothing for a
    // skill without a record.
    const std::optional<character::SkillRow>& skillRow(int sid);
    character::CharacterDisplay* defender() const { return _defender; }
    view::IBattleScene* scene() const { return _scene; }
    const std::vector<std::shared_ptr<character::CharacterCore>>& joinQueue() const { return _joinQueue; }

    // 0 undecided (or quit), 1 the player's side won, 2 it lost.
    int winner = 0;
    // Auto mode: the player's units act by their AI. Set by the screen, kept across battles.
    bool autoMode = false;

private:
    static BattleManager& create();
    // The engine made by create(), owned by its slot in BattleManager.cpp; null until then and
    // after a reset.
    static inline BattleManager* _current = nullptr;

    // What a queued step runs: an engine call with up to two numbers, or the next of the queued
    // closures (the rare steps that carry more, such as a popup's answer).
    enum class StepKind : std::uint8_t
    {
        Start,
        NextAction,
        ActionComplete,
        NoPath,
        End,
        SelectSkill,
        ClickGrid,
        EffectHit,
        EffectItem,
        Walk,
        SkillAction,
        Closure
    };
    struct Step
    {
        StepKind kind;
        int a;
        int b;
    };
    // Runs engine steps one after another: a step that views answer at once only queues the
    // next one, so turns never nest on the stack.
    void post(StepKind kind, int a = 0, int b = 0);
    void post(std::function<void()> closure);
    void drainSteps();
    void runStep(Step step, std::function<void()>& closure);

    void startNow();
    // The tutorial step now, or none.
    static std::optional<std::string> tutorialStep();
    static TutorialSubStep tutorialStepData();
    // Fixed cells and turn delays of the lesson battles, after placement and after set-up.
    void placeForLesson(const std::optional<std::string>& step);
    // The trap lesson's first trap on its cell, and no unit on that cell or the orb's.
    void clearTrapLessonCells();
    void delayForLesson(const std::optional<std::string>& step);
    // True while the first lesson's walk runs: traps stay idle then.
    static bool trapsIdle();
    // Views off the field, units and traps let go, screen forgotten; the join queue stays.
    void releaseField();
    // Later units sharing a cell with an earlier one move to the nearest free cell.
    void separateUnits();
    // Marks the unit dead and plays its death.
    void killUnit(character::CharacterDisplay& unit);
    // Kills every living unit left at 0 HP that no animation will kill.
    void settleDeaths();
    void applyImmediate(int effect, const character::SkillRow& skill, character::CharacterDisplay& attacker,
                        character::CharacterDisplay& unit, int damage);
    // Puts a trap laid by a skill on the screen; orbs enter animated.
    void placeTrapView(character::Trap& trap);
    void nextActionNow();
    void actionCompleteNow();
    void endNow();
    void enableInput();
    void clickGridNow(int gridX, int gridY);
    void selectSkillNow(int skillId);
    void useSkillOn(character::CharacterDisplay& target);
    void startSkillAction(int skillId);
    void movePathNow(const std::vector<plat::Tile>& paths);
    void noPath();
    void effectHitNow();
    void effectItemNow(int id);
    // The skill action after its cut-in, unless the battle it was meant for is over.
    void skillActionAfterCutIn(int serial, int sid);
    void applyTrap();
    bool checkResult(const char* src);
    void revive();
    void clearTargets();
    void randomPlacement();
    void placeUnit(character::CharacterDisplay& unit);
    void firePersistentTraps(int minTick);
    void firePersistentTrap(character::Trap& trap, int minTick, bool idle);
    // The lists of getTargets, activeChar and getFieldObjects, written into a list of the caller's.
    void collectTargets(int sid, std::vector<character::CharacterDisplay*>& targets) const;
    void collectLiving(std::vector<character::CharacterDisplay*>& living) const;
    void collectFieldObjects(std::vector<character::CharacterCore*>& objects) const;
    // True when a stun skips the turn.
    bool applyStartEffects(character::CharacterDisplay& unit);
    void passTurn(character::CharacterDisplay& unit);
    // Cells holding a living unit's own cell, in a list of the battle's kept until the next call.
    const std::vector<plat::Tile>& occupiedCells();
    TrapPtr makeTrap(int id, int level) const;
    void summon(int id, character::CharacterDisplay& owner);

    std::shared_ptr<IBattleHost> _host;
    std::vector<std::shared_ptr<character::CharacterCore>> _joinQueue;
    std::vector<UnitPtr> _charArr;
    std::vector<TrapPtr> _trapArr;
    // Units and traps let go by an end, kept until no callback of theirs can still be running.
    std::vector<std::shared_ptr<character::CharacterCore>> _released;
    view::IBattleScene* _scene = nullptr;
    character::CharacterDisplay* _attacker = nullptr;
    character::CharacterDisplay* _defender = nullptr;
    TrapPtr _trapHit;
    bool _forceTurnEnd = false;
    int _enemyAverageLevel = 0;
    int _tick = 0;
    bool _running = false;
    // Raised at every start and end: answers meant for an earlier battle or offer are dropped.
    int _serial = 0;
    // An action of the attacker is under way; only then does an animation end move the turn on.
    bool _actionPending = false;
    // The attacker's turn was handed to its AI.
    bool _aiTurn = false;
    // A revive question is open: a defeat is offered once, and answered once.
    bool _offerOpen = false;
    bool _defeatSounded = false;
    // The field's last walk, kept for the step that takes it; a second one while it waits is
    // copied into its step instead.
    std::vector<plat::Tile> _walk;
    bool _walkQueued = false;
    // Steps waiting to run; those before _nextStep have run. Emptied when the last is taken, so
    // the queue keeps its storage from step to step. The closures of Closure steps wait in
    // _closures, in the same order.
    std::vector<Step> _steps;
    std::size_t _nextStep = 0;
    std::vector<std::function<void()>> _closures;
    std::size_t _nextClosure = 0;
    // The skill rows read this battle, by skill id; emptied at every end.
    std::unordered_map<int, std::optional<character::SkillRow>> _skillRows;
    std::optional<std::uint64_t> _skillRowsVersion;
    // The units showTargets marked last.
    std::vector<character::CharacterDisplay*> _marked;
    // Lists the turn flow builds again and again, kept so that their storage is reused; each
    // belongs to one step, which never runs inside itself.
    struct Scratch
    {
        // nextActionNow: the field objects for walkability, and the living units in turn order.
        std::vector<character::CharacterCore*> walkable;
        std::vector<character::CharacterDisplay*> turnOrder;
        // clearTargets: the units by row, and each unit of the battle's list with its row as
        // they were when byRow was sorted (the order holds while they are the same).
        std::vector<character::CharacterDisplay*> byRow;
        std::vector<std::pair<const character::CharacterDisplay*, int>> byRowFrom;
        // randomPlacement: the field objects to place.
        std::vector<character::CharacterCore*> placing;
        // separateUnits: the units on a cell claimed before them, and the cells claimed.
        std::vector<character::CharacterDisplay*> clashing;
        std::vector<plat::Tile> claimed;
        // applyStartEffects: the entries as the turn starts.
        std::vector<character::BattleEffectEntry> startEffects;
        // occupiedCells: the living units' cells.
        std::vector<plat::Tile> occupied;
    } _scratch;
    bool _draining = false;
    // The frame-clock call that lets go of released units, while one is pending.
    std::uint64_t _cleanupCall = 0;
};

} // namespace vk::controller
