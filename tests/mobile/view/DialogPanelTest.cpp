// The story dialog played through the screen harness with the real quest runner: the runner finds
// it by its name, lines go to the box of their speaker (A, A, B and A, B, A), a hidden dialog
// opens its top box again with the pop-in, taps before the first line and a double tap move the
// story on no more than one step.
#include "mobile/view/DialogPanel.h"

#include "controller/QuestManager.h"
#include "data/NPCData.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/ScreenTest.h"
#include "mobile/view/ViewCatalog.h"
#include "platform/core/ClassRegistry.h"

using namespace screen_test;
using vk::controller::QuestManager;
using vk::mobile::view::DialogPanel;

namespace {

constexpr int A = 20002;
constexpr int B = 20003;

class DialogPanelTest : public ScreenTest
{
protected:
    QuestManager& quests = QuestManager::getInstance();

    void SetUp() override
    {
        ScreenTest::SetUp();
        const vk::mobile::view::ViewCatalog::View* view = vk::mobile::view::ViewCatalog::find("DialogPanel");
        ASSERT_NE(view, nullptr) << "the dialog is a built view";
        plat::ClassRegistry::instance().add<plat::DisplayObject>(
            std::string(vk::mobile::view::GameStage::VIEW_PACKAGE) + "DialogPanel", view->make);
        vk::controller::LanguageManager::getInstance().parse("d1|One\nd2|Two\nd3|Three\nd4|Four\nd5|Five");
        signIn();
    }
    void TearDown() override
    {
        QuestManager::destroyInstance();
        ScreenTest::TearDown();
    }

    // A quest whose flow is these dialog lines, each {speaker, language key}; its first line shown.
    void play(const std::vector<std::pair<int, std::string>>& lines)
    {
        quests.initQuest(7);
        quests.questFlow = json::array();
        for (const auto& [npc, key] : lines) {
            quests.questFlow.push_back({{"type", QuestManager::STEP_DIALOG}, {"npc", npc}, {"dialog", key}});
        }
        ASSERT_TRUE(quests.runQuest());
    }
    DialogPanel* dialog() const { return dynamic_cast<DialogPanel*>(screen->find("PanelLayer/DialogPanel")); }
    std::string box(int index) const { return "PanelLayer/DialogPanel/box" + std::to_string(index); }
    bool shows(int index) const { return screen->find(box(index)) != nullptr; }
    std::string text(int index) const { return screen->text(box(index) + "/dialog"); }
    std::vector<int> head(int index) const { return screen->iconIds(box(index) + "/posHead"); }
    static int face(int npc) { return vk::data::NPCData::get(npc)->head; }
    // A tap once the line has stood long enough to be read.
    void tapOn()
    {
        screen->stepSeconds(DialogPanel::READ_GUARD + 0.05);
        screen->tapAt(480, 320);
    }
};

} // namespace

TEST_F(DialogPanelTest, ASpeakersSecondLineReplacesTheFirstAndTheNextSpeakerTakesTheOtherBox)
{
    play({{A, "d1"}, {A, "d2"}, {B, "d3"}, {A, "d4"}});
    ASSERT_NE(dialog(), nullptr) << "the runner made it by its name";
    EXPECT_DOUBLE_EQ(screen->alpha("PanelLayer/DialogPanel/bgmask"), 0.6);
    EXPECT_DOUBLE_EQ(screen->alpha("PanelLayer/DialogPanel/commonbg"), 0.5);

    // The first speaker opens the top box, popping it in from nothing over 0.3 s.
    EXPECT_TRUE(shows(0));
    EXPECT_FALSE(shows(1));
    EXPECT_EQ(text(0), "One");
    EXPECT_EQ(head(0), std::vector<int>{face(A)});
    EXPECT_DOUBLE_EQ(screen->find(box(0))->scaleX(), 0);
    EXPECT_DOUBLE_EQ(screen->ownAlpha(box(0)), 0);
    screen->stepSeconds(DialogPanel::POP_SECONDS + 0.02);
    EXPECT_DOUBLE_EQ(screen->find(box(0))->scaleX(), 1);
    EXPECT_DOUBLE_EQ(screen->ownAlpha(box(0)), 1);
    EXPECT_DOUBLE_EQ(screen->find(box(0) + "/posHead")->scaleX(), -1) << "the top speaker faces left";
    EXPECT_DOUBLE_EQ(screen->alpha(box(0) + "/panel"), 0.7);

    tapOn();
    EXPECT_EQ(text(0), "Two") << "the same speaker goes on in the same box";
    EXPECT_FALSE(shows(1));
    EXPECT_DOUBLE_EQ(screen->ownAlpha(box(0)), 1);

    tapOn();
    EXPECT_TRUE(shows(1));
    EXPECT_EQ(text(1), "Three");
    EXPECT_EQ(head(1), std::vector<int>{face(B)});
    EXPECT_DOUBLE_EQ(screen->ownAlpha(box(0)), 0.4) << "the last speaker's box waits dimmed";
    EXPECT_EQ(text(0), "Two");

    // A again: back into the top box, at full alpha at once and without the pop-in.
    screen->stepSeconds(DialogPanel::POP_SECONDS);
    tapOn();
    EXPECT_EQ(text(0), "Four");
    EXPECT_DOUBLE_EQ(screen->ownAlpha(box(0)), 1);
    EXPECT_DOUBLE_EQ(screen->find(box(0))->scaleX(), 1);
    EXPECT_DOUBLE_EQ(screen->ownAlpha(box(1)), 0.4);
    EXPECT_EQ(dialog()->currentBox(), 0);
    EXPECT_EQ(dialog()->currentSpeaker(), A);
}

