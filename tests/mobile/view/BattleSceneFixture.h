// What the battle scene's tests share: the headless world with the real scene, units made from the
// game's tables, skills of the tests' own laid over the game's records, the lesson character that
// puts the tutorial on a step, and readers of the bar, the popups and the banner.
#pragma once

#include "support/BattleSceneWorld.h"
#include "support/LessonCharacter.h"
#include "support/LogCapture.h"

#include "controller/ArenaManager.h"
#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/Enemy.h"
#include "controller/character/Player.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/BattleFieldGrid.h"
#include "mobile/elements/SkillEffect.h"
#include "mobile/view/BattleIntro.h"
#include "mobile/view/BattleScene.h"
#include "mobile/view/BattleSkillBar.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace battle_scene_test {

using battle_harness::FakeCharacterView;
using nlohmann::json;
using testing_support::BattleSceneWorld;
using vk::controller::BattleManager;
using vk::controller::character::CharacterDisplay;
using vk::controller::character::Enemy;
using vk::controller::character::Player;
using vk::mobile::elements::AssetIcon;
using vk::mobile::elements::BattleFieldGrid;
using vk::mobile::view::BattleScene;
using Layer = BattleScene::Layer;

// Skills of the tests, each a copy of a game skill with fields changed.
constexpr int AREA_SKILL = 2100141;
constexpr int COSTLY_SKILL = 2199001;
constexpr int NEAR_SKILL = 2199002;
constexpr int SLOW_SKILL = 2199003;

using testing_support::LessonCharacter;

class BattleSceneTest : public ::testing::Test
{
protected:
    testing_support::LogCapture logs;
    BattleSceneWorld world;

    ~BattleSceneTest() override
    {
        vk::controller::ArenaManager::getInstance().battleRank = vk::controller::ArenaManager::QUEST_BATTLE;
        vk::controller::QuestManager::destroyInstance();
    }

    static BattleManager& battle() { return BattleManager::i(); }
    BattleScene& scene() { return world.scene(); }
    static FakeCharacterView& viewOf(const CharacterDisplay& unit)
    {
        return battle_harness::BattleHarness::viewOf(unit);
    }
    static std::string text(const std::string& key) { return vk::controller::GameManager::i()->getLang(key); }

    // The battle's main character, with these skills.
    std::shared_ptr<Player> main(std::vector<int> skills = {2100101}, int level = 10)
    {
        auto unit = Player::create(std::make_shared<json>(
            json{{"id", 100000001}, {"name", "Hero"}, {"level", level}, {"skill", skills}}));
        unit->init();
        world.host().main = unit;
        return unit;
    }

    // An enemy of the table on a cell of the enemy side; spawn fields laid over its row.
    std::shared_ptr<Enemy> enemy(int x, int y, int id = 10067, int level = 1, json spawn = json::object())
    {
        spawn["level"] = level;
        auto unit = Enemy::create(id, spawn);
        battle().joinBattle(unit, BattleManager::TEAM_2, x, y);
        return unit;
    }

    // Spawn fields of a foe that neither walks nor uses a skill.
    static json inert() { return json{{"move", 0}, {"skill", json::array()}}; }

    // A skill of the test: the game's record of the same id, or of the shuriken throw for a new
    // id, with fields changed, for the battle and for the bar's icons alike.
    void skill(int id, const json& fields)
    {
        auto& records = world.battle().context->records;
        json record = records.count(id) ? records[id] : records[2100101];
        record["id"] = id;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            record[it.key()] = it.value();
        }
        records[id] = record;
        vk::controller::GameManager* hub = vk::controller::GameManager::i();
        json skills = hub->skillData();
        skills.push_back(record);
        hub->setSkillData(skills);
    }

    std::string cost(int id) { return std::to_string(world.battle().context->records[id]["cp"].get<int>()); }

    // Puts the tutorial on a step at a sub-step.
    static void lesson(const std::string& step, vk::controller::TutorialSubStep subStep)
    {
        using vk::controller::TutorialManager;
        TutorialManager& tutorial = TutorialManager::getInstance();
        if (step == TutorialManager::STEP_1) {
            tutorial.setSource(std::make_shared<LessonCharacter>(std::vector<int>{}, 2));
        } else if (step == TutorialManager::STEP_4) {
            tutorial.setSource(std::make_shared<LessonCharacter>(std::vector<int>{2}, 3));
        } else {
            tutorial.setSource(std::make_shared<LessonCharacter>(std::vector<int>{2, 3, 4, 1}, 5));
        }
        ASSERT_EQ(tutorial.getStep().value_or(""), step);
        tutorial.setStepData(subStep);
    }

    // Taps the bar's icon of a skill.
    testing::AssertionResult tapIcon(int skillId)
    {
        const std::shared_ptr<AssetIcon> icon = scene().skillBar().icon(skillId);
        if (!icon) {
            return testing::AssertionFailure() << "no icon of " << skillId << " on the bar";
        }
        return world.screen().tap(*icon);
    }

    static std::string labelOf(AssetIcon& icon)
    {
        auto field = std::dynamic_pointer_cast<plat::TextField>(icon.getChildByName("txt"));
        return field ? field->text() : "";
    }
    static std::uint32_t labelColourOf(AssetIcon& icon)
    {
        auto field = std::dynamic_pointer_cast<plat::TextField>(icon.getChildByName("txt"));
        return field ? field->color() : 0;
    }

    // The text of the popup on top, "" when none.
    std::string popupText()
    {
        return world.screen().find("PopupLayer/**/txt") ? world.screen().text("PopupLayer/**/txt") : "";
    }

    std::shared_ptr<plat::DisplayObject> banner()
    {
        return scene().layer(Layer::Info)->getChildByName(vk::mobile::view::BattleIntro::BANNER);
    }
    std::string bannerText()
    {
        auto shown = std::dynamic_pointer_cast<plat::Sprite>(banner());
        auto field = shown ? std::dynamic_pointer_cast<plat::TextField>(
                                 shown->getChildByName(vk::mobile::view::BattleIntro::BANNER_TEXT))
                           : nullptr;
        return field ? field->text() : "";
    }

    // The children of a layer that are a T.
    template <class T> int countOn(Layer which)
    {
        int n = 0;
        for (const auto& child : scene().layer(which)->children()) {
            n += dynamic_cast<T*>(child.get()) ? 1 : 0;
        }
        return n;
    }

    // Lets the skill effects of an action play out: the most that stood on the effect layer at
    // once, or -1 when they did not end within the frame budget.
    int mostEffectsOnceDone()
    {
        int most = 0;
        const bool done = world.until(
            [&] {
                most = std::max(most, countOn<vk::mobile::elements::SkillEffect>(Layer::Effect));
                return most > 0 && !scene().isPlaying();
            },
            600);
        return done ? most : -1;
    }
};

} // namespace battle_scene_test
