// The panel base played through the screen harness: a small shop panel written the way every
// panel is (children bound once the layout is ready, one handler per control: tutorial gate,
// sound, local change, one server call), its slide in and out, the close that switches input off
// first, the guard that keeps a list's drag from counting as a tap, and the character pages' tab
// bar on the packaged "InventoryPanel" symbol with its trainable-skill arrow and the skill
// lesson's overlays.
#include "mobile/view/PanelCore.h"

#include "controller/character/Player.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/ScreenTest.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/List.h"
#include "platform/ui/ListItemRenderer.h"
#include "support/ViewProbes.h"

#include <numbers>

using namespace screen_test;
using vk::controller::Account;
using vk::controller::PanelManager;
using vk::controller::TutorialManager;
using vk::controller::TutorialSubStep;
using vk::mobile::elements::ButtonExtended;
using vk::mobile::utils::UICreator;
using vk::mobile::view::PanelCore;

namespace {

// One row of the shop's list: a plate that takes touches.
class GoodsRow : public plat::ui::ListItemRenderer
{
public:
    GoodsRow()
    {
        setName("row");
        // The plate gives the row a body of 380 by 50 to hit. Its height also sets how far the
        // list can scroll.
        addChild(std::make_shared<plat::Quad>(380, 50, 0x604020));
    }

protected:
    // Nothing of the data is drawn, as the tests tell rows apart by their index.
    void commitData() override {}
};

// The pattern of every panel, on a shop: bind the children when the layout is ready, one handler
// per control, the list guarded against drags.
class ExamplePanel : public PanelCore
{
public:
    // The signed-in player starts with 100 gold, so one purchase leaves 90.
    static constexpr int PRICE = 10;

    ExamplePanel() : PanelCore("ExamplePanel") {}

    // An entry is the balance after the purchase, not the price: buying at 100 gold records 90.
    // The vector stands in for the call to the server, so its size is the number of calls made.
    std::vector<int> serverCalls; // the gold sent with each purchase
    std::vector<int> rowsTapped;
    // Layouts readied, of every shop of the test (a released one cannot be asked).
    static inline int readies = 0;

protected:
    // The order matters: the base goes first, then the children are bound and the list is filled,
    // and input is enabled last. Were input on earlier, a tap could reach a handler while _gold or
    // _list is still null.
    void uiReady() override
    {
        PanelCore::uiReady();
        ++readies;
        _gold = _ui->child<plat::TextField>("gold");
        _list = UICreator::createList("list", 400, 300, "vertical");
        // The factory is set before the data, so that the rows made for the data are GoodsRow
        // objects.
        _list->setItemRendererFactory([] { return std::make_shared<GoodsRow>(); });
        json rows = json::array();
        // Thirty rows of 50 need at least 1500 in a list 300 high, which leaves plenty of room for
        // the drags of the scrolling test.
        for (int i = 0; i < 30; ++i) {
            rows.push_back({{"id", i}});
        }
        _list->setDataProvider(rows);
        _ui->child<plat::Sprite>("posList")->addChild(_list);
        // Without the guard, the finger lifting at the end of a drag would count as a tap on the
        // row beneath it.
        guardScrolling(*_list);
        showGold();
        enableInput();
    }
    void eventTriggered(plat::Event& e) override
    {
        PanelCore::eventTriggered(e);
        // Row 0 is a valid answer and a negative number means that no row was tapped, hence the
        // comparison with 0 and not a plain truth test.
        if (const int row = tappedRow(e, *_list); row >= 0) {
            onRowTapped(row);
        }
    }
    void buttonHandler(plat::Event& e) override
    {
        // Works from the name of the pressed control. A name that matches neither branch does
        // nothing, not even a sound.
        const std::string button = pressed(e);
        if (button == "btnBuy") {
            onBuyTriggered();
        } else if (button == "btnClose") {
            onCloseTriggered();
        }
    }

private:
    std::shared_ptr<plat::TextField> _gold;
    std::shared_ptr<plat::ui::List> _list;

