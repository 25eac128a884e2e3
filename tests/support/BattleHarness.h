// A headless battle: fake battle screen, character views and trap views that keep the state the
// engine relies on (target markers, the 45 cells, the effects on screen) and deliver every
// completion through a queue pumped frame by frame; a unit context over the game's real skill
// and item records; a host that records popups and events; and a driver that runs a battle to its
// end under auto mode or plays the player's turns from a script, failing a stall by name.
// Header-only and free of the test framework, so benchmarks use it too.
#pragma once

#include "controller/BattleManager.h"
#include "controller/IBattleHost.h"
#include "controller/battle/BattleField.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/IUnitContext.h"
#include "controller/character/RecordReader.h"
#include "controller/character/Trap.h"
#include "data/Config.h"
#include "data/EffectData.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FrameClock.h"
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
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace battle_harness {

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

    static Stage*& current()
    {
        static Stage* stage = nullptr;
        return stage;
    }
};

class FakeCharacterView : public vk::view::ICharacterView,
                          public std::enable_shared_from_this<FakeCharacterView>
{
public:
    void attach(int id, CharacterDisplay& attached) override
    {
        unitId = id;
        unit = &attached;
    }
    void setFps(int) override {}
    void setFolder(const std::string&) override {}
    void init(double, bool) override {}
    void dispose() override
    {
        disposed = true;
        listeners.clear();
    }
    void setEventListener(const std::string& type, const void* key, std::function<void()> handler) override
    {
        listeners.try_emplace({type, key}, std::move(handler));
    }
    void destroyActionList() override {}
    void destroyActiveAction() override {}
    void playAction(const std::string& name, int effect) override;
    void playHit() override
    {
        ++hits;
        if (flickering) {
            return;
        }
        flickering = true;
        later(
            [](FakeCharacterView& view) {
                view.flickering = false;
                view.fire(EVT_ACTION_COMPLETE);
            },
            stage().timing.flicker);
    }
    void playDead() override
    {
        ++deaths;
        later(
            [](FakeCharacterView& view) {
                view.onField = false;
                view.fire(EVT_ACTION_COMPLETE);
            },
            stage().timing.death);
    }
    void useItem(int) override {}
    void faceRight() override { facing = 1; }
    void faceLeft() override { facing = -1; }
    void setPos(const plat::Point& point) override { pos = point; }
    plat::Point getPos() const override { return pos; }
    void addParent(const std::shared_ptr<plat::Sprite>&) override {}
    void removeParents() override { onField = false; }
    void setScale(double x, double) override { scale = x; }
    void setActive(bool value) override { active = value; }
    void showCombatText(const std::string& text, std::uint32_t color, double) override
    {
        texts.push_back({text, color == 0 ? 0xFF0000u : color});
    }
    void setHealthBarWidth(double factor) override { barWidth = factor; }
    void setHeathBarScale(double fraction) override { health = fraction; }
    void hideTargetIcon() override { target = false; }
    void showTargetIcon() override { target = true; }
    bool hasTargetIcon() const override { return target; }
    void setActionBarWidth(double) override {}
    void setActionBarScale(double, bool) override {}
    void moveFront() override {}

    // Runs the listeners of an event, as the view does when an animation ends.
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

    static Stage& stage() { return *Stage::current(); }

    // Runs fn on this view later, unless the view is gone by then.
    void later(std::function<void(FakeCharacterView&)> fn, int delay)
    {
        std::weak_ptr<FakeCharacterView> weak = weak_from_this();
        stage().later(
            [weak, fn = std::move(fn)] {
                if (auto view = weak.lock(); view && !view->disposed) {
                    fn(*view);
                }
            },
            delay);
    }

    int unitId = 0;
    CharacterDisplay* unit = nullptr;
    std::map<std::pair<std::string, const void*>, std::function<void()>> listeners;
    std::vector<std::pair<std::string, std::uint32_t>> texts;
    std::vector<std::string> actions;
    plat::Point pos;
    bool target = false;
    bool active = false;
    bool flickering = false;
    bool disposed = false;
    bool onField = false;
    int facing = 1;
    int hits = 0;
    int deaths = 0;
    double health = -1;
    double scale = 1;
    double barWidth = 1;
};

