// The battle engine: set-up, turn order and flow, input and skill use, hits, effects and traps.
#include "controller/BattleManager.h"

#include "controller/TutorialManager.h"
#include "controller/battle/BattleField.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/Enemy.h"
#include "controller/character/NPC.h"
#include "controller/character/RecordReader.h"
#include "controller/character/Trap.h"
#include "data/EffectData.h"
#include "data/Formula.h"
#include "data/TrapData.h"
#include "platform/core/FrameClock.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"
#include "view/IBattleScene.h"
#include "view/ICharacterView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace vk::controller {

using character::CharacterCore;
using character::CharacterDisplay;
using character::RecordReader;
using character::Trap;
using data::EffectData;
using data::Formula;
using nlohmann::json;
using utils::Logger;
using utils::NumberUtil;

namespace {

constexpr const char* SOURCE = "BattleManager";
constexpr std::uint32_t RED = 0xFF0000;
constexpr std::uint32_t GREEN = 0x00FF00;
constexpr std::uint32_t BLUE = 0x32AFE2;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr double TEXT_STEP = 0.2;
// Points between the attacker's view and its defender's during a position-2 action.
constexpr double BESIDE = 50.0;

// The instance lives in a function-local static, built on first use. create and resetInstance both
// go through this slot, while _current is a plain pointer to the same object that has to be
// cleared separately.
std::unique_ptr<BattleManager>& instanceSlot()
{
    static std::unique_ptr<BattleManager> instance;
    return instance;
}

int intOf(const json& record, const char* name)
{
    return RecordReader::intOf(RecordReader::field(record, name));
}

// The row of a skill the unit uses (read once while the unit fights), or nothing.
std::optional<character::SkillRow> skillOf(const CharacterCore& unit, int sid)
{
    return sid > 0 ? unit.skillRow(sid) : std::nullopt;
}

// Calls use with the row of a skill the unit uses, or with nullptr: the row lives only for the
// call.
template <class Use> auto withSkillOf(const CharacterCore& unit, int sid, Use use)
{
    const std::optional<character::SkillRow> row = skillOf(unit, sid);
    return use(row ? &*row : nullptr);
}

const std::string& effectName(int code)
{
    // An unknown code yields this shared empty string, so the returned reference stays valid and
    // callers can append to it without a null test.
    static const std::string none;
    const data::EffectRow* row = EffectData::getRow(code);
    return row ? row->name : none;
}

void say(CharacterDisplay& unit, const std::string& text, std::uint32_t color, double delay = 0)
{
    // A unit may fight without a view: its numbers still change, and the text is dropped.
    if (auto* view = unit.view()) {
        view->showCombatText(text, color, delay);
    }
}

// The name of an effect over a unit, when the effect has a row.
void sayEffect(CharacterDisplay& unit, int code, std::uint32_t color = WHITE)
{
    const data::EffectRow* row = EffectData::getRow(code);
    if (row != nullptr) {
        say(unit, row->name, color);
    }
}

int manhattan(const CharacterCore& a, const CharacterCore& b)
{
    return std::abs(a.gridX - b.gridX) + std::abs(a.gridY - b.gridY);
}

bool contains(const std::vector<plat::Tile>& cells, plat::Tile cell)
{
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Sorts a short list keeping equal elements in their order, without the buffer that
// std::stable_sort takes: the lists are a dozen units.
template <class T, class Before> void sortKeepingTies(std::vector<T>& list, Before before)
{
    // Insertion sort. An element moves left only past those it is strictly before, so equal ones
    // never swap. With keys 3a, 1, 3b, 2 the passes give 1, 3a, 3b, 2 and then 1, 2, 3a, 3b. The
    // predicate must be strict: one that returned true for equal elements would reverse the ties.
    for (std::size_t i = 1; i < list.size(); ++i) {
        T item = list[i];
        std::size_t j = i;
        for (; j > 0 && before(item, list[j - 1]); --j) {
            list[j] = list[j - 1];
        }
        list[j] = item;
    }
}

// Calls visit with each element of a list that is there when the loop starts: elements added
// meanwhile are not visited, as with a copy, and nothing is copied.
template <class T, class Visit> void forEachPresent(const std::vector<T>& list, Visit visit)
{
    // The size is read once so that additions are skipped, and the second test in the loop covers
    // a list that shrinks meanwhile. Indexing is needed because an added element may reallocate
    // the vector and invalidate iterators. The visited object itself does not move, since the list
    // holds pointers.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        visit(*list[i]);
    }
}

} // namespace

BattleManager& BattleManager::create()
{
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<BattleManager>();
    }
    // Set on every call, including those that find the slot filled, so the pointer and the slot
    // agree after any create.
    _current = slot.get();
    return *slot;
}

battle::BattleField& BattleManager::field()
{
    return battle::BattleField::getInstance();
}

void BattleManager::resetInstance()
{
    // Cleared before the slot is emptied, so nothing reached during destruction can find the dying
    // manager through _current.
    _current = nullptr;
    instanceSlot().reset();
    battle::BattleField::resetInstance();
}

// The plain IBattleHost stands in until setHost is called. _host is therefore never null, and the
// calls on it need no test.
BattleManager::BattleManager() : _host(std::make_shared<IBattleHost>()) {}

BattleManager::~BattleManager()
{
    if (_current == this) {
        _current = nullptr;
    }
    // The pending frame call captures this manager, so it must be taken off the clock before the
    // object goes.
    if (_cleanupCall != 0) {
        plat::FrameClock::main().removeCall(_cleanupCall);
    }
}

std::shared_ptr<IBattleHost> BattleManager::setHost(std::shared_ptr<IBattleHost> host)
{
    // The previous host is returned so that a caller can put it back later. A null argument
    // installs a plain IBattleHost instead of leaving the pointer empty.
    auto previous = _host;
    _host = host ? std::move(host) : std::make_shared<IBattleHost>();
    return previous;
}

void BattleManager::post(StepKind kind, int a, int b)
{
    // When no step is running, this one runs before post returns. When called from inside a
    // running step it just waits in the queue, so that step finishes with the state it started
    // from. Callers must therefore not assume that the work is done on return.
    _steps.push_back({kind, a, b});
    drainSteps();
}

void BattleManager::post(std::function<void()> closure)
{
    // Closures sit in a list of their own and the step carries no index. The n-th Closure step
    // belongs to the n-th closure, so both must be appended together and consumed in the same
    // order.
    _closures.push_back(std::move(closure));
    _steps.push_back({StepKind::Closure, 0, 0});
    drainSteps();
}

void BattleManager::drainSteps()
{
    // A nested call leaves the work to the loop already running further up the stack. Steps thus
    // run one after another, in the order posted, and a long chain of turns does not deepen the
    // stack.
    if (_draining) {
        return;
    }
    _draining = true;
    struct Reset
    {
        // The flag is lowered in a destructor so that an exception thrown by a step does not leave
        // the queue blocked for good.
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_draining};
    std::function<void()> closure;
    while (_nextStep < _steps.size()) {
        // Taken by value: running the step may post others, and growing the vector would leave a
        // reference dangling.
        const Step next = _steps[_nextStep++];
        if (next.kind == StepKind::Closure) {
            closure = std::move(_closures[_nextClosure++]);
        }
        // The lists are emptied before the last step runs, not after it, so whatever that step
        // posts starts again at index 0. With three steps queued, taking the third makes _nextStep
        // 3, equal to the size: both lists are cleared, and a step posted now lands at 0 and is
        // picked up by the loop.
        if (_nextStep == _steps.size()) {
            _steps.clear();
            _nextStep = 0;
            _closures.clear();
            _nextClosure = 0;
        }
        runStep(next, closure);
    }
}

void BattleManager::runStep(Step step, std::function<void()>& closure)
{
    switch (step.kind) {
    case StepKind::Start:
        startNow();
        break;
    case StepKind::NextAction:
        nextActionNow();
        break;
    case StepKind::ActionComplete:
        actionCompleteNow();
        break;
    case StepKind::NoPath:
        noPath();
        break;
    case StepKind::End:
        endNow();
        break;
    case StepKind::SelectSkill:
        selectSkillNow(step.a);
        break;
    case StepKind::ClickGrid:
        clickGridNow(step.a, step.b);
        break;
    case StepKind::EffectHit:
        effectHitNow();
        break;
    case StepKind::EffectItem:
        effectItemNow(step.a);
        break;
    case StepKind::Walk:
        // The flag falls after the walk has been handled, because movePathNow reads _walk by
        // reference. A movePath call made meanwhile still sees the flag raised and queues its own
        // copy instead of overwriting the path in use.
        movePathNow(_walk);
        _walkQueued = false;
        break;
    case StepKind::SkillAction:
        skillActionAfterCutIn(step.a, step.b);
        break;
    case StepKind::Closure: {
        // Taken out first: what it holds goes as soon as it has run, and a clear of the queue
        // while it runs leaves it whole.
        const std::function<void()> run = std::move(closure);
        closure = nullptr;
        run();
        break;
    }
    }
}

// ---------------------------------------------------------------- set-up

void BattleManager::joinBattle(const UnitPtr& unit, int team, int gridX, int gridY)
{
    if (!unit) {
        return;
    }
    unit->holdRecordStats();
    unit->gridX = gridX;
    unit->gridY = gridY;
    unit->side = team;
    unit->init();
    if (team == TEAM_1) {
        unit->faceRight();
    } else {
        unit->faceLeft();
    }
    // The queue holds the unit until endNow disposes of it. startNow copies the queue into the
    // field lists without emptying it, so a joined unit sits in both during the battle.
    _joinQueue.push_back(unit);
}

void BattleManager::joinTrap(const TrapPtr& trap, int gridX, int gridY)
{
    if (!trap) {
        return;
    }
    trap->gridX = gridX;
    trap->gridY = gridY;
    trap->initForBattle();
    // Traps share the queue with units, and startNow tells them apart by dynamic cast.
    _joinQueue.push_back(trap);
}

