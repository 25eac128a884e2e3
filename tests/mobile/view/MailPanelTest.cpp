// The mailbox over the village of a signed-in player whose box holds a pal gift and two friend
// requests from other players: reading the gift credits its pal points once (at once on the
// client, once on the server), delete-all takes only the read mail, a request deleted unread
// lowers the unread count, an accepted request makes a friend, and after a fresh login both
// sides agree. The row's age texts and the pal sum of attachments are pinned apart.
#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "mobile/view/MailItem.h"
#include "mobile/view/MailPanel.h"
#include "platform/ui/List.h"

#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::PanelManager;
using vk::mobile::view::MailItem;
using vk::mobile::view::MailPanel;

namespace {

TEST(MailItemRulesTest, AMailsAgeIsInMinutesBelowAnHourInHoursBelowADayThenInDays)
{
    const struct
    {
        std::int64_t age;
        const char* key;
        std::int64_t value;
    } cases[] = {
        {0, "mail2", 0},     {59 * 60 + 59, "mail2", 59},
        {3600, "mail3", 1},  {23 * 3600 + 59 * 60, "mail3", 23},
        {86400, "mail1", 1}, {10 * 86400 + 5, "mail1", 10},
        {-30, "mail2", 0}, // a clock a little behind the server's
    };
    for (const auto& c : cases) {
        const MailItem::Age shown = MailItem::age(c.age);
        EXPECT_STREQ(shown.key, c.key) << c.age;
        EXPECT_EQ(shown.value, c.value) << c.age;
    }
}

TEST(MailPanelRulesTest, OnlyTypeTwentyTwoAttachmentsCarryPalPoints)
{
    EXPECT_EQ(MailPanel::palOf(json::array({2200005})), 5);
    EXPECT_EQ(MailPanel::palOf(json::array({2200020, 1900054, 2200003})), 23);
    EXPECT_EQ(MailPanel::palOf(json::array({1900059})), 0);
    EXPECT_EQ(MailPanel::palOf(json::array({"2200005", nullptr})), 0);
    EXPECT_EQ(MailPanel::palOf(json()), 0);
}

class MailPanelTest : public ScreenRunFixture
{
protected:
    PanelManager& panels = PanelManager::getInstance();
    testing_support::LocalServer::Player ben;
    testing_support::LocalServer::Player cara;