class FakeTrapView : public vk::view::ITrapView, public std::enable_shared_from_this<FakeTrapView>
{
public:
    void attach(int id) override { trapId = id; }
    void play() override
    {
        ++plays;
        hidden = false;
        std::weak_ptr<FakeTrapView> weak = weak_from_this();
        Stage::current()->later(
            [weak] {
                if (auto view = weak.lock(); view && !view->disposed) {
                    auto pending = view->listeners;
                    for (auto& [type, listener] : pending) {
                        if (type == EVT_COMPLETE) {
                            listener();
                        }
                    }
                }
            },
            Stage::current()->timing.trap);
    }
    void dispose() override
    {
        disposed = true;
        listeners.clear();
    }
    void addEventListener(const std::string& type, std::function<void()> listener) override
    {
        listeners.emplace_back(type, std::move(listener));
    }
    void hide() override { hidden = true; }
    void removeParents() override {}

    int trapId = 0;
    int plays = 0;
    bool hidden = false;
    bool disposed = false;
    std::vector<std::pair<std::string, std::function<void()>>> listeners;
};

// The battle screen: 45 cells with their active flag, the effects on screen, the skill menu.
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
        ++moves;
        auto* view = dynamic_cast<FakeCharacterView*>(unit.view());
        if (view == nullptr) {
            return;
        }
        view->pos.x = gridX * BattleManager::GRID_WIDTH;
        view->pos.y = gridY * BattleManager::GRID_HEIGHT;
        view->later([](FakeCharacterView& v) { v.unit->actionComplete(); }, stage().timing.move);
    }
    void playCutIn(int, std::function<void()> callback) override
    {
        ++cutIns;
        stage().later(std::move(callback), stage().timing.cutIn);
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

    static Stage& stage() { return *Stage::current(); }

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
    int moves = 0;
    int cutIns = 0;
    int transitions = 0;
    int menus = 0;
    std::string lastMenu;
    std::vector<int> usedSkills;
};

// Asset records (skills and items of the game's data), the battle scene flag, the teams and the
// battle's reports, as the game hub forwards them.
class HarnessContext : public vk::controller::character::IUnitContext
{
public:
    const json* getAssetData(int id) const override
    {
        const auto it = records.find(id);
        return it == records.end() ? nullptr : &it->second;
    }
    bool isBattleScene() const override { return battle; }
    std::vector<CharacterCore*> getTeam(int side) const override { return BattleManager::i().getTeam(side); }
    int createIdCounter(int prefix) override { return prefix * 10000 + ++counter; }
    void changeSoundVolume(double volume) override { lastVolume = volume; }
    vk::view::IBattleScene* battleScene() const override { return BattleManager::i().scene(); }
    void battleActionComplete() override { BattleManager::i().actionComplete(); }
    void battleEffectHit() override { BattleManager::i().effectHit(); }

    // Adds every record of a JSON file holding {"<list>": [records]}.
    void load(const std::string& path, const std::string& list)
    {
        std::ifstream in(path);
        if (!in) {
            throw std::runtime_error("HarnessContext::load :: cannot open >> " + path);
        }
        const json file = json::parse(in);
        for (const json& record : file.at(list)) {
            records[record.at("id").get<int>()] = record;
        }
    }

    std::map<int, json> records;
    bool battle = true;
    int counter = 0;
    double lastVolume = -1;
};

