/*
 * Checks that the rectangle a filter reports contains both the unfiltered source and what the
 * filter paints around it, first for a size at the origin and then for a placed rectangle.
 */
#include "platform/movie/MovieFilter.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::MovieFilter;
using plat::MovieRect;

TEST(MovieFilterTest, CoveredRectHoldsTheSourceAndTheSpread)
{
    struct Case
    {
        const char* what;
        MovieFilter filter;
        MovieRect expected;
    };
    // In the last row the shadow spans -12 to 92 across; joined with the source's 0 to 100 that
    // gives x -12 and width 112.
    for (const Case& c : std::vector<Case>{
             {"blur", MovieFilter::blur(4, 2), {-4, -2, 108, 54}},
             {"fractional blur rounds up", MovieFilter::blur(2.5, 0), {-3, 0, 106, 50}},
             {"shadow down-right", MovieFilter::dropShadow(4, 0, 0, 1, 0, 0), {0, 0, 104, 50}},
             {"shadow up-left with blur", MovieFilter::dropShadow(10, 180, 0, 1, 2, 2), {-12, -2, 112, 54}},
         }) {
        MovieRect r = c.filter.coveredRect(100, 50);
        EXPECT_NEAR(r.x, c.expected.x, 1e-9) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-9) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-9) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-9) << c.what;
    }
    MovieFilter shadow = MovieFilter::dropShadow(4, 45);
    EXPECT_NEAR(shadow.offsetX(), 4 / std::sqrt(2.0), 1e-9);
    // A placed rectangle must give the same cover as its size alone, shifted afterwards by its
    // position.
    MovieRect placed = shadow.coveredRect(MovieRect{10, 10, 5, 5});
    MovieRect moved = shadow.coveredRect(5, 5).translated(10, 10);
    EXPECT_NEAR(placed.x, moved.x, 1e-9);
    EXPECT_NEAR(placed.y, moved.y, 1e-9);
    EXPECT_NEAR(placed.width, moved.width, 1e-9);
    EXPECT_NEAR(placed.height, moved.height, 1e-9);
}
