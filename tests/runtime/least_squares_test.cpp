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
    rt::least_squares(2, 2, a.data(), b.data(), x);
    EXPECT_NEAR(x[0], 0.8, 1e-14);
    EXPECT_NEAR(x[1], 1.4, 1e-14);
}

// A line through three points that do not lie on one: the normal equations' answer.
TEST(LeastSquares, OverdeterminedSystemGivesTheMinimumResidual) {
    // y = c0 + c1 t at t = 0, 1, 2 with y = 1, 2, 4: c0 = 5/6, c1 = 3/2
    std::vector<double> a = {1, 1, 1, 0, 1, 2};
    std::vector<double> b = {1, 2, 4};
    double x[2];
    rt::least_squares(3, 2, a.data(), b.data(), x);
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
    rt::least_squares(3, 2, a.data(), b.data(), x);
    EXPECT_NEAR(x[0], 5.0 / 3.0, 1e-13);
    EXPECT_NEAR(x[1], 7.0 / 3.0, 1e-13);
}

// A joint point without influence makes a zero column: the solution stays finite and the
// residual is still the smallest possible.
TEST(LeastSquares, RankDeficientSystemGivesAFiniteMinimumResidualSolution) {
    std::vector<double> a = {1, 0, 0, 0, 0, 0, 0, 0, 2};  // the second column is zero
    std::vector<double> b = {1, 5, 4};
    double x[3];
    rt::least_squares(3, 3, a.data(), b.data(), x);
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
        rt::least_squares(2, 2, a.data(), b.data(), x, rcond);
        if (rcond > d) {
            EXPECT_NEAR(x[0], x[1], 1e-9);
            EXPECT_NEAR(x[0] + x[1], 2.0 + 0.5e-6, 1e-9);
        } else {
            EXPECT_NEAR(x[1], 1e-6 / d, 1e-3 * 1e-6 / d);
        }
    }
}

namespace {

// The 2 x 2 system R diag(s1, s2) R^T (R a rotation by 30 degrees), column-major, and its
// right-hand side R (c1, c2): the solution along the first singular direction is c1 / s1, along
// the second c2 / s2.
struct RotatedSystem {
    double s1, s2, c1, c2;
    double c = std::cos(3.1415926535897932 / 6), s = std::sin(3.1415926535897932 / 6);
    std::vector<double> a() const {
        return {c * c * s1 + s * s * s2, s * c * s1 - s * c * s2, s * c * s1 - s * c * s2, s * s * s1 + c * c * s2};
    }
    std::vector<double> b() const { return {c * c1 - s * c2, s * c1 + c * c2}; }
    // The solution with parts d1 and d2 along the two directions.
    void solution(double d1, double d2, double x[2]) const {
        x[0] = c * d1 - s * d2;
        x[1] = s * d1 + c * d2;
    }
};

}  // namespace

// The floor is absolute, in units of b per unit of x: a direction the system maps to no more than
// it is left out whatever the largest direction, and one above it is solved as the rcond rule
// alone would solve it, to the last bit.
TEST(LeastSquares, DirectionsMappedBelowTheFloorGetNoShareOfTheSolution) {
    struct Case {
        double s1, s2, floor;
        int left_out;
    };
    const Case cases[] = {
        {2.0, 1e-7, 1e-8, 0},   // both directions above the floor
        {2.0, 1e-7, 1e-6, 1},   // the weak one below it
        {2.0, 1e-7, 3.0, 2},    // both below it: no force at all
        {2e-5, 1e-7, 1e-6, 1},  // the same weak direction under a far smaller largest one
        {2e-5, 1e-7, 1e-8, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "s1 " << k.s1 << " s2 " << k.s2 << " floor " << k.floor);
        const RotatedSystem sys{k.s1, k.s2, 1.0, 3e-7};
        std::vector<double> a = sys.a(), b = sys.b();
        double x[2];
        EXPECT_EQ(rt::least_squares(2, 2, a.data(), b.data(), x, 1e-12, k.floor), k.left_out);
        double want[2];
        sys.solution(k.left_out >= 2 ? 0.0 : sys.c1 / k.s1, k.left_out >= 1 ? 0.0 : sys.c2 / k.s2, want);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(x[i], want[i], 1e-9 * (std::fabs(want[0]) + std::fabs(want[1]) + 1e-300));
        if (k.left_out == 0) {
            std::vector<double> a2 = sys.a(), b2 = sys.b();
            double y[2];
            rt::least_squares(2, 2, a2.data(), b2.data(), y, 1e-12);
            EXPECT_EQ(x[0], y[0]);
            EXPECT_EQ(x[1], y[1]);
        }
    }
}

// A direction the rcond rule already leaves out (a column that repeats another) is no reason to
// leave the pivoted QR: the solution is its own.
TEST(LeastSquares, ADependenceTheRankRuleFindsNeedsNoFloor) {
    std::vector<double> a = {1, 2, 1, 2}, b = {3, 6};
    double x[2];
    EXPECT_EQ(rt::least_squares(2, 2, a.data(), b.data(), x, 0.0, 1e-3), 0);
    std::vector<double> a2 = {1, 2, 1, 2}, b2 = {3, 6};
    double y[2];
    rt::least_squares(2, 2, a2.data(), b2.data(), y);
    EXPECT_EQ(x[0], y[0]);
    EXPECT_EQ(x[1], y[1]);
    EXPECT_NEAR(x[0], 1.5, 1e-12);
    EXPECT_NEAR(x[1], 1.5, 1e-12);
}