    void onRowTapped(int row)
    {
        playSound(SELECT);
        rowsTapped.push_back(row);
    }
    void onBuyTriggered()
    {
        Account& account = Account::getInstance();
        // Both refusals come before anything is changed: a current tutorial step, or less gold
        // than the price. Exactly 10 gold is enough and leaves 0.
        if (TutorialManager::getInstance().getStep() || account.gold() < PRICE) {
            playSound(FORBID);
            return;
        }
        playSound(SELECT);
        // The gold is taken locally and shown before the call is recorded, so the balance sent is
        // the one the player already sees.
        account.setGold(account.gold() - PRICE);
        showGold();
        serverCalls.push_back(account.gold());
    }
    void onCloseTriggered()
    {
        playSound(SELECT);
        closePanel();
    }
    void showGold() { _gold->setText(std::to_string(Account::getInstance().gold())); }
};

// A character page on the packaged layout: the tab bar and nothing else.
class PageProbe : public PanelCore
{
public:
    // The page name and the layout name are separate: several pages share the "InventoryPanel"
    // layout, and the page name decides which tab counts as its own.
    explicit PageProbe(const std::string& page, const std::string& uiName = "InventoryPanel")
        : PanelCore(page, uiName)
    {
    }

protected:
    void uiReady() override
    {
        PanelCore::uiReady();
        // The tabs are labelled and switched on or off before input is enabled, so a tap cannot
        // reach a tab that is about to be turned off.
        setupNavigation();
        enableInput();
    }
    void buttonHandler(plat::Event& e) override
    {
        playSound(SELECT);
        navigateTo(pressed(e));
    }
};

// The skill page as the panel manager opens it by name.
class SkillPageProbe : public PageProbe
{
public:
    // registerView is given just the type, so the view needs a constructor without arguments, and
    // the page name is fixed here.
    SkillPageProbe() : PageProbe("SkillPanel") {}
};

class PanelCoreTest : public ScreenTest
{
protected:
    PanelManager& panels = PanelManager::getInstance();

    // The constructor runs before SetUp, so the flag is already in place when ScreenTest::SetUp
    // runs.
    PanelCoreTest() { checkAssets = false; }

    void SetUp() override
    {
        ScreenTest::SetUp();
        // These counters are static and would carry over from one test to the next. Starting from
        // 0 lets a test expect one readied layout, or names such as "scene1" and "panel1".
        ExamplePanel::readies = 0;
        view_probes::ProbeScene::count() = 0;
        view_probes::ProbePanel::count() = 0;
        loadMovie(testMovie("panels"));
        loadMovie(packagedMovie("InventoryPanel"));
        vk::mobile::view::GameStage::registerView<ExamplePanel>("ExamplePanel");
        vk::mobile::view::GameStage::registerView<view_probes::ProbeScene>("ProbeScene");
        // A scene has to be on the stage first, because the tests watch it leave when a panel
        // opens and return when the panel closes.
        screen->gameStage().addScene("ProbeScene");
        signIn();
    }

