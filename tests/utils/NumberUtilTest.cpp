/*
 * Checks the random numbers of NumberUtil, the ParkMillerGenerator beneath them, and the ratio
 * helpers for bars. Each draw seeds a new generator from a source of doubles and takes its first
 * value, so whoever controls the source controls the result. LockGuard replaces the source until
 * the end of its scope, and sourceFor works backwards from a wanted draw to the source value that
 * yields it.
 */
#include "utils/NumberUtil.h"
#include "utils/ParkMillerGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

using vk::utils::NumberUtil;
using vk::utils::ParkMillerGenerator;

namespace {
// The largest double below 1, and so the highest value a source from 0 up to but not including 1
// can give.
const double JUST_BELOW_ONE = std::nextafter(1.0, 0.0);
}

TEST(ParkMillerGeneratorTest, MinimalStandardSequence)
{
    ParkMillerGenerator generator(1);
    // Each step multiplies the state by 16807 and takes the remainder by 2147483647, so seed 1
    // gives the factor itself.
    EXPECT_EQ(generator.nextInt(), 16807u);
    EXPECT_EQ(generator.nextInt(), 16807u * 16807u % 2147483647u);
    EXPECT_EQ(generator.nextInt(), 1622650073u) << "the product needs 64-bit arithmetic";
    // Draws 4 to 9999, so that the next one is the 10000th.
    for (int i = 4; i < 10000; ++i) {
        generator.nextInt();
    }
    EXPECT_EQ(generator.nextInt(), 1043618065u) << "the published check value of the 10000th draw";

    // The highest seed is one below the modulus, so its first state is 2147483647 - 16807 =
    // 2147466840, still under 1 after division.
    ParkMillerGenerator top(2147483646);
    EXPECT_LT(top.nextDouble(), 1.0);
    EXPECT_EQ(ParkMillerGenerator(2147483647).seed(), 0u) << "seeds stay below the modulus";
}