void BattleManager::show()
{
    const auto current = _host->stateScene();
    // A battle scene that is already open is reused with a transition. If the state names the
    // battle scene but none is open, the scene change below is still made.
    if (current && *current == BATTLE_SCENE) {
        if (view::IBattleScene* open = _host->currentBattleScene()) {
            open->playTransition();
            return;
        }
    }
    _host->changeScene(BATTLE_SCENE);
}

void BattleManager::start()
{
    post(StepKind::Start);
}

void BattleManager::startNow()
{
    // The scene must be open before the battle starts, since everything below draws on it. Without
    // one, the earlier state and the join queue are left untouched.
    view::IBattleScene* screen = _host->currentBattleScene();
    if (screen == nullptr) {
        Logger::error(SOURCE, "start :: no battle scene");
        return;
    }
    // What an earlier battle left (a start without an end) goes as at an end, the queue kept.
    if (_running || !_charArr.empty() || !_trapArr.empty()) {
        releaseField();
    }
    // Callbacks that outlive a battle, such as a cut-in's end or an answer to the revive question,
    // keep the number they were made with. Raising it here and in endNow turns late ones into
    // no-ops.
    ++_serial;
    _scene = screen;
    // The field's callbacks read _scene when they are called, so they follow the scene set just
    // above. Both outcomes of a path search, a walk or no path, come back as posted steps and so
    // run after the step that asked for the path.
    field().init(
        {[this] { _scene->createField(); }, [this] { _scene->resetGridDisplay(); },
         [this](int x, int y) { _scene->activateGrid(x, y); }},
        [this](const std::vector<plat::Tile>& path) { movePath(path); }, [this] { post(StepKind::NoPath); });
    winner = 0;
    _charArr.clear();
    _trapArr.clear();
    _running = true;
    _actionPending = false;
    _aiTurn = false;
    _offerOpen = false;
    _defeatSounded = false;
    _forceTurnEnd = false;

    // Sent before the join queue is read, so a unit that a listener joins here still enters this
    // battle.
    _host->dispatchEvent(EVT_BATTLE_START);
    if (!_running) {
        return;
    }

    const std::optional<std::string> step = tutorialStep();
    // The main character comes from the host and not from the join queue, so endNow releases it
    // from the field without disposing of it.
    if (UnitPtr main = _host->mainChar()) {
        main->holdRecordStats();
        main->side = TEAM_1;
        main->refreshHealthBar();
        main->gridX = 3;
        main->gridY = 1;
        if (step == TutorialManager::STEP_1 || step == TutorialManager::STEP_4) {
            main->gridY = 3;
        } else if (step == TutorialManager::STEP_8 && tutorialStepData() < 8.1) {
            main->gridX = 4;
            main->gridY = 3;
        }
        // Added ahead of the queued units. separateUnits lets units claim cells in list order, so
        // a living main character keeps its cell when a queued unit has been given the same one.
        _charArr.push_back(main);
    }

    int enemies = 0;
    long long levels = 0;
    for (const auto& queued : _joinQueue) {
        if (auto trap = std::dynamic_pointer_cast<Trap>(queued)) {
            _trapArr.push_back(trap);
        } else if (auto unit = std::dynamic_pointer_cast<CharacterDisplay>(queued)) {
            _charArr.push_back(unit);
            if (unit->type == character::Enemy::TYPE) {
                ++enemies;
                levels += unit->level();
            }
        }
    }
    // Levels 4 and 6 give 10 / 2 = 5. Random orbs and orbs changed by a skill are made at this
    // level. It is not worked out again when enemies die or are summoned.
    _enemyAverageLevel = enemies == 0 ? 0 : Formula::halfUp(static_cast<double>(levels) / enemies);

    // Coordinates must be final before anything is shown: random cells first, then the lesson's
    // fixed ones, then the views. Delays follow once placeUnit has run initForBattle, and the
    // first turn comes last, within this same step.
    randomPlacement();
    placeForLesson(step);
    for (const auto& trap : _trapArr) {
        _scene->placeTrap(*trap);
    }
    forEachPresent(_charArr, [this](CharacterDisplay& unit) {
        if (!unit.isDead) {
            placeUnit(unit);
        }
    });
    delayForLesson(step);
    nextActionNow();
}

std::optional<std::string> BattleManager::tutorialStep()
{
    return TutorialManager::getInstance().getStep();
}

TutorialSubStep BattleManager::tutorialStepData()
{
    return TutorialManager::getInstance().stepData();
}

bool BattleManager::trapsIdle()
{
    // During this one lesson step traps neither fire on a timer nor stop a walk.
    // firePersistentTraps and movePathNow both ask here.
    return tutorialStep() == TutorialManager::STEP_1 && tutorialStepData() == 1.2;
}

void BattleManager::placeForLesson(const std::optional<std::string>& step)
{
    TutorialManager& tutorial = TutorialManager::getInstance();
    if (step == TutorialManager::STEP_8 && tutorial.stepData() < 8.1) {
        clearTrapLessonCells();
        return;
    }
    if (step != TutorialManager::STEP_4 || tutorial.stepData() >= 4.5) {
        return;
    }
    // The value is a signal to delayForLesson, which looks for exactly 4.51 to bring the allies'
    // turns forward. Being at least 4.5, it also keeps a later call from moving the allies again.
    tutorial.setStepData(4.51);
    const UnitPtr main = _host->mainChar();
    if (main == nullptr) {
        return;
    }
    for (const auto& unit : _charArr) {
        if (unit != main && unit->side == main->side) {
            unit->gridX = 5;
            unit->gridY = 3;
        }
    }
    // The lesson's cell may hold a unit placed at random, or a second ally: they stand aside.
    separateUnits();
}

