/*
 * Checks the waiting time of a single chest, the building of a chest pair from a server record,
 * and the account that holds the pair. Announcements go through the EventManager singleton, where
 * the fixture counts them, so its listeners have to be registered before a chest pair or account
 * is built.
 */
#include "controller/account/FreeChest.h"
#include "controller/Account.h"
#include "controller/EventManager.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;
using vk::controller::Account;
using vk::controller::EventManager;
using vk::controller::account::ChestRecord;
using vk::controller::account::FreeChest;

namespace {

class ChestRecordTest : public ::testing::Test
{
protected:
    testing_support::TestClock clock;
    testing_support::LogCapture log;
    int updates = 0;
    int statusUpdates = 0;

    void SetUp() override
    {
        EventManager::destroyInstance();
        Account::destroyInstance();
        EventManager::getInstance().addEventListener(EventManager::FREECHEST_UPDATE,
                                                     [this](plat::Event&) { ++updates; });
        EventManager::getInstance().addEventListener(EventManager::STATUS_UPDATE,
                                                     [this](plat::Event&) { ++statusUpdates; });
    }
    void TearDown() override
    {
        // The listeners capture this fixture, so the singletons must go before it does; SetUp
        // clears them as well, in case another test left an instance behind.
        Account::destroyInstance();
        EventManager::destroyInstance();
    }
};

} // namespace

TEST_F(ChestRecordTest, RemainingTimeRoundsHalfUpAndNeverGoesBelowZero)
{
    const std::int64_t now = 1'700'000'000'000;
    struct Case
    {
        std::int64_t nextOffsetMs;
        int draw;
        int remain;
    };
    // A draw of 2 gives 0 although the time is an hour off. With draw 0 the milliseconds become
    // rounded seconds: 1500 gives 2, 1499 gives 1, 400 gives 0.
    const Case cases[] = {
        {3'600'000, 2, 0}, {1'500, 0, 2}, {1'499, 0, 1}, {400, 0, 0}, {-5'000, 0, 0}, {90'000'000, 0, 90'000},
    };
    for (const Case& c : cases) {
        ChestRecord chest{now + c.nextOffsetMs, c.draw};
        EXPECT_EQ(chest.getRemainTime(now), c.remain) << c.nextOffsetMs << " ms, draw " << c.draw;
    }
}

TEST_F(ChestRecordTest, RecordBuildsBothChestsAndAnnouncesOnce)
{
    // 64-bit times: a next draw after 2038 stays exact.
    FreeChest chests(
        json{{"hr3", {{"next", 4102444800LL}, {"draw", "1"}}}, {"hr36", {{"next", 1.5}, {"draw", 0}}}});
    EXPECT_EQ(updates, 1);
    ASSERT_NE(chests.getRecord("hr3"), nullptr);
    // next arrives in seconds and is kept in milliseconds, and a fraction counts: 1.5 becomes
    // 1500. draw may come as text.
    EXPECT_EQ(chests.getRecord("hr3")->next, 4102444800000LL);
    EXPECT_EQ(chests.getRecord("hr3")->draw, 1);
    EXPECT_EQ(chests.getRecord("hr36")->next, 1500);
    EXPECT_EQ(chests.getRecord("hr1"), nullptr);
    EXPECT_EQ(chests.getRecord("HR3"), nullptr);

    // The hr3 part would do on its own, but taking it over would mix chests of two records, so the
    // whole record is refused.
    chests.setServerData(json{{"hr3", {{"next", 10}, {"draw", 0}}}}); // hr36 missing
    EXPECT_EQ(updates, 1) << "an incomplete record is refused";
    EXPECT_EQ(chests.getRecord("hr3")->draw, 1) << "and the chests stay as they were";
    EXPECT_TRUE(log.contains("setServerData :: record lacks a chest"));
}

TEST_F(ChestRecordTest, AccountBalancesAnnounceEveryChange)
{
    Account& account = Account::getInstance();
    account.setJade(5);
    account.setJade(5);
    account.setGold(10);
    EXPECT_EQ(statusUpdates, 3) << "an unchanged value is announced too";
    EXPECT_EQ(account.jade(), 5);

    // updates still stands at zero here, as the balance changes above went out as STATUS_UPDATE;
    // the 1 below is the single announcement made while the chests are built.
    account.setServerData(json{
        {"character",
         {{"free_chest", {{"hr3", {{"next", 1}, {"draw", 1}}}, {"hr36", {{"next", 2}, {"draw", 0}}}}}}}});
    ASSERT_NE(account.freeChest(), nullptr);
    EXPECT_EQ(account.freeChest()->getRecord("hr36")->next, 2000);
    EXPECT_EQ(updates, 1);
}
