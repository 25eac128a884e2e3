// Stand-ins for what battle units reach outside themselves: the unit context, the character
// and trap views and the battle screen. Each records what it was asked. With a Stage current,
// the views and the screen also keep the state a battle relies on and deliver every completion
// through the stage's queue, frame by frame, as the real ones do; without one they only record,
// and a test ends animations by hand. On the real battle screen the character views ask it for
// each skill's effects, as the real views do.
// Header-only and free of the test framework, so benchmarks use it too.
#pragma once

#include "controller/BattleManager.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/IUnitContext.h"
#include "controller/character/RecordReader.h"
#include "controller/character/Trap.h"
#include "data/EffectData.h"
#include "mobile/elements/ISkillEffectHost.h"
#include "platform/display/Point.h"
#include "view/IBattleScene.h"
#include "view/ICharacterView.h"
#include "view/ITrapView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace unit_fakes {

using nlohmann::json;
using vk::controller::BattleManager;
using vk::controller::character::CharacterCore;
using vk::controller::character::CharacterDisplay;
using vk::controller::character::RecordReader;
using vk::controller::character::Trap;

class FakeCharacterView;

// One completion: a plain call on a target, the end of an animation of a character view (skipped
// when the view is disposed or gone by then), or a function. Whole battles run on the first two,
// which cost no allocation, no type-erased call and no shared count.
struct Completion
{
    void (*call)(void*) = nullptr;
    void* target = nullptr;
    void (*onView)(FakeCharacterView&) = nullptr;
    FakeCharacterView* view = nullptr;
    std::function<void()> done;
    // Runs before done, for a trace line of its own.
    void (*before)() = nullptr;

    void run();
};

// Completions waiting for their frame. Each is delivered at the first frame it is due, in the
// order they were made; with delay 0 every completion, and every one it causes, is delivered
// within the frame it was made in. What is due waits in a list of its own in the order made, so a
// frame takes the next from its front; what waits for a later frame joins it in that order.
// A view's completions are counted on the view: a view that goes first takes them back, and a
// queue that is cleared first lets go of the view.
class CompletionQueue
{
public:
    CompletionQueue() = default;
    CompletionQueue(const CompletionQueue&) = delete;
    CompletionQueue& operator=(const CompletionQueue&) = delete;
    ~CompletionQueue() { clear(); }

    void push(Completion&& done, int delayFrames);

    // Delivers what is due by this frame, including what those deliveries add for it.
    void deliverFrame()
    {
        ++_frame;
        if (!_waiting.empty()) {
            admitDue();
        }
        for (int guard = 0; guard < 100000; ++guard) {
            if (_next == _due.size()) {
                // Kept in place, so a battle's completions reuse the storage.
                _due.clear();
                _next = 0;
                return;
            }
            deliver(_due[_next++].done);
        }
        throw std::logic_error("CompletionQueue::deliverFrame :: completions never settle");
    }

    bool empty() const { return _next == _due.size() && _waiting.empty(); }
    std::size_t size() const { return _due.size() - _next + _waiting.size(); }
    void clear();
    long frame() const { return _frame; }

    // Drops the completions of a view that is going.
    void forget(const FakeCharacterView& view);

private:
    struct Item
    {
        long frame;
        // The order it was made in, which is the order of delivery among what is due.
        std::uint64_t made;
        Completion done;
    };

    // Runs one completion taken from the due list, which the run may grow.
    void deliver(Completion& done);

    // Moves what came due from the waiting list into the due list, in the order made.
    void admitDue()
    {
        const auto comesDue = [this](const Item& i) { return i.frame <= _frame; };
        if (std::none_of(_waiting.begin(), _waiting.end(), comesDue)) {
            return;
        }
        _merged.clear();
        auto due = std::make_move_iterator(_due.begin() + static_cast<std::ptrdiff_t>(_next));
        const auto dueEnd = std::make_move_iterator(_due.end());
        for (Item& waiting : _waiting) {
            if (!comesDue(waiting)) {
                continue;
            }
            for (; due != dueEnd && due->made < waiting.made; ++due) {
                _merged.push_back(*due);
            }
            _merged.push_back(std::move(waiting));
        }
        _merged.insert(_merged.end(), due, dueEnd);
        std::erase_if(_waiting, comesDue);
        _due.swap(_merged);
        _merged.clear();
        _next = 0;
    }