void BattleManager::clearTrapLessonCells()
{
    // The lesson points at fixed cells whatever the quest's data put there: a unit standing on
    // one would take the tap meant for the cell, and the orb would appear under its feet.
    if (!_trapArr.empty()) {
        _trapArr.front()->gridX = LESSON_TRAP_CELL.x;
        _trapArr.front()->gridY = LESSON_TRAP_CELL.y;
    }
    // The mask collects the cells a displaced unit may not take: those covered by blocking traps,
    // those of living units and the two lesson cells. It must be complete before the first unit
    // moves.
    battle::BattleField::CellMask taken{};
    const auto take = [&taken](plat::Tile cell) {
        // Cells off the field are ignored, because a negative coordinate cast to an unsigned index
        // would write outside the mask.
        if (cell.x >= 0 && cell.y >= 0 && cell.x < FIELD_COL && cell.y < FIELD_ROW) {
            taken[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = true;
        }
    };
    for (const auto& trap : _trapArr) {
        if (trap->blockage) {
            battle::BattleField::markCovered(*trap, taken);
        }
    }
    for (const auto& unit : _charArr) {
        if (!unit->isDead) {
            take({unit->gridX, unit->gridY});
        }
    }
    take(LESSON_TRAP_CELL);
    take(LESSON_ORB_CELL);
    for (const auto& unit : _charArr) {
        const plat::Tile cell{unit->gridX, unit->gridY};
        if (unit->isDead || (cell != LESSON_TRAP_CELL && cell != LESSON_ORB_CELL)) {
            continue;
        }
        // Back along its row, away from the other side (the foes' column order kept), else the
        // nearest free cell.
        const int back = unit->side == TEAM_2 ? 1 : -1;
        plat::Tile free = cell;
        while (free.x >= 0 && free.x < FIELD_COL &&
               taken[static_cast<std::size_t>(free.x)][static_cast<std::size_t>(free.y)]) {
            free.x += back;
        }
        if (free.x < 0 || free.x >= FIELD_COL) {
            free = battle::BattleField::nearestFreeCell(cell, taken);
        }
        Logger::info(SOURCE, "clearTrapLessonCells :: %s :: moved to >> %s,%s", unit->logSource(), free.x,
                     free.y);
        unit->gridX = free.x;
        unit->gridY = free.y;
        // Marked at once, so a second unit displaced from the other lesson cell cannot end on the
        // same spot. The cell just left stays marked, as it belongs to the lesson.
        take(free);
    }
}

void BattleManager::delayForLesson(const std::optional<std::string>& step)
{
    TutorialManager& tutorial = TutorialManager::getInstance();
    const UnitPtr main = _host->mainChar();
    if (main == nullptr) {
        return;
    }
    // The unit with the lowest battle tick acts first, so a larger negative change means an
    // earlier turn: allies at -400 come ahead of the main character at -200 when they start level.
    if (step == TutorialManager::STEP_4 && tutorial.stepData() == 4.51) {
        // The allies act first, then the main character, for the lesson's commentary.
        for (const auto& unit : _charArr) {
            if (unit->side == main->side) {
                unit->updateBattleTick(unit == main ? -200 : -400);
            }
        }
    } else if (step == TutorialManager::STEP_8 && tutorial.stepData() <= 8.1) {
        // Raising the value to 8.1 makes the "below 8.1" tests in startNow and placeForLesson fail
        // from now on, so the special set-up is not repeated in a later battle.
        tutorial.setStepData(8.1);
        main->updateBattleTick(-300);
    }
}

bool BattleManager::quit()
{
    // The result tells the caller whether the request was accepted. The end itself is a posted
    // step, so it may still be waiting when true is returned from inside another step.
    if (tutorialStep()) {
        Logger::info(SOURCE, "quit :: refused during the tutorial");
        return false;
    }
    end();
    return true;
}

void BattleManager::placeUnit(CharacterDisplay& unit)
{
    // A unit put on the field without joining (a screen adding it as the battle starts) is held
    // from here.
    if (!unit.recordStatsHeld()) {
        unit.holdRecordStats();
    }
    unit.initForBattle();
    unit.playAction(CharacterDisplay::AB_STANDBY);
    if (_scene) {
        _scene->placeChar(unit);
    }
}

const std::vector<plat::Tile>& BattleManager::occupiedCells()
{
    // The result is a shared scratch list that the next call overwrites. Use it at once, as the
    // callers here do, and do not keep the reference. Dead units stay in _charArr but no longer
    // hold a cell.
    std::vector<plat::Tile>& cells = _scratch.occupied;
    cells.clear();
    for (const auto& unit : _charArr) {
        if (!unit->isDead) {
            cells.push_back({unit->gridX, unit->gridY});
        }
    }
    return cells;
}

void BattleManager::randomPlacement()
{
    std::vector<CharacterCore*>& objects = _scratch.placing;
    collectFieldObjects(objects);
    battle::BattleField::CellList empty;
    int emptyCount = battle::BattleField::emptyCells(objects, empty);
    for (CharacterCore* object : objects) {
        // A negative coordinate asks for a random one, and each axis is free on its own: a unit at
        // column -1, row 2 gets a random column in row 2. Objects with both coordinates set are
        // left alone, so the method can be run again in mid-battle for newcomers alone.
        if (object->gridX >= 0 && object->gridY >= 0) {
            continue;
        }
        const bool isTrap = dynamic_cast<Trap*>(object) != nullptr;
        // TEAM_2 units get columns 5 to 8, other units 0 to 3, and traps the whole width. Column 4
        // is thus left between the sides unless a unit asks for it by a fixed gridX.
        const int minCol = isTrap ? 0 : (object->side == TEAM_2 ? 5 : 0);
        const int maxCol = isTrap ? 8 : (object->side == TEAM_2 ? 8 : 3);
        // The candidates, as places in the empty list, in its order.
        std::array<int, battle::BattleField::COLS * battle::BattleField::ROWS> candidates;
        int candidateCount = 0;
        for (int i = 0; i < emptyCount; ++i) {
            const plat::Tile cell = empty[static_cast<std::size_t>(i)];
            const bool colOk =
                object->gridX < 0 ? (cell.x >= minCol && cell.x <= maxCol) : cell.x == object->gridX;
            const bool rowOk = object->gridY < 0 || cell.y == object->gridY;
            if (colOk && rowOk) {
                candidates[static_cast<std::size_t>(candidateCount++)] = i;
            }
        }
        // No free cell fits the request, so a corner is used without asking whether it is taken.
        // The separateUnits call at the end sorts out living units that meet there. It does not
        // move traps.
        if (candidateCount == 0) {
            const bool sideOne = !isTrap && object->side == TEAM_1;
            object->gridX = sideOne ? 0 : 8;
            object->gridY = sideOne ? 0 : 4;
            continue;
        }
        const int place =
            candidates[static_cast<std::size_t>(NumberUtil::randomInteger(0, candidateCount - 1))];
        const plat::Tile chosen = empty[static_cast<std::size_t>(place)];
        // Removes the chosen cell by shifting the rest down, so it cannot be given twice in this
        // pass. With cells A, B, C, D and place 1, C and D move down one, leaving A, C, D and a
        // count of 3.
        std::copy(empty.begin() + place + 1, empty.begin() + emptyCount, empty.begin() + place);
        --emptyCount;
        object->gridX = chosen.x;
        object->gridY = chosen.y;
    }
    separateUnits();
}

void BattleManager::separateUnits()
{
    // Units given the same cell by their makers, or by the fallback of a full area, would hide
    // one another from taps and clicks: every later one moves to the nearest free cell.
    // The cells of blocking traps, then those the units claim in list order.
    battle::BattleField::CellMask blocked{};
    for (const auto& trap : _trapArr) {
        if (trap->blockage) {
            battle::BattleField::markCovered(*trap, blocked);
        }
    }
    // Two passes are needed. The units that keep their cells claim them first, and the clashing
    // ones are moved afterwards, so a moved unit cannot take the cell of a unit later in the list.
    // With A and B on (3,1) and C on (2,1), A and C stay, and B looks for a cell other than those
    // two.
    std::vector<CharacterDisplay*>& clashing = _scratch.clashing;
    std::vector<plat::Tile>& claimed = _scratch.claimed;
    clashing.clear();
    claimed.clear();
    const auto claim = [&](plat::Tile cell) {
        claimed.push_back(cell);
        if (cell.x >= 0 && cell.y >= 0 && cell.x < FIELD_COL && cell.y < FIELD_ROW) {
            blocked[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = true;
        }
    };
    for (const auto& unit : _charArr) {
        if (unit->isDead) {
            continue;
        }
        const plat::Tile cell{unit->gridX, unit->gridY};
        // The test is against the cells of other units, not the blocked mask, so a unit standing
        // on a blocking trap is not moved for that reason. The list also catches two units sharing
        // a cell off the field, which the mask cannot hold.
        if (contains(claimed, cell)) {
            clashing.push_back(unit.get());
        } else {
            claim(cell);
        }
    }
    for (CharacterDisplay* unit : clashing) {
        const plat::Tile free = battle::BattleField::nearestFreeCell({unit->gridX, unit->gridY}, blocked);
        Logger::info(SOURCE, "separateUnits :: %s :: moved to >> %s,%s", unit->logSource(), free.x, free.y);
        unit->gridX = free.x;
        unit->gridY = free.y;
        claim(free);
    }
}

// ---------------------------------------------------------------- turn flow

void BattleManager::nextAction()
{
    post(StepKind::NextAction);
}

void BattleManager::nextActionNow()
{
    if (!_running) {
        return;
    }
    // A new turn starts with no action under way. From here on, clicks are accepted again and a
    // stray completion report is ignored until something sets the flag.
    _actionPending = false;
    _aiTurn = false;
    _scene->resetGridDisplay();
    clearTargets();
    // The outcome is settled before anyone is picked. When it returns true, either the battle has
    // ended, and _scene is null, or a revive question is open, so nothing below may run.
    if (checkResult("nextAction")) {
        return;
    }
    collectFieldObjects(_scratch.walkable);
    field().refreshWalkable(_scratch.walkable);

    std::vector<CharacterDisplay*>& living = _scratch.turnOrder;
    collectLiving(living);
    if (living.empty()) {
        return;
    }
    // The lowest tick acts first and equal ticks go by id. Units with equal ids too keep their
    // order in _charArr, which makes the turn order repeatable.
    sortKeepingTies(living, [](const CharacterDisplay* a, const CharacterDisplay* b) {
        if (a->battleTick() != b->battleTick()) {
            return a->battleTick() < b->battleTick();
        }
        return a->id() < b->id();
    });
    _attacker = living.front();
    _forceTurnEnd = false;

    // Time jumps to the next unit's turn. With ticks 30, 50 and 80 the first unit acts, 30 is
    // added to _tick for the orb timer, and the ticks become 0, 20 and 50. Taking the same amount
    // from each living unit keeps the gaps between them.
    const int minTick = _attacker->battleTick();
    _tick += minTick;
    generateRandomOrbs();
    for (CharacterDisplay* unit : living) {
        unit->updateBattleTick(-minTick);
        unit->refreshActionBar(true);
        unit->resetAttributeBonus();
    }
    firePersistentTraps(minTick);
    if (_attacker->isDead) {
        // Killed by the trap it stands on: the next unit's turn.
        post(StepKind::NextAction);
        return;
    }

    _attacker->nextTurn();
    // Poison, bleeding or burning may take the last HP here, so the result is judged by HP as well
    // as by the stun flag.
    const bool stunned = applyStartEffects(*_attacker);
    _attacker->refreshHealthBar();
    // A poison before the stun entry may kill the unit whose turn is skipped: it dies all the
    // same instead of staying on the field at 0 HP.
    if (stunned && _attacker->hp() > 0) {
        post(StepKind::NextAction);
        return;
    }
    if (_attacker->hp() <= 0) {
        killUnit(*_attacker);
        // The turn now waits for the death animation, whose end arrives in actionCompleteNow and
        // is accepted because of this flag. A unit without a view has no animation to report, so
        // the completion is posted by hand.
        _actionPending = true;
        if (_attacker->view() == nullptr) {
            post(StepKind::ActionComplete);
        }
        return;
    }
    enableInput();
}

void BattleManager::killUnit(CharacterDisplay& unit)
{
    // The flag takes effect at once: the unit no longer holds a cell, takes turns or counts in
    // checkResult, even while its death is still being shown. It stays in _charArr so that a
    // revival can find it.
    unit.isDead = true;
    Logger::debug(SOURCE, "killUnit :: %s", unit.logSource());
    if (auto* view = unit.view()) {
        // The death's "action_complete" reaches the unit, which clears the flag and reports.
        unit.isPlayingAnimation = true;
        view->playDead();
    }
}

void BattleManager::settleDeaths()
{
    // HP taken without a hit flicker (slams, traps, turn-start effects) kills here; a unit
    // still flickering dies through its own animation end.
    forEachPresent(_charArr, [this](CharacterDisplay& unit) {
        if (!unit.isDead && !unit.isPlayingAnimation && unit.hp() <= 0) {
            killUnit(unit);
        }
    });
}

void BattleManager::firePersistentTraps(int minTick)
{
    const bool idle = trapsIdle();
    forEachPresent(_trapArr, [&](Trap& trap) { firePersistentTrap(trap, minTick, idle); });
}

void BattleManager::firePersistentTrap(Trap& trap, int minTick, bool idle)
{
    if (trap.type() != data::TrapData::PERSIST) {
        return;
    }
    // Persistent traps run on the same clock as the units, losing the time that passed up to this
    // turn.
    trap.updateBattleTick(-minTick);
    if (trap.battleTick() > 0) {
        return;
    }
    // Re-armed before looking for a victim, so a trap that comes due with nobody on it, or while
    // traps are idle, waits out a further period instead of firing at the next arrival.
    trap.updateBattleTick(BASE_TICK);
    CharacterDisplay* unit = idle ? nullptr : gridToChar(trap.gridX, trap.gridY);
    if (unit == nullptr) {
        return;
    }
    const int power = trap.power();
    if (trap.effect() == EffectData::HP_RESTORE) {
        unit->changeHP(power);
        say(*unit, "+" + std::to_string(power), GREEN);
    } else if (trap.effect() == EffectData::POISON) {
        unit->changeHP(-power);
        say(*unit, "-" + std::to_string(power), RED);
    }
    unit->refreshHealthBar();
    trap.playAnimation();
    if (unit->hp() <= 0 && !unit->isPlayingAnimation) {
        killUnit(*unit);
    }
}

bool BattleManager::applyStartEffects(CharacterDisplay& unit)
{
    // The entries as the turn starts: what they do never adds or ends one, but a copy is sure.
    std::vector<character::BattleEffectEntry>& entries = _scratch.startEffects;
    entries.assign(unit.getBattleEffect().begin(), unit.getBattleEffect().end());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (!entry.isActive()) {
            continue;
        }
        // Texts are staggered so that they do not cover one another: the third entry (index 2)
        // appears after 0.4. Inactive entries keep their place in the count.
        const double delay = static_cast<double>(i) * TEXT_STEP;
        const std::string& name = effectName(entry.effect);
        switch (entry.effect) {
        case EffectData::STUN:
            say(unit, name + " (" + std::to_string(entry.duration - entry.turnPassed) + ")", WHITE, delay);
            // A stun ends the walk through the list at once. With poison, stun and burning in that
            // order, the poison hurts and the burning does not. The number shown is what is left:
            // a duration of 3 with 1 turn passed shows 2.
            return true;
        case EffectData::POISON:
        case EffectData::POISON_POWER:
            unit.changeHP(-entry.amount);
            say(unit, name + " -" + std::to_string(entry.amount), RED, delay);
            break;
        case EffectData::BLEEDING: {
            // Bleeding also drains a tenth of its amount from CP: an amount of 50 costs 50 HP and
            // 5 CP.
            const int cpLoss = Formula::halfUp(entry.amount / 10.0);
            unit.changeHP(-entry.amount);
            unit.changeCP(-cpLoss);
            say(unit, name + " -" + std::to_string(entry.amount), RED, delay);
            say(unit, name + " -" + std::to_string(cpLoss), BLUE, delay);
            break;
        }
        case EffectData::BURNING: {
            // Burning is the one damage entry here that armor reduces, with a floor of 1: amount
            // 20 against armor 35 still takes 1 HP.
            const int damage = std::max(1, entry.amount - unit.armor());
            unit.changeHP(-damage);
            say(unit, name + " -" + std::to_string(damage), RED, delay);
            break;
        }
        case EffectData::CPOT_RESTORE_POWER:
            unit.changeCP(entry.amount);
            say(unit, "CP +" + std::to_string(entry.amount), BLUE, delay);
            break;
        case EffectData::HPOT_RESTORE_POWER:
            unit.changeHP(entry.amount);
            say(unit, "HP +" + std::to_string(entry.amount), GREEN, delay);
            break;
        default:
            break;
        }
    }
    return false;
}

void BattleManager::enableInput()
{
    Logger::info(SOURCE, "enableInput");
    CharacterDisplay& unit = *_attacker;
    const bool rooted = unit.hasBattleEffect(EffectData::ROOT);
    if (rooted) {
        sayEffect(unit, EffectData::ROOT);
    }
    updateMenu();
    // autoMode hands the player's side to the same AI as TEAM_2. _aiTurn is raised before ai()
    // runs because the AI's choices can come back through clickGrid, and a refused choice must
    // then pass the turn: nobody is there to choose again.
    if (unit.side == TEAM_2 || autoMode) {
        _aiTurn = true;
        unit.ai();
        return;
    }
    _aiTurn = false;
    if (auto* view = unit.view()) {
        view->setActive(true);
    }
    // Root takes away the walk alone. The menu and the scene's input are still enabled, so a
    // rooted unit can use a skill.
    if (!rooted && unit.isMoveable()) {
        field().showGridRange({unit.gridX, unit.gridY}, unit.moveRange());
    }
    _scene->enableInput();
}

void BattleManager::actionComplete()
{
    post(StepKind::ActionComplete);
}

void BattleManager::actionCompleteNow()
{
    if (!_running || _attacker == nullptr) {
        return;
    }
    // Only the end of an action under way (or of a pass) moves the turn on; the late end of
    // another unit's death while a turn waits for input changes nothing.
    if (!_actionPending && !_attacker->attacked()) {
        Logger::debug(SOURCE, "actionComplete :: no action under way");
        return;
    }
    // An action may leave several units animating, and each one reports when it is done. The
    // reports that come while another unit is still playing stop here, and the last one carries
    // the turn on.
    for (const auto& unit : _charArr) {
        if (unit->isPlayingAnimation) {
            Logger::debug(SOURCE, "actionComplete :: playing animation >> %s", unit->logSource());
            return;
        }
    }
    if (_scene->isPlaying()) {
        return;
    }
    Logger::info(SOURCE, "actionComplete");
    CharacterCore::context().changeSoundVolume(1.0);
    if (checkResult("actionComplete")) {
        return;
    }
    _actionPending = false;

    const bool leap = withSkillOf(*_attacker, _attacker->selectedSkill, [](const character::SkillRow* row) {
        return row != nullptr && row->effect == EffectData::LEAP;
    });
    // After a leap's hit the attacker moves to a free cell near the defender, and the end of that
    // move brings control back here. The skill is cleared first, or the second visit would leap
    // again. _forceTurnEnd, set when the skill was used, then ends the turn.
    if (leap && _defender != nullptr) {
        _attacker->selectedSkill = 0;
        const plat::Tile cell =
            field().getNearestEmptyGrid({_defender->gridX, _defender->gridY}, occupiedCells());
        _actionPending = true;
        _attacker->move(cell.x, cell.y, 0);
        return;
    }
    _scene->resetGridDisplay();
    // A trap met on a walk is held in _trapHit and goes off here, when the unit has visibly
    // arrived. Its own reaction must finish too, so the turn is decided on a later completion.
    if (_trapHit) {
        applyTrap();
        return;
    }
    if (!_forceTurnEnd) {
        // A plain walk leaves the flag down while the unit can still attack, so enableInput gives
        // it the rest of its turn. Using a skill raises the flag beforehand, which ends the turn
        // even if the unit has not walked.
        _forceTurnEnd = !_attacker->isMoveable() && _attacker->attacked();
    }
    if (_forceTurnEnd || _attacker->isDead) {
        _attacker->refreshActionBar(false);
        nextActionNow();
    } else {
        enableInput();
    }
}

bool BattleManager::checkResult(const char* src)
{
    Logger::debug(SOURCE, "checkResult :: src >> %s", src);
    if (_offerOpen) {
        // The defeat is already on offer: no second question, no second stone or payment.
        return true;
    }
    int sideOne = 0;
    int sideTwo = 0;
    // Only an empty side counts: the count stops once both sides have a living unit.
    for (std::size_t i = 0; i < _charArr.size() && (sideOne == 0 || sideTwo == 0); ++i) {
        const CharacterDisplay& unit = *_charArr[i];
        if (unit.isDead) {
            continue;
        }
        sideOne += unit.side == TEAM_1 ? 1 : 0;
        sideTwo += unit.side == TEAM_2 ? 1 : 0;
    }
    // The first side is tested before the second, so a blow that leaves both sides empty counts as
    // a defeat and not as a win.
    if (sideOne == 0) {
        winner = 2;
        // The result can be checked more than once for the same defeat, and the flag keeps the
        // sound to one playing. revive lowers it so that a later defeat is heard again.
        if (!_defeatSounded) {
            _defeatSounded = true;
            _host->playSound("defeat");
        }
        const int serial = _serial;
        // Wraps a button's action so that it runs as a step and only if the question still stands.
        // The first answer lowers _offerOpen, which makes a second press do nothing. An answer to
        // a question asked under serial 7 is dropped once the battle has ended and the serial is
        // 8.
        auto answer = [this, serial](std::function<void()> then) {
            return [this, serial, then = std::move(then)] {
                post([this, serial, then] {
                    if (!_running || serial != _serial || !_offerOpen) {
                        return;
                    }
                    _offerOpen = false;
                    then();
                });
            };
        };
        auto declined = [this] { endNow(); };
        // A stone is offered ahead of paying, and either is spent only when the player accepts.
        // With neither a stone nor enough jade the battle ends without a question.
        if (_host->countItem(RESURRECTION_STONE) > 0) {
            _offerOpen = true;
            _host->confirm("b4", answer([this] {
                               _host->useItem(RESURRECTION_STONE);
                               revive();
                           }),
                           answer(declined));
        } else if (_host->jade() < REVIVE_JADE) {
            endNow();
        } else {
            _offerOpen = true;
            _host->confirm("b5", answer([this] {
                               _host->payRevive();
                               revive();
                           }),
                           answer(declined));
        }
        return true;
    }
    if (sideTwo == 0) {
        winner = 1;
        endNow();
        return true;
    }
    return false;
}

void BattleManager::revive()
{
    winner = 0;
    _defeatSounded = false;
    const int mainSide = TEAM_1;
    std::vector<CharacterDisplay*> revived;
    for (const auto& unit : _charArr) {
        if (unit->side == mainSide) {
            // isDead must be down before randomPlacement, which skips dead units, and both
            // coordinates are reset so that it picks new cells on the unit's own side. The views
            // are placed afterwards, when the cells are known.
            unit->restoreStatus();
            unit->isDead = false;
            unit->isPlayingAnimation = false;
            unit->gridX = RANDOM_CELL;
            unit->gridY = RANDOM_CELL;
            revived.push_back(unit.get());
        } else {
            // The other side is stunned for a duration of 2 with no amount, which gives the
            // revived team a head start.
            unit->setBattleEffect(EffectData::STUN, 2, 0);
        }
    }
    randomPlacement();
    for (CharacterDisplay* unit : revived) {
        placeUnit(*unit);
    }
    nextActionNow();
}

void BattleManager::end()
{
    post(StepKind::End);
}

void BattleManager::releaseField()
{
    // These are plain pointers into the lists emptied below, so they go first. Later steps test
    // them for null.
    _attacker = nullptr;
    _defender = nullptr;
    _trapHit.reset();
    for (const auto& unit : _charArr) {
        if (auto* view = unit->view()) {
            view->removeParents();
            view->destroyActiveAction();
        }
        unit->releaseRecordStats();
        // Ownership moves to _released and the unit is not destroyed here, because this can run
        // inside a call made by that very unit.
        _released.push_back(unit);
    }
    _charArr.clear();
    for (const auto& trap : _trapArr) {
        trap->dispose();
        _released.push_back(trap);
    }
    _trapArr.clear();
    if (_scene) {
        _scene->disableInput();
    }
    _scene = nullptr;
}

void BattleManager::endNow()
{
    Logger::info(SOURCE, "end");
    // Lowered first: the step methods and late callbacks test it and turn back instead of touching
    // the field being taken apart.
    _running = false;
    _offerOpen = false;
    ++_serial;
    releaseField();
    // Disposes of what joined this battle, summoned units included, since summon goes through
    // joinBattle as well. The objects are kept in _released like those of the field.
    for (const auto& queued : _joinQueue) {
        queued->dispose();
        _released.push_back(queued);
    }
    _joinQueue.clear();
    field().clear();
    // Steps of this battle still waiting are void; a start posted by a listener below is not.
    _steps.clear();
    _nextStep = 0;
    _closures.clear();
    _nextClosure = 0;
    _skillRows.clear();
    _walkQueued = false;
    // One pending call clears the whole list, so a second end before the next frame needs no
    // other.
    if (_cleanupCall == 0 && !_released.empty()) {
        // Callbacks of the released units may still be on the stack: they go on the next frame.
        _cleanupCall = plat::FrameClock::main().delayCall(
            [this] {
                _cleanupCall = 0;
                _released.clear();
            },
            0);
    }
    // Sent last, when the manager is already empty, so a listener may join units and start the
    // next battle from here. That start waits in the queue until this step returns.
    _host->dispatchEvent(EVT_BATTLE_END);
}

void BattleManager::generateRandomOrbs()
{
    if (!_running) {
        return;
    }
    if (const std::optional<std::string> step = tutorialStep()) {
        TutorialManager& tutorial = TutorialManager::getInstance();
        // During the tutorial no random orbs appear. The lesson asks for its own orb through the
        // value 8.14, which is replaced at once so that the orb is made a single time.
        if (step == TutorialManager::STEP_8 && tutorial.stepData() == 8.14) {
            tutorial.setStepData(8.15);
            if (TrapPtr orb = makeTrap(LESSON_ORB, LESSON_ORB_LEVEL)) {
                orb->isOrb = true;
                orb->gridX = LESSON_ORB_CELL.x;
                orb->gridY = LESSON_ORB_CELL.y;
                _trapArr.push_back(orb);
                _scene->placeTrap(*orb, true);
            }
        }
        return;
    }
    // The timer is not reset while the field is crowded, so overdue orbs are tried on the first
    // turn with more than six free cells. Once past this test it restarts, even if the orb limit
    // then stops them.
    if (emptyGridSize() <= 6 || _tick < BASE_TICK) {
        return;
    }
    _tick = 0;
    const int orbs = static_cast<int>(
        std::count_if(_trapArr.begin(), _trapArr.end(), [](const TrapPtr& trap) { return trap->isOrb; }));
    if (orbs >= MAX_ORB_COUNT) {
        return;
    }
    constexpr int MAX_ORBS_AT_ONCE = 2;
    // The draw includes 0, so a due time may bring no orb at all. With one place left under the
    // limit the upper end is min(2, 1) = 1, so the limit cannot be passed.
    const int n = NumberUtil::randomInteger(0, std::min(MAX_ORBS_AT_ONCE, MAX_ORB_COUNT - orbs));
    // The orbs made now, held by the trap list meanwhile.
    std::array<Trap*, MAX_ORBS_AT_ONCE> made{};
    std::size_t madeCount = 0;
    for (int k = 0; k < n; ++k) {
        const auto& ids = data::TrapData::ORBS;
        const int id =
            ids[static_cast<std::size_t>(NumberUtil::randomInteger(0, static_cast<int>(ids.size()) - 1))];
        TrapPtr orb = makeTrap(id, _enemyAverageLevel);
        if (!orb) {
            continue;
        }
        orb->isOrb = true;
        orb->gridX = RANDOM_CELL;
        orb->gridY = RANDOM_CELL;
        _trapArr.push_back(orb);
        made[madeCount++] = orb.get();
    }
    // One pass gives all the new orbs their cells, and the views are placed afterwards because
    // they need the final coordinates.
    randomPlacement();
    for (std::size_t k = 0; k < madeCount; ++k) {
        _scene->placeTrap(*made[k], true);
    }
}

const std::optional<character::SkillRow>& BattleManager::skillRow(int sid)
{
    // Rows read from records that have changed since are read again.
    const std::optional<std::uint64_t> version = CharacterCore::context().assetRecordsVersion();
    if (version != _skillRowsVersion) {
        _skillRows.clear();
        _skillRowsVersion = version;
    }
    const auto known = _skillRows.find(sid);
    if (known != _skillRows.end()) {
        return known->second;
    }
    const json* record = CharacterCore::context().getAssetData(sid);
    // A missing record is cached as an empty entry, so repeated questions about an unknown skill
    // do not search the records again. The returned reference lasts until the cache is cleared, by
    // a changed version or by the end of the battle.
    return _skillRows.emplace(sid, record ? std::optional(character::SkillRow::read(*record)) : std::nullopt)
        .first->second;
}

BattleManager::TrapPtr BattleManager::makeTrap(int id, int level) const
{
    return Trap::create(id, level);
}

// ---------------------------------------------------------------- input and skill use

void BattleManager::selectSkill(int skillId)
{
    post(StepKind::SelectSkill, skillId);
}

void BattleManager::selectSkillNow(int skillId)
{
    if (!_running || _attacker == nullptr) {
        return;
    }
    // Zero stands for no skill and passes without a test, which is how a selection is taken back.
    // A skill that cannot be used leaves the earlier selection as it was.
    if (skillId > 0 && !_attacker->isSkillUsable(skillId)) {
        return;
    }
    _attacker->selectedSkill = skillId;
    _scene->showSkillMask();
    clearTargets();
    const auto& marked = showTargets();
    _scene->selectSkillButton(_attacker->selectedSkill);
    if (marked.empty()) {
        _host->info("b6");
    }
}

void BattleManager::clearTargets()
{
    std::vector<CharacterDisplay*>& byRow = _scratch.byRow;
    std::vector<std::pair<const CharacterDisplay*, int>>& from = _scratch.byRowFrom;
    // Most calls find the units where the last one left them: the sort is done again only when
    // a unit joined, left or changed rows.
    bool same = from.size() == _charArr.size();
    for (std::size_t i = 0; same && i < from.size(); ++i) {
        // Rows matter as well as membership because the order below depends on them. A change of
        // column alone does not call for a new sort.
        same = from[i].first == _charArr[i].get() && from[i].second == _charArr[i]->gridY;
    }
    if (!same) {
        from.clear();
        byRow.clear();
        for (const auto& unit : _charArr) {
            from.emplace_back(unit.get(), unit->gridY);
            byRow.push_back(unit.get());
        }
        sortKeepingTies(
            byRow, [](const CharacterDisplay* a, const CharacterDisplay* b) { return a->gridY < b->gridY; });
    }
    // Going by rising row while bringing each view to the front leaves the unit with the highest
    // gridY on top, so nearer rows overlap farther ones. This happens on each call, even when the
    // sort was skipped.
    for (CharacterDisplay* unit : byRow) {
        if (auto* view = unit->view()) {
            view->hideTargetIcon();
            view->moveFront();
        }
    }
}

void BattleManager::clickGrid(int gridX, int gridY)
{
    post(StepKind::ClickGrid, gridX, gridY);
}

void BattleManager::clickGridNow(int gridX, int gridY)
{
    // While an action is under way, taps are dropped, so a double tap cannot start two walks or
    // use a skill twice.
    if (!_running || _attacker == nullptr || _actionPending) {
        return;
    }
    CharacterDisplay* unit = gridToChar(gridX, gridY);
    if (unit == nullptr) {
        // With a skill chosen, a tap on an empty cell takes the choice back and does not walk. A
        // second tap is needed to move.
        if (_attacker->selectedSkill > 0) {
            selectSkillNow(0);
            _scene->removeSkillMask();
            return;
        }
        if (!_scene->isMovable(gridX, gridY)) {
            if (_aiTurn) {
                passTurn(*_attacker);
            }
            return;
        }
        if (auto* view = _attacker->view()) {
            view->setActive(false);
        }
        _scene->disableInput();
        _scene->resetGridDisplay();
        clearTargets();
        // Raised before the path is asked for, since the answer arrives as a Walk or NoPath step.
        // NoPath lowers it again. A walk keeps it up until the unit reports that it has arrived.
        _actionPending = true;
        field().getPath({_attacker->gridX, _attacker->gridY}, {gridX, gridY});
        return;
    }
    if (!unit->isTarget()) {
        // A player may simply tap elsewhere, but an AI has made its one choice, so its turn is
        // passed to keep the battle from standing still.
        if (_aiTurn) {
            passTurn(*_attacker);
        }
        return;
    }
    useSkillOn(*unit);
}

void BattleManager::passTurn(CharacterDisplay& unit)
{
    Logger::info(SOURCE, "passTurn :: %s", unit.logSource());
    unit.aiPass();
}

void BattleManager::useSkillOn(CharacterDisplay& target)
{
    CharacterDisplay& attacker = *_attacker;
    const int sid = attacker.selectedSkill;
    // What the use reads of the skill's row.
    struct Use
    {
        int type;
        int range;
        int position;
        int rarity;
    };
    const std::optional<Use> skill = withSkillOf(attacker, sid, [](const character::SkillRow* row) {
        return row ? std::optional<Use>(Use{row->type, row->range, row->position, row->rarity})
                   : std::nullopt;
    });
    if (!skill) {
        Logger::error(SOURCE, "useSkillOn :: skill not found >> %s", sid);
        if (_aiTurn) {
            passTurn(attacker);
        }
        return;
    }
    const int type = skill->type;
    const bool unlimited =
        type == EffectData::TYPE_KIDO && attacker.calcBattleEffect(EffectData::UNLIMITED_KIDO) != 0;
    const int cost = attacker.skillCost(sid);
    const int range = unlimited ? 99 : skill->range;
    // Nothing has been changed before this test, so a skill that costs too much leaves the turn,
    // the selection and the cooldowns as they were.
    if (cost > attacker.cp()) {
        if (_aiTurn) {
            // No popup waits for an AI: the turn is given up.
            passTurn(attacker);
            return;
        }
        _host->message("b3", {std::to_string(cost)});
        return;
    }
    _scene->tweenSkillIcon(sid);
    _defender = &target;
    attacker.changeCP(-cost);
    attacker.setSkillCooldown(sid);
    if (auto* view = attacker.view()) {
        view->setActive(false);
    }
    _scene->removeSkillMask();
    _scene->disableInput();
    _scene->resetGridDisplay();
    clearTargets();
    // The cells within range of the target, row by row: each row's run of the diamond.
    for (int y = std::max(0, target.gridY - range); y < FIELD_ROW && y <= target.gridY + range; ++y) {
        const int reach = range - std::abs(y - target.gridY);
        for (int x = std::max(0, target.gridX - reach); x < FIELD_COL && x <= target.gridX + reach; ++x) {
            _scene->activateGrid(x, y);
        }
    }
    _actionPending = true;
    _forceTurnEnd = true;
    // Only the picture moves: gridX and gridY stay, so ranges and occupied cells are still
    // reckoned from the real cell. Facing 1 with the target at x 200 puts the attacker's view at
    // 150, otherwise at 250.
    if (skill->position == EffectData::POSITION_2 && attacker.view() && target.view()) {
        plat::Point beside = target.view()->getPos();
        beside.x += attacker.faceDir() == 1 ? -BESIDE : BESIDE;
        attacker.view()->setPos(beside);
    }
    const int rarity = skill->rarity;
    // These two rarities play a cut-in first, and the action follows as a step when it ends. The
    // serial goes along because the battle may be over by then.
    if (rarity == 2 || rarity == 3) {
        const int serial = _serial;
        _scene->playCutIn(sid, [this, serial, sid] { post(StepKind::SkillAction, serial, sid); });
    } else {
        startSkillAction(sid);
    }
}

void BattleManager::skillActionAfterCutIn(int serial, int sid)
{
    if (_running && serial == _serial && _attacker != nullptr) {
        startSkillAction(sid);
    }
}

void BattleManager::startSkillAction(int sid)
{
    static const std::string fallback = "Attack_1";
    withSkillOf(*_attacker, sid, [this, sid](const character::SkillRow* row) {
        // A row without an action name falls back to the basic attack animation, so the unit still
        // has something to play before it reports the end of its action.
        _attacker->playAction(row && !row->action.empty() ? row->action : fallback, sid);
    });
    if (_scene) {
        _scene->playActionEffect(sid);
    }
}

void BattleManager::movePath(const std::vector<plat::Tile>& paths)
{
    if (_walkQueued) {
        // A second walk before the first was taken: it waits with a copy of its own.
        post([this, paths] { movePathNow(paths); });
        return;
    }
    // The Walk step carries no path, so the path waits in this member. The buffer is reused from
    // walk to walk, and _walkQueued guards it until the step has been handled.
    _walk.assign(paths.begin(), paths.end());
    _walkQueued = true;
    post(StepKind::Walk);
}

void BattleManager::movePathNow(const std::vector<plat::Tile>& paths)
{
    if (!_running || _attacker == nullptr || paths.empty()) {
        return;
    }
    const bool idle = trapsIdle();
    // Starts at 1 because index 0 is the cell the walk begins from. This is also why the walk's
    // length is the size minus one.
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const plat::Tile cell = paths[i];
        _scene->activateGrid(cell.x, cell.y);
        if (idle) {
            continue;
        }
        auto stepped = std::find_if(_trapArr.begin(), _trapArr.end(), [cell](const TrapPtr& trap) {
            return !trap->persistance() && trap->gridX == cell.x && trap->gridY == cell.y;
        });
        // The first trap on the way cuts the walk short. On a path of 5 cells with a trap at index
        // 2 the unit moves 2 cells, not 4. The trap leaves the list now, so no later search can
        // find it, and waits in _trapHit for the arrival.
        if (stepped != _trapArr.end()) {
            _trapHit = *stepped;
            _trapArr.erase(stepped);
            field().setWalkable(cell, false);
            _attacker->move(cell.x, cell.y, static_cast<int>(i));
            return;
        }
    }
    const plat::Tile last = paths.back();
    field().setWalkable(last, false);
    _attacker->move(last.x, last.y, static_cast<int>(paths.size()) - 1);
}

