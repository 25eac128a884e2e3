// The social request window over the village, with a social network that records its dialogs:
// who is shown (the asked first, then random others up to ten), the rows that scroll when they
// do not fit, an ask used up only once its dialog went out (a cancel keeps it), the stone's and
// the scroll's limits, an ask-all with nobody left, and an item the window does not know.
#include "ScreenRunFixture.h"

#include "controller/EventManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/SNSManagerCore.h"
#include "mobile/view/SendRequestPanel.h"
#include "platform/ui/ScrollContainer.h"

#include <nlohmann/json.hpp>

#include <set>

using nlohmann::json;
using vk::controller::GameManager;
using vk::controller::PanelManager;
using vk::mobile::view::SendRequestPanel;

namespace {

// The rules for who is shown and which item is meant are called directly, while the window is
// driven by taps against a social object that sends nothing. A friends list goes in through
// setAppFriends, open stores the item in PanelManager's data and shows the panel, and a tapped
// button ends in sendRequest, which keeps the dialog with its callback. Only finish runs that
// callback, so the tests can look before and after it. Friend i has game id 900000 + i and network
// id "fb" plus i.
json friends(int count)
{
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", 900000 + i},
                        {"uid", "fb" + std::to_string(i)},
                        {"name", "Friend " + std::to_string(i)},
                        {"level", 3 + i}});
    }
    return list;
}

TEST(SendRequestPanelRulesTest, TheAskedComeFirstThenRandomOthersUpToTen)
{
    const json candidates = friends(25);
    // These ids are out of order, so the checks below can tell the candidates' order from the
    // order of this list.
    const json asked = json::array({900020, 900005, 900012});
    int draws = 0;
    const json shown = SendRequestPanel::pickShown(candidates, asked, [&](int n) {
        ++draws;
        return n - 1; // the last one left each time
    });
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0]["id"], 900005) << "the asked keep the candidates' order";
    EXPECT_EQ(shown[1]["id"], 900012);
    EXPECT_EQ(shown[2]["id"], 900020);
    EXPECT_EQ(shown[3]["id"], 900024);
    // Ten places less the three asked leave seven draws; the first takes the last of the 22
    // others, 900024, and no draw is spent on an asked friend.
    EXPECT_EQ(draws, 7);
    std::set<int> ids;
    for (const json& frd : shown) {
        ids.insert(frd["id"].get<int>());
    }
    EXPECT_EQ(ids.size(), 10u) << "nobody twice";

    // The limit of ten holds only for the random filling: three of the fifteen friends are unasked
    // and could be drawn, yet the result stays at twelve.
    json many = json::array();
    for (int i = 0; i < 12; ++i) {
        many.push_back(900000 + i);
    }
    EXPECT_EQ(SendRequestPanel::pickShown(friends(15), many, [](int) { return 0; }).size(), 12u)
        << "twelve asked today are all shown, with no random additions";
    // A default json is null, not an empty array, and both arguments must be accepted in that
    // form.
    EXPECT_TRUE(SendRequestPanel::pickShown(json(), json(), [](int) { return 0; }).empty());
}

TEST(SendRequestPanelRulesTest, TheItemIsReadAsABareIdOrARecordsId)
{
    EXPECT_EQ(SendRequestPanel::itemOf(1900054), 1900054);
    EXPECT_EQ(SendRequestPanel::itemOf(json{{"id", 1900059}}), 1900059);
    // A string gives 0 even when its digits spell a known item, so the id has to arrive as a
    // number.
    EXPECT_EQ(SendRequestPanel::itemOf(json("1900054")), 0);
}

// A signed-in social network whose dialogs wait for the test to finish or cancel them.
class RecordingSocial : public vk::controller::SNSManagerCore
{
public:
    struct Dialog
    {
        std::string title;
        std::vector<std::string> to;
        int type;
        SentCallback sent;
    };
    // This only grows, as finish takes nothing out, so its size counts the dialogs opened so far
    // in a test.
    std::vector<Dialog> dialogs;

