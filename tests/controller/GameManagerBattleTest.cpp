// The hub's battle wiring: the engine as its battle, the teams and the units' reports.
#include "BattleTestSupport.h"

#include "controller/GameBattleHost.h"
#include "controller/GameManager.h"

namespace battle_test {
namespace {

using vk::controller::GameManager;

TEST_F(BattleTest, TheHubForwardsTeamsAndUnitReportsToTheBattle)
{
    GameManager::destroyInstance();
    GameManager& hub = GameManager::createInstance();
    EXPECT_EQ(&GameManager::battle(), &battle());
    EXPECT_EQ(&battle().host(), static_cast<vk::controller::IBattleHost*>(hub.battleHost.get()));
    hub.battleHost->hooks.jade = [] { return 42; };
    EXPECT_EQ(battle().host().jade(), 42);
    EXPECT_EQ(battle().host().currentBattleScene(), nullptr);
    // The rest of the test runs on the harness's host.
    battle().setHost(harness.host);
    EXPECT_TRUE(hub.getTeam(1).empty());
    EXPECT_EQ(hub.battleScene(), nullptr);

    auto unit = makeUnit(10790, {{"agility", 300}});
    battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(makeUnit<Enemy>(10791, {{"skill", json::array()}, {"move", 0}}),
                        BattleManager::TEAM_2, 8, 4);
    battle().start();
    awaitPlayer();
    EXPECT_EQ(hub.getTeam(1), (std::vector<CharacterCore*>{unit.get()}));
    std::vector<CharacterCore*> collected{nullptr, nullptr, nullptr};
    hub.collectTeam(1, collected);
    EXPECT_EQ(collected, hub.getTeam(1));
    EXPECT_EQ(hub.battleScene(), &scene());
    double volume = 0;
    hub.hooks.changeSoundVolume = [&](double v) { volume = v; };
    hub.changeSoundVolume(0.4);
    EXPECT_EQ(volume, 0.4);

    // A pass, then a second report through the hub: the turn moves on once.
    unit->aiPass();
    hub.battleActionComplete();
    awaitPlayer();
    GameManager::destroyInstance();
}

// Typed records are kept while the hub's version stays: each record put in changes it, and a new
// hub starts on one no earlier hub had.
TEST_F(BattleTest, TheHubsAssetRecordsVersionChangesWithEveryRecordPutIn)
{
    GameManager::destroyInstance();
    const auto first = GameManager::createInstance().assetRecordsVersion();
    ASSERT_TRUE(first.has_value());
    GameManager::i()->putAssetRecord(13, 1310001, json{{"id", 1310001}});
    const auto put = GameManager::i()->assetRecordsVersion();
    GameManager::i()->setSkillData(json::array());
    const auto skills = GameManager::i()->assetRecordsVersion();
    EXPECT_NE(put, first);
    EXPECT_NE(skills, put);
    GameManager::destroyInstance();
    const auto next = GameManager::createInstance().assetRecordsVersion();
    EXPECT_NE(next, first);
    EXPECT_NE(next, skills);
    GameManager::destroyInstance();
}

} // namespace
} // namespace battle_test