    std::vector<Item> _due;
    std::size_t _next = 0;
    std::vector<Item> _waiting;
    std::vector<Item> _merged;
    std::uint64_t _made = 0;
    long _frame = 0;
};

// Timing of the fake screen, in frames after the call.
struct Timing
{
    int move = 1;
    int hit = 1;
    int effectEnd = 2;
    int actionEnd = 3;
    int flicker = 1;
    int death = 2;
    int cutIn = 1;
    int trap = 1;

    static Timing instant() { return {0, 0, 0, 0, 0, 0, 0, 0}; }
};

// What every fake reaches: the queue, the timing and the record of calls.
struct Stage
{
    CompletionQueue queue;
    Timing timing;
    // Views that call back inside the call instead of through the queue.
    bool synchronous = false;
    std::vector<std::string> log;
    // While set, notes go to the log and the character views record their calls.
    bool logging = false;
    // While cleared, the fakes keep no lists of what a battle asked of them (actions, texts,
    // walks, skills, sounds, events), only the state the battle relies on: a bench that plays
    // battle after battle pays nothing for them.
    bool records = true;

    void later(std::function<void()> done, int delay)
    {
        Completion completion;
        completion.done = std::move(done);
        later(std::move(completion), delay);
    }
    // Calls call(target) later: what a fake that knows its callee queues.
    void later(void (*call)(void*), void* target, int delay)
    {
        Completion completion;
        completion.call = call;
        completion.target = target;
        later(std::move(completion), delay);
    }
    void later(Completion&& done, int delay)
    {
        if (synchronous) {
            done.run();
        } else {
            queue.push(std::move(done), delay);
        }
    }
    void note(const std::string& line)
    {
        if (logging) {
            log.push_back(line);
        }
    }
    // Notes the line that make() builds, only while the stage logs: whole battles pay a test of
    // one flag, with the building kept out of line.
    template <class Make> void trace(const Make& make)
    {
        if (logging) [[unlikely]] {
            noteMade(make);
        }
    }
    // True while there is a stage and it logs: the one test a whole battle pays per call.
    static bool tracing()
    {
        const Stage* stage = current();
        return stage != nullptr && stage->logging;
    }

    // Notes a call of a fake on the current stage, when there is one and it logs.
    template <class Make> static void traceCurrent(const Make& make)
    {
        if (tracing()) [[unlikely]] {
            current()->noteMade(make);
        }
    }
    // A number as it is, to the last bit, for traces.
    static std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }

    template <class Make> [[gnu::noinline, gnu::cold]] void noteMade(const Make& make)
    {
        log.push_back(make());
    }

    // True off a stage, and on one that keeps records.
    static bool recordsCurrent()
    {
        const Stage* stage = current();
        return stage == nullptr || stage->records;
    }

    // The stage of the running headless battle, or null.
    static Stage*& current()
    {
        static Stage* stage = nullptr;
        return stage;
    }
};

// Asset records, the battle scene flag, the teams, the id counter and the battle's reports.
class FakeUnitContext : public vk::controller::character::IUnitContext
{
public:
    const json* getAssetData(int id) const override
    {
        const auto it = records.find(id);
        return it == records.end() ? nullptr : &it->second;
    }
    std::optional<std::uint64_t> assetRecordsVersion() const override { return recordsVersion; }
    bool isBattleScene() const override { return battle; }
    std::vector<CharacterCore*> getTeam(int side) const override
    {
        const auto it = teams.find(side);
        return it == teams.end() ? std::vector<CharacterCore*>{} : it->second;
    }
    int createIdCounter(int prefix) override { return prefix * 10000 + ++counter; }
    void changeSoundVolume(double volume) override
    {
        if (Stage::recordsCurrent()) {
            volumes.push_back(volume);
        }
        Stage::traceCurrent([volume] { return "context changeSoundVolume " + Stage::number(volume); });
    }
    vk::view::IBattleScene* battleScene() const override { return scene; }
    void battleActionComplete() override { ++actionCompletes; }
    void battleEffectHit() override { ++effectHits; }

