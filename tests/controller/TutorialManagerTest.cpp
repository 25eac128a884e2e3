/*
 * Signs in characters built from JSON records and checks which tutorial step is worked out from
 * them, how the sub-step kept beside it is carried on or reset, and what the skill lesson puts on
 * a screen. TutorialManager is a singleton, so the fixtures reset it and the language table around
 * each test. The step has to be asked for before a sub-step is set, because a change of step sets
 * the sub-step back to 0. The interface tests then call updateInterface with a layout and answer
 * the popups, which lead from one message to the next.
 */
#include "controller/TutorialManager.h"

#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "controller/TutorialCharacter.h"
#include "controller/character/CharacterFakes.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/PopupView.h"
#include "platform/display/BitmapFont.h"
#include "support/GeneratedAssets.h"
#include "support/HeadlessStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <numbers>

using nlohmann::json;
using vk::controller::TutorialCharacter;
using vk::controller::TutorialManager;
using vk::controller::character::CharacterMain;
using vk::mobile::elements::ButtonExtended;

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
        // Both lambdas read the fixture's members at each call, so a test changes character or
        // quest by assigning to them, without setting the source again. They are valid only while
        // this fixture lives, hence a new source in every SetUp.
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
    // Changes the signed-in character in place, with no reset or sign-in, so a step held back from
    // the previous ask would show up as 1.0.
    mainChar->completedQuest(2);
    EXPECT_EQ(tutorial.getStep(), "4.0") << "nothing of the first answer is kept";
    mainChar->insertInv({{"id", 2000001}, {"u", "g"}});
    mainChar->insertInv({{"id", TutorialManager::GUARDIAN_TOTEM}, {"u", "t"}});
    // With the guardian and the totem in the inventory, quests 2 and 3 lead to 5.0; the next test
    // completes the same quests without these items and gets 6.0.
    mainChar->completedQuest(3);
    EXPECT_EQ(tutorial.getStep(), "5.0");
}

TEST_F(TutorialManagerTest, SubStepLivesAsLongAsItsStep)
{
    signIn(json::array(), 0);
    ASSERT_EQ(tutorial.getStep(), "1.0");
    tutorial.setStepData(1.3);
    EXPECT_EQ(tutorial.getStep(), "1.0");
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(1.3))
        << "the same step keeps its sub-step";

    // A null answer stores nothing: the step that comes back keeps its sub-step.
    signIn(nullptr);
    // The answer is null but curStep stays 1.0, so when the character returns the step counts as
    // unchanged and 1.3 survives.
    EXPECT_EQ(tutorial.getStep(), std::nullopt);
    EXPECT_EQ(tutorial.curStep(), "1.0");
    signIn(json::array(), 0);
    EXPECT_EQ(tutorial.getStep(), "1.0");
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(1.3));

    signIn({2, 3}, 0); // a different step
    EXPECT_EQ(tutorial.getStep(), "6.0");
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(0.0));

    tutorial.setStepData(6.2);
    // Setting the step directly follows the same rule as working it out: an equal value keeps 6.2,
    // a different one sets the sub-step back to 0.
    tutorial.setCurStep(std::string("6.0"));
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(6.2));
    tutorial.setCurStep(std::string("7.0"));
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(0.0));
}

TEST(TutorialSubStepTest, SubStepsAreExactAndOrderedAsDecimals)
{
    using vk::controller::TutorialSubStep;
    // Worked out at run time, as a screen advancing by one hundredth would: no rounding drift.
    EXPECT_EQ(TutorialSubStep::fromHundredths(220 + 10), TutorialSubStep(2.3));
    // Compared as decimals, so 4.5 means 450 hundredths and falls between 441 and 451; read as two
    // separate numbers, 41 would come after 5.
    EXPECT_EQ(TutorialSubStep(4.51).hundredths(), 451);
    EXPECT_LT(TutorialSubStep(4.41), TutorialSubStep(4.5)) << "the guardian lesson comes before the battle's";
    EXPECT_LT(TutorialSubStep(4.5), TutorialSubStep(4.51));
    EXPECT_LE(TutorialSubStep(8.1), TutorialSubStep(8.1));
    EXPECT_GT(TutorialSubStep(8.14), TutorialSubStep(8.1));
    // Trailing zeros are left off, so 9 has no decimals and 230 hundredths give 2.3, but the zero
    // in 10.05 must stay, as 5 hundredths would otherwise read as 5 tenths.
    const std::pair<TutorialSubStep, const char*> texts[] = {
        {TutorialSubStep(), "0"},        {TutorialSubStep(9), "9"},       {TutorialSubStep(2.3), "2.3"},
        {TutorialSubStep(4.51), "4.51"}, {TutorialSubStep(1.12), "1.12"}, {TutorialSubStep(10.05), "10.05"}};
    for (const auto& [step, text] : texts) {
        EXPECT_EQ(step.text(), text);
    }
}