void BattleManager::noPath()
{
    if (!_running || _attacker == nullptr) {
        return;
    }
    // No walk to the cell: the turn is not left waiting for a move that never comes.
    _actionPending = false;
    if (_aiTurn) {
        passTurn(*_attacker);
    } else {
        enableInput();
    }
}

void BattleManager::updateMenu()
{
    if (!_scene || !_attacker) {
        return;
    }
    // The first lesson rebuilds the menu itself once the walk it asked for has ended.
    if (tutorialStep() == TutorialManager::STEP_1 && tutorialStepData() == 1.2) {
        return;
    }
    CharacterDisplay& unit = *_attacker;
    const int hp = unit.hp();
    const int cp = unit.cp();
    // The casts matter: dividing the integers would give 0 for any value below the maximum.
    _scene->updateMenu(unit.name(), unit.level(), hp, cp, static_cast<double>(hp) / unit.hpMax(),
                       static_cast<double>(cp) / unit.cpMax());
}

plat::Point BattleManager::getDefendPoint() const
{
    if (_defender != nullptr && _defender->view() != nullptr) {
        return _defender->view()->getPos();
    }
    // Without a defender, or with one that has no view, the origin is returned, so callers need no
    // null test.
    return plat::Point{};
}

void BattleManager::effectItem(int id)
{
    post(StepKind::EffectItem, id);
}

