// The body of a battle unit on screen: which actions it builds and reuses, the frame effects of
// replayed attacks, the hit flicker and the death each reporting once, facing and scale, the
// combat texts, the preload's "complete", still bodies, the active unit's place in its layer and
// the bars after a field change; and the game's start and scene switch around the main character.
#include "mobile/elements/CharacterView.h"

#include "controller/AssetCore.h"
#include "controller/BattleManager.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "loader/AssetLoader.h"
#include "mobile/elements/ActionBase.h"
#include "mobile/elements/CharacterAction.h"
#include "mobile/elements/CombatText.h"
#include "mobile/elements/GuardianAction.h"
#include "mobile/elements/ISkillEffectHost.h"
#include "mobile/elements/ProgressBar.h"
#include "mobile/elements/TargetIcon.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "support/BattleHarness.h"
#include "support/ClassRegistryScope.h"
#include "support/GameRun.h"
#include "support/LocalServer.h"
#include "support/LogCapture.h"
#include "support/PackagedMovies.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using nlohmann::json;
using vk::controller::AssetCore;
using vk::controller::BattleManager;
using vk::controller::EventManager;
using vk::controller::GameManager;
using vk::controller::character::CharacterDisplay;
using vk::data::Config;
using vk::mobile::elements::ActionBase;
using vk::mobile::elements::CharacterView;
using vk::mobile::elements::GuardianAction;

namespace {

const std::string kRoot = std::string(TESSAROC_SOURCE_DIR) + "/";
constexpr int kHead = 1510001;
constexpr int kClothing = 1410001;
constexpr int kWeapon = 1310001;
constexpr int kSkill = 2100101; // Attack_1, its effect on frame 5

// A listener key of the test's own.
const int kListener = 0;

// Builds real units whose views come from the class registry, with the packaged figures and the
// battle scene's assets loaded. A test gets a view through view() and moves time on through
// screen.
class CharacterViewTest : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    testing_support::ClassRegistryScope registry;
    testing_support::TempDir storage;
    testing_support::ScreenHarness screen;
    // Keeps the units alive for the whole test. Each is allocated on its own, so references
    // returned by unit() and view() stay valid when the vector grows.
    std::vector<std::shared_ptr<CharacterDisplay>> units;

    void SetUp() override
    {
        Config::GAME_TYPE = Config::GAME_MOBILE;
        Config::APP_DIR = kRoot;
        Config::APP_STORAGE = storage.path().string() + "/";
        Config::OS = Config::OS_IOS; // guardian atlases from the package
        ASSERT_TRUE(testing_support::loadPackagedMovie("actionbase/ActionBase.svg"));
        ASSERT_TRUE(testing_support::loadPackagedMovie("UIMain.svg"));
        // Must be in place before a unit's first init, which looks its view up by this package and
        // class name; without it view() finds no CharacterView and throws.
        plat::ClassRegistry::instance().add<vk::view::ICharacterView, CharacterView>(
            Config::SOURCE_PACKAGE_VIEW() + CharacterDisplay::VIEW_CLASS);
        GameManager& hub = *GameManager::i();
        hub.putAssetRecord(15, kHead, {{"id", kHead}, {"swf", "head_10001"}});
        hub.putAssetRecord(14, kClothing, {{"id", kClothing}, {"swf", "clothing_10001"}});
        hub.putAssetRecord(13, kWeapon, {{"id", kWeapon}, {"swf", "wpn_10001"}});
        // The battle scene's set: the ring's frames and the death's sound.
        bool loaded = false;
        AssetCore::i().preloadScene(
            "BattleScene", [&](const auto&) { loaded = true; }, false);
        // The tests rely on these assets being present, so SetUp does not return until the preload
        // has reported.
        ASSERT_TRUE(screen.until([&] { return loaded; }));
    }
    void TearDown() override
    {
        // Goes first, so the views are disposed while the asset, loader and event services still
        // exist.
        units.clear(); // each disposes its view
        AssetCore::destroyInstance();
        vk::loader::AssetLoader::reset();
        EventManager::destroyInstance();
        Config::OS.clear();
    }

