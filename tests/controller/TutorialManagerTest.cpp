#include "controller/TutorialManager.h"

#include "controller/LanguageManager.h"
#include "support/LogCapture.h"
#include "support/RecordTutorialSource.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using testing_support::RecordTutorialSource;
using vk::controller::TutorialManager;

namespace {

class TutorialManagerTest : public ::testing::Test
{
protected:
    std::shared_ptr<RecordTutorialSource> character = std::make_shared<RecordTutorialSource>();
    TutorialManager& tutorial = TutorialManager::getInstance();

    void SetUp() override
    {
        tutorial.reset();
        tutorial.setSource(character);
        vk::controller::LanguageManager::getInstance().reset();
        vk::controller::LanguageManager::getInstance().parse("default_name|Ninja");
    }
    void TearDown() override
    {
        tutorial.reset();
        vk::controller::LanguageManager::getInstance().reset();
    }

    void signIn(json completed, int quest = 0)
    {
        character->record = {{"name", "Renka"}, {"completed", std::move(completed)}};
        character->quest = quest;
    }
};

TEST_F(TutorialManagerTest, StepsOfTheCharacterFixtures)
{
    std::ifstream in(TESSAROC_TEST_FIXTURES "/tutorial/steps.json");
    ASSERT_TRUE(in) << "fixture missing";
    const json fixture = json::parse(in);
    for (const json& c : fixture["cases"]) {
        character->record = c["record"];
        character->goldBalance = c.value("gold", 0);
        character->jadeBalance = c.value("jade", 0);
        character->quest = c.value("quest", 0);
        const std::optional<std::string> step = tutorial.getStep();
        const std::string expected = c["step"].is_null() ? "none" : c["step"].get<std::string>();
        EXPECT_EQ(step.value_or("none"), expected) << c["case"].get<std::string>();
    }
}

TEST_F(TutorialManagerTest, TheStepFollowsTheCharacterAtEveryAsk)
{
    signIn(json::array());
    EXPECT_EQ(tutorial.getStep(), "1.0");
    character->record["completed"] = {2};
    character->record["inv_skill"] = {2100108};
    EXPECT_EQ(tutorial.getStep(), "4.0") << "nothing of the first answer is kept";
}

TEST_F(TutorialManagerTest, SubStepLivesAsLongAsItsStep)
{
    signIn(json::array());
    ASSERT_EQ(tutorial.getStep(), "1.0");
    tutorial.setStepData(1.3);
    EXPECT_EQ(tutorial.getStep(), "1.0");
    EXPECT_DOUBLE_EQ(tutorial.stepData(), 1.3) << "the same step keeps its sub-step";

    // A null answer stores nothing: the step that comes back keeps its sub-step.
    character->record = nullptr;
    EXPECT_EQ(tutorial.getStep(), std::nullopt);
    EXPECT_EQ(tutorial.curStep(), "1.0");
    signIn(json::array());
    EXPECT_EQ(tutorial.getStep(), "1.0");
    EXPECT_DOUBLE_EQ(tutorial.stepData(), 1.3);

    signIn({2, 3}); // a different step
    EXPECT_EQ(tutorial.getStep(), "6.0");
    EXPECT_DOUBLE_EQ(tutorial.stepData(), 0.0);

    tutorial.setStepData(6.2);
    tutorial.setCurStep(std::string("6.0"));
    EXPECT_DOUBLE_EQ(tutorial.stepData(), 6.2);
    tutorial.setCurStep(std::string("7.0"));
    EXPECT_DOUBLE_EQ(tutorial.stepData(), 0.0);
}

TEST_F(TutorialManagerTest, EquipGuardianIsTheOnlyPseudoStep)
{
    signIn({2});
    character->record["inv"] = {{{"id", 2000001}, {"u", "g"}}};
    EXPECT_TRUE(tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN));
    EXPECT_FALSE(tutorial.isOnStep("4.0"));
    character->record["guardian"] = {{{"id", 2000001}, {"u", "g"}}};
    EXPECT_FALSE(tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN)) << "one is equipped already";
    character->record = nullptr;
    EXPECT_FALSE(tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN));
}

TEST_F(TutorialManagerTest, PrintStatusLogsStepAndSubStep)
{
    testing_support::LogCapture log;
    signIn({2, 3, 4});
    tutorial.printStatus();
    tutorial.setStepData(9.5);
    tutorial.printStatus();
    EXPECT_TRUE(log.contains("INFO :: TutorialManager :: printStatus :: step >> 9.0 :: stepData >> 0"))
        << log.text();
    EXPECT_TRUE(log.contains("printStatus :: step >> 9.0 :: stepData >> 9.5")) << log.text();
}

} // namespace