    // Opens a panel through the panel manager and lets its layout come in.
    template <class T = ExamplePanel> T& open(const std::string& name = "ExamplePanel")
    {
        panels.showPanel(name);
        auto* panel = dynamic_cast<T*>(panels.curPanel().get());
        EXPECT_NE(panel, nullptr) << name;
        settle();
        return *panel;
    }
    // A page of the tab bar put on the panel layer, its layout come in.
    std::shared_ptr<PageProbe> openPage(const std::string& page, const std::string& uiName = "InventoryPanel")
    {
        auto probe = std::make_shared<PageProbe>(page, uiName);
        // This goes past the panel manager, which therefore does not count the page as its current
        // panel. That is why show() is called here, and why callers close the page themselves.
        screen->gameStage().addToLayer("PanelLayer", probe);
        probe->show();
        settle();
        return probe;
    }
    plat::DisplayObject* sceneOnStage() const
    {
        plat::DisplayObject* scene = screen->gameStage().sceneObject().get();
        // The stage keeps its scene object while a panel covers it and merely takes it off the
        // display. Having no parent is what tells "off the stage" from "on it".
        return scene && scene->parent() ? scene : nullptr;
    }
    // Skill records of the training lesson; learnable when the bag holds their scroll.
    void giveSkills()
    {
        GameManager& hub = *GameManager::i();
        json skills = json::array();
        for (int id : {2100101, 2100108}) {
            json skill = {
                {"id", id}, {"trainable", 1}, {"dependency", 0}, {"material", "1900001"}, {"gold", 100}};
            // The same record goes in twice, as an asset that can be looked up by id and as an
            // entry of the skill list, so both views of a skill agree.
            hub.putAssetRecord(21, id, skill);
            skills.push_back(skill);
        }
        hub.setSkillData(skills);
    }
    // The id is the one the skills name as their material, there written as the text "1900001" and
    // here as a number. This item in the bag is what makes them trainable.
    static json scroll() { return json::array({{{"id", 1900001}, {"u", "s1"}}}); }
};

} // namespace

TEST_F(PanelCoreTest, APanelSlidesInOverTheDimmedStageAndItsControlsWork)
{
    auto& shop = open();
    EXPECT_EQ(sceneOnStage(), nullptr) << "the scene is off the stage while the panel is up";
    const auto parts = screen->findAll("PanelLayer/ExamplePanel/*");
    // The star matches direct children only: the mask and the three layers make four.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0]->name(), "bgmask") << "the mask lies under the three layers";
    EXPECT_EQ(parts[1]->name(), "backgroundLayer");
    EXPECT_DOUBLE_EQ(screen->alpha("PanelLayer/ExamplePanel/bgmask"), 0.6);
    EXPECT_DOUBLE_EQ(screen->alpha("PanelLayer/ExamplePanel/backgroundLayer/Panel.ExamplePanel"), 1.0);
    EXPECT_DOUBLE_EQ(screen->find("**/Panel.ExamplePanel")->x(), 0) << "the slide-in has ended";
    EXPECT_TRUE(screen->isVisible("**/posBackground/panelbg"));
    EXPECT_FALSE(screen->isVisible("**/btnHelp")) << "no help page before login";
    EXPECT_EQ(ExamplePanel::readies, 1);

    ASSERT_TRUE(screen->tap("**/btnBuy"));
    EXPECT_EQ(shop.serverCalls, std::vector<int>{90});
    EXPECT_EQ(screen->text("**/gold"), "90");
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"select"});

    // 5 is below the price of 10, so the second tap is refused: the list of calls stays at one
    // entry and the last sound is "forbid".
    Account::getInstance().setGold(5);
    ASSERT_TRUE(screen->tap("**/btnBuy"));
    EXPECT_EQ(shop.serverCalls.size(), 1u) << "refused: too little gold";
    EXPECT_EQ(screen->sounds().back(), "forbid");
}

TEST_F(PanelCoreTest, ClosingSlidesOutWithInputOffAndThenReleasesEverything)
{
    auto& shop = open();
    // Weak pointers let the test watch the panel and its layout without keeping them alive. A
    // strong one would make the release checks below fail.
    const std::weak_ptr<plat::DisplayObject> panel = shop.weak_from_this();
    const std::weak_ptr<plat::DisplayObject> layout = screen->find("**/Panel.ExamplePanel")->weak_from_this();
    ASSERT_TRUE(screen->tap("**/btnClose"));
    // The manager lets go of the panel at the tap, while the panel itself stays on its layer until
    // the slide-out ends.
    EXPECT_EQ(panels.curPanel(), nullptr);
    EXPECT_NE(sceneOnStage(), nullptr) << "the scene is back at once";
    EXPECT_EQ(screen->find("PanelLayer/ExamplePanel/bgmask"), nullptr) << "the mask goes at once";
    EXPECT_TRUE(shop.closing());

    // A second tap during the slide-out reaches nothing of the panel.
    screen->step(6);
    EXPECT_FALSE(screen->tap("**/btnClose"));
    EXPECT_FALSE(screen->tap("**/btnBuy"));
    EXPECT_TRUE(shop.serverCalls.empty());
    // The single "select" belongs to the tap that closed the panel. The two later taps added no
    // sound, so no handler ran.
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"select"});

    screen->stepSeconds(0.1);
    EXPECT_GT(screen->find("**/Panel.ExamplePanel")->x(), 100) << "sliding out to the right";
    EXPECT_LT(screen->alpha("**/Panel.ExamplePanel"), 0.8);
    screen->stepSeconds(0.15);
    EXPECT_TRUE(panel.expired()) << "released once the slide-out ended";
    EXPECT_TRUE(layout.expired());
    EXPECT_EQ(screen->gameStage().layer("PanelLayer")->numChildren(), 0);
}