    // Makes a unit that wears the three test items. extra replaces whole top-level entries:
    // {"weapon": {"id": 0}} swaps the entire weapon object. Ids follow the number of units already
    // made, so the first gets 100 and the second 101.
    CharacterDisplay& unit(json extra = json::object())
    {
        json record{{"name", "Aiko"},
                    {"level", 1},
                    {"head", {{"id", kHead}}},
                    {"clothing", {{"id", kClothing}}},
                    {"weapon", {{"id", kWeapon}}}};
        record.update(extra);
        units.push_back(std::make_shared<CharacterDisplay>(100 + static_cast<int>(units.size()),
                                                           std::make_shared<json>(record)));
        return *units.back();
    }
    // The unit's own view, made as the unit makes it: by class name at its first init.
    CharacterView& view(const std::string& folder = "", json extra = json::object())
    {
        CharacterDisplay& body = unit(std::move(extra));
        body.init(0.5, false);
        // The cast also gives null when the unit has no view at all, so one check covers both
        // cases.
        auto* made = dynamic_cast<CharacterView*>(body.view());
        if (made == nullptr) {
            throw std::logic_error("CharacterViewTest :: the unit made no character view");
        }
        if (!folder.empty()) {
            // Set after init, so a folder given here affects the actions played from then on.
            made->setFolder(folder);
        }
        return *made;
    }
    // Steps the screen until the action's movie is ready, or returns false when the frames run
    // out.
    bool ready(const ActionBase& action, int frames = 900)
    {
        return screen.until([&] { return action.isReady(); }, frames);
    }
};

TEST_F(CharacterViewTest, AViewWithAFolderPlaysAttack1ForEveryNameButStandby)
{
    // this-> is needed because the local variable hides the fixture method of the same name.
    CharacterView& view = this->view("g2");
    // Attack_5 turns into the guardian's Attack_1, both in the action's name and in the path it
    // loads from.
    view.playAction("Attack_5");
    ASSERT_TRUE(view.activeAction());
    EXPECT_EQ(view.activeAction()->actionName(), "Attack_1");
    EXPECT_EQ(view.activeAction()->cacheName(), "assets/textures/guardians/g2/Attack_1");
    EXPECT_TRUE(dynamic_cast<GuardianAction*>(view.activeAction().get()));

    view.playAction("Standby");
    ASSERT_TRUE(view.standbyAction());
    EXPECT_EQ(view.standbyAction()->cacheName(), "assets/textures/guardians/g2/Standby");
    // A single child shows that the idle loop took the attack's place and was not laid over it.
    ASSERT_EQ(view.actionLayer()->numChildren(), 1);
    EXPECT_EQ(view.actionLayer()->getChildAt(0), view.standbyAction());
    ASSERT_TRUE(ready(*view.standbyAction()));
}

// A screen that notes the skill effects the attacks start.
struct EffectProbe : unit_fakes::FakeBattleScene, vk::mobile::elements::ISkillEffectHost
{
    std::vector<int> effects;
    void addEffect(int skillId) override { effects.push_back(skillId); }
};

TEST_F(CharacterViewTest, ReplayingAnAttackReusesItsActionAndStartsItsEffectAgain)
{
    // A battle of no units waits at its revive question: the engine holds the probe as its screen
    // and nothing else moves.
    CharacterView& view = this->view(); // before the harness puts its own view class in place
    battle_harness::BattleHarness battle(kRoot + "server/data");
    EffectProbe probe;
    // Set before start(), so the battle begins with the probe as its scene; the assertion after
    // start() confirms it, as otherwise no effect could be counted.
    battle.host->scene = &probe;
    battle.host->jadeValue = 1000;
    BattleManager::i().start();
    ASSERT_EQ(BattleManager::i().scene(), &probe);

    int ends = 0;
    view.playAction("Attack_2", kSkill);
    // Held by the test so that the replay can be compared by identity, not just by name.
    const std::shared_ptr<ActionBase> attack = view.activeAction();
    ASSERT_TRUE(attack);
    // Set once and expected to last through the replays: ends has to reach 3 although playAction
    // is called twice more.
    attack->playComplete = [&] { ++ends; };
    // The first run may have to bake the figure and so gets 1200 frames; the replays use the
    // finished action and get 300.
    ASSERT_TRUE(screen.until([&] { return ends == 1; }, 1200)) << log.text();
    EXPECT_EQ(probe.effects, std::vector<int>{kSkill});

    view.playAction("Attack_2", kSkill);
    EXPECT_EQ(view.activeAction(), attack) << "the same action plays again";
    ASSERT_TRUE(screen.until([&] { return ends == 2; }, 300));
    EXPECT_EQ(probe.effects, (std::vector<int>{kSkill, kSkill}));

    // The reused action still served kSkill a moment ago, so this also shows that the old effect
    // is not carried into a play without one.
    view.playAction("Attack_2"); // no skill this time: no effect
    ASSERT_TRUE(screen.until([&] { return ends == 3; }, 300));
    EXPECT_EQ(probe.effects.size(), 2u);
    EXPECT_EQ(view.actionLayer()->numChildren(), 1);
}

