// Stand-ins for what the character model reaches outside itself: the server client and the main
// character's context here, the unit context, the views and the battle screen from the shared
// unit fakes. Each records what it was asked, so tests can check calls and their order.
#pragma once

#include "support/UnitFakes.h"

#include "controller/ICharacterNet.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/IMainCharContext.h"
#include "controller/character/Player.h"
#include "data/Config.h"
#include "platform/core/ClassRegistry.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace character_fakes {

using nlohmann::json;
using unit_fakes::FakeBattleScene;
using unit_fakes::FakeCharacterView;
using unit_fakes::FakeTrapView;
using unit_fakes::FakeUnitContext;
using vk::controller::character::CharacterCore;
using vk::controller::character::CharacterDisplay;

// Every server call as {"call": name, ...its arguments}.
class FakeNet : public vk::controller::ICharacterNet
{
public:
    // The json arguments of these calls are copied into the entry, so what the model does to its
    // record afterwards does not change what a test reads from calls.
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
        // The gear is filed under "item", the same key craftGear uses, so tests read the piece the
        // same way for both calls.
        calls.push_back({{"call", "embed"}, {"item", gear}, {"tama", tama}, {"slot", slot}});
    }
    void trainSkill(int sid, const json& remove) override
    {
        calls.push_back({{"call", "trainSkill"}, {"sid", sid}, {"remove", remove}});
    }
    // The call only records: the refusal hook is kept and not run here, so a craft counts as
    // accepted until a test invokes the stored hook.
    void craftGear(const json& gear, int upgradeId, const json& remove, std::function<void()> onRefused) override
    {
        calls.push_back({{"call", "craftGear"}, {"item", gear}, {"upgradeId", upgradeId}, {"remove", remove}});
        // The index here counts crafts alone, not all server calls, and clearing calls leaves this
        // list as it is. The first craft's hook therefore stays at 0 whatever else was asked.
        refusals.push_back(std::move(onRefused));
    }

    // Reduces the log to the call names in order, for tests that care about sequence and not
    // arguments. It relies on each recorded entry having a "call" string; a new override must keep
    // that key.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const json& call : calls) {
            out.push_back(call["call"].get<std::string>());
        }
        return out;
    }

    std::vector<json> calls;
    // The refusal hooks of the crafts asked, in order, for a test to play the server's no.
    std::vector<std::function<void()>> refusals;
};

// Account, event hub, texts, popup and fatal stop.
class FakeMainContext : public vk::controller::character::IMainCharContext
{
public:
    int gold() const override { return goldValue; }
    // Counts as a status update as well as storing the value. Tests that seed a balance write
    // goldValue directly, which leaves statusUpdates alone.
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
        // With the key "s16" and the argument "Flame II" the result is "s16:Flame II"; without
        // arguments it is the bare key. Tests can thus check which text was chosen and what was
        // put into it, with no language table.
        std::string text = key;
        for (const auto& arg : args) {
            text += ":" + arg;
        }
        return text;
    }
    void message(const std::string& text) override { messages.push_back(text); }
    void info(const std::string& text) override { infos.push_back(text); }
    // A stop without a message is still pushed, as an empty optional. The size of stops counts the
    // stops, and has_value tells a default message from a given one.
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
    // Signed out by default, so a test of anything that needs friends has to switch this on first.
    bool social = false;
};

// Installs the fakes for one test and puts back what was there before.
class CharacterTest : public ::testing::Test
{
protected:
    // Ends with a dot because the view names are appended to it directly, giving
    // "korvane.vk.mobile.view.CharacterView" for the character view.
    static constexpr const char* VIEW_PACKAGE = "korvane.vk.mobile.";

    // Each setter returns what was installed before, and that value is kept for TearDown. A
    // derived fixture that overrides this must call it before touching game, net or hub, which are
    // null until then.
    void SetUp() override
    {
        game = std::make_shared<FakeUnitContext>();
        net = std::make_shared<FakeNet>();
        hub = std::make_shared<FakeMainContext>();
        previousGame = CharacterCore::setContext(game);
        previousNet = vk::controller::character::Player::setNet(net);
        previousHub = vk::controller::character::CharacterMain::setMainContext(hub);
        // Saved before the next line overwrites it, as this is a global that outlives the test.
        previousPackage = vk::data::Config::SOURCE_PACKAGE;
        vk::data::Config::SOURCE_PACKAGE = VIEW_PACKAGE;
        // The disposal counters are static and would otherwise carry over from the test before.
        FakeCharacterView::disposals = 0;
        FakeTrapView::disposals = 0;
        auto& registry = plat::ClassRegistry::instance();
        // The names registered here are built from the same prefix that SOURCE_PACKAGE now holds,
        // so a view looked up by package and class name resolves to the fake.
        registry.add<vk::view::ICharacterView, FakeCharacterView>(characterViewName());
        registry.add<vk::view::ITrapView, FakeTrapView>(trapViewName());
    }

    // Undoes SetUp: the view classes are unregistered, then the package and the three installed
    // objects go back. The registry names come from VIEW_PACKAGE and not from the config, so they
    // still match whatever a test did to SOURCE_PACKAGE.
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
        // The cast gives null both for a unit without a view and for a view of another type, so
        // one check covers both. Throwing fails the test with a message in place of a null
        // dereference.
        auto* view = dynamic_cast<FakeCharacterView*>(unit.view());
        if (view == nullptr) {
            throw std::logic_error("viewOf :: unit has no fake view");
        }
        return *view;
    }

    // The fixture holds its own references, so a test can go on reading the recorded calls after
    // the model has used the fakes.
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
