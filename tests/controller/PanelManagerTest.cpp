/*
 * Checks how panels take the scene's place on the stage, how the first-visit help page opens, and
 * which character the profile pages use. Probe views write each step to a shared trace, and most
 * panel tests compare that trace to prove order as well as outcome. The managers are singletons
 * that outlive a test, so the fixtures reset them before and after. The help tests replace storage
 * and display with hooks, and so need neither a real save nor a real help page.
 */
#include "controller/PanelManager.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterFakes.h"
#include "controller/character/Player.h"
#include "data/Config.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/display/BitmapFont.h"
#include "support/GeneratedAssets.h"
#include "support/HeadlessStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "support/ViewProbes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace testing_support;
using nlohmann::json;
using view_probes::trace;
using vk::controller::GameManager;
using vk::controller::PanelManager;
using vk::data::Config;

namespace {

class PanelManagerTest : public ::testing::Test
{
protected:
    TestClock clock;
    TempDir dir;
    LogCapture log;
    view_probes::ProbeRegistration probes;
    HeadlessStage headless;
    vk::mobile::view::GameStage* stage = nullptr;
    PanelManager& panels = PanelManager::getInstance();

    void SetUp() override
    {
        GeneratedAssets::write(dir.path());
        // The trailing slash is part of the setting, which acts as a prefix for asset paths; here
        // it leads to the files just generated in the temporary directory.
        Config::STATIC_SERVER = dir.path().string() + "/";
        stage = &headless.buildGameStage();
        stage->closeLoading(true);
        // An instance left by an earlier test would carry its stage and help data along, so it is
        // dropped before a new one is created.
        GameManager::destroyInstance();
        GameManager::createInstance().gameStage = stage;
        panels.reset();
        vk::controller::TutorialManager::getInstance().reset();
        stage->addScene("ProbeScene");
        // Cleared last, so that building the first scene leaves no lines and each expected trace
        // starts with the test's own actions.
        trace().clear();
    }
    void TearDown() override
    {
        // Panels are reset while the GameManager and its stage still exist; the GameManager goes
        // after them.
        panels.reset();
        vk::controller::TutorialManager::getInstance().reset();
        GameManager::destroyInstance();
        plat::BitmapFont::unregisterFont(Config::FONT_NAME);
    }
};

TEST_F(PanelManagerTest, ShowPanelHidesTheSceneAndKeepsOneCurrentPanel)
{
    // Three states are told apart: no value before any panel was shown, an empty string after a
    // close, and otherwise the word given to showPanel.
    EXPECT_EQ(panels.curTab(), std::nullopt);
    panels.showPanel("ProbePanel", "FriendHub");
    EXPECT_EQ(stage->sceneObject()->parent(), nullptr) << "the scene is off the stage, alive";
    EXPECT_EQ(panels.curTab(), "FriendHub");
    auto first = panels.curPanel();

    panels.showPanel("ProbePanel");
    // On the second call the old panel is closed before the new one is constructed, so two current
    // panels never coexist. The scene's input is disabled again even though it is already hidden.
    EXPECT_EQ(trace(),
              (std::vector<std::string>{"disableInput scene1", "new panel1", "show panel1",
                                        "disableInput scene1", "close panel1", "new panel2", "show panel2"}));
    EXPECT_EQ(panels.curTab(), "FriendHub") << "a panel without a tab keeps the mode word";
    EXPECT_NE(panels.curPanel(), first);
    EXPECT_EQ(headless.find("PanelLayer/*")->name(), "panel2");
}

TEST_F(PanelManagerTest, AnUnknownPanelNameLeavesSceneAndPanelAsTheyWere)
{
    panels.showPanel("ProbePanel", "FriendHub");
    auto current = panels.curPanel();
    // Closing first puts the scene back and empties the mode word, which makes any side effect of
    // the failing call below visible.
    panels.closePanel(current);
    trace().clear();
    panels.showPanel("NoSuchPanel", "ArenaChallenge");
    EXPECT_EQ(stage->sceneObject()->parent(), stage->layer("SceneLayer").get());
    EXPECT_TRUE(trace().empty()) << "the scene keeps its input: nothing was hidden";
    EXPECT_EQ(panels.curPanel(), nullptr);
    EXPECT_EQ(panels.curTab(), "") << "nor the mode word taken";
    EXPECT_TRUE(log.contains("ERROR :: PanelManager :: showPanel :: no view class registered >> NoSuchPanel"))
        << log.text();

    // Over an open panel: it stays current and on the stage.
    panels.showPanel("ProbePanel");
    current = panels.curPanel();
    trace().clear();
    panels.showPanel("NoSuchPanel");
    EXPECT_EQ(panels.curPanel(), current);
    EXPECT_TRUE(trace().empty());
    // Overlays follow the same rule: an unknown name yields null and touches nothing.
    EXPECT_EQ(panels.overlayPanel("NoSuchPanel"), nullptr);
    EXPECT_TRUE(trace().empty());
}

TEST_F(PanelManagerTest, AClassThatIsNoPanelGivesTheSceneBack)
{
    // Unlike an unknown name, this class is found, so the scene is already hidden when the object
    // turns out not to be a panel. The failure must therefore undo that before the exception
    // leaves, or the player would face an empty stage without input.
    EXPECT_THROW(panels.showPanel("PlainSprite"), std::logic_error);
    EXPECT_EQ(stage->sceneObject()->parent(), stage->layer("SceneLayer").get());
    EXPECT_EQ(trace(), (std::vector<std::string>{"disableInput scene1", "enableInput scene1"}));
    EXPECT_EQ(panels.curPanel(), nullptr);
}

TEST_F(PanelManagerTest, ClosingTheCurrentPanelBringsTheSceneBackAndEmptiesTheHandOver)
{
    panels.showPanel("ProbePanel", "item");
    // data() returns a reference to the value handed from one panel to the next; closing must
    // reset it to null so that a later panel does not pick up stale state.
    panels.data() = 1900054;
    panels.closePanel(panels.curPanel());
    EXPECT_EQ(panels.curPanel(), nullptr);
    EXPECT_EQ(stage->sceneObject()->parent(), stage->layer("SceneLayer").get());
    EXPECT_EQ(trace().back(), "enableInput scene1");
    EXPECT_EQ(panels.curTab(), "");
    EXPECT_TRUE(panels.data().is_null());
}

TEST_F(PanelManagerTest, ClosingAnotherPanelLeavesTheSceneHiddenYetEmptiesTheHandOver)
{
    panels.showPanel("ProbePanel", "invite");
    // The overlay is the second panel built, hence "panel2" in the trace below, while panel1
    // remains current.
    auto overlay = panels.overlayPanel("ProbePanel");
    EXPECT_NE(overlay, panels.curPanel()) << "an overlay panel is not current";
    panels.data() = "state";
    panels.closePanel(overlay);
    EXPECT_EQ(trace().back(), "close panel2");
    EXPECT_NE(panels.curPanel(), nullptr);
    EXPECT_EQ(stage->sceneObject()->parent(), nullptr);
    // The hand-over is emptied by closing a panel of either kind, but only closing the current one
    // brings the scene back.
    EXPECT_EQ(panels.curTab(), "");
    EXPECT_TRUE(panels.data().is_null());
}

TEST_F(PanelManagerTest, ClearPanelsRemovesEverythingOnThePanelLayerAndKeepsTheHandOver)
{
    panels.showPanel("ProbePanel", "QuestPanel");
    panels.data() = 7;
    // A plain sprite rather than a panel, to show that clearing works on the whole layer and
    // disposes what it finds there.
    auto dialog = std::make_shared<plat::Sprite>();
    stage->addToLayer("PanelLayer", dialog);
    panels.clearPanels();
    EXPECT_EQ(trace().back(), "close panel1");
    EXPECT_EQ(panels.curPanel(), nullptr);
    EXPECT_EQ(stage->layer("PanelLayer")->numChildren(), 0);
    EXPECT_TRUE(dialog->isDisposed());
    // This is the difference from closePanel: the mode word and data survive, so they can still be
    // read after the clear.
    EXPECT_EQ(panels.curTab(), "QuestPanel");
    EXPECT_EQ(panels.data(), 7);
}

TEST_F(PanelManagerTest, TheSceneSwitchClearsThePanels)
{
    // Puts the probe under the name changeScene asks for, so the real switch runs with a view that
    // writes to the trace.
    vk::mobile::view::GameStage::registerView<view_probes::ProbeScene>("MainScene");
    panels.showPanel("ProbePanel");
    GameManager::i()->changeScene("MainScene");
    // The registry is shared by the whole process, so the probe is taken out again before it can
    // affect other tests.
    plat::ClassRegistry::instance().remove("korvane.vk.mobile.view.MainScene");
    // The panel closes before the old scene does, and no "enableInput scene1" appears between
    // them: a scene about to be closed is not given its input back.
    EXPECT_EQ(trace(),
              (std::vector<std::string>{"disableInput scene1", "new panel1", "show panel1", "close panel1",
                                        "close scene1", "new scene2", "show scene2"}));
    EXPECT_EQ(panels.curPanel(), nullptr);
    EXPECT_EQ(stage->layer("PanelLayer")->numChildren(), 0);
}

class HelpTest : public PanelManagerTest
{
protected:
    // Saves and page openings share one list, so their order can be checked too.
    std::vector<std::string> calls;
    // Stands in for the stored record of visited panels: the load hook returns it and the save
    // hook replaces it, so it carries over from one setupHelp call to the next.
    json status = json::object();
    std::shared_ptr<plat::Sprite> ui;
    std::shared_ptr<vk::mobile::elements::ButtonExtended> button;