TEST_F(PanelCoreTest, APanelClosedBeforeItsLayoutWasAskedForGoesAtOnce)
{
    auto panel = std::make_shared<ExamplePanel>();
    screen->gameStage().addToLayer("PanelLayer", panel);
    // Nothing was shown yet, so there is nothing to slide out, and the panel is disposed within
    // the call, without waiting for a frame.
    panel->close();
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(panel->numChildren(), 0);
    // A repeated close must do no harm, and a late show must not ask for the layout: after
    // settling, readies is still 0.
    panel->close();
    panel->show();
    settle();
    EXPECT_EQ(ExamplePanel::readies, 0) << "a released panel shows nothing more";
}

TEST_F(PanelCoreTest, APanelClosedWhileItsLayoutBuildsNeverTurnsInputOn)
{
    // There is no settle() between opening and closing, so the layout is still on its way when the
    // panel closes.
    panels.showPanel("ExamplePanel");
    const std::weak_ptr<plat::DisplayObject> panel =
        dynamic_cast<plat::DisplayObject&>(*panels.curPanel()).weak_from_this();
    panels.closePanel(panels.curPanel());
    settle();
    // Input is enabled at the end of uiReady. A count of 0 shows that uiReady never ran for this
    // panel, so its input stayed off.
    EXPECT_EQ(ExamplePanel::readies, 0);
    EXPECT_TRUE(panel.expired());
}

TEST_F(PanelCoreTest, TheEndOfADragOnTheListIsNoTapButTheNextFreshTapIs)
{
    auto& shop = open();
    auto* list = dynamic_cast<plat::ui::List*>(screen->find("**/list"));
    ASSERT_NE(list, nullptr);
    const auto atRest = [&] { return !list->isScrolling(); };
    // A row wholly in view, and its index.
    const auto rowInView = [&](int& index) -> plat::DisplayObject* {
        // Both rectangles are taken in the same space, so they can be compared directly. A row cut
        // by the edge of the list is passed over, as its middle might lie outside the view, and so
        // is an index without a renderer.
        const plat::Rectangle view = list->getBounds(nullptr);
        for (index = 0; index < list->length(); ++index) {
            plat::DisplayObject* row = list->rendererAt(index);
            const plat::Rectangle at = row ? row->getBounds(nullptr) : plat::Rectangle{};
            if (row && at.top() >= view.top() && at.bottom() <= view.bottom()) {
                return row;
            }
        }
        return nullptr;
    };
    // The middle of the list (its place in the layout: 100, 120, 400 x 300).
    const plat::Point middle{300, 270};
    screen->drag(middle, 0, -120);
    EXPECT_TRUE(shop.rowsTapped.empty()) << "the finger lifted on a row after scrolling";
    // The list may glide on after the finger lifts. A tap before it rests would be taken as
    // stopping it, not as choosing a row.
    ASSERT_TRUE(screen->until(atRest));
    int index = -1;
    plat::DisplayObject* row = rowInView(index);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(screen->tap(*row));
    EXPECT_EQ(shop.rowsTapped, std::vector<int>{index}) << "a fresh tap on a row";
    EXPECT_GT(index, 0) << "a row scrolled into view";

    // A touch that only stops a gliding list is no tap either.
    screen->drag(middle, 0, -200, 3);
    screen->step(2);
    // The case needs a list that is still moving. At rest, the tap that follows would be a fresh
    // one and would rightly count.
    ASSERT_FALSE(atRest());
    screen->tapAt(middle.x, middle.y);
    // The count is still 1, from the first fresh tap: the touch that stopped the glide added
    // nothing.
    EXPECT_EQ(shop.rowsTapped.size(), 1u);
    ASSERT_TRUE(screen->until(atRest));
    row = rowInView(index);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(screen->tap(*row));
    EXPECT_EQ(shop.rowsTapped.size(), 2u);
}

