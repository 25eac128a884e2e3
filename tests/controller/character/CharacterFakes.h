// Stand-ins for what the character model reaches outside itself: the hub's unit and main
// character contexts, the server client, the character and trap views and the battle screen.
// Each records what it was asked, so tests can check calls and their order.
#pragma once

#include "controller/ICharacterNet.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/IMainCharContext.h"
#include "controller/character/IUnitContext.h"
#include "controller/character/Player.h"
#include "data/Config.h"
#include "platform/core/ClassRegistry.h"
#include "view/IBattleScene.h"
#include "view/ICharacterView.h"
#include "view/ITrapView.h"

// The display layer's point type, once it is built; until then a stand-in of the same shape.
#if __has_include("platform/display/Point.h")
#include "platform/display/Point.h"
#else
namespace plat {
struct Point
{
    double x = 0.0;
    double y = 0.0;
};
} // namespace plat
#endif

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace character_fakes {

using nlohmann::json;
using vk::controller::character::CharacterCore;
using vk::controller::character::CharacterDisplay;

// Asset records, scene, teams, the id counter and the battle's callbacks.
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

    std::map<int, json> records;
    bool battle = false;
    std::map<int, std::vector<CharacterCore*>> teams;
    int counter = 0;
    std::vector<double> volumes;
    vk::view::IBattleScene* scene = nullptr;
    int actionCompletes = 0;
    int effectHits = 0;
};

// Every server call as {"call": name, ...its arguments}.
class FakeNet : public vk::controller::ICharacterNet
{
public:
    void equipSet(int setId) override { calls.push_back({{"call", "equipSet"}, {"setId", setId}}); }
    void updateEquipSet(int setId, const json& setData) override
    {
        calls.push_back({{"call", "updateEquipSet"}, {"setId", setId}, {"setData", setData}});
    }
    void syncStamina() override { calls.push_back({{"call", "syncStamina"}}); }
    void refreshTask() override { calls.push_back({{"call", "refreshTask"}}); }
    void useItem(const json& item, const json& extra) override
    {
        calls.push_back({{"call", "useItem"}, {"item", item}, {"extra", extra}});
    }
    void embed(const json& gear, const json& tama, int slot) override
    {
        calls.push_back({{"call", "embed"}, {"item", gear}, {"tama", tama}, {"slot", slot}});
    }
    void trainSkill(int sid, const json& remove) override
    {
        calls.push_back({{"call", "trainSkill"}, {"sid", sid}, {"remove", remove}});
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const json& call : calls) {
            out.push_back(call["call"].get<std::string>());
        }
        return out;
    }

    std::vector<json> calls;
};

// Account, event hub, texts, popup and fatal stop.
class FakeMainContext : public vk::controller::character::IMainCharContext
{
public:
    int gold() const override { return goldValue; }
    void setGold(int value) override
    {
        goldValue = value;
        ++statusUpdates;
    }
    int jade() const override { return jadeValue; }
    void setJade(int value) override
    {
        jadeValue = value;
        ++statusUpdates;
    }
    void dispatchStatusUpdate() override { ++statusUpdates; }
    void setStaSyncTime(std::int64_t unixSeconds) override { staSyncTime = unixSeconds; }
    void startStaminaTimer() override { ++staminaTimerStarts; }
    // The key, then ":" and each argument.
    std::string getLang(const std::string& key, const std::vector<std::string>& args) const override
    {
        std::string text = key;
        for (const auto& arg : args) {
            text += ":" + arg;
        }
        return text;
    }
    void message(const std::string& text) override { messages.push_back(text); }
    void info(const std::string& text) override { infos.push_back(text); }
    void stopGame(const std::optional<std::string>& msg) override { stops.push_back(msg); }
    bool isSocialEnabled() const override { return social; }

    int goldValue = 0;
    int jadeValue = 0;
    int statusUpdates = 0;
    std::int64_t staSyncTime = 0;
    int staminaTimerStarts = 0;
    std::vector<std::string> messages;
    std::vector<std::string> infos;
    std::vector<std::optional<std::string>> stops;
    bool social = false;
};