TEST_F(CharacterViewTest, TheIdleLoopIsBuiltOnceAndAFirstOneDoesNotStandOverAnAttack)
{
    CharacterView& view = this->view();
    view.playAction("Attack_1");
    const std::shared_ptr<ActionBase> attack = view.activeAction();
    // The first idle loop comes after an attack: the attack is taken off, not drawn beneath it.
    view.playAction("Standby");
    const std::shared_ptr<ActionBase> idle = view.standbyAction();
    ASSERT_TRUE(idle);
    ASSERT_EQ(view.actionLayer()->numChildren(), 1);
    EXPECT_EQ(view.actionLayer()->getChildAt(0), idle);
    EXPECT_EQ(view.activeAction(), attack) << "kept for the next play of its name";

    // The attack ends in the unit's actionComplete, which puts the same loop back.
    view.playAction("Attack_1");
    // The layer's only child changes back to the idle loop by itself when the attack completes;
    // the test does not ask for Standby again.
    ASSERT_TRUE(screen.until([&] { return view.actionLayer()->getChildAt(0) == idle; }, 1200)) << log.text();
    EXPECT_EQ(view.standbyAction(), idle) << "no second idle loop";
    EXPECT_EQ(view.actionLayer()->numChildren(), 1);
    // Putting the loop back is not enough, it also has to be playing.
    EXPECT_TRUE(idle->movie() && idle->movie()->isPlaying());
}