    // Adds every record of a JSON file holding {"<list>": [records]}.
    void load(const std::string& path, const std::string& list)
    {
        std::ifstream in(path);
        if (!in) {
            throw std::runtime_error("FakeUnitContext::load :: cannot open >> " + path);
        }
        const json file = json::parse(in);
        for (const json& record : file.at(list)) {
            records[record.at("id").get<int>()] = record;
        }
    }

    std::map<int, json> records;
    // Set by a test that changes no record once its battles run: typed records are then kept
    // across battles, as the game keeps them.
    std::optional<std::uint64_t> recordsVersion;
    bool battle = false;
    std::map<int, std::vector<CharacterCore*>> teams;
    int counter = 0;
    std::vector<double> volumes;
    vk::view::IBattleScene* scene = nullptr;
    int actionCompletes = 0;
    int effectHits = 0;
};

// A character view that records its calls ("playAction:Standby", "faceLeft", ...) and what it
// shows; on a stage its animations end through the stage's queue.
class FakeCharacterView : public vk::view::ICharacterView,
                          public std::enable_shared_from_this<FakeCharacterView>
{
public:
    void attach(int id, CharacterDisplay& attached) override
    {
        unitId = id;
        unit = &attached;
        ++instances;
        if (Stage::recordsCurrent()) {
            // Room for a battle's worth, so a whole battle grows no list.
            actions.reserve(64);
            combatTexts.reserve(32);
        }
        trace([] { return std::string("attach"); });
    }
    void setFps(int value) override
    {
        fps = value;
        trace([value] { return "setFps " + std::to_string(value); });
    }
    void setFolder(const std::string& value) override
    {
        folder = value;
        trace([&value] { return "setFolder " + value; });
    }
    void init(double value, bool withPreload) override
    {
        initScale = value;
        preload = withPreload;
        trace([=] { return "init " + Stage::number(value) + " " + std::to_string(withPreload); });
    }
    void dispose() override
    {
        disposed = true;
        ++disposals;
        listeners.clear();
        trace([] { return std::string("dispose"); });
    }
    void setEventListener(const std::string& type, const void* key, std::function<void()> handler) override
    {
        listeners.try_emplace({type, key}, std::move(handler));
        trace([&type] { return "setEventListener " + type; });
    }
    void destroyActionList() override { record("destroyActionList"); }
    void destroyActiveAction() override { record("destroyActiveAction"); }
    void playAction(const std::string& name, int effect) override;
    void playHit() override
    {
        record("playHit");
        ++hits;
        if (Stage::current() == nullptr || flickering) {
            return;
        }
        flickering = true;
        later(
            [](FakeCharacterView& view) {
                view.flickering = false;
                view.trace([] { return std::string("flicker ends"); });
                view.fire(EVT_ACTION_COMPLETE);
            },
            Stage::current()->timing.flicker);
    }
    void playDead() override
    {
        record("playDead");
        ++deaths;
        if (Stage::current() == nullptr) {
            return;
        }
        later(
            [](FakeCharacterView& view) {
                view.onField = false;
                view.trace([] { return std::string("death ends"); });
                view.fire(EVT_ACTION_COMPLETE);
            },
            Stage::current()->timing.death);
    }
    void useItem(int id) override
    {
        record([id] { return "useItem:" + std::to_string(id); });
    }
    void faceRight() override
    {
        record("faceRight");
        facing = 1;
    }
    void faceLeft() override
    {
        record("faceLeft");
        facing = -1;
    }
    void setPos(const plat::Point& point) override
    {
        pos = point;
        trace([&point] { return "setPos " + Stage::number(point.x) + "," + Stage::number(point.y); });
    }
    plat::Point getPos() const override { return pos; }
    void addParent(const std::shared_ptr<plat::Sprite>&) override
    {
        trace([] { return std::string("addParent"); });
    }
    void removeParents() override
    {
        record("removeParents");
        onField = false;
    }
    void setScale(double x, double y) override
    {
        scale = x;
        trace([=] { return "setScale " + Stage::number(x) + "," + Stage::number(y); });
    }
    void setActive(bool value) override
    {
        active = value;
        trace([value] { return "setActive " + std::to_string(value); });
    }
    void showCombatText(const std::string& text, std::uint32_t color, double delay) override
    {
        if (Stage::recordsCurrent()) {
            combatTexts.push_back({text, color == 0 ? 0xFF0000u : color});
        }
        trace([&] {
            return "showCombatText " + text + " " + std::to_string(color) + " " + Stage::number(delay);
        });
    }
    void setHealthBarWidth(double factor) override
    {
        barWidth = factor;
        trace([factor] { return "setHealthBarWidth " + Stage::number(factor); });
    }
    void setHeathBarScale(double fraction) override
    {
        healthScale = fraction;
        trace([fraction] { return "setHeathBarScale " + Stage::number(fraction); });
    }
    void hideTargetIcon() override
    {
        targetIcon = false;
        trace([] { return std::string("hideTargetIcon"); });
    }
    void showTargetIcon() override
    {
        targetIcon = true;
        trace([] { return std::string("showTargetIcon"); });
    }
    bool hasTargetIcon() const override { return targetIcon; }
    void setActionBarWidth(double factor) override
    {
        trace([factor] { return "setActionBarWidth " + Stage::number(factor); });
    }
    void setActionBarScale(double fraction, bool animation) override
    {
        actionScale = fraction;
        actionAnimated = animation;
        trace(
            [=] { return "setActionBarScale " + Stage::number(fraction) + " " + std::to_string(animation); });
    }
    void moveFront() override
    {
        trace([] { return std::string("moveFront"); });
    }

    // Calls are recorded off a stage, and on one while it logs: whole battles need no record.
    static bool recording() { return Stage::current() == nullptr || Stage::current()->logging; }
    void record(const char* call)
    {
        if (recording()) {
            calls.emplace_back(call);
        }
        trace([call] { return std::string(call); });
    }
    template <class Make> void record(Make make)
    {
        if (recording()) {
            calls.push_back(make());
            trace([this] { return calls.back(); });
        }
    }
    // Notes a call on the stage's log, after the unit id of the view.
    template <class Make> void trace(const Make& make) const
    {
        if (Stage::tracing()) [[unlikely]] {
            Stage::current()->noteMade([&] { return "view " + std::to_string(unitId) + " " + make(); });
        }
    }

    // Runs every listener of the event, as the view does when an animation ends.
    void fire(const std::string& type)
    {
        // The handlers as the event starts, in a list kept between events (a nested event of
        // this view finds it taken and makes its own).
        std::vector<std::function<void()>> handlers = std::move(_firing);
        handlers.clear();
        for (auto& [key, handler] : listeners) {
            if (key.first == type) {
                handlers.push_back(handler);
            }
        }
        // A handler may end the unit's part in the battle and with it this view: the rest still
        // run, from the list on the stack, and the view is not touched again.
        struct Watch
        {
            FakeCharacterView& view;
            bool* outer;
            bool gone = false;
            ~Watch()
            {
                if (!gone) {
                    view._goneWhileFiring = outer;
                } else if (outer != nullptr) {
                    *outer = true;
                }
            }
        } watch{*this, _goneWhileFiring};
        _goneWhileFiring = &watch.gone;
        for (auto& handler : handlers) {
            handler();
        }
        if (watch.gone) {
            return;
        }
        _firing = std::move(handlers);
    }

    FakeCharacterView() = default;
    FakeCharacterView(const FakeCharacterView&) = delete;
    FakeCharacterView& operator=(const FakeCharacterView&) = delete;
    ~FakeCharacterView() override;

    // Runs fn on this view through the stage's queue, unless the view is gone by then.
    void later(void (*fn)(FakeCharacterView&), int delay)
    {
        Completion completion;
        completion.onView = fn;
        completion.view = this;
        Stage::current()->later(std::move(completion), delay);
    }

    // Views made and disposed so far; a disposed view may be gone, so tests count instead.
    static inline int instances = 0;
    static inline int disposals = 0;
    int unitId = 0;
    CharacterDisplay* unit = nullptr;
    int fps = 12;
    std::string folder;
    // The scale given to init, and the one set later (a shrunk unit).
    double initScale = 0;
    double scale = 1;
    bool preload = false;
    bool disposed = false;
    std::map<std::pair<std::string, const void*>, std::function<void()>> listeners;
    std::vector<std::function<void()>> _firing;
    std::vector<std::string> calls;
    std::vector<std::string> actions;
    std::vector<std::pair<std::string, std::uint32_t>> combatTexts;
    plat::Point pos;
    double healthScale = -1;
    double actionScale = -1;
    bool actionAnimated = false;
    double barWidth = 1;
    bool targetIcon = false;
    bool active = false;
    bool flickering = false;
    bool onField = false;
    int facing = 1;
    int hits = 0;
    int deaths = 0;

private:
    friend class CompletionQueue;
    // Completions of this view waiting in a queue, and the queue.
    CompletionQueue* _queuedIn = nullptr;
    int _queued = 0;
    // Set by the destructor while fire() runs handlers.
    bool* _goneWhileFiring = nullptr;
};