void BattleManager::effectItemNow(int id)
{
    if (!_running || _attacker == nullptr) {
        return;
    }
    const json* item = CharacterCore::context().getAssetData(id);
    if (item == nullptr) {
        return;
    }
    // An item works on the unit whose turn it is. It starts no action and leaves _actionPending
    // alone, so the turn goes on afterwards. Effects other than these two change nothing.
    const int amount = intOf(*item, "amount");
    const int effect = intOf(*item, "effect");
    if (effect == EffectData::HP_RESTORE) {
        say(*_attacker, "+" + std::to_string(amount), GREEN);
        _attacker->changeHP(amount);
    } else if (effect == EffectData::CP_RESTORE) {
        say(*_attacker, "+" + std::to_string(amount), BLUE);
        _attacker->changeCP(amount);
    }
    _attacker->refreshHealthBar();
}

// ---------------------------------------------------------------- hits

void BattleManager::effectHit()
{
    post(StepKind::EffectHit);
}

void BattleManager::effectHitNow()
{
    if (!_running || _attacker == nullptr || _defender == nullptr) {
        return;
    }
    CharacterDisplay& attacker = *_attacker;
    // Held by value for the whole loop, as applyImmediate receives a reference to it for each unit
    // hit.
    const auto skill = skillOf(attacker, attacker.selectedSkill);
    if (!skill) {
        return;
    }
    const int type = skill->type;
    const int effect = skill->effect;
    const int rule = skill->target;
    const int duration = skill->duration;
    const double powerBase = skill->powerBase;
    const double powerBonus = skill->powerBonus;
    const bool unlimited =
        type == EffectData::TYPE_KIDO && attacker.calcBattleEffect(EffectData::UNLIMITED_KIDO) != 0;
    const int range = unlimited ? 99 : skill->range;
    const int centreX = _defender->gridX;
    const int centreY = _defender->gridY;

    // The units there as the hit lands; those it summons are not hit.
    const std::size_t present = _charArr.size();
    for (std::size_t i = 0; i < present && i < _charArr.size(); ++i) {
        // A reference to the unit and not to its place in the list: a summon inside this loop may
        // reallocate _charArr, and the unit itself stays put.
        CharacterDisplay& unit = *_charArr[i];
        if (std::abs(unit.gridX - centreX) + std::abs(unit.gridY - centreY) > range) {
            continue;
        }
        if (unit.isDead && effect != EffectData::REVIVE) {
            continue;
        }
        const bool sameSide = unit.side == attacker.side;
        const int power = attacker.power();
        // With power 40, bonus 1.5, base 10 and armor 30 this gives 40 * 1.5 + 10 - 30 = 40. A
        // skill with a positive base takes at least 1 against heavy armor, while one without a
        // base may do nothing.
        int damage = Formula::halfUp(power * powerBonus + powerBase) - unit.armor();
        if (damage <= 0 && powerBase > 0) {
            damage = 1;
        }
        if (sameSide || rule == EffectData::TARGET_TEAM) {
            damage = 0;
        }
        if (damage > 0) {
            // critical() is a percentage: at 25 the hit is critical when the draw times 100 is at
            // most 25, and a damage of 40 becomes 60. It is applied before the bonuses, so they
            // enlarge it too.
            if (attacker.critical() >= NumberUtil::getRandom() * 100) {
                damage = Formula::halfUp(damage * 1.5);
                say(unit, _host->getLang("b7"), RED);
            }
            // The attacker's bonus and the target's weakness are added together, not multiplied.
            // With 20 and 10, a damage of 60 becomes 60 * 1.3 = 78.
            const int bonus =
                attacker.calcBattleEffect(EffectData::familyEffect(EffectData::POWER_UP_T, type)) +
                unit.calcBattleEffect(EffectData::familyEffect(EffectData::DAMAGE_UP_T, type));
            damage = Formula::halfUp(damage * (1 + bonus / 100.0));
            const int shield = unit.calcBattleEffect(EffectData::DAMAGE_REDUCTION_PERC);
            if (shield > 0) {
                // The entry's value is the share of damage that remains, not the share taken off:
                // at 50, 78 becomes 39, and at 30 less than a third would be left.
                damage = Formula::halfUp(damage * shield / 100.0);
            }
            if (unit.hasBattleEffect(EffectData::DAMAGE_IMMUNE)) {
                // Immunity is used up by the hit it stops. The hit is still played and shown as 0,
                // and effects that depend on the damage receive 0.
                unit.removeBattleEffect(EffectData::DAMAGE_IMMUNE);
                damage = 0;
                sayEffect(unit, EffectData::DAMAGE_IMMUNE);
            }
            unit.changeHP(-damage);
            unit.playHit();
            say(unit, std::to_string(-damage), RED);
            unit.refreshHealthBar();
        }
        if (effect <= 0) {
            continue;
        }
        const bool fits = (rule == EffectData::TARGET_TEAM && sameSide) ||
                          (rule == EffectData::TARGET_ENEMY && !sameSide) || rule == EffectData::TARGET_ALL;
        if (!fits) {
            continue;
        }
        bool resisted = false;
        for (const auto& entry : unit.getBattleEffect()) {
            resisted = resisted || (entry.effect == EffectData::EFFECT_RESIST && entry.isActive() &&
                                    entry.amount == effect);
        }
        if (resisted) {
            // A resisted effect skips both the lasting and the immediate part. The damage above
            // has already been dealt.
            say(unit, effectName(EffectData::EFFECT_RESIST) + "(" + effectName(effect) + ")", RED);
            continue;
        }
        // Not an either-or choice: after a lasting effect is stored, applyImmediate still runs and
        // does nothing for codes it has no case for.
        if (EffectData::isPersistent(effect)) {
            unit.setBattleEffect(
                effect, duration,
                EffectData::effectAmount(effect, power, powerBase, powerBonus, skill->amountReal));
            sayEffect(unit, effect);
        }
        applyImmediate(effect, *skill, attacker, unit, damage);
        unit.refreshHealthBar();
    }
    attacker.refreshHealthBar();
    // Called after the loop, so no unit is declared dead while the skill is still working through
    // the list.
    settleDeaths();
}

