#include "controller/TutorialManager.h"

#include "controller/LanguageManager.h"
#include "controller/TutorialCharacter.h"
#include "controller/character/CharacterFakes.h"
#include "controller/character/CharacterMain.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using vk::controller::TutorialCharacter;
using vk::controller::TutorialManager;
using vk::controller::character::CharacterMain;

namespace {

class TutorialManagerTest : public character_fakes::CharacterTest
{
protected:
    TutorialManager& tutorial = TutorialManager::getInstance();
    std::unique_ptr<CharacterMain> mainChar;
    int runningQuest = 0;

    void SetUp() override
    {
        CharacterTest::SetUp();
        tutorial.reset();
        tutorial.setSource(std::make_shared<TutorialCharacter>([this] { return mainChar.get(); },
                                                               [this] { return runningQuest; }));
        vk::controller::LanguageManager::getInstance().reset();
        vk::controller::LanguageManager::getInstance().parse("default_name|Ninja");
    }
    void TearDown() override
    {
        tutorial.reset();
        mainChar.reset();
        vk::controller::LanguageManager::getInstance().reset();
        CharacterTest::TearDown();
    }

    // Signs in a character of that record; null signs out.
    void signIn(const json& record)
    {
        mainChar = record.is_null()
                       ? nullptr
                       : std::make_unique<CharacterMain>(100002000, std::make_shared<json>(record));
    }
    void signIn(json completed, int quest)
    {
        signIn(json{{"name", "Renka"}, {"completed", std::move(completed)}});
        runningQuest = quest;
    }
};

TEST_F(TutorialManagerTest, StepsOfTheCharacterFixtures)
{
    std::ifstream in(TESSAROC_TEST_FIXTURES "/tutorial/steps.json");
    ASSERT_TRUE(in) << "fixture missing";
    const json fixture = json::parse(in);
    for (const json& c : fixture["cases"]) {
        signIn(c["record"]);
        hub->goldValue = c.value("gold", 0);
        hub->jadeValue = c.value("jade", 0);
        runningQuest = c.value("quest", 0);
        const std::optional<std::string> step = tutorial.getStep();
        const std::string expected = c["step"].is_null() ? "none" : c["step"].get<std::string>();
        EXPECT_EQ(step.value_or("none"), expected) << c["case"].get<std::string>();
    }
}

TEST_F(TutorialManagerTest, TheStepFollowsTheCharacterAtEveryAsk)
{
    signIn(json{{"name", "Renka"}, {"completed", json::array()}, {"inv_skill", {2100108}}});
    EXPECT_EQ(tutorial.getStep(), "1.0");
    mainChar->completedQuest(2);
    EXPECT_EQ(tutorial.getStep(), "4.0") << "nothing of the first answer is kept";
    mainChar->insertInv({{"id", 2000001}, {"u", "g"}});
    mainChar->insertInv({{"id", TutorialManager::GUARDIAN_TOTEM}, {"u", "t"}});
    mainChar->completedQuest(3);
    EXPECT_EQ(tutorial.getStep(), "5.0");
}

TEST_F(TutorialManagerTest, SubStepLivesAsLongAsItsStep)
{
    signIn(json::array(), 0);
    ASSERT_EQ(tutorial.getStep(), "1.0");
    tutorial.setStepData(1.3);
    EXPECT_EQ(tutorial.getStep(), "1.0");
    EXPECT_DOUBLE_EQ(tutorial.stepData(), 1.3) << "the same step keeps its sub-step";

    // A null answer stores nothing: the step that comes back keeps its sub-step.
    signIn(nullptr);
    EXPECT_EQ(tutorial.getStep(), std::nullopt);
    EXPECT_EQ(tutorial.curStep(), "1.0");
    signIn(json::array(), 0);
    EXPECT_EQ(tutorial.getStep(), "1.0");
    EXPECT_DOUBLE_EQ(tutorial.stepData(), 1.3);

    signIn({2, 3}, 0); // a different step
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
    signIn(json{{"completed", {2}}, {"inv", {{{"id", 2000001}, {"u", "g"}}}}});
    EXPECT_TRUE(tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN));
    EXPECT_FALSE(tutorial.isOnStep("4.0"));
    signIn(json{{"completed", {2}},
                {"inv", {{{"id", 2000001}, {"u", "g"}}}},
                {"guardian", {{{"id", 2000001}, {"u", "g"}}}}});
    EXPECT_FALSE(tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN)) << "one is equipped already";
    signIn(nullptr);
    EXPECT_FALSE(tutorial.isOnStep(TutorialManager::STEP_EQUIP_GUARDIAN));
}

TEST_F(TutorialManagerTest, PrintStatusLogsStepAndSubStep)
{
    testing_support::LogCapture log;
    signIn({2, 3, 4}, 0);
    tutorial.printStatus();
    tutorial.setStepData(9.5);
    tutorial.printStatus();
    EXPECT_TRUE(log.contains("INFO :: TutorialManager :: printStatus :: step >> 9.0 :: stepData >> 0"))
        << log.text();
    EXPECT_TRUE(log.contains("printStatus :: step >> 9.0 :: stepData >> 9.5")) << log.text();
}

} // namespace