// A trap view that counts its plays; its animation ends through the stage's queue, or on demand.
class FakeTrapView : public vk::view::ITrapView, public std::enable_shared_from_this<FakeTrapView>
{
public:
    void attach(int id) override
    {
        trapId = id;
        trace("attach");
    }
    void play() override
    {
        ++plays;
        hidden = false;
        trace("play");
        if (Stage::current() == nullptr) {
            return;
        }
        std::weak_ptr<FakeTrapView> weak = weak_from_this();
        Stage::current()->later(
            [weak] {
                if (auto view = weak.lock(); view && !view->disposed) {
                    view->complete();
                }
            },
            Stage::current()->timing.trap);
    }
    void dispose() override
    {
        disposed = true;
        ++disposals;
        listeners.clear();
        trace("dispose");
    }
    void addEventListener(const std::string& type, std::function<void()> listener) override
    {
        listeners.emplace_back(type, std::move(listener));
        trace("addEventListener");
    }
    void hide() override
    {
        hidden = true;
        trace("hide");
    }
    void removeParents() override { trace("removeParents"); }

    // The animation started by play() ends.
    void complete()
    {
        trace("complete");
        auto pending = listeners;
        for (auto& [type, listener] : pending) {
            if (type == EVT_COMPLETE) {
                listener();
            }
        }
    }