    RecordingSocial() : SNSManagerCore(nullptr) {}
    bool isEnabled() const override { return true; }
    std::vector<std::string> friends() const override { return {}; }
    void getAccessToken(TokenCallback callback) override { callback(std::nullopt); }
    void invite() override {}
    void sendRequest(const std::string& title, const std::string&, const std::vector<std::string>& uids,
                     int type, SentCallback onSent) override
    {
        dialogs.push_back({title, uids, type, std::move(onSent)});
    }
    void logout() override {}
    std::string pictureUrl(const std::string&) const override { return {}; }
    // The player finishes the last dialog: the report's part is the real service's.
    void finish()
    {
        // Copied before the callback runs, because a callback that opened another dialog would
        // grow the vector and leave a reference dangling. There must be at least one dialog:
        // back() on an empty vector is undefined.
        Dialog last = dialogs.back();
        if (last.sent) {
            last.sent(last.to);
        }
    }
};

class SendRequestPanelTest : public ScreenRunFixture
{
protected:
    PanelManager& panels = PanelManager::getInstance();
    std::shared_ptr<RecordingSocial> social = std::make_shared<RecordingSocial>();

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startPastTutorial());
        GameManager::snsManager = social;
    }
    void TearDown() override
    {
        // snsManager is static and outlives the test, so it has to let go of the recorder here.
        GameManager::snsManager.reset();
        ScreenRunFixture::TearDown();
    }
    static std::string lang(const std::string& key)
    {
        return vk::controller::LanguageManager::getInstance().get(key);
    }
    // The data is stored first, so it is there whenever the panel reads it; left out, it is json
    // null, as for the plain ask. The 40 frames run the opening through before anything is
    // checked.
    void open(const std::string& tab, json data = nullptr)
    {
        panels.data() = std::move(data);
        panels.showPanel(SendRequestPanel::VIEW_NAME, tab);
        frames(40);
    }
    SendRequestPanel* panel() const { return dynamic_cast<SendRequestPanel*>(panels.curPanel().get()); }
    std::string row(int i, const std::string& child) const
    {
        return "PanelLayer/SendRequestPanel/content/rows/**/" + std::to_string(i) + "/" + child;
    }
    plat::ui::ScrollContainer* rows() const
    {
        return dynamic_cast<plat::ui::ScrollContainer*>(screen->find("PanelLayer/**/rows"));
    }
    // Taps a row's button where the rows stand once laid out (as the next draw lays them out).
    testing::AssertionResult tapRow(int i, const std::string& button)
    {
        // The position returned is dropped; the call is made because it lays the rows out, and
        // without it the tap could aim at places not yet computed.
        if (rows()) {
            rows()->maxVerticalScrollPosition();
        }
        return screen->tap(row(i, button));
    }
};