TEST_F(PanelCoreTest, ThePageTabsAreLabelledAndTheOwnPageIsOff)
{
    for (const char* page : {"SkillPanel", "GuardianProfile"}) {
        auto probe = openPage(page);
        for (const PanelCore::PageButton& tab : PanelCore::PAGES) {
            const std::string path = std::string("**/") + page + "/**/" + tab.button;
            // The tab is compared by its panel name, not its button name, as the page is known by
            // its panel name.
            const bool own = tab.panel == std::string(page);
            EXPECT_EQ(bool(screen->isEnabled(path)), !own) << page << " " << tab.button;
            EXPECT_EQ(bool(screen->isTouchable(path)), !own) << page << " " << tab.button;
        }
        auto* skill = dynamic_cast<plat::Button*>(screen->find(std::string("**/") + page + "/**/btnSkill"));
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->text(), "Skills");
        const plat::Rectangle label = skill->textBounds();
        // The label is a strip 40 high that starts 43 above the bottom edge, so it ends 3 above
        // it, and it spans the whole width of the button.
        EXPECT_DOUBLE_EQ(label.y, skill->height() - 43);
        EXPECT_DOUBLE_EQ(label.height, 40);
        EXPECT_DOUBLE_EQ(label.width, skill->width());
        probe->close();
        settle();
    }
}

TEST_F(PanelCoreTest, ATabOpensItsPageInPlaceOfTheCurrentOne)
{
    vk::mobile::view::GameStage::registerView<SkillPageProbe>("SkillPanel");
    vk::mobile::view::GameStage::registerView<view_probes::ProbePanel>("GearPanel");
    auto& skills = open<SkillPageProbe>("SkillPanel");
    // Opening the skill page leaves entries of its own. Clearing them here means the list below
    // holds just what the tap on the gear tab causes.
    view_probes::trace().clear();
    ASSERT_TRUE(screen->tap("**/SkillPanel/**/btnGear"));
    EXPECT_EQ(view_probes::trace(),
              (std::vector<std::string>{"disableInput scene1", "new panel1", "show panel1"}));
    EXPECT_EQ(dynamic_cast<plat::DisplayObject&>(*panels.curPanel()).name(), "panel1")
        << "the gear page is the current panel";
    // The old page is still sliding out while the new one is already current, so for a short time
    // both are on the layer.
    EXPECT_TRUE(skills.closing()) << "the skill page slides out under it";
    EXPECT_EQ(screen->sounds(), std::vector<std::string>{"select"});
}

TEST_F(PanelCoreTest, AnotherPlayersPagesHaveEveryTabOffAndNoArrow)
{
    giveSkills();
    signIn(player({{"inv", scroll()}}));
    // The signed-in player and the other one both hold the scroll. The missing arrow is therefore
    // due to whose page it is, not to a missing material.
    auto friendPage = std::make_shared<vk::controller::character::Player>(
        200002, std::make_shared<json>(player({{"id", 200002}, {"inv", scroll()}})));
    panels.setProfileCharacter(friendPage);
    openPage("SkillPanel");
    // The tab of the page itself is off here as well, as it is on one's own pages, so the loop
    // makes no exception.
    for (const PanelCore::PageButton& tab : PanelCore::PAGES) {
        EXPECT_FALSE(screen->isEnabled(std::string("**/") + tab.button)) << tab.button;
        EXPECT_FALSE(screen->isTouchable(std::string("**/") + tab.button)) << tab.button;
    }
    EXPECT_EQ(screen->find("**/contentLayer/arrow"), nullptr);
}