TEST_F(TutorialManagerTest, EquipGuardianIsTheOnlyPseudoStep)
{
    // The character has quest 2 done, a guardian in inv and no guardian field; adding that field
    // below is the one difference, and it alone turns the answer.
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
    // No getStep comes before this call, so printStatus has to work out 9.0 itself; the second
    // call finds the same step and therefore keeps 9.5.
    tutorial.printStatus();
    tutorial.setStepData(9.5);
    tutorial.printStatus();
    EXPECT_TRUE(log.contains("INFO :: TutorialManager :: printStatus :: step >> 9.0 :: stepData >> 0"))
        << log.text();
    EXPECT_TRUE(log.contains("printStatus :: step >> 9.0 :: stepData >> 9.5")) << log.text();
}

// The lesson's overlays on a screen's layout, with the popups drawn and answered on a headless
// root stage.
class TutorialInterfaceTest : public TutorialManagerTest
{
protected:
    testing_support::TestClock clock;
    testing_support::TempDir dir;
    testing_support::HeadlessStage headless;
    vk::controller::Popup* popup = nullptr;
    std::shared_ptr<plat::Sprite> layout = std::make_shared<plat::Sprite>();
    std::map<std::string, std::shared_ptr<ButtonExtended>> buttons;
    std::map<std::string, int> presses;

    void SetUp() override
    {
        // The base comes first because it resets the language table, which would wipe the texts
        // parsed below.
        TutorialManagerTest::SetUp();
        testing_support::GeneratedAssets::write(dir.path());
        vk::data::Config::STATIC_SERVER = dir.path().string() + "/";
        vk::controller::LanguageManager::getInstance().parse(
            "btn18|OK\nt2_3|Open skills\nt2_6|Materials and gold\nt2_7|You own the scroll\n"
            "t2_7_1|Tap Train\nnet1|Network lost");
        auto& stage = headless.buildGameStage();
        stage.closeLoading(true);
        // Popup is a singleton too: a new instance starts with no open messages, which the counts
        // in the tests rely on.
        vk::controller::Popup::destroyInstance();
        popup = &vk::controller::Popup::getInstance();
        popup->setView(vk::mobile::view::PopupView::create(stage));
        layout->setName("layout");
        stage.addToLayer(vk::data::SceneData::L_PANEL, layout);
        signIn(lessonCharacter());
        hub->goldValue = 100;
        // Besides checking the character, this ask stores step 2.0. Without it, the first ask
        // inside a test would be a change of step and throw away the sub-step the test had just
        // set.
        ASSERT_EQ(tutorial.getStep(), "2.0");
    }
    void TearDown() override
    {
        vk::controller::Popup::destroyInstance();
        plat::BitmapFont::unregisterFont(vk::data::Config::FONT_NAME);
        TutorialManagerTest::TearDown();
    }

    // On the skill lesson: the scroll, the gold (set up above), the skill not learned yet.
    static json lessonCharacter()
    {
        return json{{"name", "Renka"}, {"completed", {2}}, {"inv", {{{"id", 1900001}, {"u", "s"}}}}};
    }
    void addButton(const std::string& name, double x, double y)
    {
        auto button = std::make_shared<ButtonExtended>(
            vk::mobile::utils::CommonAssets::textureOr("btn", 100, 40, 0x3070D0), name);
        button->setName(name);
        button->setX(x);
        button->setY(y);
        button->addEventListener(plat::Event::TRIGGERED, [this, name](plat::Event&) { ++presses[name]; });
        layout->addChild(button);
        buttons[name] = button;
    }
    std::vector<std::string> childNames() const
    {
        std::vector<std::string> names;
        for (const auto& child : layout->children()) {
            names.push_back(child->name());
        }
        return names;
    }
    // Null while no arrow is shown. The result shares ownership, so holding on to it would keep a
    // removed arrow alive.
    std::shared_ptr<plat::DisplayObject> arrow() const { return layout->getChildByName("arrow"); }
    // The message box on top once it has slid in.
    plat::DisplayObject* shownMessage()
    {
        clock.run(vk::mobile::view::PopupView::SLIDE_SECONDS + 0.05);
        return headless.find("PopupLayer/**/message");
    }
    bool update() { return tutorial.updateInterface({layout}); }
};