void BattleManager::applyImmediate(int effect, const character::SkillRow& skill, CharacterDisplay& attacker,
                                   CharacterDisplay& unit, int damage)
{
    const int amount = skill.amount;
    const int duration = skill.duration;
    const double powerBase = skill.powerBase;
    const double powerBonus = skill.powerBonus;
    const bool sameSide = unit.side == attacker.side;
    switch (effect) {
    case EffectData::HP_RESTORE: {
        const int value = Formula::halfUp(powerBase + attacker.power() * powerBonus);
        unit.changeHP(value);
        say(unit, "+" + std::to_string(value), GREEN);
        break;
    }
    case EffectData::STUN:
        // amount is the chance in percent: 30 stuns when the draw times 100 is below 30. The
        // caller shows no text for this case, so success is announced here.
        if (amount > NumberUtil::getRandom() * 100) {
            unit.setBattleEffect(EffectData::STUN, duration, amount);
            sayEffect(unit, EffectData::STUN);
        }
        break;
    case EffectData::MINIMIZE:
        if (auto* view = unit.view()) {
            view->setScale(amount / 100.0, amount / 100.0);
        }
        unit.setBattleEffect(EffectData::ARMOR_DOWN, 1, 9999);
        sayEffect(unit, EffectData::MINIMIZE);
        break;
    case EffectData::HP_CP_RESTORE: {
        // The attacker is restored, not the unit hit, and this runs once per affected unit, so a
        // skill that reaches three units restores three times.
        const int hp = Formula::standardFormula(100, attacker.level(), 0.5);
        const int cp = Formula::standardFormula(30, attacker.level(), 0.5);
        attacker.changeHP(hp);
        attacker.changeCP(cp);
        say(attacker, "+" + std::to_string(hp), GREEN);
        say(attacker, "+" + std::to_string(cp), BLUE);
        break;
    }
    case EffectData::LEECH_HP: {
        // The share is taken from the final damage, after bonuses and shields: 80 damage at 25
        // gives 20 HP. The figure is not cut to the HP the target had left.
        const int value = Formula::halfUp(damage * amount / 100.0);
        attacker.changeHP(value);
        say(attacker, "+" + std::to_string(value), GREEN);
        break;
    }
    case EffectData::LEECH_CP:
        attacker.changeCP(amount);
        say(attacker, "+" + std::to_string(amount), BLUE);
        break;
    case EffectData::HP_CP_RESTORE_FIX: {
        const int value = Formula::halfUp(powerBase + attacker.power() * powerBonus);
        unit.changeHP(value);
        say(unit, "+" + std::to_string(value), GREEN);
        unit.changeCP(amount);
        say(unit, "+" + std::to_string(amount), BLUE);
        break;
    }
    case EffectData::TRAP:
        // For this effect the row's fields change meaning: duration is the number of traps and
        // amount is the trap's id. Each trap gets its cell before the next is made, so the next
        // one finds that cell taken.
        for (int k = 0; k < duration; ++k) {
            TrapPtr trap = makeTrap(amount, attacker.level());
            if (!trap) {
                break;
            }
            trap->gridX = RANDOM_CELL;
            trap->gridY = RANDOM_CELL;
            _trapArr.push_back(trap);
            randomPlacement();
            placeTrapView(*trap);
        }
        break;
    case EffectData::REVIVE:
        if (unit.isDead && sameSide) {
            Logger::info(SOURCE, "effectHit :: revive >> %s", unit.logSource());
            unit.changeHP(unit.hpMax() / 2);
            unit.isDead = false;
            unit.isPlayingAnimation = false;
            unit.gridX = RANDOM_CELL;
            unit.gridY = RANDOM_CELL;
            randomPlacement();
            placeUnit(unit);
        }
        break;
    case EffectData::STATS_UP_HP_RESTORE: {
        attacker.setBattleEffect(EffectData::STATS_UP, duration, amount);
        sayEffect(unit, EffectData::STATS_UP);
        const int value = Formula::dropFraction(powerBase);
        attacker.changeHP(value);
        say(attacker, "+" + std::to_string(value), GREEN);
        break;
    }
    case EffectData::POWER_SLAM:
        if (sameSide) {
            unit.setBattleEffect(EffectData::STUN, duration, 0);
            sayEffect(unit, EffectData::STUN);
        } else {
            // The loss is a share of the maximum HP and ignores armor: 200 at 15 percent is 30. No
            // hit is played for it, so a unit brought to 0 here relies on the settleDeaths call at
            // the end of effectHitNow.
            const int loss = Formula::halfUp(unit.hpMax() * amount / 100.0);
            unit.changeHP(-loss);
            say(unit, "-" + std::to_string(loss), RED);
        }
        break;
    case EffectData::ORB_CHANGE:
        for (auto& slot : _trapArr) {
            if (!slot->isOrb) {
                continue;
            }
            TrapPtr orb = makeTrap(amount, _enemyAverageLevel);
            if (!orb) {
                break;
            }
            orb->isOrb = true;
            orb->gridX = slot->gridX;
            orb->gridY = slot->gridY;
            // The new orb takes the old one's place in the list, so the number of orbs and the
            // loop stay unchanged. The old one is disposed of and parked in _released instead of
            // being destroyed on the spot.
            TrapPtr old = std::exchange(slot, orb);
            _scene->placeTrap(*orb, true);
            old->dispose();
            _released.push_back(old);
        }
        break;
    case EffectData::SHADOW_CLONE:
        // Here amount is how many units to summon and duration is their id.
        for (int k = 0; k < amount; ++k) {
            summon(duration, attacker);
        }
        break;
    case EffectData::POWER_STEAL:
        // Both sides of the theft last equally long and have the same size: the attacker gains
        // what each affected unit loses. The entry stored is POWER_UP, though the text names the
        // steal.
        attacker.setBattleEffect(EffectData::POWER_UP, duration, amount);
        sayEffect(attacker, EffectData::POWER_STEAL);
        unit.setBattleEffect(EffectData::POWER_DOWN, duration, amount);
        break;
    case EffectData::TRAP_NEAR:
        for (int k = 0; k < duration && _defender != nullptr; ++k) {
            TrapPtr trap = makeTrap(amount, attacker.level());
            if (!trap) {
                break;
            }
            // The cell is searched around the defender and not around the unit being processed, so
            // with several units hit all the traps gather near the original target.
            const plat::Tile cell =
                field().getNearestEmptyGrid({_defender->gridX, _defender->gridY}, occupiedCells());
            trap->gridX = cell.x;
            trap->gridY = cell.y;
            _trapArr.push_back(trap);
            placeTrapView(*trap);
        }
        break;
    case EffectData::DAMAGE_IMMUNE:
        unit.setBattleEffect(EffectData::DAMAGE_IMMUNE, duration, amount);
        sayEffect(unit, EffectData::DAMAGE_IMMUNE);
        break;
    default:
        break;
    }
}