    // A fresh layout with a help button, as each panel builds one.
    void newLayout()
    {
        ui = std::make_shared<plat::Sprite>();
        button = std::make_shared<vk::mobile::elements::ButtonExtended>(
            vk::mobile::utils::CommonAssets::textureOr("btn_help", 40, 40, 0x2060C0));
        button->setName("btnHelp");
        ui->addChild(button);
        stage->addToLayer("MenuLayer", ui);
    }

    void SetUp() override
    {
        // Must come first: the layout needs the stage and the help data needs the GameManager,
        // both of which the base creates.
        PanelManagerTest::SetUp();
        panels.hooks.showHelp = [&](const json& entry) {
            calls.push_back("show " + entry.value("title", ""));
        };
        panels.hooks.loadHelpStatus = [&] { return status; };
        panels.hooks.saveHelpStatus = [&](const json& map) {
            calls.push_back("save " + map.dump());
            status = map;
        };
        newLayout();
        GameManager::i()->helpData() = {{"GearPanel", {{"url", "help/gear.png"}, {"title", "Gear"}}}};
    }
};

TEST_F(HelpTest, FirstVisitOutsideTheTutorialIsRecordedThenOpensThePage)
{
    panels.setupHelp("GearPanel", ui.get());
    // The visit is saved before the page opens. The saved map holds the panel name with the value
    // 1.
    EXPECT_EQ(calls, (std::vector<std::string>{R"(save {"GearPanel":1})", "show Gear"}));
    EXPECT_TRUE(button->visible());
    EXPECT_TRUE(button->enabled());

    calls.clear();
    // A second visit gets a new layout and button, so only the saved status can tell setupHelp
    // that the page was already shown.
    ui->removeFromParent(true);
    newLayout();
    panels.setupHelp("GearPanel", ui.get());
    EXPECT_TRUE(calls.empty()) << "later visits only offer the button";
    ASSERT_TRUE(headless.tap(*button));
    EXPECT_EQ(calls, (std::vector<std::string>{"show Gear"}));
}

TEST_F(HelpTest, NoEntryOrNoHelpDataHidesTheButton)
{
    // Covers help data that is null as a whole and help data that has entries, but none for this
    // panel.
    for (json help : {json(nullptr), json{{"OtherPanel", {{"url", "x.png"}}}}}) {
        GameManager::i()->helpData() = help;
        // Switched on again for each round, since the round before left the button hidden and the
        // checks would otherwise pass without setupHelp doing anything.
        button->setVisible(true);
        button->setEnabled(true);
        panels.setupHelp("GearPanel", ui.get());
        EXPECT_FALSE(button->visible()) << help.dump();
        EXPECT_FALSE(button->enabled()) << help.dump();
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(HelpTest, ALayoutWithoutAHelpButtonGetsNothing)
{
    auto plain = std::make_shared<plat::Sprite>();
    panels.setupHelp("GearPanel", plain.get());
    // A null layout is accepted as well and ends the call early.
    panels.setupHelp("GearPanel", nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(plain->hasEventListener(plat::Event::TRIGGERED));
}

// A signed-in character that has or has not finished its first quest.
struct FirstQuest : vk::controller::TutorialManager::Source
{
    // Flipped by the test while the tutorial already holds this source, which moves the character
    // past the tutorial without a new setup.
    bool done = false;
    bool signedIn() const override { return true; }
    std::vector<int> completedQuests() const override
    {
        // The finished list is deliberately out of numeric order, with quest 1 fourth, so a check
        // of only the first or last entry would not find it.
        return done ? std::vector<int>{2, 3, 4, 1, 5} : std::vector<int>{};
    }
    bool learnedSkill(int) const override { return false; }
    int countItem(int) const override { return 0; }
    int guardiansInBag() const override { return 0; }
    int equippedGuardians() const override { return 0; }
    std::string name() const override { return "Renka"; }
    int gold() const override { return 0; }
    int jade() const override { return 0; }
    int runningQuest() const override { return 0; }
};

TEST_F(HelpTest, DuringTheTutorialNothingIsRecordedOrOpened)
{
    auto character = std::make_shared<FirstQuest>();
    vk::controller::TutorialManager::getInstance().setSource(character);
    panels.setupHelp("GearPanel", ui.get());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(button->visible()) << "the button is still offered";

    character->done = true; // tutorial over
    panels.setupHelp("GearPanel", ui.get());
    // The visit during the tutorial was not saved, so this one still counts as the first. The last
    // entry is read because the save is recorded ahead of it.
    EXPECT_EQ(calls.back(), "show Gear") << "the page opens on the first visit after the tutorial";
}

} // namespace

namespace {

class ProfileCharacterTest : public character_fakes::CharacterTest
{
protected:
    PanelManager& panels = PanelManager::getInstance();
    LogCapture log;
    void SetUp() override
    {
        CharacterTest::SetUp();
        panels.reset();
    }
    void TearDown() override
    {
        // The held character is let go before the base fixture takes down what it set up.
        panels.reset();
        CharacterTest::TearDown();
    }
    static std::shared_ptr<vk::controller::character::Player> player(int id)
    {
        // The id is given twice, to the object and to its record, so that the two agree.
        return std::make_shared<vk::controller::character::Player>(id,
                                                                   std::make_shared<json>(json{{"id", id}}));
    }
};

TEST_F(ProfileCharacterTest, AnotherPlayersPagesHoldThatPlayerUntilReplaced)
{
    auto self = player(100002000);
    // The hook returns a bare pointer, so ownership of the signed-in character stays with this
    // test.
    panels.hooks.mainChar = [&] { return self.get(); };
    EXPECT_EQ(panels.profileCharacter(), self.get()) << "without one held, the signed-in character";

    auto friendA = player(100002001);
    auto friendB = player(100002002);
    panels.setProfileCharacter(friendA);
    panels.setProfileCharacter(friendA);
    EXPECT_EQ(log.count("dispose"), 0u) << "holding the same character again keeps it";
    panels.setProfileCharacter(friendB);
    EXPECT_EQ(panels.profileCharacter(), friendB.get());
    // Each disposal is counted by its log line: none when friendA is set twice, one when friendB
    // replaces it, and a second when null releases friendB.
    EXPECT_EQ(log.count("dispose"), 1u) << log.text();
    panels.setProfileCharacter(nullptr);
    EXPECT_EQ(log.count("dispose"), 2u);
    EXPECT_EQ(panels.profileCharacter(), self.get());
}

} // namespace
