// The pieces of a secant joint step: the stiffness learned from two steps, how often a point's own
// stiffness counts in the smallest, the blend, and the forces of dowels acting as one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "joints/secant_step.hpp"

namespace {

// Dowels 1 to n (variables `first` on) of one joint on one spot, their free patterns all at
// closeness c: the differences made orthonormal.
CoincidingPoints on_one_spot(int first, int n, double c) {
    CoincidingPoints g;
    for (int k = 0; k < n; ++k) g.vars.push_back(first + k);
    g.kept = 1;
    g.basis.assign(std::size_t(n), 1.0 / std::sqrt(double(n)));
    for (int j = 1; j < n; ++j) {
        // (1, ..., 1, -j, 0, ...) over the first j + 1, scaled to length 1.
        const double s = std::sqrt(double(j) * double(j + 1));
        for (int k = 0; k < n; ++k) g.free.push_back(k < j ? 1.0 / s : k == j ? -double(j) / s : 0.0);
        g.closeness.push_back(c);
    }
    return g;
}

}  // namespace

TEST(SecantStiffness, IsTheForceChangeOverTheMismatchChangeAndNoneWhereTheMismatchStood) {
    double alpha = 7.0;
    EXPECT_TRUE(learn_stiffness(1e-3, 3e-3, 0.5, 0.1, 0.5, alpha));
    EXPECT_DOUBLE_EQ(alpha, 0.4 * 0.5 / 2e-3);
    EXPECT_TRUE(learn_stiffness(3e-3, 1e-3, 0.1, 0.5, 1.0, alpha));
    EXPECT_DOUBLE_EQ(alpha, 200.0);
    alpha = 7.0;
    EXPECT_FALSE(learn_stiffness(1e-3, 1e-3 + 1e-13, 0.5, 0.1, 1.0, alpha));
    EXPECT_EQ(alpha, 7.0);
}

TEST(SecantStiffness, BlendsWithTheSmallestAndKeepsBelowTheBound) {
    EXPECT_DOUBLE_EQ(blended_stiffness(100.0, 10.0, 0.5, 1000.0), 55.0);
    EXPECT_DOUBLE_EQ(blended_stiffness(100.0, 10.0, 0.0, 1000.0), 10.0);
    EXPECT_DOUBLE_EQ(blended_stiffness(100.0, 10.0, 1.0, 1000.0), 100.0);
    EXPECT_DOUBLE_EQ(blended_stiffness(5000.0, 10.0, 0.5, 1000.0), 1000.0);
    // Two dowels on one spot, each reading half the stiffness of the two: their summed stiffness
    // is that of one dowel reading the whole.
    EXPECT_DOUBLE_EQ(2 * blended_stiffness(50.0, 10.0, 0.5, 1000.0, 2.0), blended_stiffness(100.0, 10.0, 0.5, 1000.0));
    EXPECT_DOUBLE_EQ(2 * blended_stiffness(5000.0, 10.0, 0.5, 1000.0, 2.0), 1000.0);
}

// m dowels on one spot each count m times; a pair counts 1 + c at closeness c, from once apart
// by the coinciding length to twice on one spot; a point alone once.
TEST(SecantStiffness, CountsAPointOnceForEachDowelItActsAsOneWith) {
    struct Case {
        int n;
        double c, count;
    };
    for (const Case k : {Case{2, 1.0, 2.0}, Case{3, 1.0, 3.0}, Case{5, 1.0, 5.0}, Case{2, 0.5, 1.5},
                         Case{2, 0.8, 1.8}, Case{2, 0.0, 1.0}, Case{3, 0.5, 2.0}}) {
        SCOPED_TRACE(::testing::Message() << k.n << " dowels at closeness " << k.c);
        const std::vector<double> count = stiffness_counts({on_one_spot(2, k.n, k.c)}, k.n + 2);
        EXPECT_EQ(count[0], 1.0);
        for (int j = 1; j <= k.n; ++j) EXPECT_NEAR(count[std::size_t(j)], k.count, 1e-12) << "dowel " << j;
        EXPECT_EQ(count[std::size_t(k.n + 1)], 1.0);
    }
}

// Dowels on one spot share their summed force equally; at closeness c their departures from the
// common share keep one less c of their size; a dowel outside keeps its force.
TEST(SecantForces, DowelsActingAsOneShareTheirSum) {
    for (double c : {1.0, 0.75, 0.0}) {
        SCOPED_TRACE(::testing::Message() << "closeness " << c);
        std::vector<double> q = {0.3, 0.02, -0.01, 0.05};
        share_as_one({on_one_spot(2, 3, c)}, q);
        EXPECT_EQ(q[0], 0.3);
        const double mean = (0.02 - 0.01 + 0.05) / 3;
        EXPECT_NEAR(q[1], mean + (1 - c) * (0.02 - mean), 1e-15);
        EXPECT_NEAR(q[2], mean + (1 - c) * (-0.01 - mean), 1e-15);
        EXPECT_NEAR(q[3], mean + (1 - c) * (0.05 - mean), 1e-15);
    }
}