    void trace(const char* call) const
    {
        Stage::traceCurrent([&] { return "trap " + std::to_string(trapId) + " " + call; });
    }

    static inline int disposals = 0;
    int trapId = 0;
    int plays = 0;
    bool hidden = false;
    bool disposed = false;
    std::vector<std::pair<std::string, std::function<void()>>> listeners;
};

// The battle screen: 45 cells with their active flag, the effects on screen, the skill menu and
// the walks it was asked to show. Off a stage, a walk or a cut-in ends only when a test says so.
class FakeBattleScene : public vk::view::IBattleScene
{
public:
    FakeBattleScene()
    {
        _nextAlive = _firstAlive;
        _firstAlive = this;
    }
    ~FakeBattleScene() override
    {
        FakeBattleScene** link = &_firstAlive;
        while (*link != this) {
            link = &(*link)->_nextAlive;
        }
        *link = _nextAlive;
    }
    FakeBattleScene(const FakeBattleScene&) = delete;
    FakeBattleScene& operator=(const FakeBattleScene&) = delete;

    // The fake behind a battle screen, or null for a real one. The views ask at every action, so
    // this looks among the few fakes alive instead of casting.
    static FakeBattleScene* of(const vk::view::IBattleScene* scene)
    {
        for (FakeBattleScene* fake = _firstAlive; fake != nullptr && scene != nullptr;
             fake = fake->_nextAlive) {
            if (static_cast<const vk::view::IBattleScene*>(fake) == scene) {
                return fake;
            }
        }
        return nullptr;
    }