TEST_F(TutorialInterfaceTest, OnTheCharacterPagesOnlyTheSkillPageCanBeOpened)
{
    const char* pages[] = {"btnProfile", "btnSkill", "btnGear", "btnItem", "btnGuardian"};
    for (int i = 0; i < 5; ++i) {
        addButton(pages[i], 100 + 150 * i, 560);
    }
    tutorial.setStepData(2.2);
    ASSERT_TRUE(update());
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(2.3));

    const auto pointer = arrow();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(layout->getChildIndex(pointer.get()), layout->numChildren() - 1) << "on top of the layout";
    EXPECT_DOUBLE_EQ(pointer->x(), 270) << "btnSkill x + 20";
    EXPECT_DOUBLE_EQ(pointer->y(), 560);
    EXPECT_DOUBLE_EQ(pointer->scaleY(), -1) << "pointing down at the button";
    clock.frames(14);
    EXPECT_DOUBLE_EQ(pointer->y(), 546) << "bobbing";

    ASSERT_NE(shownMessage(), nullptr);
    EXPECT_EQ(headless.text("PopupLayer/**/txt"), "Open skills");
    ASSERT_TRUE(headless.answerPopup("OK"));

    for (const char* page : pages) {
        const bool skill = std::string(page) == "btnSkill";
        EXPECT_EQ(buttons[page]->enabled(), skill) << page;
        // An untouchable button is not hit at all, so the tap below returns false for the four
        // locked pages instead of just triggering nothing.
        EXPECT_EQ(buttons[page]->touchable(), skill) << page;
        EXPECT_EQ(bool(headless.tap(*buttons[page])), skill) << page;
    }
    EXPECT_EQ(presses, (std::map<std::string, int>{{"btnSkill", 1}}));
    // The first update moved the sub-step from 2.2 to 2.3, so repeating the call must not open a
    // second message or add another arrow.
    EXPECT_FALSE(update()) << "2.3 is the next screen's to act on";
}

TEST_F(TutorialInterfaceTest, PagesMissingFromTheLayoutAreSkipped)
{
    addButton("btnGear", 100, 560);
    tutorial.setStepData(2.2);
    ASSERT_TRUE(update());
    EXPECT_EQ(arrow(), nullptr) << "no skill page, no arrow";
    // Only the arrow depends on btnSkill: the other pages are still locked and the message still
    // opens.
    EXPECT_FALSE(buttons["btnGear"]->enabled());
    EXPECT_EQ(popup->openModalCount(), 1u);
}

TEST_F(TutorialInterfaceTest, TheSkillDetailIsExplainedOverAMaskInThreeMessages)
{
    // Added in this order so that the later move can be seen: the mask goes on top of the
    // children, then posMaterial, posCurrency and price are lifted above it, which leaves btnTrain
    // below although it was added last.
    addButton("btnClose", 880, 20);
    addButton("posMaterial", 100, 300);
    addButton("posCurrency", 100, 380);
    addButton("price", 200, 380);
    addButton("btnTrain", 400, 500);
    tutorial.setStepData(2.6);
    ASSERT_TRUE(update());
    EXPECT_EQ(tutorial.stepData(), vk::controller::TutorialSubStep(2.7));
    EXPECT_FALSE(buttons["btnClose"]->enabled()) << "no way out during the lesson";

    // "t2_6", raised; nothing on the layout yet.
    plat::DisplayObject* box = shownMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->y(), 150);
    EXPECT_EQ(headless.text("PopupLayer/**/txt"), "Materials and gold");
    // The overlays wait for the first message to be answered: the answer starts the next stage,
    // with no further updateInterface call.
    EXPECT_EQ(layout->getChildByName("bgmask"), nullptr);
    ASSERT_TRUE(headless.answerPopup("OK"));

    // "t2_7": the mask over the layout, the materials and the price above it, the arrow on top.
    EXPECT_EQ(childNames(), (std::vector<std::string>{"btnClose", "btnTrain", "bgmask", "posMaterial",
                                                      "posCurrency", "price", "arrow"}));
    // Weak, so that the test itself does not keep the arrow alive and expiry can show that nothing
    // else, such as its animation, still holds it.
    const std::weak_ptr<plat::DisplayObject> firstArrow = arrow();
    // The exact position is read before shownMessage runs the clock, since the arrow starts to
    // move as soon as frames pass.
    EXPECT_DOUBLE_EQ(arrow()->x(), 100);
    EXPECT_DOUBLE_EQ(arrow()->y(), 320) << "posMaterial y + 20";
    EXPECT_NEAR(arrow()->rotation(), std::numbers::pi / 2, 1e-12) << "pointing right";
    box = shownMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->y(), 150);
    EXPECT_EQ(headless.text("PopupLayer/**/txt"), "You own the scroll");
    EXPECT_LT(arrow()->y(), 320) << "bobbing";
    ASSERT_TRUE(headless.answerPopup("OK"));

    // "t2_7_1": mask and first arrow gone, the arrow on btnTrain.
    EXPECT_TRUE(firstArrow.expired()) << "removed and released";
    EXPECT_EQ(layout->getChildByName("bgmask"), nullptr);
    ASSERT_NE(arrow(), nullptr);
    EXPECT_DOUBLE_EQ(arrow()->x(), 440) << "btnTrain x + 40";
    EXPECT_DOUBLE_EQ(arrow()->y(), 500);
    EXPECT_DOUBLE_EQ(arrow()->scaleY(), -1);
    clock.frames(14);
    EXPECT_DOUBLE_EQ(arrow()->y(), 486) << "bobbing";
    ASSERT_NE(shownMessage(), nullptr);
    EXPECT_EQ(headless.text("PopupLayer/**/txt"), "Tap Train");
    ASSERT_TRUE(headless.answerPopup("OK"));
    EXPECT_EQ(popup->openModalCount(), 0u) << "the last message has nothing after it";

    EXPECT_TRUE(headless.tap("**/btnTrain"));
    EXPECT_EQ(presses["btnTrain"], 1);
    // The tap lands, unlike on the locked character pages, but a disabled button does not trigger,
    // so no entry appears in presses.
    EXPECT_TRUE(headless.tap("**/btnClose"));
    EXPECT_EQ(presses.count("btnClose"), 0u) << "still disabled: training is the way on";
}

