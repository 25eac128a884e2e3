// The battle's effects on the frame clock with the packaged pictures: when a skill effect's hits
// fall and which frames it holds, that a hit frame that is no number is skipped, that hits the
// movie does not reach are still told at its end, that an effect without pictures still reports,
// that an effect leaves its layer before it says "complete", and the names of swooshes and cut-ins.
#include "support/BattleHarness.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

#include "mobile/elements/ActionEffect.h"
#include "mobile/elements/BattleEffectAssets.h"
#include "mobile/elements/CutIn.h"
#include "mobile/elements/SkillEffect.h"
#include "mobile/view/GameStage.h"
#include "platform/core/Event.h"
#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using vk::mobile::elements::ActionEffect;
using vk::mobile::elements::BattleEffectAssets;
using vk::mobile::elements::CutIn;
using vk::mobile::elements::SkillEffect;

constexpr int SKILL = 2199101;

std::string serverData()
{
    return std::string(TESSAROC_SOURCE_DIR) + "/server/data";
}

TEST(SkillEffectPlanTest, HitTimesAndHeldFrames)
{
    struct Case
    {
        const char* hit;
        int frames;
        std::vector<int> held;
        std::vector<double> times;
    };
    const std::vector<Case> cases = {
        {"1", 2, {1}, {0.15}},
        {"3,6", 7, {3, 6}, {2 / 12.0 + 0.15, 5 / 12.0 + 0.30}},
        // The same frame twice is held once, yet each entry adds its hold.
        {"2,2", 3, {2, 2}, {1 / 12.0 + 0.15, 1 / 12.0 + 0.30}},
        // A frame past the movie holds nothing but still falls.
        {"12", 12, {}, {11 / 12.0}},
        {"5, 9", 0, {}, {4 / 12.0, 8 / 12.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        const SkillEffect::HitPlan plan = SkillEffect::plan(SkillEffect::hitFrames(json(c.hit)), c.frames);
        EXPECT_EQ(plan.heldFrames, c.held);
        ASSERT_EQ(plan.times.size(), c.times.size());
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_NEAR(plan.times[i], c.times[i], 1e-9);
        }
    }
}

TEST(SkillEffectPlanTest, AHitFrameThatIsNoNumberIsSkippedAndLogged)
{
    testing_support::LogCapture logs;
    EXPECT_EQ(SkillEffect::hitFrames(json("3,x,6, ,7.5")), (std::vector<int>{3, 6}));
    EXPECT_TRUE(logs.contains("not a frame number, skipped >> x"));
    EXPECT_TRUE(logs.contains("not a frame number, skipped >> 7.5"));
    EXPECT_EQ(SkillEffect::hitFrames(json(4)), std::vector<int>{4});
    EXPECT_TRUE(SkillEffect::hitFrames(json()).empty());
    EXPECT_TRUE(SkillEffect::hitFrames(json::array({1, 2})).empty());
}

TEST(BattleEffectNamesTest, CutInsBySkillTypeAndSwooshesByAction)
{
    battle_harness::BattleHarness battle(serverData());
    for (const auto& [type, name] : std::vector<std::pair<json, std::string>>{
             {1, "c1"}, {2, "c2"}, {3, "c3"}, {4, "c4"}, {0, "c1"}, {9, "c1"}, {json(), "c1"}}) {
        battle.context->records[SKILL] = json{{"id", SKILL}, {"type", type}};
        EXPECT_EQ(CutIn::getData(SKILL), name) << type;
    }
    battle.context->records[SKILL] = json{{"id", SKILL}, {"action", "Attack_7"}};
    ASSERT_NE(ActionEffect::getActionData(SKILL), nullptr);
    EXPECT_EQ(BattleEffectAssets::swoosh(SKILL).key, "ActionEffect_a4");
    battle.context->records[SKILL] = json{{"id", SKILL}, {"action", "Charge"}};
    EXPECT_EQ(ActionEffect::getActionData(SKILL), nullptr);
    EXPECT_EQ(ActionEffect::create(SKILL), nullptr) << "no row, no swoosh";
}

TEST(BattleEffectNamesTest, ANameThatIsNoPlainWordNamesNoFile)
{
    testing_support::LogCapture logs;
    battle_harness::BattleHarness battle(serverData());
    battle.context->records[SKILL] = json{{"id", SKILL}, {"swf", "../../secret"}};
    EXPECT_TRUE(BattleEffectAssets::skillEffect(SKILL).empty());
    EXPECT_TRUE(logs.contains("not an effect name"));
    battle.context->records[SKILL] = json{{"id", SKILL}, {"swf", "eff0101"}};
    const auto group = BattleEffectAssets::skillEffect(SKILL);
    EXPECT_EQ(group.key, "SkillEffect_eff0101");
    EXPECT_EQ(group.files, (std::vector<std::string>{"assets/textures/effects/eff0101.xml",
                                                     "assets/textures/effects/eff0101.png",
                                                     "assets/sounds/effects/eff0101.mp3"}));
}

// A skill effect on a layer of the stage, with the frames its events came at.
class SkillEffectTest : public ::testing::Test
{
protected:
    testing_support::ScreenHarness screen{{.checkAssets = false}};
    battle_harness::BattleHarness battle{serverData()};
    std::shared_ptr<plat::Sprite> layer = std::make_shared<plat::Sprite>();
    std::vector<int> hitFrames;
    int completeFrame = -1;
    int frame = 0;
    // Children the layer held when "complete" came.
    int onLayerAtComplete = -1;

    SkillEffectTest() { screen.gameStage().addToLayer("SceneLayer", layer); }

    std::shared_ptr<SkillEffect> play(const std::string& swf, const std::string& hit)
    {
        battle.context->records[SKILL] = json{{"id", SKILL}, {"swf", swf}, {"hit", hit}};
        auto effect = SkillEffect::create(SKILL);
        effect->addEventListener(SkillEffect::EFFECT_HIT,
                                 [this](plat::Event&) { hitFrames.push_back(frame); });
        effect->addEventListener(plat::Event::COMPLETE, [this](plat::Event&) {
            completeFrame = frame;
            onLayerAtComplete = layer->numChildren();
        });
        layer->addChild(effect);
        return effect;
    }

    void run(int frames = 240)
    {
        for (int i = 0; i < frames && completeFrame < 0; ++i) {
            screen.step();
            ++frame;
        }
    }
};

TEST_F(SkillEffectTest, HitsFallOnTheirTimesAndTheEffectLeavesBeforeItSaysComplete)
{
    std::weak_ptr<SkillEffect> effect = play("eff0101", "3,6");
    // The movie starts once its files are there: hits count from then.
    ASSERT_TRUE(screen.until([&] { return effect.lock() && effect.lock()->movie(); }, 120));
    EXPECT_DOUBLE_EQ(effect.lock()->movie()->frameDuration(3), SkillEffect::HIT_HOLD);
    EXPECT_DOUBLE_EQ(effect.lock()->movie()->frameDuration(4), 1 / 12.0);
    run();
    ASSERT_EQ(hitFrames.size(), 2u);
    EXPECT_NEAR(hitFrames[0], (2 / 12.0 + 0.15) * 60, 1.5);
    EXPECT_NEAR(hitFrames[1], (5 / 12.0 + 0.30) * 60, 1.5);
    // Twelve frames, two of them held 0.15 s instead of 1/12 s.
    EXPECT_NEAR(completeFrame, (10 / 12.0 + 0.30) * 60, 1.5);
    EXPECT_EQ(onLayerAtComplete, 0);
    EXPECT_TRUE(effect.expired()) << "disposed and let go after its end";
}

TEST_F(SkillEffectTest, HitsTheMovieDoesNotReachAreToldAtItsEnd)
{
    play("eff0101", "3,40");
    run();
    ASSERT_EQ(hitFrames.size(), 2u) << "no hit is lost";
    EXPECT_EQ(hitFrames[1], completeFrame);
}

TEST_F(SkillEffectTest, AnEffectWithoutPicturesStillReportsItsHitsAndItsEnd)
{
    testing_support::LogCapture logs;
    play("eff9999", "3,6");
    run();
    ASSERT_EQ(hitFrames.size(), 2u);
    // Three frames of the movie apart, as they would have fallen, nothing held.
    EXPECT_NEAR(hitFrames[1] - hitFrames[0], 3 / 12.0 * 60, 1.5);
    EXPECT_GE(completeFrame, hitFrames[1]);
    EXPECT_EQ(onLayerAtComplete, 0);
    EXPECT_TRUE(logs.contains("no frames, the effect ends at once"));
}

} // namespace
