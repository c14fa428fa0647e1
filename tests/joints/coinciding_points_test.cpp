// Joint points that nearly coincide: which of them act as one point, the force patterns among them
// that no slab feels, and the least-squares step that leaves those patterns out where the mismatch
// they would close is within the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "joints/coinciding_points.hpp"
#include "joints/joint_mismatch.hpp"
#include "joints/joint_update.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/units.hpp"
#include "tests/support/context_test.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

// Slabs of 5 x 4 m joined by dowels, their edge nodes 0.5 m apart along every side (so points
// closer than 2.5 cm act as one).
class DowelField : public ContextTest {
protected:
    void SetUp() override {
        rt::open(unit::REPORT, "report.txt");
        for (int IS = 1; IS <= 9; ++IS) {
            joints.EDGLEN(IS, 1) = joints.EDGLEN(IS, 2) = 4.0;
            joints.EDGLEN(IS, 3) = joints.EDGLEN(IS, 4) = 5.0;
            slabs.XYS(IS, 1, 1) = slabs.XYS(IS, 2, 1) = 0.0;
            slabs.XYS(IS, 1, 2) = slabs.XYS(IS, 2, 2) = 0.5;
            for (int L = 1; L <= 4; ++L) {
                joints.NEDGS(IS, L) = 2;
                joints.NODESD(IS, L, 1) = 1;
                joints.NODESD(IS, L, 2) = 2;
            }
        }
    }
    void TearDown() override { rt::close(unit::REPORT); }
    void place(int IS, double x0, double y0) {
        slabs.XY0(IS, 1) = x0;
        slabs.XY0(IS, 2) = y0;
        run.NDES = std::max(run.NDES, IS);
    }
    // A dowel joint of side L of slab IS and the facing side of slab IB, its dowels at `pos` along
    // both sides; the force variables numbered in the order the joints are added.
    void join(int IS, int L, int IB, const std::vector<double>& pos) {
        const int LO = facing_side(L);
        slabs.ITYPE(IS, L) = slabs.ITYPE(IB, LO) = 1;
        slabs.NEIGH(IS, L) = IB;
        slabs.NEIGH(IB, LO) = IS;
        slabs.NUMDOW(IS, L) = slabs.NUMDOW(IB, LO) = int(pos.size());
        joints.IOFF(IS, L) = joints.IOFF(IB, LO) = joints.NTOTJ;
        for (std::size_t J = 1; J <= pos.size(); ++J) {
            joints.VOSDOW(IS, L, int(J)) = joints.VOSDOW(IB, LO, int(J)) = pos[J - 1];
            joints.KDOW(IS, L, int(J)) = ++joints.NDOWS(IS);
            joints.KDOW(IB, LO, int(J)) = ++joints.NDOWS(IB);
        }
        joints.NTOTJ += int(pos.size());
    }
    // Four slabs round the corner (5, 4), one dowel on each joint a distance e from it: slab 1
    // below left, 2 below right, 3 above left, 4 above right; variables 1-2, 1-3, 2-4, 3-4.
    void corner(double e) {
        place(1, 0, 0), place(2, 5, 0), place(3, 0, 4), place(4, 5, 4);
        join(1, 2, 2, {4 - e});
        join(1, 4, 3, {5 - e});
        join(2, 4, 4, {e});
        join(3, 2, 4, {e});
    }
    // Each slab's two dowels deflect each other by (1 - apart) of their own deflection.
    void corner_flexibility(double apart) {
        for (int IS = 1; IS <= 4; ++IS)
            for (int m = 1; m <= 2; ++m)
                for (int k = 1; k <= 2; ++k) joints.DOWINFL(IS, m, k) = (1.0 + 0.5 * IS) * (m == k ? 1.0 : 1.0 - apart);
    }
    TempFolder tmp_;
};

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

// Column c of a group's basis.
std::vector<double> column(const CoincidingPoints& g, int c) {
    return {g.basis.begin() + std::ptrdiff_t(c) * std::ptrdiff_t(g.vars.size()),
            g.basis.begin() + std::ptrdiff_t(c + 1) * std::ptrdiff_t(g.vars.size())};
}

}  // namespace