void BattleManager::placeTrapView(Trap& trap)
{
    const auto& orbs = data::TrapData::ORBS;
    // Decided by the id and not by isOrb, which skill-made traps do not have set here.
    const bool orb = std::find(orbs.begin(), orbs.end(), trap.id()) != orbs.end();
    _scene->placeTrap(trap, orb);
}

void BattleManager::summon(int id, CharacterDisplay& owner)
{
    UnitPtr unit;
    const json spawn{{"level", owner.level()}};
    // The owner's side decides the class of the new unit, and the owner's level is passed on as
    // its level.
    if (owner.side == TEAM_1) {
        unit = character::NPC::create(id, spawn);
    } else {
        unit = character::Enemy::create(id, spawn);
    }
    if (!unit) {
        return;
    }
    const plat::Tile cell = field().getNearestEmptyGrid({owner.gridX, owner.gridY}, occupiedCells());
    // Joining sets the side, facing and cell and puts the unit in the queue, which endNow disposes
    // of. The queue is read only at a start, so the unit must also be added to _charArr to fight
    // now.
    joinBattle(unit, owner.side, cell.x, cell.y);
    _charArr.push_back(unit);
    placeUnit(*unit);
}

void BattleManager::applyTrap()
{
    // Moved out first, so the completion that follows does not set the same trap off again.
    // movePathNow has already taken it out of _trapArr.
    TrapPtr trap = std::move(_trapHit);
    _trapHit.reset();
    trap->isDead = true;
    trap->playAnimation();
    CharacterDisplay& unit = *_attacker;
    // actionCompleteNow lowered this just before calling here. It must be up again, or the report
    // of the unit's reaction would be ignored and the turn would stop.
    _actionPending = true;
    for (const auto& entry : unit.getBattleEffect()) {
        if (entry.effect != EffectData::TRAP_RESISTANCE || !entry.isActive()) {
            continue;
        }
        // The first resistance that holds ends the loop at once, before anything changes the list.
        if (entry.amount >= NumberUtil::getRandom() * 100) {
            sayEffect(unit, EffectData::TRAP_RESISTANCE, GREEN);
            unit.actionComplete();
            return;
        }
    }
    const int power = trap->power();
    if (trap->type() == data::TrapData::INSTANT) {
        unit.playHit();
        switch (trap->effect()) {
        case EffectData::HP_RESTORE:
            unit.changeHP(power);
            say(unit, std::to_string(power), GREEN);
            break;
        case EffectData::HP_DOWN:
            unit.changeHP(-power);
            say(unit, std::to_string(-power), RED);
            break;
        case EffectData::CP_RESTORE:
            unit.changeCP(power);
            say(unit, std::to_string(power), BLUE);
            break;
        default:
            break;
        }
        unit.refreshHealthBar();
    } else if (trap->type() == data::TrapData::EFFECT) {
        unit.playHit();
        unit.setBattleEffect(trap->effect(), trap->duration(), power);
        sayEffect(unit, trap->effect());
    } else {
        // A trap of another type has no reaction to wait for, so the completion is reported at
        // once.
        unit.actionComplete();
    }
}