TEST_F(PanelCoreTest, ATrainableSkillBlinksAnArrowInTheSkillTabsCorner)
{
    giveSkills();
    openPage("ItemPanel");
    EXPECT_EQ(screen->find("**/contentLayer/arrow"), nullptr) << "nothing to train without the scroll";

    // The skills cost 100 gold and the player has none, yet the arrow appears: the scroll in the
    // bag decides, not the price.
    signIn(player({{"inv", scroll()}, {"gold", 0}})); // gold is not counted
    auto page = openPage("GearPanel");
    plat::DisplayObject* arrow = screen->find("**/GearPanel/contentLayer/arrow");
    ASSERT_NE(arrow, nullptr);
    const plat::Rectangle tab = screen->find("**/GearPanel/**/btnSkill")->getBounds(nullptr);
    const plat::Rectangle marker = arrow->getBounds(nullptr);
    EXPECT_NEAR(marker.right(), tab.right(), 0.5);
    EXPECT_NEAR(marker.bottom(), tab.bottom(), 0.5);
    // The arrow lies over the corner of the tab. If it took touches, a tap there would miss the
    // button beneath.
    EXPECT_FALSE(arrow->touchable());
    const double before = arrow->alpha();
    screen->stepSeconds(0.3);
    EXPECT_NE(arrow->alpha(), before) << "blinking";
}