TEST_F(DowelField, DowelsBesideACornerOfFourSlabsActAsOnePointWithoutTheLoopRoundIt) {
    // Up to 12.5 mm from the corner the dowels lie within the coinciding length of one another.
    for (double e : {0.0, 1e-6, 1e-3, 0.0124}) {
        SCOPED_TRACE(::testing::Message() << "e " << e);
        SetUp();
        run.NDES = 0;
        joints.NTOTJ = 0;
        joints.NDOWS.fill(0);
        corner(e);
        const auto groups = coinciding_points(ctx, 1);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].vars, (std::vector<int>{1, 2, 3, 4}));
        ASSERT_EQ(groups[0].kept, 3);
        // Orthonormal, and every kept pattern has no part of the loop (+1, -1, +1, -1).
        const std::vector<double> loop = {1, -1, 1, -1};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(dot(column(groups[0], c), loop), 0.0, 1e-14);
            for (int d = 0; d < 3; ++d) EXPECT_NEAR(dot(column(groups[0], c), column(groups[0], d)), c == d ? 1.0 : 0.0, 1e-14);
        }
    }
}

TEST_F(DowelField, PointsApartByMoreThanAPartOfTheMeshIntervalAreNoGroup) {
    // 2.52 cm apart across the corner, the neighbours round it 1.78 cm: just beyond a twentieth of
    // 0.5 m across, so no loop, however near the neighbours lie.
    corner(0.0126);
    EXPECT_TRUE(coinciding_points(ctx, 1).empty());
    EXPECT_DOUBLE_EQ(coinciding_length(ctx), 0.025);
}

TEST_F(DowelField, EdgeNodesAreSeparatePointsWhereTheyCoincide) {
    corner(0.0);
    EXPECT_FALSE(coinciding_points(ctx, 1).empty());
    EXPECT_TRUE(coinciding_points(ctx, 0).empty());
}

// A pair on the joint of slabs 2 and 3, e and 2 e from a T-junction, and a dowel of slab 1 with
// slab 2 e from it: the pair's opposite forces are its only free pattern, judged by the pair's
// own distance however near the third dowel lies.
TEST_F(DowelField, APairIsJudgedByItsOwnDistanceWhateverLiesBesideIt) {
    for (double e : {0.002, 0.009, 0.0112, 0.015, 0.0176, 0.02}) {
        SCOPED_TRACE(::testing::Message() << "e " << e);
        SetUp();
        run.NDES = 0;
        joints.NTOTJ = 0;
        joints.NDOWS.fill(0);
        place(1, 0, 0), place(2, 0, 4), place(3, 5, 4);
        joints.EDGLEN(1, 3) = joints.EDGLEN(1, 4) = 10.0;
        join(1, 4, 2, {1.0, 2.5, 5.0 - e});
        join(2, 2, 3, {3.5, 2 * e, e});
        const auto groups = coinciding_points(ctx, 1);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].vars, (std::vector<int>{5, 6}));
        ASSERT_EQ(groups[0].closeness.size(), 1u);
        EXPECT_NEAR(groups[0].closeness[0], closeness_at(e, 0.025), 1e-9);
    }
}

// Dowels 24 mm apart in a row: each neighbour is near, no two beyond are. Every pair's pattern
// has the closeness of its own 24 mm, and the row forms no pattern of its whole length.
TEST_F(DowelField, ARowOfNearNeighboursIsNoChainOfOnePoint) {
    place(1, 0, 0), place(2, 5, 0);
    std::vector<double> pos;
    for (int k = 0; k < 6; ++k) pos.push_back(2.3 - 0.024 * k);
    join(1, 2, 2, pos);
    const auto groups = coinciding_points(ctx, 1);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].vars.size(), 6u);
    ASSERT_EQ(groups[0].closeness.size(), 5u);
    for (double c : groups[0].closeness) EXPECT_NEAR(c, closeness_at(0.024, 0.025), 1e-12);
}