// The game around the battle: scene, main character, events, popups, sounds and revive means.
class FakeHost : public vk::controller::IBattleHost
{
public:
    std::optional<std::string> stateScene() const override
    {
        return scene ? BattleManager::BATTLE_SCENE : "";
    }
    void changeScene(const std::string& name) override { scenesOpened.push_back(name); }
    vk::view::IBattleScene* currentBattleScene() const override { return scene; }
    std::shared_ptr<CharacterDisplay> mainChar() const override { return main; }
    void dispatchEvent(const std::string& type) override
    {
        events.push_back(type + (type == BattleManager::EVT_BATTLE_END
                                     ? ":" + std::to_string(BattleManager::i().winner)
                                     : ""));
        if (auto it = listeners.find(type); it != listeners.end() && it->second) {
            it->second();
        }
    }
    void message(const std::string& key, const std::vector<std::string>& args) override
    {
        std::string text = key;
        for (const auto& arg : args) {
            text += ":" + arg;
        }
        messages.push_back(text);
    }
    void info(const std::string& key) override { infos.push_back(key); }
    void confirm(const std::string& key, std::function<void()> yes, std::function<void()> no) override
    {
        questions.push_back(key);
        pendingYes = std::move(yes);
        pendingNo = std::move(no);
        if (autoAnswer) {
            answer(*autoAnswer);
        }
    }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    int countItem(int id) const override
    {
        const auto it = items.find(id);
        return it == items.end() ? 0 : it->second;
    }
    void useItem(int id) override
    {
        ++used[id];
        --items[id];
    }
    int jade() const override { return jadeValue; }
    void payRevive() override
    {
        ++payments;
        jadeValue -= BattleManager::REVIVE_JADE;
    }

    // Answers the open question; the callbacks are kept, so a test can answer twice.
    void answer(bool yes)
    {
        auto call = yes ? pendingYes : pendingNo;
        if (call) {
            call();
        }
    }

    vk::view::IBattleScene* scene = nullptr;
    std::shared_ptr<CharacterDisplay> main;
    std::map<std::string, std::function<void()>> listeners;
    std::vector<std::string> events;
    std::vector<std::string> scenesOpened;
    std::vector<std::string> messages;
    std::vector<std::string> infos;
    std::vector<std::string> questions;
    std::vector<std::string> sounds;
    std::map<int, int> items;
    std::map<int, int> used;
    int jadeValue = 0;
    int payments = 0;
    std::optional<bool> autoAnswer;
    std::function<void()> pendingYes;
    std::function<void()> pendingNo;
};

