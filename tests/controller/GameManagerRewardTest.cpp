// The hub's rewards, stamina restore and bonus windows: what is credited and shown, which offer
// the player gets, and a bag or a balance that changed while a question was open.
#include "NetFixture.h"

#include "controller/character/CharacterMain.h"
#include "controller/character/IMainCharContext.h"
#include "data/AssetData.h"
#include "support/AccountMainContext.h"
#include "utils/TimeUtil.h"

using namespace net_test;
using vk::controller::Account;
using vk::controller::character::CharacterMain;
using vk::data::AssetData;

namespace {

using AccountContext = testing_support::AccountMainContext;

// Fixture for the hub's rewards, stamina refill and payment bonuses. It swaps a test context in as
// the one shared by every CharacterMain and puts the former one back afterwards. Tests start
// without a signed-in character: signIn must come before anything that pays out to the player.
class GameManagerRewardTest : public NetFixture
{
protected:
    std::shared_ptr<AccountContext> game = std::make_shared<AccountContext>();
    std::shared_ptr<vk::controller::character::IMainCharContext> previous;

    void SetUp() override
    {
        NetFixture::SetUp();
        // setMainContext hands back the context it replaces. Keep that value, since TearDown has
        // no other way to restore it for the tests that follow.
        previous = CharacterMain::setMainContext(game);
        // The tests compare whole sentences, so each text the hub may show needs an entry here.
        // {0} is filled with the amount, as in "You got 15 pal points."
        vk::controller::LanguageManager::getInstance().parse("s12|Refill for jade?\n"
                                                             "s13|Use a stamina pill?\n"
                                                             "s15|Stamina is full.\n"
                                                             "s18|You got {0} pal points.\n"
                                                             "stamina_pill_gone|The pill is gone.\n"
                                                             "pp1|You need {0} Jades for this.");
    }
    void TearDown() override
    {
        CharacterMain::setMainContext(previous);
        NetFixture::TearDown();
    }

    // Signs in a fresh character whose bag holds the given number of pills, told apart by their u
    // values p0, p1 and so on. Each call replaces hub->mainChar, so a reference from an earlier
    // call must not be used after the next one.
    CharacterMain& signIn(int pills = 0, int stamina = 3)
    {
        json inv = json::array();
        for (int i = 0; i < pills; ++i) {
            inv.push_back({{"id", AssetData::STAMINA_PILL}, {"u", "p" + std::to_string(i)}});
        }
        json record = {
            {"id", 100001005}, {"pal", 0}, {"inv", inv}, {"cur_stamina", stamina}, {"max_stamina", 20}};
        hub->mainChar = std::make_shared<CharacterMain>(100001005, std::make_shared<json>(std::move(record)));
        return *hub->mainChar;
    }
};

} // namespace