// The tolerance exempts a pair's opposite mismatch by the pair's closeness: all of it within half
// the coinciding length, none at it, and in between the share the ramp gives.
TEST_F(DowelField, TheExemptionFadesAsTheClosenessDoes) {
    struct Case {
        double apart, held;
    };
    for (const Case c : {Case{0.005, 0.0}, Case{0.0125, 0.0}, Case{0.01875, 0.5}, Case{0.0249, 0.992},
                         Case{0.025, 1.0}, Case{0.03, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << "apart " << c.apart);
        SetUp();
        run.NDES = 0;
        joints.NTOTJ = 0;
        joints.NDOWS.fill(0);
        place(1, 0, 0), place(2, 5, 0);
        join(1, 2, 2, {3.5, 2.0 + c.apart, 2.0});
        // Opposite mismatches on the pair on top of a common one, which the pair closes as one point.
        std::vector<double> d = {1e-4, 3e-4 + 2e-4, 3e-4 - 2e-4};
        as_one_point(coinciding_points(ctx, 1), d);
        EXPECT_DOUBLE_EQ(d[0], 1e-4);
        EXPECT_NEAR(d[1], 3e-4 + c.held * 2e-4, 1e-15);
        EXPECT_NEAR(d[2], 3e-4 - c.held * 2e-4, 1e-15);
    }
}

TEST_F(DowelField, TwoDowelsSideBySideShareOneForceAndATJunctionWithoutALoopKeepsItsForces) {
    // Slab 1 10 m long below slabs 2 and 3 (a T-junction at (5, 4)): dowels at 2.0, 1.000001 and
    // 1.0 m on the joint of 2 and 3, and dowels of slab 1 with slab 2 beside the junction.
    place(1, 0, 0), place(2, 0, 4), place(3, 5, 4);
    joints.EDGLEN(1, 3) = joints.EDGLEN(1, 4) = 10.0;
    join(1, 4, 2, {1.0, 4.99});
    join(2, 2, 3, {2.0, 1.000001, 1.0, 0.01});
    const auto groups = coinciding_points(ctx, 1);
    // The pair: one force pattern, both dowels alike. The dowels 1.4 cm apart beside the junction
    // (variables 2 and 6) put independent net forces on slabs 1, 2 and 3: no loop, no group.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].vars, (std::vector<int>{4, 5}));
    ASSERT_EQ(groups[0].kept, 1);
    EXPECT_NEAR(std::fabs(groups[0].basis[0]), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(groups[0].basis[0], groups[0].basis[1], 1e-15);
}

TEST_F(DowelField, NearPointsOfJointsBetweenOtherSlabsKeepEveryForce) {
    // Two separate joints 1-2 and 3-4 with their dowels 1 mm apart across the line y = 4: each
    // pattern moves its own slabs, so the two points are not one.
    place(1, 0, 0), place(2, 5, 0), place(3, 0, 4), place(4, 5, 4);
    join(1, 2, 2, {3.9995});
    join(3, 2, 4, {0.0005});
    EXPECT_TRUE(coinciding_points(ctx, 1).empty());
}

// Corner deflections (4, 1, 2, 0) and a mismatch on the first joint that only forces round the
// corner could close: the loop takes one less the group's closeness of the force the whole
// system's step gives it, none while the dowels lie within half the coinciding length (12.5 mm)
// of each other (e up to 6.25 mm: they lie 2 e apart across the corner), all of it at 25 mm.
TEST_F(DowelField, TheLoopTakesItsShareOfTheForceOfSeparatePoints) {
    const double w[4] = {4.0, 1.0, 2.0, 0.0};
    const double mismatch[4] = {w[0] - w[1] + 1e-3, w[0] - w[2], w[1] - w[3], w[2] - w[3]};
    auto round = [](const rt::FArray<double, 300>& x) { return x(1) - x(2) + x(3) - x(4); };
    auto solve = [&](double e, bool whole) {
        SetUp();
        run.NDES = 0;
        joints.NTOTJ = 0;
        joints.NDOWS.fill(0);
        corner(e);
        corner_flexibility(1e-4 + e);
        rt::FArray<double, 300> X{};
        for (int k = 1; k <= 4; ++k) X(k) = -mismatch[k - 1];
        if (whole) {
            int N = 0;
            NULAPR(ctx, 1, joints.AJ, N);
            EXPECT_EQ(SOLVEQ(ctx, joints.AJ, N, N, X, 0.0), 0);
            return X;
        }
        rt::FArray<double, 300> XJ{};
        EXPECT_EQ(APROX0(ctx, 1, X, XJ), 0);
        return XJ;
    };
    // Within half the coinciding length: no force round the loop, and the joints closed but for
    // the loop's part of the mismatch.
    const auto one = solve(5e-3, false);
    EXPECT_LT(std::fabs(round(one)), 1e-9 * std::fabs(round(solve(5e-3, true))));
    // 10 mm from the corner the dowels lie 20 mm apart: closeness 0.4, so 0.6 of the loop force.
    const double share = round(solve(0.010, false)), whole = round(solve(0.010, true));
    EXPECT_NEAR(share, 0.6 * whole, 1e-9 * std::fabs(whole));
    // From none at 6.25 mm the loop force follows the distance without a jump up to the separate
    // points' at 12.5 mm, and keeps to it until the points are no group beyond 17.7 mm.
    double previous = round(solve(0.00625, false));
    EXPECT_NEAR(previous, 0.0, 1e-9 * std::fabs(round(solve(0.00625, true))));
    for (double e = 0.0065; e <= 0.0176; e += 2.5e-4) {
        const double f = round(solve(e, false)), g = round(solve(e, true));
        EXPECT_LE(std::fabs(f), std::fabs(g) * (1 + 1e-9)) << "e " << e;
        EXPECT_LE(std::fabs(f - previous), 0.1 * std::fabs(g)) << "e " << e;
        if (e >= 0.0125) {
            EXPECT_NEAR(f, g, 1e-9 * std::fabs(g)) << "e " << e;
        }
        previous = f;
    }
}

TEST_F(DowelField, AStepWithoutCoincidingPointsIsTheWholeSystemsSolutionToTheLastBit) {
    corner(0.03);
    corner_flexibility(1e-3);
    run.XTOL = 1.0;  // a slack that would let anything go, had the points been one
    for (int IS = 1; IS <= 4; ++IS) slabs.WMAX(IS) = 1.0;
    rt::FArray<double, 300> BJ{}, XJ{}, X{};
    const double mismatch[4] = {3.0 + 1e-4, 2.0, 1.0, 2.0};
    for (int k = 1; k <= 4; ++k) BJ(k) = X(k) = -mismatch[k - 1];
    EXPECT_EQ(APROX0(ctx, 1, BJ, XJ), 0);
    int N = 0;
    NULAPR(ctx, 1, joints.AJ, N);
    EXPECT_EQ(SOLVEQ(ctx, joints.AJ, N, N, X, 0.0), 0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(XJ(k), X(k)) << "force " << k;
}

// Points that nearly coincide take the step through two solves: when they fail, the step reports
// the solver's status and takes nothing of what the solver left in its arrays.
TEST_F(DowelField, AFailedSolveOfCoincidingPointsSetsNoForce) {
    corner(5e-3);
    corner_flexibility(1e-4 + 5e-3);
    ASSERT_FALSE(coinciding_points(ctx, 1).empty());
    rt::FArray<double, 300> BJ{}, XJ{};
    for (int k = 1; k <= 4; ++k) BJ(k) = -1e-3 * k;
    ctx.least_squares_solver = [](int, int n, int nrhs, double*, double*, double* x, double) {
        for (int k = 0; k < n * nrhs; ++k) x[k] = 1e300;
        return 3;
    };
    EXPECT_EQ(APROX0(ctx, 1, BJ, XJ), 3);
    for (int k = 1; k <= 4; ++k) EXPECT_NE(XJ(k), 1e300) << "force " << k;
}

TEST_F(DowelField, MessagesNameJointPointsByPlaceAndForcesInMN) {
    corner(1e-3);
    joints.QDOW(1, 2, 1) = -0.0874;
    joints.QDOW(1, 4, 1) = 0.25;
    EXPECT_EQ(forces_on_slab(ctx, 1, 1),
              "slab 1 side 4 at x = 4.999 m (joint with slab 3) 0.25 MN; slab 1 side 2 at y = 3.999 m (joint with slab "
              "2) -0.0874 MN");
    EXPECT_EQ(forces_on_slab(ctx, 1, 4), "");
    joints.QDOW(1, 2, 1) = std::nan("");
    EXPECT_EQ(forces_on_slab(ctx, 1, 1).find("slab 1 side 2 at y = 3.999 m (joint with slab 2) nan MN; "), 0u);
    run.XRED1 = 1.0, run.XRED2 = 0.7, run.XRED3 = 1.0;
    EXPECT_NE(relaxation_hint(ctx).find("XRED1, XRED2 and XRED3 in \"MURVELT.INI\" (now 1, 0.7 and 1;"),
              std::string::npos);
}

TEST_F(DowelField, ALongListOfForcesEndsWithACount) {
    place(1, 0, 0), place(2, 5, 0);
    std::vector<double> pos;
    for (int k = 0; k < 10; ++k) pos.push_back(3.6 - 0.4 * k);
    join(1, 2, 2, pos);
    for (int J = 1; J <= 10; ++J) joints.QDOW(1, 2, J) = 0.01 * J;
    const std::string m = forces_on_slab(ctx, 1, 1);
    EXPECT_EQ(m.find("slab 1 side 2 at y = 0 m (joint with slab 2) 0.1 MN; slab 1 side 2 at y = 0.4 m"), 0u) << m;
    EXPECT_NE(m.find("; and 2 more joint points"), std::string::npos) << m;
    EXPECT_EQ(m.find("at y = 3.6 m"), std::string::npos) << m;
}