inline void FakeCharacterView::playAction(const std::string& name, int effect)
{
    actions.push_back(name);
    if (name == CharacterDisplay::AB_STANDBY || name == CharacterDisplay::AB_RUN) {
        return;
    }
    Stage& s = stage();
    auto* scene = dynamic_cast<FakeBattleScene*>(BattleManager::i().scene());
    const json* skill = effect > 0 ? CharacterCore::context().getAssetData(effect) : nullptr;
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

// One headless battle world: installs the fakes, the context and the host, and puts back what
// was there at its end.
class BattleHarness
{
public:
    static constexpr const char* VIEW_PACKAGE = "harness.";

    // dataDir holds the game's skills.json and items.json.
    explicit BattleHarness(const std::string& dataDir)
    {
        Stage::current() = &stage;
        context = std::make_shared<HarnessContext>();
        context->load(dataDir + "/skills.json", "skills");
        context->load(dataDir + "/items.json", "items");
        previousContext = CharacterCore::setContext(context);
        previousPackage = vk::data::Config::SOURCE_PACKAGE;
        vk::data::Config::SOURCE_PACKAGE = VIEW_PACKAGE;
        auto& registry = plat::ClassRegistry::instance();
        registry.remove(characterViewName());
        registry.remove(trapViewName());
        registry.add<vk::view::ICharacterView, FakeCharacterView>(characterViewName());
        registry.add<vk::view::ITrapView, FakeTrapView>(trapViewName());
        BattleManager::resetInstance();
        host = std::make_shared<FakeHost>();
        host->scene = &scene;
        BattleManager::i().setHost(host);
    }

    ~BattleHarness()
    {
        BattleManager::resetInstance();
        stage.queue.clear();
        auto& registry = plat::ClassRegistry::instance();
        registry.remove(characterViewName());
        registry.remove(trapViewName());
        vk::data::Config::SOURCE_PACKAGE = previousPackage;
        CharacterCore::setContext(previousContext);
        Stage::current() = nullptr;
    }

    BattleHarness(const BattleHarness&) = delete;
    BattleHarness& operator=(const BattleHarness&) = delete;

    static std::string characterViewName() { return std::string(VIEW_PACKAGE) + "view.CharacterView"; }
    static std::string trapViewName() { return std::string(VIEW_PACKAGE) + "view.TrapView"; }

    static BattleManager& battle() { return BattleManager::i(); }

    static FakeCharacterView& viewOf(const CharacterDisplay& unit)
    {
        auto* view = dynamic_cast<FakeCharacterView*>(unit.view());
        if (view == nullptr) {
            throw std::logic_error("BattleHarness::viewOf :: unit has no fake view >> " + unit.toString());
        }
        return *view;
    }

    // One frame: the due completions, then the frame clock (path jobs, delayed calls).
    void frame()
    {
        stage.queue.deliverFrame();
        plat::FrameClock::main().advance(1.0 / 60.0);
    }

    // Frames until condition holds; false when the budget ran out first.
    bool pumpUntil(const std::function<bool()>& condition, int budget)
    {
        for (int n = 0; n < budget; ++n) {
            if (condition()) {
                return true;
            }
            frame();
        }
        return condition();
    }

    // The unit whose turn was last handed over, for stall reports.
    std::string lastHandOver() const
    {
        const CharacterDisplay* attacker = BattleManager::i().attacker();
        return (attacker ? attacker->toString() + " (" + attacker->name() + ", side " +
                               std::to_string(attacker->side) + ")"
                         : std::string("no attacker")) +
               " :: menu >> " + scene.lastMenu;
    }

    // True while the screen waits for the player's input with nothing left to play.
    bool waitingForPlayer() const
    {
        const BattleManager& b = BattleManager::i();
        return b.running() && scene.input && stage.queue.empty() && b.field().pendingRequests() == 0 &&
               b.attacker() != nullptr && b.attacker()->side == BattleManager::TEAM_1 && !b.autoMode;
    }

    struct Outcome
    {
        bool ended = false;
        int winner = 0;
        int frames = 0;
        std::string stall;
    };

    // Runs the queued battle to its end in auto mode.
    Outcome runAuto(int frameBudget)
    {
        BattleManager& b = battle();
        b.autoMode = true;
        b.start();
        return finish(frameBudget);
    }

    // Pumps an already started battle to its end.
    Outcome finish(int frameBudget)
    {
        BattleManager& b = battle();
        Outcome outcome;
        for (; outcome.frames < frameBudget && b.running(); ++outcome.frames) {
            frame();
        }
        outcome.ended = !b.running();
        outcome.winner = b.winner;
        if (!outcome.ended) {
            outcome.stall = "no end within " + std::to_string(frameBudget) + " frames; last hand-over >> " +
                            lastHandOver();
        }
        return outcome;
    }

    // One scripted input of the player.
    struct Input
    {
        // A skill to select first (0: none), then the cell to click.
        int skill = 0;
        int x = 0;
        int y = 0;
    };

    // Plays each input once the battle waits for the player; false, with why, on a stall.
    bool play(const std::vector<Input>& script, int budgetPerInput, std::string* why = nullptr)
    {
        for (const Input& input : script) {
            if (!pumpUntil([this] { return waitingForPlayer() || !battle().running(); }, budgetPerInput)) {
                if (why) {
                    *why = "no player turn within " + std::to_string(budgetPerInput) +
                           " frames; last hand-over >> " + lastHandOver();
                }
                return false;
            }
            if (!battle().running()) {
                return true;
            }
            if (input.skill != 0) {
                battle().selectSkill(input.skill);
            }
            battle().clickGrid(input.x, input.y);
        }
        return true;
    }

    Stage stage;
    FakeBattleScene scene;
    std::shared_ptr<HarnessContext> context;
    std::shared_ptr<FakeHost> host;

private:
    std::shared_ptr<vk::controller::character::IUnitContext> previousContext;
    std::string previousPackage;
};

} // namespace battle_harness
