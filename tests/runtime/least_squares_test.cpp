// The least-squares step of the joint iteration: square, overdetermined and rank-deficient
// systems, against solutions known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/least_squares.hpp"

TEST(LeastSquares, SquareSystemIsSolvedExactly) {
    // [2 1; 1 3] x = [3; 5]  ->  x = (0.8, 1.4)
    std::vector<double> a = {2, 1, 1, 3};  // column-major
    std::vector<double> b = {3, 5};
    double x[2];
    ASSERT_EQ(rt::least_squares(2, 2, a.data(), b.data(), x), 0);
    EXPECT_NEAR(x[0], 0.8, 1e-14);
    EXPECT_NEAR(x[1], 1.4, 1e-14);
}

// A line through three points that do not lie on one: the normal equations' answer.
TEST(LeastSquares, OverdeterminedSystemGivesTheMinimumResidual) {
    // y = c0 + c1 t at t = 0, 1, 2 with y = 1, 2, 4: c0 = 5/6, c1 = 3/2
    std::vector<double> a = {1, 1, 1, 0, 1, 2};
    std::vector<double> b = {1, 2, 4};
    double x[2];
    ASSERT_EQ(rt::least_squares(3, 2, a.data(), b.data(), x), 0);
    EXPECT_NEAR(x[0], 5.0 / 6.0, 1e-13);
    EXPECT_NEAR(x[1], 1.5, 1e-13);
}

// The extra constraint row of the joint system: two unknowns tied by a ratio in the
// least-squares sense.
TEST(LeastSquares, ConstraintRowTiesTwoUnknowns) {
    // x1 = 1, x2 = 3 and the row x1 - x2 = 0: the compromise is x1 = 5/3, x2 = 7/3
    std::vector<double> a = {1, 0, 1, 0, 1, -1};
    std::vector<double> b = {1, 3, 0};
    double x[2];
    ASSERT_EQ(rt::least_squares(3, 2, a.data(), b.data(), x), 0);
    EXPECT_NEAR(x[0], 5.0 / 3.0, 1e-13);
    EXPECT_NEAR(x[1], 7.0 / 3.0, 1e-13);
}

// A joint point without influence makes a zero column: the solution stays finite and the
// residual is still the smallest possible.
TEST(LeastSquares, RankDeficientSystemGivesAFiniteMinimumResidualSolution) {
    std::vector<double> a = {1, 0, 0, 0, 0, 0, 0, 0, 2};  // the second column is zero
    std::vector<double> b = {1, 5, 4};
    double x[3];
    ASSERT_EQ(rt::least_squares(3, 3, a.data(), b.data(), x), 0);
    for (double v : x) EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(x[0], 1.0, 1e-13);
    EXPECT_NEAR(x[2], 2.0, 1e-13);
    EXPECT_NEAR(x[1], 0.0, 1e-13);
}

// Two columns that differ by 1e-10: with a rank tolerance above that they are one direction and
// share the solution equally; at the round-off floor they stay two and the solution grows by
// the inverse of their difference.
TEST(LeastSquares, ColumnsCloserThanTheRankToleranceCountAsOne) {
    const double d = 1e-10;
    for (double rcond : {0.0, 1e-8}) {
        std::vector<double> a = {1, 1, 1, 1 + d};
        std::vector<double> b = {2, 2 + 1e-6};
        double x[2];
        ASSERT_EQ(rt::least_squares(2, 2, a.data(), b.data(), x, rcond), 0);
        if (rcond > d) {
            EXPECT_NEAR(x[0], x[1], 1e-9);
            EXPECT_NEAR(x[0] + x[1], 2.0 + 0.5e-6, 1e-9);
        } else {
            EXPECT_NEAR(x[1], 1e-6 / d, 1e-3 * 1e-6 / d);
        }
    }
}