    static std::string lang(const std::string& key)
    {
        return vk::controller::LanguageManager::getInstance().get(key);
    }
    MailPanel* panel() const { return dynamic_cast<MailPanel*>(panels.curPanel().get()); }
    plat::ui::List& list() const { return *panel()->list(); }
    // The id of the first mail of that type and sender in the panel's list.
    std::string mailOf(const std::string& type, std::int64_t sender) const
    {
        for (const json& mail : panel()->mails()) {
            if (mail["type"] == type && mail["sender"] == sender) {
                return mail["id"].get<std::string>();
            }
        }
        return "";
    }
    // The drawn row of a mail (the list lays its rows out as it is asked), or null.
    MailItem* row(const std::string& id) const
    {
        for (int i = 0; i < list().length(); ++i) {
            if (list().itemAt(i)["id"] == id) {
                return dynamic_cast<MailItem*>(list().rendererAt(i));
            }
        }
        return nullptr;
    }
    bool badgeShown(const std::string& id) const
    {
        MailItem* shown = row(id);
        auto badge = shown ? shown->getChildByName(MailItem::LAYOUT) : nullptr;
        auto layout = std::dynamic_pointer_cast<plat::Sprite>(badge);
        auto tag = layout ? layout->getChildByName(MailItem::NEW_BADGE) : nullptr;
        return tag && tag->visible();
    }
    void open()
    {
        panels.showPanel(MailPanel::VIEW_NAME);
        ASSERT_TRUE(pump([&] { return panel() && panel()->list() && list().length() > 0; }, 600))
            << log.text();
        frames(40);
    }
    void freshLogin()
    {
        ASSERT_TRUE(run->settle());
        ASSERT_TRUE(run->boot()) << log.text();
        hub().loginAccount();
        ASSERT_TRUE(pump([&] { return villageReady(); })) << log.text();
        ASSERT_TRUE(run->settle());
    }
    void tapRow(const std::string& id)
    {
        ASSERT_NE(row(id), nullptr) << id;
        ASSERT_TRUE(screen->tap(*row(id)));
        frames(30);
    }
};

TEST_F(MailPanelTest, AGiftIsCreditedOnceDeleteAllKeepsTheUnreadAndRequestsAreAcceptedOrDeleted)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial());
    ben = server->newPlayer("Ben");
    cara = server->newPlayer("Cara");
    const std::int64_t me = Account::getInstance().id;
    server->call(ben, "character/request", {{"friends", {me}}, {"type", 0}});
    server->call(ben, "friends/request/" + std::to_string(me));
    server->call(cara, "friends/request/" + std::to_string(me));
    ASSERT_NO_FATAL_FAILURE(freshLogin());
    EXPECT_EQ(Account::getInstance().mail, 3);
    const int pal = main().pal();

    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(list().length(), 3);
    const std::string gift = mailOf("private", ben.id);
    ASSERT_FALSE(gift.empty());
    ASSERT_TRUE(pump([&] { return badgeShown(gift); }, 300)) << log.text();

    // The gift: its pal points at once, its NEW tag gone, its text on the card.
    ASSERT_NO_FATAL_FAILURE(tapRow(gift));
    EXPECT_EQ(main().pal(), pal + 20);
    EXPECT_FALSE(badgeShown(gift));
    EXPECT_EQ(Account::getInstance().mail, 2);
    EXPECT_EQ(screen->text("**/popupLayer/detail/message"), "Ben sent you pal points.");
    ASSERT_TRUE(screen->tap("**/popupLayer/detail/btnOk"));
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(main().pal(), pal + 20) << "the read reply does not credit it again";

    // Delete-all takes the read gift only.
    ASSERT_TRUE(screen->tap("PanelLayer/**/btnDeleteAll"));
    ASSERT_TRUE(screen->answer("Yes"));
    frames(10);
    EXPECT_EQ(list().length(), 2);
    EXPECT_EQ(row(gift), nullptr);

    // Cara's request, deleted unread, leaves the unread count too.
    const std::string fromCara = mailOf("request", cara.id);
    ASSERT_NO_FATAL_FAILURE(tapRow(fromCara));
    ASSERT_TRUE(pump([&] { return screen->find("**/popupLayer/detail/sender") != nullptr; }, 600));
    EXPECT_EQ(screen->text("**/popupLayer/detail/sender"), "ID: " + std::to_string(cara.id) + "\nLv.1\nCara");
    EXPECT_EQ(Account::getInstance().mail, 2) << "a request stays unread while its card is open";
    ASSERT_TRUE(screen->tap("**/popupLayer/detail/btnDelete"));
    EXPECT_EQ(Account::getInstance().mail, 1);

    // Ben's request, accepted.
    const std::string fromBen = mailOf("request", ben.id);
    ASSERT_NO_FATAL_FAILURE(tapRow(fromBen));
    ASSERT_TRUE(pump([&] { return screen->find("**/popupLayer/detail/sender") != nullptr; }, 600));
    ASSERT_TRUE(screen->tap("**/popupLayer/detail/btnAccept"));
    EXPECT_EQ(list().length(), 0);
    EXPECT_EQ(Account::getInstance().mail, 0);
    ASSERT_TRUE(pump([&] { return hub().friendList().size() == 1; }, 600)) << log.text();
    EXPECT_EQ(hub().friendList()[0]["id"], ben.id);
    EXPECT_TRUE(run->popupText().empty()) << "an emptied box is no empty server list";

    ASSERT_TRUE(screen->tap("PanelLayer/MailPanel/**/btnClose"));
    const int shown = main().pal();
    ASSERT_NO_FATAL_FAILURE(freshLogin());
    EXPECT_EQ(main().pal(), shown) << "the server credited the gift once as well";
    EXPECT_EQ(Account::getInstance().mail, 0);
    ASSERT_EQ(hub().friendList().size(), 1u);
    auto who = serverPlayer();
    server->login(who);
    const json box = server->call(who, "character/mail/load");
    ASSERT_EQ(box["mail"].size(), 1u) << box << "the gift and Cara's request are gone";
    EXPECT_EQ(box["mail"][0]["sender"], ben.id);
    EXPECT_EQ(box["mail"][0]["read"], true);
}

TEST_F(MailPanelTest, AnEmptyServerListSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial());
    panels.showPanel(MailPanel::VIEW_NAME);
    ASSERT_TRUE(pump([&] { return !run->popupText().empty(); }, 600)) << log.text();
    EXPECT_EQ(run->popupText(), lang("s2"));
    EXPECT_EQ(list().length(), 0);
}

} // namespace