    void show() override
    {
        trace([] { return std::string("show"); });
    }
    void close() override
    {
        trace([] { return std::string("close"); });
    }
    void enableInput() override
    {
        input = true;
        trace([] { return std::string("enableInput"); });
    }
    void disableInput() override
    {
        input = false;
        trace([] { return std::string("disableInput"); });
    }
    void playStart() override
    {
        trace([] { return std::string("playStart"); });
    }
    void playTransition() override
    {
        ++transitions;
        trace([] { return std::string("playTransition"); });
    }
    void preloadEffect(int id) override
    {
        trace([id] { return "preloadEffect " + std::to_string(id); });
    }
    void placeTrap(Trap& trap, bool animate) override
    {
        ++trapsPlaced;
        animatedTraps += animate ? 1 : 0;
        trace([&] {
            return "placeTrap " + std::to_string(trap.id()) + " at " + std::to_string(trap.gridX) + "," +
                   std::to_string(trap.gridY) + " " + std::to_string(animate);
        });
    }
    void placeChar(CharacterDisplay& unit) override
    {
        ++unitsPlaced;
        trace([&] {
            return "placeChar " + std::to_string(unit.id()) + " at " + std::to_string(unit.gridX) + "," +
                   std::to_string(unit.gridY);
        });
        if (auto* view = dynamic_cast<FakeCharacterView*>(unit.view())) {
            view->onField = true;
            view->pos = {};
            view->pos.x = unit.gridX * BattleManager::GRID_WIDTH;
            view->pos.y = unit.gridY * BattleManager::GRID_HEIGHT;
        }
    }
    void moveChar(CharacterDisplay& unit, int gridX, int gridY) override
    {
        if (Stage::recordsCurrent()) {
            walks.push_back({unit.id(), gridX, gridY});
        }
        trace([&] {
            return "moveChar " + std::to_string(unit.id()) + " to " + std::to_string(gridX) + "," +
                   std::to_string(gridY);
        });
        auto* view = dynamic_cast<FakeCharacterView*>(unit.view());
        if (view == nullptr) {
            return;
        }
        view->pos.x = gridX * BattleManager::GRID_WIDTH;
        view->pos.y = gridY * BattleManager::GRID_HEIGHT;
        if (Stage::current() != nullptr) {
            view->later(
                [](FakeCharacterView& v) {
                    v.trace([] { return std::string("walk ends"); });
                    v.unit->actionComplete();
                },
                Stage::current()->timing.move);
        }
    }
    void playCutIn(int sid, std::function<void()> callback) override
    {
        ++cutIns;
        trace([sid] { return "playCutIn " + std::to_string(sid); });
        if (Stage::current() == nullptr) {
            callback();
            return;
        }
        Completion completion;
        completion.done = std::move(callback);
        completion.before = [] { trace([] { return std::string("cut-in ends"); }); };
        Stage::current()->later(std::move(completion), Stage::current()->timing.cutIn);
    }
    void playActionEffect(int sid) override
    {
        trace([sid] { return "playActionEffect " + std::to_string(sid); });
    }
    bool isPlaying() const override { return effectsOnScreen > 0; }
    void createField() override
    {
        ++fieldsBuilt;
        trace([] { return std::string("createField"); });
        resetGridDisplay();
    }
    void resetGridDisplay() override
    {
        trace([] { return std::string("resetGridDisplay"); });
        _lit = 0;
    }
    void activateGrid(int x, int y) override
    {
        trace([=] { return "activateGrid " + std::to_string(x) + "," + std::to_string(y); });
        _lit |= cellBit(x, y);
    }
    void deactivateGrid(int x, int y) override
    {
        trace([=] { return "deactivateGrid " + std::to_string(x) + "," + std::to_string(y); });
        _lit &= ~cellBit(x, y);
    }
    bool isMovable(int x, int y) const override { return (_lit & cellBit(x, y)) != 0; }
    void updateMenu(const std::string& name, int level, int hp, int cp, double hpScale,
                    double cpScale) override
    {
        ++menus;
        trace([&] {
            return "updateMenu " + name + " " + std::to_string(level) + " " + std::to_string(hp) + " " +
                   std::to_string(cp) + " " + Stage::number(hpScale) + " " + Stage::number(cpScale);
        });
        if (onMenu) {
            onMenu();
        }
        _menu.name.assign(name);
        _menu.level = level;
        _menu.hp = hp;
        _menu.cp = cp;
    }
    // The last menu's name, level, HP and CP, for stall reports.
    std::string lastMenu() const
    {
        return _menu.name + " L" + std::to_string(_menu.level) + " HP " + std::to_string(_menu.hp) + " CP " +
               std::to_string(_menu.cp);
    }
    void selectSkillButton(int skillId) override
    {
        selectedButton = skillId;
        trace([skillId] { return "selectSkillButton " + std::to_string(skillId); });
    }
    void showSkillMask() override
    {
        mask = true;
        trace([] { return std::string("showSkillMask"); });
    }
    void removeSkillMask() override
    {
        mask = false;
        trace([] { return std::string("removeSkillMask"); });
    }
    void tweenSkillIcon(int sid) override
    {
        if (Stage::recordsCurrent()) {
            usedSkills.push_back(sid);
        }
        trace([sid] { return "tweenSkillIcon " + std::to_string(sid); });
    }
    template <class Make> static void trace(const Make& make)
    {
        if (Stage::tracing()) [[unlikely]] {
            Stage::current()->noteMade([&] { return "scene " + make(); });
        }
    }