TEST_F(SendRequestPanelTest, AnAskIsUsedUpOnlyWhenItsDialogWentOutAndTheRowsScroll)
{
    social->setAppFriends(friends(14));
    ASSERT_NO_FATAL_FAILURE(open(""));
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->mode(), SendRequestPanel::Mode::Pal);
    EXPECT_EQ(screen->text("PanelLayer/SendRequestPanel/content/title"), lang("request4"));
    EXPECT_EQ(panel()->shown().size(), 10u);
    ASSERT_NE(rows(), nullptr);
    EXPECT_GT(rows()->maxVerticalScrollPosition(), 0) << "ten rows do not fit: they scroll";

    const json first = panel()->shown()[0];
    ASSERT_TRUE(tapRow(0, "btnHelp"));
    ASSERT_EQ(social->dialogs.size(), 1u);
    EXPECT_EQ(social->dialogs[0].to, std::vector<std::string>{first["uid"].get<std::string>()})
        << "the dialog goes to the network id";
    EXPECT_EQ(social->dialogs[0].type, 0);
    frames(2);
    EXPECT_TRUE(screen->find(row(0, "btnHelp"))) << "a dialog not yet finished (or cancelled) keeps the ask";
    EXPECT_TRUE(social->requestSent().empty());

    social->finish();
    frames(2);
    EXPECT_EQ(social->requestSent(), json::array({first["id"]})) << "the asked list keeps the game id";
    EXPECT_EQ(screen->text(row(0, "tfPal")), lang("request17"));
    EXPECT_FALSE(screen->find(row(0, "btnHelp")));

    // Ask-all goes to everybody shown but the asked; with nobody left it opens nothing.
    ASSERT_TRUE(screen->tap("PanelLayer/**/btnHelpAll"));
    ASSERT_EQ(social->dialogs.size(), 2u);
    EXPECT_EQ(social->dialogs[1].to.size(), 9u);
    social->finish();
    frames(2);
    ASSERT_TRUE(screen->tap("PanelLayer/**/btnHelpAll"));
    EXPECT_EQ(social->dialogs.size(), 2u);
}

TEST_F(SendRequestPanelTest, TheStoneGoesToThreeFriendsALevelAndTheScrollOnceFromLevelFifteen)
{
    social->setAppFriends(friends(5));
    // Two of the three sends are used before the window opens, which is why it starts at 1/3;
    // these friends take rows 0 and 1, leaving row 2 as the first that can be sent to.
    main().addRequestItem(900000);
    main().addRequestItem(900001);
    ASSERT_NO_FATAL_FAILURE(open("item", 1900054));
    EXPECT_EQ(panel()->mode(), SendRequestPanel::Mode::Stone);
    EXPECT_EQ(screen->text("PanelLayer/**/posIcon/**/txt"), "1/3");
    EXPECT_EQ(screen->text(row(0, "tfPal")), lang("request17")) << "the asked since the level-up come first";

    ASSERT_TRUE(tapRow(2, "btnSend"));
    ASSERT_EQ(social->dialogs.size(), 1u);
    EXPECT_EQ(social->dialogs[0].type, 1900054);
    social->finish();
    frames(2);
    EXPECT_EQ(screen->text("PanelLayer/**/posIcon/**/txt"), "0/3");
    // With 0/3 left the tap answers with a popup instead of a dialog, so the count of dialogs
    // stays at one.
    ASSERT_TRUE(tapRow(3, "btnSend"));
    EXPECT_EQ(run->popupText(), lang("request12"));
    EXPECT_EQ(social->dialogs.size(), 1u);
    ASSERT_TRUE(screen->answer("OK"));

    ASSERT_TRUE(screen->tap("PanelLayer/**/btnClose"));
    frames(40);
    // The scroll has a counter of its own, written x0 rather than as a fraction; at zero a tap
    // brings its own refusal text and opens no dialog.
    ASSERT_NO_FATAL_FAILURE(open("item", 1900059));
    EXPECT_EQ(screen->text("PanelLayer/**/posIcon/**/txt"), "x0") << "level " << main().level();
    ASSERT_TRUE(tapRow(0, "btnSend"));
    EXPECT_EQ(run->popupText(), lang("request16"));
    EXPECT_TRUE(social->dialogs.size() == 1u);
}

TEST_F(SendRequestPanelTest, AnItemTheWindowDoesNotKnowClosesItAtOnce)
{
    int closed = 0;
    vk::controller::EventManager::getInstance().addEventListener(vk::controller::EventManager::PANEL_CLOSED,
                                                                 [&](plat::Event&) { ++closed; });
    // The opening and the closing both fall within open's 40 frames, so by the next line no panel
    // is left, one closing event has come and the log names the cause.
    ASSERT_NO_FATAL_FAILURE(open("item", 1300001));
    EXPECT_EQ(panels.curPanel(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_NE(log.text().find("reqSent is null"), std::string::npos);
}

} // namespace