TEST_F(PanelCoreTest, AtTheSkillLessonTheBarIsTheLessonsToSet)
{
    giveSkills();
    // The lesson's character: quest 2 done, the scroll in the bag, 100 gold, the skill not learned.
    signIn(player({{"completed", {2}}, {"inv", scroll()}}));
    // With quest 2 done and the skill not learned, signing in puts the player at this step. The
    // checks below depend on it, so the test stops here if it differs.
    ASSERT_EQ(TutorialManager::getInstance().getStep(), "2.0");

    openPage("ItemPanel");
    // Two different arrows share one name: the trainable-skill arrow sits in contentLayer, the
    // lesson's inside the layout in backgroundLayer. The full path here checks the first, the
    // wider path below checks both.
    EXPECT_EQ(screen->find("**/ItemPanel/contentLayer/arrow"), nullptr) << "no trainable-skill arrow at 2.0";
    EXPECT_EQ(screen->find("**/ItemPanel/**/arrow"), nullptr) << "nor the lesson's, before sub-step 2.2";

    // The character pages opened from the village at 2.2: only the skill tab stays usable.
    TutorialManager::getInstance().setStepData(2.2);
    openPage("ProfilePanel");
    // Opening the page moves the lesson on by itself, from 2.2 to 2.3, before the player has
    // answered the message.
    EXPECT_EQ(TutorialManager::getInstance().stepData(), TutorialSubStep(2.3));
    ASSERT_NE(shownMessage(), nullptr);
    EXPECT_EQ(screen->text("PopupLayer/**/txt"), "Open skills");
    plat::DisplayObject* skill = screen->find("**/ProfilePanel/**/btnSkill");
    plat::DisplayObject* arrow = screen->find("**/ProfilePanel/backgroundLayer/InventoryPanel/arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_DOUBLE_EQ(arrow->x(), skill->x() + 20);
    // The arrow moves up and down while it is shown, so its height is checked within 15. Its x
    // does not move and is compared exactly, 20 to the right of the tab's left edge.
    EXPECT_NEAR(arrow->y(), skill->y(), 15) << "bobbing above the tab, pointing down";
    EXPECT_DOUBLE_EQ(arrow->scaleY(), -1);
    ASSERT_TRUE(screen->answer("OK"));
    for (const PanelCore::PageButton& tab : PanelCore::PAGES) {
        // This turns the usual rule round: the skill tab is the one that works, although the open
        // page is the profile.
        const bool usable = tab.button == std::string("btnSkill");
        const std::string path = std::string("**/ProfilePanel/**/") + tab.button;
        EXPECT_EQ(bool(screen->isEnabled(path)), usable) << tab.button;
        EXPECT_EQ(bool(screen->isTouchable(path)), usable) << tab.button;
    }
}

TEST_F(PanelCoreTest, TheSkillLessonExplainsTheTrainingInRaisedMessages)
{
    giveSkills();
    signIn(player({{"completed", {2}}, {"inv", scroll()}}));
    TutorialManager& tutorial = TutorialManager::getInstance();
    ASSERT_EQ(tutorial.getStep(), "2.0");
    // The sub-step is set by hand just before the training explanation, so the test need not play
    // the lesson up to there.
    tutorial.setStepData(2.6);

    // A detail layout whose panel hands it to the lesson as the panel base does.
    class TrainProbe : public PanelCore
    {
    public:
        TrainProbe() : PanelCore("TrainProbe") {}

    protected:
        void uiReady() override
        {
            PanelCore::uiReady();
            // This call hands the layout to the lesson. It moves the sub-step from 2.6 to 2.7 and
            // brings up the first message.
            refreshNotifications();
        }
    };
    auto detail = std::make_shared<TrainProbe>();
    screen->gameStage().addToLayer("PanelLayer", detail);
    detail->show();
    settle();
    EXPECT_EQ(tutorial.stepData(), TutorialSubStep(2.7));
    // With the close button off, the player cannot leave the panel in the middle of the
    // explanation.
    EXPECT_FALSE(screen->isEnabled("**/Panel.TrainProbe/btnClose"));

    // The messages in the order they appear, each with the child its arrow points at. A null name
    // means that this message has no arrow.
    const std::pair<const char*, const char*> chain[] = {
        {"Materials and gold", nullptr}, {"You own the scroll", "posMaterial"}, {"Tap Train", "btnTrain"}};
    for (const auto& [text, pointedAt] : chain) {
        plat::DisplayObject* box = shownMessage();
        ASSERT_NE(box, nullptr) << text;
        EXPECT_DOUBLE_EQ(box->y(), 150) << text;
        EXPECT_EQ(screen->text("PopupLayer/**/txt"), text);
        plat::DisplayObject* arrow = screen->find("**/Panel.TrainProbe/arrow");
        if (!pointedAt) {
            EXPECT_EQ(arrow, nullptr) << text;
        } else {
            ASSERT_NE(arrow, nullptr) << text;
            const plat::DisplayObject* target = screen->find(std::string("**/Panel.TrainProbe/") + pointedAt);
            if (std::string(pointedAt) == "posMaterial") {
                // The arrow for the material stands at the target's own x and is turned a quarter
                // circle, while the one for the Train button stands 40 to the right of its
                // target's x.
                EXPECT_DOUBLE_EQ(arrow->x(), target->x());
                EXPECT_NEAR(arrow->rotation(), std::numbers::pi / 2, 1e-9) << "pointing right";
                EXPECT_TRUE(screen->find("**/Panel.TrainProbe/bgmask")) << "the rest under a mask";
            } else {
                EXPECT_DOUBLE_EQ(arrow->x(), target->x() + 40);
                // The mask belongs to the material message alone and must be gone by the next one,
                // where the player is told to tap Train.
                EXPECT_EQ(screen->find("**/Panel.TrainProbe/bgmask"), nullptr);
            }
        }
        // The answer brings up the next message, so a failed answer ends the test here instead of
        // checking the same box again.
        ASSERT_TRUE(screen->answer("OK")) << text;
    }
    // After the third answer no box is left open, so the chain ends with the last entry of the
    // table.
    EXPECT_EQ(vk::controller::Popup::getInstance().openModalCount(), 0u);
}