    // The skill effects the screen adds for an action of that skill: one on each unit of the
    // area that the skill's target rule takes for an area skill, else one at the defender.
    int effectTargets(const vk::controller::character::SkillRow& skill) const;

    // The lit cells, as "xy" keys row by row.
    std::vector<std::string> litCells() const
    {
        std::vector<std::string> keys;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 9; ++x) {
                if (isMovable(x, y)) {
                    keys.push_back(std::to_string(x) + std::to_string(y));
                }
            }
        }
        return keys;
    }

    // Called at every hand-over of a turn (the menu is updated then).
    std::function<void()> onMenu;
    int effectsOnScreen = 0;
    // Skill effects added over all actions.
    int effectsShown = 0;
    bool input = false;
    bool mask = false;
    int selectedButton = 0;
    int fieldsBuilt = 0;
    int unitsPlaced = 0;
    int trapsPlaced = 0;
    int animatedTraps = 0;
    int cutIns = 0;
    int transitions = 0;
    int menus = 0;
    std::vector<int> usedSkills;
    // Each walk as {unit id, gridX, gridY}.
    std::vector<std::array<int, 3>> walks;

private:
    // The cell's bit in the set of lit cells; none for a cell off the field.
    static std::uint64_t cellBit(int x, int y)
    {
        return x >= 0 && y >= 0 && x < 9 && y < 5 ? std::uint64_t{1} << (x * 5 + y) : 0;
    }

    std::uint64_t _lit = 0;
    static inline FakeBattleScene* _firstAlive = nullptr;
    FakeBattleScene* _nextAlive = nullptr;
    struct Menu
    {
        std::string name;
        int level = 0;
        int hp = 0;
        int cp = 0;
    } _menu;
};

inline void Completion::run()
{
    if (call != nullptr) {
        call(target);
    } else if (onView != nullptr) {
        if (!view->disposed) {
            onView(*view);
        }
    } else {
        if (before != nullptr) {
            before();
        }
        done();
    }
}

inline void FakeCharacterView::playAction(const std::string& name, int effect)
{
    record([&] { return "playAction:" + name + (effect > 0 ? ":" + std::to_string(effect) : ""); });
    if (Stage::recordsCurrent()) {
        actions.push_back(name);
    }
    if (Stage::current() == nullptr || name == std::string_view(CharacterDisplay::AB_STANDBY) ||
        name == std::string_view(CharacterDisplay::AB_RUN)) {
        return;
    }
    Stage& s = *Stage::current();
    FakeBattleScene* scene = FakeBattleScene::of(BattleManager::i().scene());
    // The skill's record, as the unit reads it (once while it fights).
    const auto skill = effect > 0 && unit != nullptr ? unit->skillRow(effect) : std::nullopt;
    if (skill && scene == nullptr) {
        // A real battle screen draws the effects and reports their hits and ends itself; the
        // view only asks for them at the skill's frame, as the real views do.
        s.later(std::function<void()>([effect] {
                    if (auto* host = dynamic_cast<vk::mobile::elements::ISkillEffectHost*>(
                            BattleManager::i().scene())) {
                        host->addEffect(effect);
                    }
                }),
                s.timing.hit);
    }
    if (skill && scene != nullptr) {
        // The screen adds the skill's effects at the skill's frame: one on each unit of the
        // area for an area skill, else one at the defender. Only the first reports the hit
        // frames; each reports its end like any animation end.
        const int hits = std::max(1, skill->hitFrames);
        const int effects = scene->effectTargets(*skill);
        scene->effectsShown += effects;
        for (int e = 0; e < effects; ++e) {
            ++scene->effectsOnScreen;
            if (e == 0) {
                for (int h = 0; h < hits; ++h) {
                    later(
                        [](FakeCharacterView& view) {
                            view.trace([] { return std::string("hit frame"); });
                            view.unit->effectHit();
                        },
                        s.timing.hit);
                }
            }
            // The scene outlives the views of one battle; it is dropped with the harness.
            s.later(
                [](void* onScene) {
                    --static_cast<FakeBattleScene*>(onScene)->effectsOnScreen;
                    FakeBattleScene::trace([] { return std::string("effect ends"); });
                    BattleManager::i().actionComplete();
                },
                scene, s.timing.effectEnd);
        }
    }
    later(
        [](FakeCharacterView& view) {
            view.trace([] { return std::string("action ends"); });
            view.unit->actionComplete();
        },
        s.timing.actionEnd);
}

