// The id entry panels over the village of a signed-in player: the own id in groups of three,
// the entry that keeps only digits (at most nine), the searches the panel refuses before a call
// (an empty entry, the own id), an unknown id, the card of a player found, the friend request
// that the other player's session accepts (both sides agree after a fresh login), and the
// referral, marked only once the server has taken it.
#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "mobile/view/AddFriend.h"
#include "mobile/view/FriendIdPanel.h"
#include "mobile/view/FriendReferral.h"
#include "platform/ui/TextInput.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::PanelManager;
using vk::mobile::view::FriendIdPanel;

namespace {

TEST(FriendIdPanelRulesTest, TheOwnIdIsShownInGroupsOfThreeAndTheEntryKeepsDigitsOnly)
{
    const std::pair<const char*, const char*> grouped[] = {
        {"123456789", "123 456 789"}, {"1000042", "100 004 2"}, {"12", "12"}, {"", ""}};
    for (const auto& [id, shown] : grouped) {
        EXPECT_EQ(FriendIdPanel::groupedId(id), shown) << id;
    }
    EXPECT_TRUE(FriendIdPanel::acceptsEntry(""));
    EXPECT_TRUE(FriendIdPanel::acceptsEntry("0123456789"));
    for (const char* refused : {"12a", " 12", "-5", "1.5", "\xd9\xa3"}) {
        EXPECT_FALSE(FriendIdPanel::acceptsEntry(refused)) << refused;
    }
}

class AddFriendTest : public ScreenRunFixture
{
protected:
    PanelManager& panels = PanelManager::getInstance();
    testing_support::LocalServer::Player ben;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startPastTutorial());
        ben = server->newPlayer("Ben");
    }

    void open(const std::string& view)
    {
        panels.showPanel(view);
        ASSERT_TRUE(pump([&] { return screen->find("PanelLayer/**/posInput/input") != nullptr; }, 300))
            << log.text();
        frames(30);
    }
    plat::ui::TextInput& input() const
    {
        return *dynamic_cast<plat::ui::TextInput*>(screen->find("PanelLayer/**/posInput/input"));
    }
    FriendIdPanel* panel() const { return dynamic_cast<FriendIdPanel*>(panels.curPanel().get()); }
    static std::string lang(const std::string& key)
    {
        return vk::controller::LanguageManager::getInstance().get(key);
    }
    // Types the id and searches; true once the search has answered (a card or a message).
    bool search(const std::string& id)
    {
        input().setText("");
        input().insertText(id);
        EXPECT_TRUE(screen->tap("PanelLayer/**/btnSearch"));
        const bool answered = pump([&] { return panel()->cardShown() || !run->popupText().empty(); }, 600);
        frames(30); // the card slides in
        return answered;
    }
    std::string info() const
    {
        return screen->find("InfoLayer/**/info") ? screen->text("InfoLayer/**/info") : "";
    }
    std::vector<std::int64_t> friendsOf(testing_support::LocalServer::Player& who)
    {
        std::vector<std::int64_t> ids;
        const json list = server->call(who, "friends/list");
        for (const json& frd : list["friends"]) {
            ids.push_back(frd["id"].get<std::int64_t>());
        }
        return ids;
    }
};

TEST_F(AddFriendTest, TheEntryKeepsNineDigitsAndRefusesAnythingElse)
{
    ASSERT_NO_FATAL_FAILURE(open(vk::mobile::view::AddFriend::VIEW_NAME));
    const std::string own = std::to_string(Account::getInstance().id);
    EXPECT_EQ(screen->text("PanelLayer/**/tfMyId"), FriendIdPanel::groupedId(own));

    input().insertText("12");
    input().insertText("a");
    EXPECT_EQ(input().text(), "12") << "a letter after two digits leaves the two digits";
    EXPECT_EQ(info(), lang("s6"));
    input().insertText("34567890");
    EXPECT_EQ(input().text(), "123456789") << "a tenth digit cannot be typed";
}

TEST_F(AddFriendTest, SearchesTheServerOnlyForAnotherPlayersId)
{
    ASSERT_NO_FATAL_FAILURE(open(vk::mobile::view::AddFriend::VIEW_NAME));
    // Refused before any call: an empty entry (not a search for id 0) and the own id.
    const struct
    {
        std::string typed;
        const char* message;
    } refused[] = {{"", "af3"}, {std::to_string(Account::getInstance().id), "af2"}, {"999999999", "af1"}};
    for (const auto& c : refused) {
        log.clear();
        ASSERT_TRUE(search(c.typed)) << c.typed;
        EXPECT_EQ(run->popupText(), lang(c.message)) << c.typed;
        EXPECT_FALSE(panel()->cardShown());
        EXPECT_EQ(log.text().find("friends/search") != std::string::npos, c.message == std::string("af1"))
            << c.typed << "\n"
            << log.text();
        ASSERT_TRUE(screen->answer("OK"));
    }
}