TEST_F(CharacterViewTest, AHitFlickersOnceWhateverComesDuringItAndReportsOnce)
{
    CharacterView& view = this->view();
    int reports = 0;
    view.setEventListener(CharacterView::EVT_ACTION_COMPLETE, &kListener, [&] { ++reports; });
    // Registering again under the same event and key replaces the first listener, so one flicker
    // adds 1 to reports and not 2.
    view.setEventListener(CharacterView::EVT_ACTION_COMPLETE, &kListener, [&] { ++reports; }); // same key
    view.playHit();
    EXPECT_EQ(view.blendMode(), plat::BlendMode::Add);
    screen.step(3);
    // Comes three frames into the flicker. If it started the flicker over, the body would still be
    // in Add four frames later, where the next check expects Normal.
    view.playHit(); // during the flicker: nothing changes
    EXPECT_EQ(view.blendMode(), plat::BlendMode::Add);
    screen.step(4); // 0.1 s in
    EXPECT_EQ(view.blendMode(), plat::BlendMode::Normal);
    // Thirteen frames in: the blend has switched back to Add, so the body really alternates and
    // does not just light up once.
    screen.step(6);
    EXPECT_EQ(view.blendMode(), plat::BlendMode::Add);
    EXPECT_EQ(reports, 0);
    screen.stepSeconds(1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(view.blendMode(), plat::BlendMode::Normal);
    EXPECT_FALSE(view.playingHit());

    // The finished flicker must have cleared its state, or this hit would be taken for one during
    // a flicker and never report.
    view.playHit(); // a new hit after the flicker flickers again
    screen.stepSeconds(1);
    EXPECT_EQ(reports, 2);
}

TEST_F(CharacterViewTest, ADeathFadesOnceLeavesTheFieldBeforeItReportsAndResetsTheBody)
{
    CharacterView& view = this->view();
    auto field = std::make_shared<plat::Sprite>();
    view.addParent(field);
    int reports = 0;
    // The report revives the unit at once, as an answered revive question does.
    view.setEventListener(CharacterView::EVT_ACTION_COMPLETE, &kListener, [&] {
        ++reports;
        view.addParent(field);
    });
    view.playDead();
    EXPECT_EQ(view.actionLayer()->blendMode(), plat::BlendMode::Screen);
    screen.stepSeconds(0.5);
    // Must neither restart nor double the death: two seconds after the first call there is one
    // report and one sound.
    view.playDead(); // a second death while the first fades
    EXPECT_LT(view.actionLayer()->alpha(), 1.0);
    screen.stepSeconds(1.5);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(screen.sounds(), std::vector<std::string>{"dead"});
    EXPECT_EQ(view.parent(), field.get()) << "the revived unit stays on the field";
    // Fade and blend act on the action layer, so both have to be restored there or the revived
    // body would stay invisible.
    EXPECT_EQ(view.actionLayer()->alpha(), 1.0);
    EXPECT_EQ(view.actionLayer()->blendMode(), plat::BlendMode::Normal);
    EXPECT_FALSE(view.dying());
}

TEST_F(CharacterViewTest, FacingIsTheSignOfTheBodysScaleAndScalingKeepsIt)
{
    CharacterView& view = this->view();
    view.faceLeft();
    // Facing left twice must not flip back, so the sign is set and not toggled: -1 stays -1.
    view.faceLeft();
    EXPECT_EQ(view.actionLayer()->scaleX(), -1);
    // The new size takes over the old sign on x only: a body facing left at -1 becomes -0.5 wide,
    // while y is a plain 0.5.
    view.setScale(0.5, 0.5);
    EXPECT_EQ(view.actionLayer()->scaleX(), -0.5);
    EXPECT_EQ(view.actionLayer()->scaleY(), 0.5);
    view.faceRight();
    EXPECT_EQ(view.actionLayer()->scaleX(), 0.5);
    view.faceRight();
    EXPECT_EQ(view.actionLayer()->scaleX(), 0.5);
}

TEST_F(CharacterViewTest, CombatTextsFloatAboveTheHeadInRedByDefaultAndAnEmptyOneShowsNothing)
{
    CharacterView& view = this->view();
    view.showCombatText("");
    // The text container exists before any text does, but an empty text neither adds it to the
    // effect layer nor gives it a child.
    EXPECT_EQ(view.combatText()->parent(), nullptr);
    EXPECT_EQ(view.combatText()->numChildren(), 0);

    // A colour of 0 stands for none given and comes out as red, 0xFF0000, not black.
    view.showCombatText("-12", 0);
    ASSERT_EQ(view.combatText()->parent(), view.effectLayer().get());
    EXPECT_EQ(view.effectLayer()->getChildAt(view.effectLayer()->numChildren() - 1), view.combatText());
    // The height follows the body's scale as 30 - 100 * scale: -70 at scale 1, and -20 at 0.5
    // further down.
    EXPECT_EQ(view.combatText()->y(), 30 - 100);
    ASSERT_EQ(view.combatText()->numChildren(), 1);
    // Each text sits in a sprite of its own inside the container. The inner cast throws if that
    // child is no sprite, the outer one gives null if it holds no text field.
    auto* text = dynamic_cast<plat::TextField*>(
        dynamic_cast<plat::Sprite&>(*view.combatText()->getChildAt(0)).getChildAt(0).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "-12");
    EXPECT_EQ(text->color(), 0xFF0000u);

    view.setScale(0.5, 0.5);
    view.showCombatText("Stun", 0x00FF00);
    EXPECT_EQ(view.combatText()->y(), 30 - 50) << "above a smaller head";
    // Just over two seconds, counted from the later text, so the earlier one is gone as well.
    screen.stepSeconds(2.1);
    EXPECT_EQ(view.combatText()->numChildren(), 0) << "both texts are gone after two seconds";
}

TEST_F(CharacterViewTest, OnlyAPreloadSendsCompleteAndItSendsItOnceTheWorkQueueHasRunDry)
{
    CharacterView& plain = view();
    CharacterView& preloaded = view();
    int plainCompletes = 0;
    int completes = 0;
    // Both listeners are registered before the init calls they watch. view() has already run an
    // init without preload on each unit, so these are second inits.
    plain.setEventListener(CharacterView::EVT_COMPLETE, &kListener, [&] { ++plainCompletes; });
    preloaded.setEventListener(CharacterView::EVT_COMPLETE, &kListener, [&] { ++completes; });
    plain.init(0.5, false);
    preloaded.init(0.5, true);
    EXPECT_FALSE(preloaded.touchable());
    // Completion must not be sent from within init, or a caller that registers right after it
    // would miss the event.
    EXPECT_EQ(completes, 0) << "not before the queued idle loop has been built";
    ASSERT_TRUE(screen.until([&] { return completes > 0; }, 60));
    // The job looked for the stored pair of the idle loop, and bakes and writes it, once.
    const std::string pair = Config::APP_STORAGE + vk::mobile::elements::CharacterAction::cacheNameOf(
                                                       "Standby", kHead, kClothing, kWeapon, 0.5);
    ASSERT_TRUE(screen.until([&] { return std::filesystem::exists(pair + ".xml"); }, 900)) << log.text();
    // Thirty further frames would bring out a second completion.
    screen.step(30);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(plainCompletes, 0);
    // The preload leaves only its stored files behind, so a later Standby builds its own action
    // from them.
    EXPECT_FALSE(preloaded.standbyAction()) << "the view keeps nothing of the preload";
}

TEST_F(CharacterViewTest, AStillBodyIsBuiltOnceAndASkillReplacesIt)
{
    CharacterView& view = this->view();
    view.playAction("Standby");
    // Scale 1 is this still body's own and not the 0.5 the view was initialised with; the cache
    // name checked below ends in that 1.
    const std::shared_ptr<ActionBase> still = view.getStaticBody(1);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->actionName(), ActionBase::STATIC_BONE);
    EXPECT_EQ(view.getStaticBody(1), still);
    EXPECT_EQ(still->parent(), nullptr) << "the caller places it";
    ASSERT_TRUE(ready(*still));
    EXPECT_EQ(still->cacheName(),
              vk::mobile::elements::CharacterAction::cacheNameOf("StaticBone", kHead, kClothing, kWeapon, 1));

    view.playAction("Attack_1", kSkill);
    EXPECT_NE(view.activeAction(), still);
    // The view disposes the still body when the skill takes over, so a caller that placed it must
    // not go on using it. Only the test's pointer keeps it around for this check.
    EXPECT_TRUE(still->isDisposed());
}

