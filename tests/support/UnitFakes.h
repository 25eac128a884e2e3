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
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace unit_fakes {

using nlohmann::json;
using vk::controller::BattleManager;
using vk::controller::character::CharacterCore;
using vk::controller::character::CharacterDisplay;
using vk::controller::character::RecordReader;
using vk::controller::character::Trap;

// Completions waiting for their frame. With delay 0 every completion, and every one it causes,
// is delivered within the frame it was made in.
class CompletionQueue
{
public:
    void push(std::function<void()> done, int delayFrames)
    {
        _items.push_back({_frame + std::max(0, delayFrames), std::move(done)});
    }

    // Delivers what is due by this frame, including what those deliveries add for it.
    void deliverFrame()
    {
        ++_frame;
        for (int guard = 0; guard < 100000; ++guard) {
            auto due = std::find_if(_items.begin(), _items.end(),
                                    [this](const Item& i) { return i.frame <= _frame; });
            if (due == _items.end()) {
                return;
            }
            auto done = std::move(due->done);
            _items.erase(due);
            done();
        }
        throw std::logic_error("CompletionQueue::deliverFrame :: completions never settle");
    }

    bool empty() const { return _items.empty(); }
    std::size_t size() const { return _items.size(); }
    void clear() { _items.clear(); }
    long frame() const { return _frame; }

private:
    struct Item
    {
        long frame;
        std::function<void()> done;
    };
    std::deque<Item> _items;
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

    void later(std::function<void()> done, int delay)
    {
        if (synchronous) {
            done();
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
    bool isBattleScene() const override { return battle; }
    std::vector<CharacterCore*> getTeam(int side) const override
    {
        const auto it = teams.find(side);
        return it == teams.end() ? std::vector<CharacterCore*>{} : it->second;
    }
    int createIdCounter(int prefix) override { return prefix * 10000 + ++counter; }
    void changeSoundVolume(double volume) override { volumes.push_back(volume); }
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
    }
    void setFps(int value) override { fps = value; }
    void setFolder(const std::string& value) override { folder = value; }
    void init(double value, bool withPreload) override
    {
        initScale = value;
        preload = withPreload;
    }
    void dispose() override
    {
        disposed = true;
        ++disposals;
        listeners.clear();
    }
    void setEventListener(const std::string& type, const void* key, std::function<void()> handler) override
    {
        listeners.try_emplace({type, key}, std::move(handler));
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
    void setPos(const plat::Point& point) override { pos = point; }
    plat::Point getPos() const override { return pos; }
    void addParent(const std::shared_ptr<plat::Sprite>&) override {}
    void removeParents() override
    {
        record("removeParents");
        onField = false;
    }
    void setScale(double x, double) override { scale = x; }
    void setActive(bool value) override { active = value; }
    void showCombatText(const std::string& text, std::uint32_t color, double) override
    {
        combatTexts.push_back({text, color == 0 ? 0xFF0000u : color});
    }
    void setHealthBarWidth(double factor) override { barWidth = factor; }
    void setHeathBarScale(double fraction) override { healthScale = fraction; }
    void hideTargetIcon() override { targetIcon = false; }
    void showTargetIcon() override { targetIcon = true; }
    bool hasTargetIcon() const override { return targetIcon; }
    void setActionBarWidth(double) override {}
    void setActionBarScale(double fraction, bool animation) override
    {
        actionScale = fraction;
        actionAnimated = animation;
    }
    void moveFront() override {}

    // Calls are recorded off a stage, and on one while it logs: whole battles need no record.
    static bool recording() { return Stage::current() == nullptr || Stage::current()->logging; }
    void record(const char* call)
    {
        if (recording()) {
            calls.emplace_back(call);
        }
    }
    template <class Make> void record(Make make)
    {
        if (recording()) {
            calls.push_back(make());
        }
    }

    // Runs every listener of the event, as the view does when an animation ends.
    void fire(const std::string& type)
    {
        std::vector<std::function<void()>> handlers;
        for (auto& [key, handler] : listeners) {
            if (key.first == type) {
                handlers.push_back(handler);
            }
        }
        for (auto& handler : handlers) {
            handler();
        }
    }

    // Runs fn on this view through the stage's queue, unless the view is gone by then.
    void later(std::function<void(FakeCharacterView&)> fn, int delay)
    {
        std::weak_ptr<FakeCharacterView> weak = weak_from_this();
        Stage::current()->later(
            [weak, fn = std::move(fn)] {
                if (auto view = weak.lock(); view && !view->disposed) {
                    fn(*view);
                }
            },
            delay);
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
};

// A trap view that counts its plays; its animation ends through the stage's queue, or on demand.
class FakeTrapView : public vk::view::ITrapView, public std::enable_shared_from_this<FakeTrapView>
{
public:
    void attach(int id) override { trapId = id; }
    void play() override
    {
        ++plays;
        hidden = false;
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
    }
    void addEventListener(const std::string& type, std::function<void()> listener) override
    {
        listeners.emplace_back(type, std::move(listener));
    }
    void hide() override { hidden = true; }
    void removeParents() override {}

    // The animation started by play() ends.
    void complete()
    {
        auto pending = listeners;
        for (auto& [type, listener] : pending) {
            if (type == EVT_COMPLETE) {
                listener();
            }
        }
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
    void show() override {}
    void close() override {}
    void enableInput() override { input = true; }
    void disableInput() override { input = false; }
    void playStart() override {}
    void playTransition() override { ++transitions; }
    void preloadEffect(int) override {}
    void placeTrap(Trap& trap, bool animate) override
    {
        ++trapsPlaced;
        animatedTraps += animate ? 1 : 0;
        (void)trap;
    }
    void placeChar(CharacterDisplay& unit) override
    {
        ++unitsPlaced;
        if (auto* view = dynamic_cast<FakeCharacterView*>(unit.view())) {
            view->onField = true;
            view->pos = {};
            view->pos.x = unit.gridX * BattleManager::GRID_WIDTH;
            view->pos.y = unit.gridY * BattleManager::GRID_HEIGHT;
        }
    }
    void moveChar(CharacterDisplay& unit, int gridX, int gridY) override
    {
        walks.push_back({unit.id(), gridX, gridY});
        auto* view = dynamic_cast<FakeCharacterView*>(unit.view());
        if (view == nullptr) {
            return;
        }
        view->pos.x = gridX * BattleManager::GRID_WIDTH;
        view->pos.y = gridY * BattleManager::GRID_HEIGHT;
        if (Stage::current() != nullptr) {
            view->later([](FakeCharacterView& v) { v.unit->actionComplete(); },
                        Stage::current()->timing.move);
        }
    }
    void playCutIn(int, std::function<void()> callback) override
    {
        ++cutIns;
        if (Stage::current() == nullptr) {
            callback();
            return;
        }
        Stage::current()->later(std::move(callback), Stage::current()->timing.cutIn);
    }
    void playActionEffect(int) override {}
    bool isPlaying() const override { return effectsOnScreen > 0; }
    void createField() override
    {
        ++fieldsBuilt;
        resetGridDisplay();
    }
    void resetGridDisplay() override
    {
        for (auto& column : cells) {
            column.fill(false);
        }
    }
    void activateGrid(int x, int y) override
    {
        if (x >= 0 && y >= 0 && x < 9 && y < 5) {
            cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
        }
    }
    void deactivateGrid(int x, int y) override
    {
        if (x >= 0 && y >= 0 && x < 9 && y < 5) {
            cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = false;
        }
    }
    bool isMovable(int x, int y) const override
    {
        return x >= 0 && y >= 0 && x < 9 && y < 5 &&
               cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    void updateMenu(const std::string& name, int level, int hp, int cp, double, double) override
    {
        ++menus;
        if (onMenu) {
            onMenu();
        }
        lastMenu =
            name + " L" + std::to_string(level) + " HP " + std::to_string(hp) + " CP " + std::to_string(cp);
    }
    void selectSkillButton(int skillId) override { selectedButton = skillId; }
    void showSkillMask() override { mask = true; }
    void removeSkillMask() override { mask = false; }
    void tweenSkillIcon(int sid) override { usedSkills.push_back(sid); }

    // The skill effects the screen adds for an action of that skill: one on each unit of the
    // area that the skill's target rule takes for an area skill, else one at the defender.
    int effectTargets(const json& skill) const;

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
    std::array<std::array<bool, 5>, 9> cells{};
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
    std::string lastMenu;
    std::vector<int> usedSkills;
    // Each walk as {unit id, gridX, gridY}.
    std::vector<std::vector<int>> walks;
};

inline void FakeCharacterView::playAction(const std::string& name, int effect)
{
    record([&] { return "playAction:" + name + (effect > 0 ? ":" + std::to_string(effect) : ""); });
    actions.push_back(name);
    if (Stage::current() == nullptr || name == CharacterDisplay::AB_STANDBY ||
        name == CharacterDisplay::AB_RUN) {
        return;
    }
    Stage& s = *Stage::current();
    auto* scene = dynamic_cast<FakeBattleScene*>(BattleManager::i().scene());
    const json* skill = effect > 0 ? CharacterCore::context().getAssetData(effect) : nullptr;
    if (skill != nullptr && scene == nullptr) {
        // A real battle screen draws the effects and reports their hits and ends itself; the
        // view only asks for them at the skill's frame, as the real views do.
        later(
            [effect](FakeCharacterView&) {
                if (auto* host =
                        dynamic_cast<vk::mobile::elements::ISkillEffectHost*>(BattleManager::i().scene())) {
                    host->addEffect(effect);
                }
            },
            s.timing.hit);
    }
    if (skill != nullptr && scene != nullptr) {
        // The screen adds the skill's effects at the skill's frame: one on each unit of the
        // area for an area skill, else one at the defender. Only the first reports the hit
        // frames; each reports its end like any animation end.
        const std::vector<int> hitFrames = RecordReader::numberList(RecordReader::field(*skill, "hit"));
        const int hits = std::max<int>(1, static_cast<int>(hitFrames.size()));
        const int effects = scene->effectTargets(*skill);
        scene->effectsShown += effects;
        for (int e = 0; e < effects; ++e) {
            ++scene->effectsOnScreen;
            if (e == 0) {
                for (int h = 0; h < hits; ++h) {
                    later([](FakeCharacterView& view) { view.unit->effectHit(); }, s.timing.hit);
                }
            }
            s.later(
                [scene] {
                    // The scene outlives the views of one battle; it is dropped with the harness.
                    --scene->effectsOnScreen;
                    BattleManager::i().actionComplete();
                },
                s.timing.effectEnd);
        }
    }
    later([](FakeCharacterView& view) { view.unit->actionComplete(); }, s.timing.actionEnd);
}

inline int FakeBattleScene::effectTargets(const json& skill) const
{
    const auto number = [&skill](const char* name) {
        return RecordReader::intOf(RecordReader::field(skill, name));
    };
    const BattleManager& b = BattleManager::i();
    const CharacterDisplay* attacker = b.attacker();
    const CharacterDisplay* defender = b.defender();
    if (number("position") != vk::data::EffectData::POSITION_3) {
        return 1;
    }
    if (attacker == nullptr || defender == nullptr) {
        return 0;
    }
    const int range = number("range");
    const int rule = number("target");
    const bool revives = number("effect") == vk::data::EffectData::REVIVE;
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
