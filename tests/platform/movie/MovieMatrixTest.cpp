/*
 * Checks affine matrices by parsing SVG transform lists, writing them back and applying them to
 * points and rectangles. The six numbers map a point as x' = a*x + c*y + tx and y' = b*x + d*y +
 * ty.
 */
#include "platform/movie/MovieMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::MovieMatrix;
using plat::MovieRect;

namespace {

// Compares within 1e-9, as results built from sines and cosines are not exact.
void expectNear(const MovieMatrix& actual, const MovieMatrix& expected, const std::string& what)
{
    const double tolerance = 1e-9;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.c, expected.c, tolerance) << what;
    EXPECT_NEAR(actual.d, expected.d, tolerance) << what;
    EXPECT_NEAR(actual.tx, expected.tx, tolerance) << what;
    EXPECT_NEAR(actual.ty, expected.ty, tolerance) << what;
}

} // namespace

TEST(MovieMatrixTest, ReadsSvgTransformLists)
{
    const double s = std::sqrt(0.5);
    struct Case
    {
        const char* text;
        MovieMatrix expected;
    };
    // rotate(90 10 10) turns about (10, 10): the origin shifts to (-10, -10), turns to (10, -10)
    // and shifts back to (20, 0), hence tx 20.
    for (const Case& c : std::vector<Case>{
             {"", {}},
             {"translate(10)", {1, 0, 0, 1, 10, 0}},
             {"translate(10,-5.5)", {1, 0, 0, 1, 10, -5.5}},
             {"translate(10-5)", {1, 0, 0, 1, 10, -5}},
             {"scale(2)", {2, 0, 0, 2, 0, 0}},
             {"scale(2 -1)", {2, 0, 0, -1, 0, 0}},
             {"rotate(90)", {0, 1, -1, 0, 0, 0}},
             {"rotate(90 10 10)", {0, 1, -1, 0, 20, 0}},
             {"skewX(45)", {1, 0, 1, 1, 0, 0}},
             {"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
             // Applied right to left: scale first, then translate.
             {"translate(10 0) scale(2)", {2, 0, 0, 2, 10, 0}},
             {" rotate(45) , translate(1e1 0) ", {s, s, -s, s, 10 * s, 10 * s}},
         }) {
        auto parsed = MovieMatrix::fromSvg(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        expectNear(*parsed, c.expected, c.text);
        expectNear(*MovieMatrix::fromSvg(parsed->toSvg()), *parsed, std::string("round trip of ") + c.text);
    }
    // One wrong piece fails the whole list, be it a number too large for a double or a stray
    // bracket after a valid entry.
    for (const char* bad : {"translate(1 x)", "translate(1", "spin(3)", "matrix(1 2 3)", "scale(1e999)",
                            "translate(1) )", "(1 2)"}) {
        EXPECT_FALSE(MovieMatrix::fromSvg(bad).has_value()) << bad;
    }
}

TEST(MovieMatrixTest, ComposesInvertsAndBoundsRectangles)
{
    MovieMatrix m = MovieMatrix::translation(5, 7) * MovieMatrix::rotation(90) * MovieMatrix::scaling(2, 3);
    double x = 0;
    double y = 0;
    // The rightmost factor acts first: (1, 1) scales to (2, 3), turns to (-3, 2) and moves to (2,
    // 9).
    m.transformPoint(1, 1, x, y);
    EXPECT_NEAR(x, 2, 1e-9);
    EXPECT_NEAR(y, 9, 1e-9);
    expectNear(m * m.inverted(), MovieMatrix{}, "inverse");
    EXPECT_FALSE(MovieMatrix::scaling(0, 1).isInvertible());

    MovieRect box = MovieMatrix::rotation(45).transformRect({0, 0, 10, 10});
    // The corners (0, 10) and (10, 0) land at x -7.07 and 7.07, so the box is 14.14 wide.
    EXPECT_NEAR(box.x, -std::sqrt(50.0), 1e-9);
    EXPECT_NEAR(box.width, 2 * std::sqrt(50.0), 1e-9);
    EXPECT_TRUE(m.transformRect({}).isEmpty());
}