// The ring, the bars and the marker on and off the field.
TEST_F(CharacterViewTest, TheActiveUnitGoesToTheTopAndTheOthersKeepTheirOrder)
{
    auto field = std::make_shared<plat::Sprite>();
    CharacterView& back = view();
    CharacterView& active = view();
    CharacterView& middle = view();
    CharacterView& front = view();
    for (CharacterView* v : {&back, &active, &middle, &front}) {
        v->addParent(field);
    }
    // The active unit is taken out and put on top, which turns back, active, middle, front into
    // back, middle, front, active. Merely swapping it with the topmost unit would leave front
    // below middle.
    active.setActive(true);
    ASSERT_EQ(field->numChildren(), 4);
    EXPECT_EQ(field->getChildAt(0).get(), &back);
    EXPECT_EQ(field->getChildAt(1).get(), &middle);
    EXPECT_EQ(field->getChildAt(2).get(), &front) << "the topmost unit keeps its place above the middle one";
    EXPECT_EQ(field->getChildAt(3).get(), &active);
    ASSERT_TRUE(active.ring());
    EXPECT_EQ(active.ring()->parent(), active.baseLayer().get());
    EXPECT_TRUE(active.ring()->clock());
    screen.stepSeconds(0.3);
    // Comes 0.3 s into the first pop. A pop that took the half-grown base as its normal size would
    // leave it too large for good, which the scale check after one second would show.
    active.setActive(true); // acting again before the pop has ended
    screen.stepSeconds(1);
    EXPECT_NEAR(active.baseLayer()->scaleX(), 1, 1e-9) << "the base returns to its size";
    active.setActive(false);
    // Switching off takes the ring from the layer and the clock but keeps the object, whereas
    // removeParents drops it altogether.
    EXPECT_EQ(active.ring()->parent(), nullptr);
    EXPECT_FALSE(active.ring()->clock());
}

