// The treasure shop over the village of a signed-in guest who holds pal points, a guardian
// ticket and a friendship scroll, with a discount on the material box and a bonus offer on the
// guardian box: the rows' badge, ticket, scroll and offer texts; a draw of each box, revealed and
// then shown in the rebuilt rows, after which a fresh login reads the same bag, gold, jade and
// pal points as the game held; the shortfalls, which spend nothing; a draw the server refuses, which
// ends the game and changes nothing on the server; and a reply without a prize, which gives the
// cost back.
#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "mobile/elements/PaymentItem.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/PaymentPanel.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "server/ServerData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::PanelManager;
using vk::mobile::elements::PaymentItem;
using vk::mobile::view::PaymentPanel;

namespace {

constexpr std::int64_t FOREVER = 4102444800;
constexpr int TICKET = 1800003;
constexpr int SCROLL = 1900059;
const char* const BONUS_TEXT = "<b>Two</b> guardians & more";

enum Row
{
    PAL_BOX,
    GUARDIAN_BOX,
    MATERIAL_BOX,
    NEWBIE_BOX,
    STAMINA
};

// A starter and the shop's offers, on the served data.
auto shopData(json starter)
{
    return [starter](server::ServerOptions& options) {
        server_tests::withStarter(starter)(options);
        server_tests::editData(options.staticDir, "login.json", [](json& login) {
            login["payment"] = {
                {{"id", "materialBox"}, {"discount", 10}, {"start", 0}, {"end", FOREVER}},
                {{"id", "guardianBox"}, {"bonus", 1}, {"text", BONUS_TEXT}, {"start", 0}, {"end", FOREVER}}};
        });
    };
}

class PaymentPanelTest : public ScreenRunFixture
{
protected:
    PanelManager& panels = PanelManager::getInstance();

    void open()
    {
        panels.showPanel(PaymentPanel::VIEW_NAME, "PaymentPanel_TreasureTab");
        ASSERT_TRUE(pump([&] { return shop() && shop()->items().size() == 5 && takesInput(); }, 300))
            << log.text();
        frames(30);
    }
    PaymentPanel* shop() const { return dynamic_cast<PaymentPanel*>(panels.curPanel().get()); }
    bool takesInput() const { return shop()->hasEventListener(plat::TouchEvent::TOUCH); }
    PaymentItem& row(Row at) const { return *shop()->items()[at]; }
    std::shared_ptr<plat::TextField> field(Row at, const char* name) const
    {
        return std::dynamic_pointer_cast<plat::TextField>(row(at).getChildByName(name));
    }
    std::string text(Row at, const char* name) const { return field(at, name)->text(); }
    std::string badge(Row at) const
    {
        auto notice = std::dynamic_pointer_cast<plat::Sprite>(row(at).getChildByName(PaymentItem::NOTICE));
        if (!notice) {
            return "";
        }
        return std::dynamic_pointer_cast<plat::TextField>(notice->getChildByName("tf"))->text();
    }
    std::string nameOf(int id) const { return plat::Json::textField(*hub().getAssetData(id), "name"); }
    // A box's name as the language file gives it.
    static std::string nameOf(Row at) { return vk::data::PaymentData::TREASURE_DATA()[at].name; }
    int jade() const { return Account::getInstance().jade(); }

