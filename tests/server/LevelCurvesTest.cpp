/*
 * Pins the level curves at chosen points, including both sides of a threshold, where an off-by-one
 * would show.
 */
#include "LevelCurves.h"

#include <gtest/gtest.h>

using server::LevelCurves;

namespace {

TEST(LevelCurvesTest, ThresholdsMatchTheGameAndALevelNeedsMoreThanItsThreshold)
{
    EXPECT_EQ(LevelCurves::levelToXp(0), 0);
    EXPECT_EQ(LevelCurves::levelToXp(1), 0);
    EXPECT_EQ(LevelCurves::levelToXp(2), 33);
    EXPECT_EQ(LevelCurves::levelToXp(3), 114);
    EXPECT_EQ(LevelCurves::levelToXp(5), 599);
    EXPECT_GT(LevelCurves::levelToXp(100), 20000000);
    // 33 XP equals the threshold of level 2 and still gives level 1; 34 passes it.
    EXPECT_EQ(LevelCurves::levelForXp(1, 33), 1);
    EXPECT_EQ(LevelCurves::levelForXp(1, 34), 2);
    EXPECT_EQ(LevelCurves::levelForXp(1, 600), 5); // two thresholds and more in one gain
    EXPECT_EQ(LevelCurves::levelForXp(1, 1LL << 40), LevelCurves::MAX_LEVEL);

    EXPECT_EQ(LevelCurves::guardianXp(1000, 50), 177);
    EXPECT_EQ(LevelCurves::guardianXp(1000, 99), 1000);
    // Guardians differ: reaching the threshold is enough, so 177 gives 50, and the last argument
    // caps the result.
    EXPECT_EQ(LevelCurves::guardianLevelForXp(1000, 176, 99), 49);
    EXPECT_EQ(LevelCurves::guardianLevelForXp(1000, 177, 99), 50);
    EXPECT_EQ(LevelCurves::guardianLevelForXp(1000, 177, 20), 20);
}

} // namespace