inline void CompletionQueue::push(Completion&& done, int delayFrames)
{
    if (done.onView != nullptr) {
        FakeCharacterView& view = *done.view;
        if (view._queued > 0 && view._queuedIn != this) {
            throw std::logic_error("CompletionQueue::push :: view waits in another queue >> " +
                                   std::to_string(view.unitId));
        }
        view._queuedIn = this;
        ++view._queued;
    }
    const long frame = _frame + std::max(0, delayFrames);
    (frame <= _frame ? _due : _waiting).emplace_back(frame, _made++, std::move(done));
}

inline void CompletionQueue::deliver(Completion& done)
{
    if (done.onView != nullptr) {
        // The due list may grow, and the view may go, while the completion runs.
        FakeCharacterView& view = *done.view;
        void (*const onView)(FakeCharacterView&) = done.onView;
        --view._queued;
        if (!view.disposed) {
            onView(view);
        }
    } else if (done.call != nullptr) {
        void (*const call)(void*) = done.call;
        call(done.target);
    } else {
        Completion taken = std::move(done);
        taken.run();
    }
}

inline void CompletionQueue::clear()
{
    for (auto* items : {&_due, &_waiting}) {
        for (Item& item : *items) {
            if (item.done.onView != nullptr && (items != &_due || &item >= _due.data() + _next)) {
                --item.done.view->_queued;
            }
        }
        items->clear();
    }
    _next = 0;
}

inline void CompletionQueue::forget(const FakeCharacterView& view)
{
    for (auto* items : {&_due, &_waiting}) {
        for (Item& item : *items) {
            if (item.done.onView != nullptr && item.done.view == &view) {
                item.done.onView = nullptr;
                item.done.view = nullptr;
                item.done.call = [](void*) {};
            }
        }
    }
}

inline FakeCharacterView::~FakeCharacterView()
{
    if (_goneWhileFiring != nullptr) {
        *_goneWhileFiring = true;
    }
    if (_queued > 0) {
        _queuedIn->forget(*this);
    }
}

inline int FakeBattleScene::effectTargets(const vk::controller::character::SkillRow& skill) const
{
    const BattleManager& b = BattleManager::i();
    const CharacterDisplay* attacker = b.attacker();
    const CharacterDisplay* defender = b.defender();
    if (skill.position != vk::data::EffectData::POSITION_3) {
        return 1;
    }
    if (attacker == nullptr || defender == nullptr) {
        return 0;
    }
    const int range = skill.range;
    const int rule = skill.target;
    const bool revives = skill.effect == vk::data::EffectData::REVIVE;
    int count = 0;
    for (const auto& unit : BattleManager::i().charArr()) {
        const int distance =
            std::abs(unit->gridX - defender->gridX) + std::abs(unit->gridY - defender->gridY);
        const bool sameSide = unit->side == attacker->side;
        if (distance > range || (unit->isDead && !revives) ||
            (rule == vk::data::EffectData::TARGET_TEAM && !sameSide) ||
            (rule == vk::data::EffectData::TARGET_ENEMY && sameSide)) {
            continue;
        }
        ++count;
    }
    return count;
}

} // namespace unit_fakes