TEST_F(AddFriendTest, AFriendFoundByIdIsAskedAndAcceptedByTheOtherPlayer)
{
    ASSERT_NO_FATAL_FAILURE(open(vk::mobile::view::AddFriend::VIEW_NAME));
    ASSERT_TRUE(search(std::to_string(ben.id))) << log.text();
    ASSERT_TRUE(panel()->cardShown()) << run->popupText();
    EXPECT_EQ(screen->text("**/popupLayer/**/tfAccount"), "ID: " + std::to_string(ben.id));
    EXPECT_EQ(screen->text("**/popupLayer/**/tfName"), "Ben");
    EXPECT_EQ(screen->text("**/popupLayer/**/tfTitle"), lang("fh21"));
    EXPECT_EQ(screen->text("**/popupLayer/**/btnRequest"), lang("btn2"));

    // Cancel keeps the card for the next search, which refreshes it in place.
    auto* card = screen->find("**/popupLayer/Panel.AddFriendDetail");
    ASSERT_TRUE(screen->tap("**/popupLayer/**/btnCancel"));
    EXPECT_FALSE(panel()->cardShown());
    ASSERT_TRUE(search(std::to_string(ben.id)));
    EXPECT_EQ(screen->find("**/popupLayer/Panel.AddFriendDetail"), card);

    ASSERT_TRUE(screen->tap("**/popupLayer/**/btnRequest"));
    ASSERT_TRUE(pump([&] { return run->popupText() == lang("s7"); }, 600)) << log.text();
    ASSERT_TRUE(screen->answer("OK"));

    // Ben's session accepts: the request is a mail he reads.
    json request;
    const json box = server->call(ben, "character/mail/load");
    for (const json& mail : box["mail"]) {
        if (mail["type"] == "request") {
            request = mail;
        }
    }
    ASSERT_TRUE(request.is_object()) << "the request reached Ben's mailbox";
    EXPECT_EQ(request["sender"], Account::getInstance().id);
    server->call(ben, "character/mail/read/" + request["id"].get<std::string>());

    // Asking again is refused once the game knows him as a friend.
    vk::controller::NetManager::getInstance().getFriendList();
    ASSERT_TRUE(pump([&] { return hub().friendList().size() == 1; }, 600));
    ASSERT_TRUE(search(std::to_string(ben.id)));
    ASSERT_TRUE(screen->tap("**/popupLayer/**/btnRequest"));
    EXPECT_EQ(run->popupText(), lang("s9"));

    auto me = serverPlayer();
    server->login(me);
    EXPECT_EQ(friendsOf(ben), std::vector<std::int64_t>{me.id});
    EXPECT_EQ(friendsOf(me), std::vector<std::int64_t>{ben.id}) << "both sides agree after a fresh login";
}

TEST_F(AddFriendTest, TheReferralIsMarkedOnceTheServerTakesIt)
{
    ASSERT_NO_FATAL_FAILURE(open(vk::mobile::view::FriendReferral::VIEW_NAME));
    EXPECT_EQ(screen->text("PanelLayer/**/tfDesc"), lang("fr1"));
    ASSERT_TRUE(search(std::to_string(Account::getInstance().id)));
    EXPECT_EQ(run->popupText(), lang("fr2"));
    ASSERT_TRUE(screen->answer("OK"));

    ASSERT_TRUE(search(std::to_string(ben.id)));
    ASSERT_TRUE(panel()->cardShown());
    EXPECT_EQ(screen->text("**/popupLayer/**/btnRequest"), lang("btn8"));
    ASSERT_TRUE(screen->tap("**/popupLayer/**/btnRequest"));
    EXPECT_EQ(panels.curPanel(), nullptr) << "the panel closes at once";
    EXPECT_EQ(main().referral(), 0) << "not before the server has answered";
    ASSERT_TRUE(pump([&] { return main().referral() == 1; }, 600)) << log.text();
    auto me = serverPlayer();
    EXPECT_EQ(server->record(me)["referral"], 1);
}

} // namespace