TEST_F(GameManagerRewardTest, RewardsAreCreditedAndShownByKind)
{
    CharacterMain& main = signIn();
    // The first two digits of a reward id give the kind and the rest the amount: 2200015 is 15 pal
    // points, 1100500 is 500 gold and 1200007 is 7 jade.
    hub->addReward(json(2200000 + 15));
    EXPECT_EQ(main.pal(), 15);
    EXPECT_EQ(view->texts(), std::vector<std::string>{"You got 15 pal points."});
    EXPECT_TRUE(view->rewards.empty()) << "a single pal-point id shows no reward popup";

    const json clothing = {{"id", 1410002}, {"u", "3"}};
    // One list mixes a bare gold id, a full item record, a null and a bare pal-point id. The null
    // is skipped, so the popup gets three records out of four entries.
    json list = json::array({1100000 + 500, clothing, nullptr, 2200000 + 5});
    hub->addReward(list);
    EXPECT_EQ(Account::getInstance().gold(), 500);
    EXPECT_NE(main.getInv(1410002, "3"), nullptr);
    EXPECT_EQ(main.pal(), 20) << "pal points in a list are credited";
    EXPECT_EQ(view->messages.size(), 1u) << "but get no message";
    ASSERT_EQ(view->rewards.size(), 1u);
    EXPECT_EQ(view->rewards[0], json::array({{{"id", 1100500}}, clothing, {{"id", 2200005}}}));
    // The list has to be a named variable: addReward rewrites its entries in place, and the caller
    // sees the change.
    EXPECT_EQ(list[0], json({{"id", 1100500}})) << "bare ids become records in the list given";

    const json scroll = {{"id", 1900059}, {"u", "s1"}};
    hub->addReward(scroll);
    EXPECT_EQ(view->rewards.back(), json::array({scroll}));
    hub->addReward(json(1200000 + 7));
    EXPECT_EQ(Account::getInstance().jade(), 7);
    EXPECT_EQ(view->rewards.back(), json::array({{{"id", 1200007}}}));

    const std::size_t shown = view->rewards.size();
    hub->addReward(json(nullptr));
    hub->addReward(json::array());
    // The id as text is not read as a reward, although the same number would credit 500 gold. The
    // balance check below would show 1000 if it were.
    hub->addReward(json("1100500"));
    EXPECT_EQ(view->rewards.size(), shown) << "nothing given, nothing shown";
    EXPECT_EQ(Account::getInstance().gold(), 500);

    // Without a character even gold is withheld, though gold belongs to the account and not to the
    // character.
    hub->mainChar.reset();
    hub->addReward(json(1100000 + 9));
    EXPECT_EQ(Account::getInstance().gold(), 500);
    EXPECT_EQ(view->rewards.size(), shown) << "no character, nothing credited or shown";
    EXPECT_TRUE(log.contains("addReward :: no main character"));
}