TEST_F(CharacterViewTest, BarsAndMarkerComeBackOnTheNextFieldAfterRemoveParents)
{
    CharacterView& view = this->view();
    auto field = std::make_shared<plat::Sprite>();
    view.addParent(field);
    // Not zero, so that the reset of the position by removeParents can be seen.
    view.setPos({150, 170});
    view.setHeathBarScale(0.5);
    view.setActionBarScale(0.25);
    view.showTargetIcon();
    view.setActive(true);
    EXPECT_TRUE(view.hasTargetIcon());
    EXPECT_EQ(view.actionBar()->y(), -5);
    EXPECT_NEAR(view.actionBar()->height(), 5, 1e-9);
    EXPECT_TRUE(view.targetIcon()->playing());

    // Detaches the view from the field along with its bars, marker and ring, and sets its position
    // back to 0, so that nothing of the last battle appears in the next.
    view.removeParents();
    EXPECT_EQ(view.parent(), nullptr);
    EXPECT_EQ(view.getPos().x, 0);
    EXPECT_EQ(view.getPos().y, 0);
    EXPECT_FALSE(view.hasTargetIcon());
    EXPECT_FALSE(view.targetIcon()->playing());
    EXPECT_EQ(view.healthBar()->parent(), nullptr);
    EXPECT_EQ(view.actionBar()->parent(), nullptr);
    EXPECT_FALSE(view.ring());

    // The next battle of the quest.
    view.addParent(field);
    view.setHeathBarScale(1);
    // Setting a scale has to put the detached bar back on the effect layer, not just resize it.
    view.setActionBarScale(0.5, true);
    EXPECT_EQ(view.healthBar()->parent(), view.effectLayer().get());
    EXPECT_EQ(view.actionBar()->parent(), view.effectLayer().get()) << "the action bar shows again";
    EXPECT_NEAR(view.actionBar()->height(), 5, 1e-9);
}

// The game's start and scene switch around the signed-in character, on a booted game.
class MainCharacterViewTest : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    testing_support::TempDir device{"tessaroc-device"};
    testing_support::LocalServer server;
    // Declared last because it is built from references to the server and the device folder, and
    // so it is destroyed before either of them.
    testing_support::GameRun run{server, device};
};

TEST_F(MainCharacterViewTest,
       TheVillageOpensOnceTheMainCharactersViewIsCompleteAndASceneChangeDropsItsActions)
{
    CharacterView* seen = nullptr;
    bool complete = false;
    bool villageBeforeComplete = false;
    // Runs on each pumped frame and looks for the view anew, because neither the hub nor the main
    // character need exist yet. A newly found view gets its listener in the same frame, early
    // enough to hear its completion.
    run.eachFrame = [&] {
        GameManager* hub = GameManager::i();
        auto* body = hub && hub->mainChar ? dynamic_cast<CharacterView*>(hub->mainChar->view()) : nullptr;
        if (body && body != seen) {
            seen = body;
            body->setEventListener(CharacterView::EVT_COMPLETE, &kListener, [&] { complete = true; });
        }
        // Stays true once set, so a single frame with the village open too early is still known
        // after the start has finished.
        villageBeforeComplete = villageBeforeComplete || (!complete && run.scene() == "MainScene");
    };
    ASSERT_TRUE(run.boot()) << log.text();
    ASSERT_TRUE(run.startAsGuest("Aiko")) << log.text();
    ASSERT_NE(seen, nullptr) << "the start made the real view";
    EXPECT_TRUE(complete);
    EXPECT_FALSE(villageBeforeComplete);
    EXPECT_TRUE(log.contains("start :: mainChar initialized"));
    // The preload's idle loop is stored for the battles to come.
    const auto& main = *run.hub().mainChar;
    // Ids missing from the record count as 0, which is also how a cache name writes absent gear.
    const std::string pair =
        Config::APP_STORAGE + vk::mobile::elements::CharacterAction::cacheNameOf(
                                  "Standby", main.head().value("id", 0), main.clothing().value("id", 0),
                                  main.weapon().value("id", 0), 0.5);
    EXPECT_TRUE(run.pump([&] { return std::filesystem::exists(pair + ".png"); }, 600)) << pair;

    // Builds both an idle loop and an attack, so the scene change has one of each to drop.
    seen->playAction("Standby");
    seen->playAction("Attack_1");
    ASSERT_TRUE(seen->standbyAction());
    // The view itself lives on with the character; only its actions are released and its action
    // layer is emptied.
    run.hub().changeScene("MainScene");
    EXPECT_FALSE(seen->standbyAction());
    EXPECT_FALSE(seen->activeAction());
    EXPECT_EQ(seen->actionLayer()->numChildren(), 0);
}

} // namespace