// A character view that records its calls ("playAction:Standby", "faceLeft", ...).
class FakeCharacterView : public vk::view::ICharacterView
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
        scale = value;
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
    void destroyActionList() override { calls.push_back("destroyActionList"); }
    void destroyActiveAction() override { calls.push_back("destroyActiveAction"); }
    void playAction(const std::string& name, int effect) override
    {
        calls.push_back("playAction:" + name + (effect > 0 ? ":" + std::to_string(effect) : ""));
    }
    void playHit() override { calls.push_back("playHit"); }
    void playDead() override { calls.push_back("playDead"); }
    void useItem(int id) override { calls.push_back("useItem:" + std::to_string(id)); }
    void faceRight() override { calls.push_back("faceRight"); }
    void faceLeft() override { calls.push_back("faceLeft"); }
    void setPos(const plat::Point& point) override { pos = point; }
    plat::Point getPos() const override { return pos; }
    void addParent(const std::shared_ptr<plat::Sprite>&) override {}
    void removeParents() override { calls.push_back("removeParents"); }
    void setScale(double, double) override {}
    void setActive(bool) override {}
    void showCombatText(const std::string& text, std::uint32_t color, double) override
    {
        combatTexts.push_back({text, color});
    }
    void setHealthBarWidth(double) override {}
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

    // Views made and disposed so far; a disposed view may be gone, so tests count instead.
    static inline int instances = 0;
    static inline int disposals = 0;
    int unitId = 0;
    CharacterDisplay* unit = nullptr;
    int fps = 12;
    std::string folder;
    double scale = 0;
    bool preload = false;
    bool disposed = false;
    std::map<std::pair<std::string, const void*>, std::function<void()>> listeners;
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::uint32_t>> combatTexts;
    plat::Point pos;
    double healthScale = -1;
    double actionScale = -1;
    bool actionAnimated = false;
    bool targetIcon = false;
};

// A trap view that counts its plays and can end its animation on demand.
class FakeTrapView : public vk::view::ITrapView
{
public:
    void attach(int id) override { trapId = id; }
    void play() override
    {
        ++plays;
        hidden = false;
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

// The battle screen, recording the walks it is asked to show.
class FakeBattleScene : public vk::view::IBattleScene
{
public:
    void show() override {}
    void close() override {}
    void enableInput() override {}
    void disableInput() override {}
    void playStart() override {}
    void playTransition() override {}
    void preloadEffect(int) override {}
    void placeTrap(vk::controller::character::Trap&, bool) override {}
    void placeChar(CharacterDisplay&) override {}
    void moveChar(CharacterDisplay& unit, int gridX, int gridY) override
    {
        walks.push_back({unit.id(), gridX, gridY});
    }
    void playCutIn(int, std::function<void()> callback) override { callback(); }
    void playActionEffect(int) override {}
    bool isPlaying() const override { return false; }
    void createField() override {}
    void resetGridDisplay() override {}
    void activateGrid(int, int) override {}
    void deactivateGrid(int, int) override {}
    bool isMovable(int, int) const override { return true; }
    void updateMenu(const std::string&, int, int, int, double, double) override {}
    void selectSkillButton(int) override {}
    void showSkillMask() override {}
    void removeSkillMask() override {}
    void tweenSkillIcon(int) override {}

    std::vector<std::vector<int>> walks;
};

// Installs the fakes for one test and puts back what was there before.
class CharacterTest : public ::testing::Test
{
protected:
    static constexpr const char* VIEW_PACKAGE = "korvane.vk.mobile.";

    void SetUp() override
    {
        game = std::make_shared<FakeUnitContext>();
        net = std::make_shared<FakeNet>();
        hub = std::make_shared<FakeMainContext>();
        previousGame = CharacterCore::setContext(game);
        previousNet = vk::controller::character::Player::setNet(net);
        previousHub = vk::controller::character::CharacterMain::setMainContext(hub);
        previousPackage = vk::data::Config::SOURCE_PACKAGE;
        vk::data::Config::SOURCE_PACKAGE = VIEW_PACKAGE;
        FakeCharacterView::disposals = 0;
        FakeTrapView::disposals = 0;
        auto& registry = plat::ClassRegistry::instance();
        registry.add<vk::view::ICharacterView, FakeCharacterView>(characterViewName());
        registry.add<vk::view::ITrapView, FakeTrapView>(trapViewName());
    }

    void TearDown() override
    {
        auto& registry = plat::ClassRegistry::instance();
        registry.remove(characterViewName());
        registry.remove(trapViewName());
        vk::data::Config::SOURCE_PACKAGE = previousPackage;
        vk::controller::character::CharacterMain::setMainContext(previousHub);
        vk::controller::character::Player::setNet(previousNet);
        CharacterCore::setContext(previousGame);
    }

    static std::string characterViewName() { return std::string(VIEW_PACKAGE) + "view.CharacterView"; }
    static std::string trapViewName() { return std::string(VIEW_PACKAGE) + "view.TrapView"; }

    static FakeCharacterView& viewOf(const CharacterDisplay& unit)
    {
        auto* view = dynamic_cast<FakeCharacterView*>(unit.view());
        if (view == nullptr) {
            throw std::logic_error("viewOf :: unit has no fake view");
        }
        return *view;
    }

    std::shared_ptr<FakeUnitContext> game;
    std::shared_ptr<FakeNet> net;
    std::shared_ptr<FakeMainContext> hub;

private:
    std::shared_ptr<vk::controller::character::IUnitContext> previousGame;
    std::shared_ptr<vk::controller::ICharacterNet> previousNet;
    std::shared_ptr<vk::controller::character::IMainCharContext> previousHub;
    std::string previousPackage;
};

} // namespace character_fakes