// Covers the offer step alone. Full stamina is checked before pills and jade, so the first case,
// which has both, gets only a message.
TEST_F(GameManagerRewardTest, StaminaOfferDependsOnStaminaPillsAndJade)
{
    struct Case
    {
        const char* name;
        int pills, jade, stamina;
        std::vector<std::string> messages;
        std::vector<std::string> questions;
        std::vector<unsigned> jadePrices;
    };
    // A refill costs 10 jade, so 9 and 10 sit on either side of the limit. With 9 jade and no pill
    // the player gets neither a question nor a message.
    const Case cases[] = {
        {"full stamina", 1, 50, 20, {"Stamina is full."}, {}, {}},
        {"a pill, no jade", 1, 0, 3, {}, {"Use a stamina pill?"}, {}},
        {"no pill, 9 jade", 0, 9, 3, {}, {}, {}},
        {"no pill, 10 jade", 0, 10, 3, {}, {"Refill for jade?"}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *view = FakePopupView{};
        signIn(c.pills, c.stamina);
        Account::getInstance().setJade(c.jade);
        hub->restoreStamina();
        EXPECT_EQ(view->texts(), c.messages);
        std::vector<std::string> questions;
        for (const auto& q : view->confirms) {
            questions.push_back(q.text);
        }
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(view->jadePrices, c.jadePrices);
        EXPECT_TRUE(wire.posted.empty()) << "nothing is sent before the player agrees";
        // No question here is answered, so each case ends by replacing the Popup singleton. The
        // new instance needs the view set again, or the next case would record nothing.
        vk::controller::Popup::destroyInstance();
        vk::controller::Popup::getInstance().setView(view);
    }
}

TEST_F(GameManagerRewardTest, AcceptedRefillTakesThePillOrTheJadeAndCallsBack)
{
    CharacterMain& main = signIn(2);
    int called = 0;
    // restoreStamina only asks; the pill is taken, the request sent and the callback run when the
    // question is answered with true.
    hub->restoreStamina([&] { ++called; });
    view->confirms.back().cb(true);
    EXPECT_EQ(main.countItem(AssetData::STAMINA_PILL), 1);
    ASSERT_EQ(wire.paths(), std::vector<std::string>{"character/stamina"});
    EXPECT_EQ(wire.posted[0].body["item"], json({{"id", AssetData::STAMINA_PILL}, {"u", "p0"}}));
    // The callback has already run although the server's reply is only given below, so it must not
    // rely on the reply.
    EXPECT_EQ(called, 1);
    // The server client sends its calls serially. Answering the first one frees the queue, so that
    // posted.back() further down is the jade refill and not still this request.
    wire.reply("character/stamina", json::object());

    signIn(0);
    Account::getInstance().setJade(10);
    hub->restoreStamina([&] { ++called; });
    view->confirms.back().cb(true);
    EXPECT_EQ(Account::getInstance().jade(), 0);
    // A missing item field is what sets a jade refill apart from a pill refill in the request.
    EXPECT_FALSE(wire.posted.back().body.contains("item"));
    EXPECT_EQ(called, 2);

    signIn(1);
    hub->restoreStamina([&] { ++called; });
    view->confirms.back().cb(false);
    EXPECT_EQ(hub->mainChar->countItem(AssetData::STAMINA_PILL), 1) << "no keeps the pill";
    EXPECT_EQ(called, 2);
}

// The offer is made from the state at asking time, but the pill or the jade is checked again at
// the tap. In both halves the refill is dropped with a message, nothing is posted and the game
// goes on.
TEST_F(GameManagerRewardTest, APillOrJadeGoneBeforeTheTapIsToldNotFatal)
{
    CharacterMain& main = signIn(1);
    hub->restoreStamina();
    main.removeInv({{"id", AssetData::STAMINA_PILL}, {"u", "p0"}}); // used up elsewhere meanwhile
    view->confirms.back().cb(true);
    EXPECT_EQ(view->texts().back(), "The pill is gone.");
    EXPECT_TRUE(game->stops.empty());
    EXPECT_FALSE(hub->stopped());
    EXPECT_TRUE(wire.posted.empty());

    signIn(0);
    Account::getInstance().setJade(12);
    hub->restoreStamina();
    // The question was asked with 12 jade, enough for the price of 10. Taking 10 from the
    // remaining 4 would give -6, so the tap has to be refused.
    Account::getInstance().setJade(4); // spent in another screen while the question was open
    view->confirms.back().cb(true);
    EXPECT_EQ(Account::getInstance().jade(), 4) << "never below 0";
    EXPECT_EQ(view->texts().back(), "You need 10 Jades for this.");
    EXPECT_TRUE(wire.posted.empty());
}

TEST_F(GameManagerRewardTest, PaymentBonusTakesTheOpenWindowsOfTheIdInOrder)
{
    // The clock is fixed in milliseconds while the windows are in seconds, hence t is the same
    // moment divided by 1000.
    const vk::utils::TimeUtil::FixedNow now(1717254000000); // 1717254000 s
    const std::int64_t t = 1717254000;
    EXPECT_EQ(hub->getPaymentBonus("pBox"), json::object()) << "no bonus list";
    // The windows probe the borders: one ending exactly at t is already closed, and one starting
    // at t + 1 is not open yet. Only the first two pBox entries and the one with id 4 count.
    hub->paymentBonus() = json::array({
        {{"id", "pBox"}, {"start", t - 10}, {"end", t + 10}, {"discount", 5}, {"text", "first"}},
        {{"id", "pBox"},
         {"start", t - 10},
         {"end", t + 10},
         {"discount", 0},
         {"bonus", 2},
         {"text", "second"}},
        {{"id", "pBox"}, {"start", t - 20}, {"end", t}, {"discount", 9}, {"text", "ended"}},
        {{"id", "pBox"}, {"start", t + 1}, {"end", t + 20}, {"bonus", 8}, {"text", "not yet"}},
        {{"id", "other"}, {"start", t - 10}, {"end", t + 10}, {"discount", 30}, {"text", "other"}},
        {{"id", 4}, {"start", t - 10}, {"end", t + 10}, {"bonus", 3}, {"text", 12}},
    });
    // Open windows are merged in list order. The second one's discount of 0 does not wipe out the
    // first one's 5, its bonus of 2 is added, and its text replaces "first".
    EXPECT_EQ(hub->getPaymentBonus("pBox"), json({{"discount", 5}, {"bonus", 2}, {"text", "second"}}));
    // The numeric id 4 answers to "4" and the numeric text 12 comes out as "12". With no discount
    // in the entry, the result has no discount key at all.
    EXPECT_EQ(hub->getPaymentBonus("4"), json({{"bonus", 3}, {"text", "12"}})) << "ids compare by value";
    EXPECT_EQ(hub->getPaymentBonus("none"), json::object());
}