TEST(ParkMillerGeneratorTest, SeedsFromThePlatformSource)
{
    struct Case
    {
        double source;
        std::uint32_t seed;
    };
    // The seeds fit the source times 2147483646, cut to a whole number: 0.5 gives 1073741823. A
    // source of 1 is held to the highest seed of the valid range, and negative values and NaN
    // become 0.
    const Case cases[] = {
        {0.0, 0},          {0.5, 1073741823}, {JUST_BELOW_ONE, 2147483645},
        {1.0, 2147483645}, {-3, 0},           {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        NumberUtil::LockGuard lock(c.source);
        EXPECT_EQ(ParkMillerGenerator().seed(), c.seed) << c.source;
    }
}

TEST(ParkMillerGeneratorTest, IntRangeReachesBothEnds)
{
    // The lowest and highest draws land on min and max, negative ones wrapped as unsigned.
    ParkMillerGenerator low(0);
    EXPECT_EQ(static_cast<int>(low.nextIntRange(-3, 3)), -3);
    NumberUtil::LockGuard lock(NumberUtil::sourceFor(JUST_BELOW_ONE));
    EXPECT_EQ(static_cast<int>(ParkMillerGenerator().nextIntRange(-3, 3)), 3);
    EXPECT_DOUBLE_EQ(ParkMillerGenerator(1).nextDoubleRange(10, 20), 10 + 10 * (16807.0 / 2147483647.0));
}

TEST(NumberUtilTest, RandomIntegerClampsMinThenMax)
{
    struct Case
    {
        int min, max, always;
    };
    // Every case leaves one possible result, whatever the draw. Where min is above max, max wins
    // because it is applied last: {5, 3} gives 3.
    const Case cases[] = {{0, 0, 0}, {5, 5, 5}, {0, -1, -1}, {5, 3, 3}, {-7, -7, -7}};
    for (double draw : {0.0, 0.1, 0.5, 0.9, JUST_BELOW_ONE}) {
        NumberUtil::LockGuard lock(NumberUtil::sourceFor(draw));
        for (const Case& c : cases) {
            EXPECT_EQ(NumberUtil::randomInteger(c.min, c.max), c.always)
                << c.min << ".." << c.max << " at " << draw;
        }
    }
}

TEST(NumberUtilTest, RandomIntegerCoversTheWholeRange)
{
    std::set<int> seen;
    // Steps the draw through 0, 0.001 and so on to 0.999. Seven values share the range, so each
    // gets about 143 of the steps.
    for (int k = 0; k < 1000; ++k) {
        NumberUtil::LockGuard lock(NumberUtil::sourceFor(k / 1000.0));
        int value = NumberUtil::randomInteger(-3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));

    // The real source: every value in range, and every one of them turns up.
    std::set<int> live;
    // With 2000 draws the chance of missing one of seven values is negligible, so this does not
    // fail by bad luck.
    for (int i = 0; i < 2000; ++i) {
        int value = NumberUtil::randomInteger(-3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 3);
        live.insert(value);
    }
    EXPECT_EQ(live.size(), 7u);

    // The span of the full int range, 4294967295, does not fit in an int, so this shows that the
    // width is computed in something larger.
    NumberUtil::LockGuard lowest(NumberUtil::sourceFor(0));
    EXPECT_EQ(NumberUtil::randomInteger(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::min());
}

TEST(NumberUtilTest, SourceForPinsTheDraw)
{
    for (double draw : {0.0, 1e-6, 0.25, 0.5, 0.75, 0.999}) {
        NumberUtil::LockGuard lock(NumberUtil::sourceFor(draw));
        // Draws are multiples of 1 / 2147483647, about 4.7e-10, so a wanted value can only be met
        // to the nearest step.
        EXPECT_NEAR(NumberUtil::getRandom(), draw, 1e-9) << draw;
    }
    NumberUtil::LockGuard zero(NumberUtil::sourceFor(0));
    EXPECT_EQ(NumberUtil::getRandom(), 0.0);
    NumberUtil::LockGuard top(NumberUtil::sourceFor(1.0));
    EXPECT_LT(NumberUtil::getRandom(), 1.0) << "the highest draw there is stays below 1";
    EXPECT_GT(NumberUtil::getRandom(), 0.99999);
}

TEST(NumberUtilTest, EachDrawIsANewGeneratorAndGuardsNest)
{
    // Two equal values and a different one, so equal and unequal draws can both be provoked. The
    // index also counts how often the outer source was asked.
    std::vector<double> values = {0.3, 0.3, 0.7};
    std::size_t next = 0;
    {
        NumberUtil::LockGuard outer([&] { return values[next++ % values.size()]; });
        double a = NumberUtil::getRandom();
        double b = NumberUtil::getRandom();
        EXPECT_EQ(a, b) << "the same source value seeds the same draw: no state is shared";
        EXPECT_NE(NumberUtil::getRandom(), a);
        {
            NumberUtil::LockGuard inner(0.5);
            EXPECT_EQ(NumberUtil::getRandom(), NumberUtil::getRandom());
            EXPECT_EQ(next, 3u) << "the inner guard replaces the outer source";
        }
        NumberUtil::getRandom();
        EXPECT_EQ(next, 4u) << "the outer source is back";
    }
    // Both guards are gone, so this draw uses the real source and must not move the count.
    NumberUtil::getRandom();
    EXPECT_EQ(next, 4u) << "unlocked again";
    for (int i = 0; i < 1000; ++i) {
        double r = NumberUtil::getRandom();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(NumberUtilTest, BarRatiosStayOnTheTrack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double part, whole, ratio;
    };
    // The result is held between 0 and 1: 45 of 30 gives 1 and -5 gives 0. A whole of zero or less
    // gives 0, so 0 / 0 never reaches a bar as NaN. NaN on either side gives 0 too, while an
    // infinite part counts as full.
    const Case cases[] = {{10, 30, 1.0 / 3}, {30, 30, 1}, {45, 30, 1},  {-5, 30, 0},  {0, 0, 0},
                          {10, 0, 0},        {10, -3, 0}, {nan, 30, 0}, {10, nan, 0}, {inf, 30, 1}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NumberUtil::ratio(c.part, c.whole), c.ratio) << c.part << " / " << c.whole;
    }
    EXPECT_EQ(NumberUtil::clampRatio(nan), 0.0);
    EXPECT_EQ(NumberUtil::clampRatio(0.25), 0.25);
}
