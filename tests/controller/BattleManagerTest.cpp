// The battle engine's set-up, turn order, turn flow and result.
#include "BattleTestSupport.h"

namespace battle_test {
namespace {

TEST_F(BattleTest, AutoBattleOfMainCharacterAgainstOneEnemyEnds)
{
    makeMain();
    battle().joinBattle(makeEnemy(10002), BattleManager::TEAM_2, 6, 1);
    const auto outcome = harness.runAuto(5000);
    ASSERT_TRUE(outcome.ended) << outcome.stall;
    EXPECT_NE(outcome.winner, 0);
}

} // namespace
} // namespace battle_test
