/*
 * Checks the integer results of the stat and XP formulas in three passes. Ordinary inputs come
 * first, from a table of labelled calls run by one loop, so a failing row names its own call. The
 * two ways of turning a double into an int follow, each with values on both sides of zero. Last
 * come inputs outside the normal range, where the result must still be a defined int. The tests
 * share no state and can run in any order.
 */
#include "data/Formula.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using vk::data::Formula;

namespace {

// One row of the table: the label printed on failure, the call itself and the integer it must
// give.
struct CurveCase
{
    // Wrapping the call hides its argument list, so formulas taking one, two or three arguments
    // fit the same table, and each runs only when the loop reaches its row.
    std::string call;
    std::function<int()> run;
    int expected;
};

} // namespace

TEST(FormulaTest, CurvesGiveTheirWorkedValues)
{
    const std::vector<CurveCase> cases = {
        {"levelToXp(0)", [] { return Formula::levelToXp(0); }, 0},
        {"levelToXp(1)", [] { return Formula::levelToXp(1); }, 0},
        {"levelToXp(2)", [] { return Formula::levelToXp(2); }, 33},
        {"levelToXp(3)", [] { return Formula::levelToXp(3); }, 114},
        {"levelToXp(4)", [] { return Formula::levelToXp(4); }, 286},
        {"levelToXp(5)", [] { return Formula::levelToXp(5); }, 599},
        {"levelToXp(100)", [] { return Formula::levelToXp(100); }, 20000990},
        {"enemyHp(1, 10)", [] { return Formula::enemyHp(1, 10); }, 4},
        {"enemyHp(2, 10)", [] { return Formula::enemyHp(2, 10); }, 5},
        {"enemyHp(3, 10)", [] { return Formula::enemyHp(3, 10); }, 11},
        {"enemyHp(10, 10) takes the default curve", [] { return Formula::enemyHp(10, 10); }, 4},
        {"enemyCp(1, 1)", [] { return Formula::enemyCp(1, 1); }, 100},
        {"enemyCp(2, 1)", [] { return Formula::enemyCp(2, 1); }, 500},
        {"enemyCp(3, 10)", [] { return Formula::enemyCp(3, 10); }, 2002},
        {"enemyAgility(2, 50)", [] { return Formula::enemyAgility(2, 50); }, -100},
        {"enemyAgility(3, 50)", [] { return Formula::enemyAgility(3, 50); }, 29},
        {"enemyAgility(4, 50)", [] { return Formula::enemyAgility(4, 50); }, -400},
        {"enemyAgility(1, 50)", [] { return Formula::enemyAgility(1, 50); }, -200},
        {"enemyPower(1, 1)", [] { return Formula::enemyPower(1, 1); }, 3},
        {"enemyPower(2, 50)", [] { return Formula::enemyPower(2, 50); }, 177},
        {"enemyPower(3, 100)", [] { return Formula::enemyPower(3, 100); }, 626},
        {"enemyArmor(1, 50)", [] { return Formula::enemyArmor(1, 50); }, 0},
        {"enemyArmor(2, 50)", [] { return Formula::enemyArmor(2, 50); }, 29},
        {"enemyArmor(3, 50)", [] { return Formula::enemyArmor(3, 50); }, 97},
        {"trapHp(3, 7)", [] { return Formula::trapHp(3, 7); }, 350},
        {"trapHp(1, 7)", [] { return Formula::trapHp(1, 7); }, 350},
        {"guardianXp(1000, 1)", [] { return Formula::guardianXp(1000, 1); }, 0},
        {"guardianXp(1000, 50)", [] { return Formula::guardianXp(1000, 50); }, 177},
        {"guardianXp(1000, 99)", [] { return Formula::guardianXp(1000, 99); }, 1000},
        {"guardianHP(100, 1, 3)", [] { return Formula::guardianHP(100, 1, 3); }, 30},
        {"guardianHP(100, 10, 3)", [] { return Formula::guardianHP(100, 10, 3); }, 40},
        {"guardianHP(100, 99, 3)", [] { return Formula::guardianHP(100, 99, 3); }, 100},
        {"guardianPower(100, 10, 3)", [] { return Formula::guardianPower(100, 10, 3); }, 40},
        {"guardianCP(100, 10, 3)", [] { return Formula::guardianCP(100, 10, 3); }, 51},
        {"guardianAgility(100, 10, 3)", [] { return Formula::guardianAgility(100, 10, 3); }, 51},
        {"standardFormula(100, 10, 0.5)", [] { return Formula::standardFormula(100, 10, 0.5); }, 30},
        {"standardFormula(30, 10, 0.5)", [] { return Formula::standardFormula(30, 10, 0.5); }, 9},
        {"standardFormula(100, 1, 0.5)", [] { return Formula::standardFormula(100, 1, 0.5); }, 0},
        {"standardFormula(100, 99) reaches the maximum", [] { return Formula::standardFormula(100, 99); },
         100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.call;
    }
}

TEST(FormulaTest, RoundingIsHalfUpAndStoringDropsTheFraction)
{
    // A tie goes towards positive infinity, not away from zero: -2.5 gives -2, where std::round
    // would give -3. Past the tie, -2.6 gives -3.
    const std::vector<std::pair<double, int>> halfUp = {
        {22.5, 23}, {22.4999, 22}, {-2.5, -2}, {-2.6, -3}, {0.5, 1}};
    for (const auto& [value, expected] : halfUp) {
        EXPECT_EQ(Formula::halfUp(value), expected) << value;
    }
    // Dropping the fraction moves towards zero, so -2.9 gives -2, where a floor would give -3.
    const std::vector<std::pair<double, int>> dropped = {{2.9, 2}, {-2.9, -2}, {7.0, 7}};
    for (const auto& [value, expected] : dropped) {
        EXPECT_EQ(Formula::dropFraction(value), expected) << value;
    }
}

TEST(FormulaTest, WildInputsGiveDefinedIntegers)
{
    // The XP curve never wraps: it rises level by level and stops at the int maximum, so a
    // level-up loop over it always ends.
    int previous = 0;
    for (int level = 1; level <= 2000; ++level) {
        const int xp = Formula::levelToXp(level);
        // Equal neighbours are allowed, because level 1 still needs 0 XP and levels past the cap
        // repeat the int maximum. A wrapped value would be smaller than the one before and end the
        // test there.
        ASSERT_GE(xp, previous) << "level " << level;
        previous = xp;
    }
    EXPECT_EQ(Formula::levelToXp(INT_MAX), INT_MAX);
    // Levels scale this result up, as 7 gives 350 in the table above, so the largest level has to
    // stop at the int maximum instead of overflowing.
    EXPECT_EQ(Formula::trapHp(1, INT_MAX), INT_MAX);

    // A guardian or effect level below 1 reads as level 1 instead of a power of a negative base.
    EXPECT_EQ(Formula::guardianHP(100, 0, 3), 30);
    EXPECT_EQ(Formula::guardianXp(1000, -5), 0);
    EXPECT_EQ(Formula::standardFormula(100, 0, 0.5), 0);
    // Converting NaN to int is undefined in C++, so the helper has to settle on a value before it
    // casts; 0 is the agreed one.
    EXPECT_EQ(Formula::halfUp(std::nan("")), 0);
    // 1e300 lies far outside int, where a bare cast is undefined too, so the result is held at the
    // int maximum.
    EXPECT_EQ(Formula::dropFraction(1e300), INT_MAX);
}