// ---------------------------------------------------------------- targeting and queries

std::vector<CharacterDisplay*> BattleManager::getTargets(int sid) const
{
    std::vector<CharacterDisplay*> targets;
    collectTargets(sid, targets);
    return targets;
}

void BattleManager::collectTargets(int sid, std::vector<CharacterDisplay*>& targets) const
{
    targets.clear();
    if (_attacker == nullptr) {
        return;
    }
    // What targeting reads of the skill's row.
    struct Reach
    {
        int distance;
        int type;
        int target;
    };
    const std::optional<Reach> skill = withSkillOf(*_attacker, sid, [](const character::SkillRow* row) {
        return row ? std::optional<Reach>(Reach{row->distance, row->type, row->target}) : std::nullopt;
    });
    if (!skill) {
        return;
    }
    const CharacterDisplay& attacker = *_attacker;
    int distance = skill->distance;
    if (skill->type == EffectData::TYPE_KIDO && attacker.calcBattleEffect(EffectData::UNLIMITED_KIDO) != 0) {
        distance = 99;
    }
    const int rule = skill->target;
    // The attacker's cell, reach and side, read once: the list's units may not alias them for the
    // compiler, but nothing here moves a unit.
    const int fromX = attacker.gridX;
    const int fromY = attacker.gridY;
    const int spanX = attacker.sizeX - 1;
    const int spanY = attacker.sizeY - 1;
    const int side = attacker.side;
    for (const auto& held : _charArr) {
        CharacterDisplay* unit = held.get();
        if (unit->isDead) {
            continue;
        }
        // The gap between two footprints, not between two cells: an attacker of width 1 in column
        // 1 and a unit of width 2 in column 5 are 4 - (0 + 1) = 3 apart. Overlap counts as 0. Both
        // axes are added and compared with the distance.
        const int gapX = std::max(0, std::abs(fromX - unit->gridX) - (spanX + (unit->sizeX - 1)));
        const int gapY = std::max(0, std::abs(fromY - unit->gridY) - (spanY + (unit->sizeY - 1)));
        if (gapX + gapY > distance) {
            continue;
        }
        const bool sameSide = unit->side == side;
        if ((rule == EffectData::TARGET_ENEMY && !sameSide) ||
            (rule == EffectData::TARGET_TEAM && sameSide) || rule == EffectData::TARGET_ALL) {
            targets.push_back(unit);
        }
    }
}

const std::vector<CharacterDisplay*>& BattleManager::showTargets()
{
    // _marked is refilled on each call, so the returned reference shows the latest selection. With
    // no skill chosen it is empty and no icon is shown.
    _marked.clear();
    if (_attacker == nullptr || _attacker->selectedSkill == 0) {
        return _marked;
    }
    collectTargets(_attacker->selectedSkill, _marked);
    for (CharacterDisplay* unit : _marked) {
        if (auto* view = unit->view()) {
            view->showTargetIcon();
        }
    }
    return _marked;
}

std::vector<CharacterDisplay*> BattleManager::activeChar() const
{
    std::vector<CharacterDisplay*> living;
    collectLiving(living);
    return living;
}

void BattleManager::collectLiving(std::vector<CharacterDisplay*>& living) const
{
    // Fills the caller's vector, so the turn loop can reuse its memory. activeChar wraps this for
    // callers that want a list of their own.
    living.clear();
    for (const auto& unit : _charArr) {
        if (!unit->isDead) {
            living.push_back(unit.get());
        }
    }
}

std::vector<CharacterCore*> BattleManager::getFieldObjects() const
{
    std::vector<CharacterCore*> objects;
    collectFieldObjects(objects);
    return objects;
}

void BattleManager::collectFieldObjects(std::vector<CharacterCore*>& objects) const
{
    objects.clear();
    for (const auto& unit : _charArr) {
        if (!unit->isDead) {
            objects.push_back(unit.get());
        }
    }
    // Traps are all added, while dead units are left out: a fallen unit frees its cell and a trap
    // keeps its cell while it is listed.
    for (const auto& trap : _trapArr) {
        objects.push_back(trap.get());
    }
}

int BattleManager::emptyGridSize() const
{
    // A rough count from the list sizes: a dead unit still counts, and a trap counts once whatever
    // it covers. It serves as a limit for new orbs and not as a search for cells.
    return FIELD_ROW * FIELD_COL - static_cast<int>(_charArr.size()) - static_cast<int>(_trapArr.size());
}

CharacterDisplay* BattleManager::gridToChar(int gridX, int gridY) const
{
    for (const auto& unit : _charArr) {
        // Matches the unit's own cell and not the rest of a larger footprint. Dead units are
        // skipped, so a tap on a fallen unit's cell reaches the ground.
        if (!unit->isDead && unit->gridX == gridX && unit->gridY == gridY) {
            return unit.get();
        }
    }
    return nullptr;
}

CharacterDisplay* BattleManager::getCharacter(const std::string& type, int id) const
{
    for (const auto& unit : _charArr) {
        // Ids are compared together with the type. Dead units are found too, and the first match
        // in list order wins.
        if (unit->type == type && unit->id() == id) {
            return unit.get();
        }
    }
    return nullptr;
}

std::vector<CharacterCore*> BattleManager::getTeam(int side) const
{
    std::vector<CharacterCore*> team;
    collectTeam(side, team);
    return team;
}

void BattleManager::collectTeam(int side, std::vector<CharacterCore*>& team) const
{
    team.clear();
    for (const auto& unit : _charArr) {
        // Dead members are included, unlike in activeChar, so callers that want fighters must test
        // isDead themselves.
        if (unit->side == side) {
            team.push_back(unit.get());
        }
    }
}

CharacterDisplay* BattleManager::getNearestOpponent(const CharacterCore& unit) const
{
    CharacterDisplay* nearest = nullptr;
    int best = 0;
    for (const auto& other : _charArr) {
        if (other->isDead || other->side == unit.side) {
            continue;
        }
        const int distance = manhattan(unit, *other);
        // At equal distance the unit earlier in the list is kept, since only a strictly smaller
        // distance replaces it.
        if (nearest == nullptr || distance < best) {
            nearest = other.get();
            best = distance;
        }
    }
    // With no living opponent the unit whose turn it is comes back, possibly the very unit asking,
    // or null when no turn is under way.
    return nearest != nullptr ? nearest : _attacker;
}

} // namespace vk::controller