    // Taps the row where the list shows it (the last row shows only its top in the list's view).
    void tapRow(Row at)
    {
        constexpr double LIST_X = 100, LIST_Y = 126, STRIDE = PaymentPanel::ROW_HEIGHT + 12;
        const double inRow = at == STAMINA ? 12 : PaymentPanel::ROW_HEIGHT / 2;
        screen->tapAt(LIST_X + PaymentPanel::LIST_WIDTH / 2, LIST_Y + static_cast<int>(at) * STRIDE + inRow);
    }
    // The prize reveal of the draw in flight, closed once it takes taps; then the rows again.
    void closeReveal()
    {
        vk::mobile::view::DrawPanel* reveal = nullptr;
        ASSERT_TRUE(pump(
            [&] {
                reveal = dynamic_cast<vk::mobile::view::DrawPanel*>(screen->find("PanelLayer/DrawPanel"));
                return reveal && reveal->listening();
            },
            900))
            << log.text();
        screen->tapAt(100, 560);
        ASSERT_TRUE(pump([&] { return !screen->find("PanelLayer/DrawPanel") && takesInput(); }, 120));
    }
    static std::vector<std::string> keys(const json& inv)
    {
        std::vector<std::string> out;
        for (const json& item : inv) {
            out.push_back(std::to_string(plat::Json::intField(item, "id")) + "-" +
                          plat::Json::textField(item, "u"));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // What both sides must agree on: the bag (by key, in any order), gold, jade and pal points.
    struct Holdings
    {
        std::vector<std::string> bag;
        int gold;
        int jade;
        int pal;
        bool operator==(const Holdings&) const = default;
        friend void PrintTo(const Holdings& h, std::ostream* out)
        {
            *out << "gold " << h.gold << ", jade " << h.jade << ", pal " << h.pal << ", bag";
            for (const std::string& key : h.bag) {
                *out << " " << key;
            }
        }
    };
    Holdings holdings() const
    {
        return {keys(main().inv()), Account::getInstance().gold(), jade(), main().pal()};
    }
    // The game started again on its device: what it reads from the server is what it held.
    void expectBothSidesAgree()
    {
        const Holdings here = holdings();
        signInAfresh();
        EXPECT_EQ(holdings(), here);
    }
};

TEST_F(PaymentPanelTest, TheRowsShowThePalBadgeTheirTicketsAndTheOffers)
{
    ASSERT_NO_FATAL_FAILURE(
        startPastTutorial(shopData({{"jade", 120}, {"pal", 450}, {"inv", {TICKET, SCROLL}}})));
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(screen->text("PanelLayer/PaymentPanel/**/txt"), "Treasure");
    EXPECT_EQ(badge(PAL_BOX), "2");
    EXPECT_EQ(text(PAL_BOX, PaymentItem::TITLE), nameOf(PAL_BOX) + " (450 Pal Points)");
    EXPECT_EQ(field(PAL_BOX, PaymentItem::PRICE)->color(), PaymentItem::PAL_COLOR);
    for (const Row at : {GUARDIAN_BOX, MATERIAL_BOX, NEWBIE_BOX, STAMINA}) {
        EXPECT_EQ(badge(at), "") << at;
    }

    // The guardian box: the ticket in the bag is its price; the bonus offer's text is shown as it came.
    EXPECT_EQ(text(GUARDIAN_BOX, PaymentItem::PRICE), nameOf(TICKET) + " x1");
    EXPECT_EQ(text(GUARDIAN_BOX, PaymentItem::TITLE), nameOf(GUARDIAN_BOX) + " - Time Limited!");
    EXPECT_EQ(text(GUARDIAN_BOX, PaymentItem::PRICE_TAG), BONUS_TEXT);
    EXPECT_EQ(field(GUARDIAN_BOX, PaymentItem::PRICE_TAG)->color(), PaymentItem::OFFER_COLOR);
    EXPECT_EQ(field(GUARDIAN_BOX, PaymentItem::PRICE)->color(), PaymentItem::JADE_COLOR);

    // The material box: 10 off 50.
    EXPECT_EQ(text(MATERIAL_BOX, PaymentItem::PRICE), "40 Jades");
    EXPECT_EQ(text(MATERIAL_BOX, PaymentItem::TITLE), nameOf(MATERIAL_BOX) + " - Time Limited 20% OFF !!");
    EXPECT_EQ(field(MATERIAL_BOX, PaymentItem::TITLE)->color(), PaymentItem::OFFER_COLOR);
    EXPECT_EQ(text(MATERIAL_BOX, PaymentItem::PRICE_TAG), "Price:");

    EXPECT_EQ(text(NEWBIE_BOX, PaymentItem::PRICE), nameOf(SCROLL) + " x1");
    EXPECT_EQ(field(NEWBIE_BOX, PaymentItem::PRICE)->color(), PaymentItem::OTHER_COLOR);
    EXPECT_EQ(text(STAMINA, PaymentItem::ACTION), "Buy");
    EXPECT_EQ(text(PAL_BOX, PaymentItem::ACTION), "Draw");
}

TEST(PaymentItemPriceTest, ADiscountThatWouldMakeTheBoxFreeOrPayingIsNone)
{
    const vk::data::TreasureRow& box = vk::data::PaymentData::TREASURE_DATA()[GUARDIAN_BOX];
    ASSERT_EQ(box.jade, 50);
    for (const auto& [discount, price] : std::vector<std::pair<json, int>>{
             {json(), 50}, {0, 50}, {10, 40}, {49, 1}, {50, 50}, {80, 50}, {-5, 50}, {"ten", 50}}) {
        EXPECT_EQ(PaymentItem::jadePrice(box, {{"discount", discount}}), price) << discount;
    }
}

TEST_F(PaymentPanelTest, EachBoxDrawnIsRevealedAndBothSidesHoldTheSameAfterwards)
{
    ASSERT_NO_FATAL_FAILURE(
        startPastTutorial(shopData({{"jade", 120}, {"pal", 450}, {"inv", {TICKET, SCROLL}}})));
    ASSERT_NO_FATAL_FAILURE(open());
    const std::size_t bagBefore = main().inv().size();

    // Pal points: taken at the tap, the badge counts what is left.
    ASSERT_NO_FATAL_FAILURE(tapRow(PAL_BOX));
    EXPECT_EQ(main().pal(), 250);
    EXPECT_EQ(badge(PAL_BOX), "1");
    ASSERT_NO_FATAL_FAILURE(closeReveal());
    EXPECT_EQ(text(PAL_BOX, PaymentItem::TITLE), nameOf(PAL_BOX) + " (250 Pal Points)");
    EXPECT_EQ(badge(PAL_BOX), "1");

    // The ticket pays for the guardian box: no question, no jade.
    screen->clearSounds();
    ASSERT_NO_FATAL_FAILURE(tapRow(GUARDIAN_BOX));
    EXPECT_EQ(main().countItem(TICKET), 0);
    EXPECT_EQ(jade(), 120);
    ASSERT_NO_FATAL_FAILURE(closeReveal());
    EXPECT_EQ(text(GUARDIAN_BOX, PaymentItem::PRICE), "50 Jades") << "no ticket left";

    // Jade, at the discounted price, after the price question.
    ASSERT_NO_FATAL_FAILURE(tapRow(MATERIAL_BOX));
    EXPECT_EQ(jade(), 120) << "nothing is spent before the answer";
    ASSERT_TRUE(screen->answer("Jade"));
    EXPECT_EQ(jade(), 80);
    ASSERT_NO_FATAL_FAILURE(closeReveal());

    // The friendship scroll.
    ASSERT_NO_FATAL_FAILURE(tapRow(NEWBIE_BOX));
    EXPECT_EQ(main().countItem(SCROLL), 0);
    ASSERT_NO_FATAL_FAILURE(closeReveal());

    // Four prizes in, the ticket and the scroll out.
    EXPECT_EQ(main().inv().size(), bagBefore + 4 - 2);
    EXPECT_EQ(screen->sounds().front(), "select");
    ASSERT_NO_FATAL_FAILURE(expectBothSidesAgree());
}

TEST_F(PaymentPanelTest, ShortfallsAreToldAndSpendNothing)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial(shopData({{"jade", 30}, {"pal", 150}})));
    ASSERT_NO_FATAL_FAILURE(open());
    const json bag = main().inv();
    struct Case
    {
        Row row;
        std::string message;
    };
    for (const Case& c : {Case{PAL_BOX, "You have 150 Pal Points, but this costs 200."},
                          Case{GUARDIAN_BOX, "You need 50 Jades for this."},
                          Case{MATERIAL_BOX, "You need 40 Jades for this."},
                          Case{NEWBIE_BOX, "You need a Friendship Scroll for this chest."},
                          Case{STAMINA, "Your stamina is already full."}}) {
        SCOPED_TRACE(c.row);
        ASSERT_NO_FATAL_FAILURE(tapRow(c.row));
        frames(20);
        EXPECT_EQ(run->popupText(), c.message);
        ASSERT_TRUE(screen->answer("OK"));
        EXPECT_EQ(jade(), 30);
        EXPECT_EQ(main().pal(), 150);
        EXPECT_EQ(main().inv(), bag);
        EXPECT_TRUE(takesInput());
    }
    EXPECT_FALSE(screen->find("PanelLayer/DrawPanel"));
    ASSERT_NO_FATAL_FAILURE(expectBothSidesAgree());
}

TEST_F(PaymentPanelTest, ADrawTheServerRefusesEndsTheGameAndAFreshLoginFindsBothSidesAsTheyWere)
{
    // Each time the game believes in a balance or a ticket the server does not hold.
    struct Case
    {
        const char* what;
        Row row;
        std::function<void()> believe;
    };
    for (const Case& c : {Case{"jade", MATERIAL_BOX, [] { Account::getInstance().setJade(100); }},
                          Case{"pal points", PAL_BOX, [this] { main().setPal(450); }},
                          Case{"a ticket", GUARDIAN_BOX, [this] {
                                   main().insertInv({{"id", TICKET}, {"u", "x99"}});
                                   shop()->refresh();
                               }}}) {
        SCOPED_TRACE(c.what);
        // A game of its own for each: the refusal ends it.
        TearDown();
        ASSERT_NO_FATAL_FAILURE(startPastTutorial(shopData({{"jade", 30}, {"pal", 150}})));
        ASSERT_NO_FATAL_FAILURE(open());
        const Holdings before = holdings();
        c.believe();
        const Holdings believed = holdings();
        ASSERT_NO_FATAL_FAILURE(tapRow(c.row));
        if (c.row == MATERIAL_BOX) {
            ASSERT_TRUE(screen->answer("Jade"));
        }
        EXPECT_NE(holdings(), believed) << "the cost is taken at the tap";
        // A server error: told, and the game ends with its OK.
        ASSERT_TRUE(pump([&] { return run->popupText().rfind("Server error: ", 0) == 0; }))
            << run->popupText() << "\n"
            << log.text();
        EXPECT_FALSE(screen->find("PanelLayer/DrawPanel"));
        ASSERT_TRUE(screen->answer("OK"));
        EXPECT_TRUE(pump([&] { return hub().stopped(); }));
        // The server changed nothing: a fresh login reads what it held before (the ended game's
        // refused call still holds its queue, so the game starts again without waiting on it).
        ASSERT_TRUE(run->boot()) << log.text();
        hub().loginAccount();
        ASSERT_TRUE(pump([&] { return run->scene() == "MainScene" && hub().mainChar; })) << log.text();
        ASSERT_TRUE(run->settle());
        EXPECT_EQ(holdings(), before);
    }
}

TEST_F(PaymentPanelTest, AReplyWithoutAPrizeGivesTheCostBackAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startPastTutorial(shopData({{"jade", 120}, {"pal", 450}, {"inv", {TICKET}}})));
    ASSERT_NO_FATAL_FAILURE(open());
    const json bag = main().inv();
    // The draws stay on the game's side: the network is down, so they wait in the queue.
    vk::controller::NetManager::getInstance().netStatus(false);
    struct Case
    {
        const char* what;
        Row row;
        json reply;
    };
    for (const Case& c :
         {Case{"no prize", PAL_BOX, json::object()},
          Case{"a prize of no record", GUARDIAN_BOX, {{"draw", {{"id", 1999999}, {"u", "x1"}}}}},
          Case{"a prize without its key", PAL_BOX, {{"draw", {{"id", 2000001}}}}},
          Case{"a prize that is no record at all", GUARDIAN_BOX, {{"draw", "2000001"}}}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(tapRow(c.row));
        EXPECT_FALSE(main().pal() == 450 && main().countItem(TICKET) == 1) << "the cost was taken";
        EXPECT_FALSE(takesInput());
        // The waiting box of the downed network is taken away, so that the answer can be tapped.
        vk::controller::Popup::getInstance().closeLockMessage();
        shop()->onDrawCallback(c.reply);
        frames(20);
        EXPECT_TRUE(log.contains("onDrawCallback :: the reply holds no prize"));
        EXPECT_EQ(main().pal(), 450);
        EXPECT_EQ(keys(main().inv()), keys(bag));
        EXPECT_EQ(jade(), 120);
        EXPECT_FALSE(screen->find("PanelLayer/DrawPanel"));
        EXPECT_EQ(run->popupText(), "The draw could not be made. Nothing was spent.");
        ASSERT_TRUE(screen->answer("OK"));
        EXPECT_TRUE(takesInput());
    }
    // The server never heard of these draws and holds what the game holds.
    auto who = serverPlayer();
    const json reply = server->login(who);
    EXPECT_EQ(keys(reply["character"]["inv"]), keys(main().inv()));
    EXPECT_EQ(reply["account"]["jade"], jade());
    EXPECT_EQ(reply["character"]["pal"], main().pal());
}

} // namespace