TEST_F(DialogPanelTest, AfterAHideTheNextLineOpensTheTopBoxAgainWithThePopIn)
{
    play({{A, "d1"}, {B, "d2"}, {B, "d3"}});
    tapOn();
    ASSERT_TRUE(shows(1));
    std::weak_ptr<plat::DisplayObject> kept = dialog()->weak_from_this();
    dialog()->hide(); // as the runner does before a battle
    EXPECT_EQ(screen->find("PanelLayer/DialogPanel"), nullptr) << "off the layer";
    ASSERT_FALSE(kept.expired()) << "kept for the next dialog step";
    screen->gameStage().clearPanels();
    ASSERT_FALSE(kept.expired()) << "a scene change does not take a hidden dialog";

    // The runner puts it back for the next line; B speaks again, yet as a new story's first line.
    ASSERT_TRUE(quests.runQuest());
    ASSERT_EQ(dialog(), kept.lock().get());
    EXPECT_TRUE(shows(0));
    EXPECT_FALSE(shows(1)) << "the other box was taken off";
    EXPECT_EQ(text(0), "Three");
    EXPECT_EQ(head(0), std::vector<int>{face(B)});
    EXPECT_DOUBLE_EQ(screen->find(box(0))->scaleX(), 0) << "popping in again";
    screen->stepSeconds(DialogPanel::POP_SECONDS + 0.02);
    EXPECT_DOUBLE_EQ(screen->ownAlpha(box(0)), 1);
}

TEST_F(DialogPanelTest, ATapBeforeTheFirstLineAsksForNothing)
{
    quests.initQuest(7);
    quests.questFlow = json::array({{{"type", QuestManager::STEP_DIALOG}, {"npc", A}, {"dialog", "d1"}}});
    auto made = std::dynamic_pointer_cast<DialogPanel>(screen->gameStage().addPanel("DialogPanel"));
    ASSERT_NE(made, nullptr);
    made->show();
    screen->tapAt(480, 320);
    screen->stepSeconds(1);
    screen->tapAt(480, 320);
    EXPECT_EQ(screen->findAll("PanelLayer/DialogPanel").size(), 1u)
        << "the runner was never asked for a line";
    EXPECT_FALSE(shows(0));
    EXPECT_FALSE(shows(1));
}

TEST_F(DialogPanelTest, ADoubleTapMovesTheStoryOnOneLine)
{
    play({{A, "d1"}, {B, "d2"}, {A, "d3"}});
    tapOn();
    ASSERT_EQ(text(1), "Two");
    screen->tapAt(480, 320);
    EXPECT_EQ(dialog()->currentBox(), 1) << "a tap while the line comes in does not skip it";

    screen->stepSeconds(DialogPanel::READ_GUARD + 0.05);
    screen->tapAt(480, 320);
    screen->tapAt(480, 320);
    ASSERT_NE(dialog(), nullptr) << "the story did not run on to its end";
    EXPECT_EQ(text(0), "Three");
    EXPECT_EQ(dialog()->currentBox(), 0);
    EXPECT_DOUBLE_EQ(screen->ownAlpha(box(1)), 0.4);
}

TEST_F(DialogPanelTest, CloseReleasesTheBoxesAndTheDialog)
{
    play({{A, "d1"}, {B, "d2"}});
    tapOn();
    std::shared_ptr<DialogPanel> panel = std::dynamic_pointer_cast<DialogPanel>(dialog()->shared_from_this());
    std::weak_ptr<plat::DisplayObject> top = screen->find(box(0))->weak_from_this();
    std::weak_ptr<plat::DisplayObject> watched = panel;
    panel->hide();
    panel->close();
    panel.reset();
    QuestManager::destroyInstance(); // the runner lets go of it too
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(top.expired()) << "a box off the dialog goes with it";
}

TEST_F(DialogPanelTest, AFirstLineOfNoSpeakerStillShows)
{
    // A step without an NPC reads as speaker 0, the "nobody yet" of a fresh dialog.
    play({{0, "d1"}, {A, "d2"}});
    ASSERT_TRUE(shows(0));
    EXPECT_EQ(text(0), "One");
    EXPECT_TRUE(head(0).empty()) << "no face for nobody";
    tapOn();
    EXPECT_EQ(text(1), "Two");
}
