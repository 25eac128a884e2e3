// A headless battle: the fake battle screen and views of UnitFakes.h on a stage whose queue is
// pumped frame by frame; a unit context over the game's real skill and item records; a host that
// records popups and events; and a driver that runs a battle to its end under auto mode or plays
// the player's turns from a script, failing a stall by name.
// Header-only and free of the test framework, so benchmarks use it too.
#pragma once

#include "UnitFakes.h"

#include "controller/BattleManager.h"
#include "controller/IBattleHost.h"
#include "controller/battle/BattleField.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/Trap.h"
#include "data/Config.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FrameClock.h"
#include "view/IBattleScene.h"
#include "view/ICharacterView.h"
#include "view/ITrapView.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace battle_harness {

using nlohmann::json;
using vk::controller::BattleManager;
using vk::controller::character::CharacterCore;
using vk::controller::character::CharacterDisplay;
using vk::controller::character::Trap;

using unit_fakes::CompletionQueue;
using unit_fakes::FakeBattleScene;
using unit_fakes::FakeCharacterView;
using unit_fakes::FakeTrapView;
using unit_fakes::FakeUnitContext;
using unit_fakes::Stage;
using unit_fakes::Timing;

// The unit context over the game's skill and item records, with the teams, the scene and the
// units' reports taken to the running battle, as the game hub forwards them.
class HarnessContext : public FakeUnitContext
{
public:
    HarnessContext() { battle = true; }
    std::vector<CharacterCore*> getTeam(int side) const override { return BattleManager::i().getTeam(side); }
    void collectTeam(int side, std::vector<CharacterCore*>& team) const override
    {
        BattleManager::i().collectTeam(side, team);
    }
    vk::view::IBattleScene* battleScene() const override { return BattleManager::i().scene(); }
    void battleActionComplete() override
    {
        FakeUnitContext::battleActionComplete();
        BattleManager::i().actionComplete();
    }
    void battleEffectHit() override
    {
        FakeUnitContext::battleEffectHit();
        BattleManager::i().effectHit();
    }
};

// The game around the battle: scene, main character, events, popups, sounds and revive means.
class FakeHost : public vk::controller::IBattleHost
{
public:
    std::optional<std::string> stateScene() const override
    {
        return scene ? BattleManager::BATTLE_SCENE : "";
    }
    void changeScene(const std::string& name) override
    {
        if (Stage::recordsCurrent()) {
            scenesOpened.push_back(name);
        }
        trace([&] { return "changeScene " + name; });
    }
    vk::view::IBattleScene* currentBattleScene() const override { return scene; }
    std::shared_ptr<CharacterDisplay> mainChar() const override { return main; }
    void dispatchEvent(const std::string& type) override
    {
        const auto event = [&type] {
            return type + (type == BattleManager::EVT_BATTLE_END
                               ? ":" + std::to_string(BattleManager::i().winner)
                               : "");
        };
        if (Stage::recordsCurrent()) {
            events.push_back(event());
        }
        trace([&event] { return "dispatchEvent " + event(); });
        if (auto it = listeners.find(type); it != listeners.end() && it->second) {
            it->second();
        }
    }
    void message(const std::string& key, const std::vector<std::string>& args) override
    {
        const auto text = [&] {
            std::string line = key;
            for (const auto& arg : args) {
                line += ":" + arg;
            }
            return line;
        };
        if (Stage::recordsCurrent()) {
            messages.push_back(text());
        }
        trace([&text] { return "message " + text(); });
    }
    void info(const std::string& key) override
    {
        if (Stage::recordsCurrent()) {
            infos.push_back(key);
        }
        trace([&] { return "info " + key; });
    }
    void confirm(const std::string& key, std::function<void()> yes, std::function<void()> no) override
    {
        if (Stage::recordsCurrent()) {
            questions.push_back(key);
        }
        trace([&] { return "confirm " + key; });
        pendingYes = std::move(yes);
        pendingNo = std::move(no);
        if (autoAnswer) {
            answer(*autoAnswer);
        }
    }
    void playSound(const std::string& name) override
    {
        if (Stage::recordsCurrent()) {
            sounds.push_back(name);
        }
        trace([&] { return "playSound " + name; });
    }
    int countItem(int id) const override
    {
        const auto it = items.find(id);
        return it == items.end() ? 0 : it->second;
    }
    void useItem(int id) override
    {
        if (Stage::recordsCurrent()) {
            ++used[id];
        }
        --items[id];
        trace([id] { return "useItem " + std::to_string(id); });
    }
    int jade() const override { return jadeValue; }
    void payRevive() override
    {
        ++payments;
        jadeValue -= BattleManager::REVIVE_JADE;
        trace([] { return std::string("payRevive"); });
    }

    template <class Make> static void trace(const Make& make)
    {
        if (Stage::tracing()) [[unlikely]] {
            Stage::current()->noteMade([&] { return "host " + make(); });
        }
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
               " :: menu >> " + scene.lastMenu();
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