TEST_F(TutorialInterfaceTest, AMessageClearedByAnotherPopupStillLeadsOn)
{
    addButton("posMaterial", 100, 300);
    addButton("btnTrain", 400, 500);
    tutorial.setStepData(2.6);
    ASSERT_TRUE(update());
    // Opens over the lesson's message and closes it together with itself. The lesson must treat
    // being cleared like being answered, or it would stop here with its later stages unreached.
    popup->message("Network lost");
    shownMessage();
    ASSERT_TRUE(headless.answerPopup("OK")) << "clears the lesson's message too";
    EXPECT_EQ(headless.text("PopupLayer/**/txt"), "You own the scroll");
    EXPECT_NE(layout->getChildByName("bgmask"), nullptr);

    // The same one stage later, with more at stake: the mask is up, and if the lesson ended here
    // nothing would take it down.
    popup->message("Network lost");
    shownMessage();
    ASSERT_TRUE(headless.answerPopup("OK"));
    EXPECT_EQ(layout->getChildByName("bgmask"), nullptr) << "never left under the mask";
    EXPECT_EQ(headless.text("PopupLayer/**/txt"), "Tap Train");
}

TEST_F(TutorialInterfaceTest, ALayoutClosedDuringTheLessonGetsNothingMore)
{
    addButton("posMaterial", 100, 300);
    tutorial.setStepData(2.6);
    ASSERT_TRUE(update());
    // The fixture's shared_ptr keeps the layout object alive, so the lesson cannot go by its
    // lifetime to learn that the screen is gone; it has to notice the closing itself before adding
    // the mask or opening the next message.
    layout->removeFromParent(true);
    shownMessage();
    ASSERT_TRUE(headless.answerPopup("OK"));
    EXPECT_EQ(layout->numChildren(), 0);
    EXPECT_EQ(popup->openModalCount(), 0u);
}

TEST_F(TutorialInterfaceTest, OtherStepsAndSubStepsChangeNothing)
{
    addButton("btnSkill", 100, 560);
    addButton("btnGear", 250, 560);
    addButton("btnClose", 880, 20);
    struct Case
    {
        const char* what;
        vk::controller::TutorialSubStep subStep;
        json record; // null: nobody signed in; an empty object: the skill lesson's character
        bool noLayout;
    };
    // 2.2 and 2.6 are the sub-steps acted on, so the first three cases try their neighbours; the
    // last three use an acting sub-step and take away the layout, the step 2.0 or the character.
    const Case cases[] = {
        {"sub-step 2.5", 2.5, json::object(), false},
        {"sub-step 2.3", 2.3, json::object(), false},
        {"sub-step 2.7", 2.7, json::object(), false},
        {"no layout", 2.2, json::object(), true},
        {"another step", 2.2, json{{"name", "Renka"}, {"completed", json::array()}}, false},
        {"nobody signed in", 2.6, nullptr, false},
    };
    for (const Case& c : cases) {
        signIn(c.record.is_object() && c.record.empty() ? lessonCharacter() : c.record);
        tutorial.getStep(); // settles the step: only updateInterface could change the sub-step now
        tutorial.setStepData(c.subStep);
        EXPECT_FALSE(tutorial.updateInterface({c.noLayout ? nullptr : layout})) << c.what;
        EXPECT_EQ(tutorial.stepData(), c.subStep) << c.what;
        EXPECT_EQ(childNames(), (std::vector<std::string>{"btnSkill", "btnGear", "btnClose"})) << c.what;
        for (const auto& [name, button] : buttons) {
            EXPECT_TRUE(button->enabled() && button->touchable()) << c.what << ": " << name;
        }
        EXPECT_EQ(popup->openModalCount(), 0u) << c.what;
    }
}

} // namespace
