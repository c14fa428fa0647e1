// The joint step control and force update driven by a small linear stand-in for two slabs joined
// at three edge nodes (mismatch = A Q + w0), and the least-squares step against systems solved by
// hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "joints/joint_mismatch.hpp"
#include "joints/joint_update.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/units.hpp"
#include "tests/support/context_test.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

constexpr int kN = 3;

class JointSteps : public ContextTest {
protected:
    void SetUp() override {
        rt::open(unit::REPORT, "report.txt");
        rt::open(unit::VYSTUP, "VYSTUP.DAT");
        run.NDES = 2;
        slabs.ITYPE(1, 2) = slabs.ITYPE(2, 1) = 1;
        slabs.NEIGH(1, 2) = 2;
        slabs.NEIGH(2, 1) = 1;
        joints.NEDGS(1, 2) = joints.NEDGS(2, 1) = kN;
        // three edge nodes 1 m apart along the joint
        for (int J = 1; J <= kN; ++J) {
            joints.KEDG(1, 2, J) = joints.KEDG(2, 1, J) = J;
            joints.NODESD(1, 2, J) = joints.NODESD(2, 1, J) = J;
            slabs.XYS(1, 2, J) = slabs.XYS(2, 2, J) = double(J);
            joints.VOSDOW(1, 2, J) = joints.VOSDOW(2, 1, J) = double(J);
        }
        joints.NTOTJ = kN;
        slabs.WMAX(1) = 1.0;
        run.XTOL = 1e-9;
        run.XRED1 = run.XRED2 = run.XRED3 = 1.0;
        run.ALPMAX = 1e6;
        run.CBLEND = 1.0;
    }
    void TearDown() override {
        rt::close(unit::REPORT);
        rt::close(unit::VYSTUP);
    }
    // The joint flexibility of both slabs: EDGINF(IS, loaded, observed).
    void flexibility(const double f1[kN][kN], const double f2[kN][kN]) {
        for (int c = 1; c <= kN; ++c)
            for (int r = 1; r <= kN; ++r) {
                joints.EDGINF(1, c, r) = f1[c - 1][r - 1];
                joints.EDGINF(2, c, r) = f2[c - 1][r - 1];
            }
    }
    // The stand-in for the contact solutions: the joint deflections the current forces give.
    void deflect() {
        for (int r = 1; r <= kN; ++r) {
            double w = w0[r - 1];
            for (int c = 1; c <= kN; ++c) w += A[r - 1][c - 1] * joints.QOKRAJ(1, 2, c);
            joints.WEDG(1, 2, r) = w;
            joints.WEDG(2, 1, r) = 0.0;
        }
    }
    // One joint step as the driver makes it, after the stand-in's contact solutions.
    void step(int ISTYKAP) {
        deflect();
        NEIGWEDG(ctx, 0, RES);
        STYKDES(ctx, ISTYKAP, IIAPX, ISTYKDEL, 0, RES, INASILI, run.XTOL);
    }
    double A[kN][kN] = {};
    double w0[kN] = {0.02, -0.01, 0.03};
    rt::FArray<double, 2> RES{};
    int IIAPX = 0, ISTYKDEL = 0, INASILI = 0;
    TempFolder tmp_;
};

const double kF1[kN][kN] = {{2.0, 0.5, 0.1}, {0.5, 2.0, 0.5}, {0.1, 0.5, 2.0}};
const double kF2[kN][kN] = {{1.0, 0.2, 0.0}, {0.2, 1.0, 0.2}, {0.0, 0.2, 1.0}};

}  // namespace

TEST_F(JointSteps, ANewtonStepOnTheTrueFlexibilityClosesTheJointAtOnce) {
    flexibility(kF1, kF2);
    for (int r = 0; r < kN; ++r)
        for (int c = 0; c < kN; ++c) A[r][c] = kF1[c][r] + kF2[c][r];
    step(0);
    EXPECT_EQ(ISTYKDEL, kN);
    EXPECT_EQ(IIAPX, 1);
    for (int J = 1; J <= kN; ++J) {
        EXPECT_EQ(joints.QOKRAJ(2, 1, J), -joints.QOKRAJ(1, 2, J));
        EXPECT_EQ(joints.QHIST(1, 1, 2, J), joints.QOKRAJ(1, 2, J));
        EXPECT_EQ(joints.QHIST(1, 2, 1, J), joints.QOKRAJ(2, 1, J));
    }
    step(1);
    EXPECT_EQ(ISTYKDEL, 0);
    for (int J = 1; J <= kN; ++J) EXPECT_NEAR(joints.WDELTA(1, 2, J), 0.0, 1e-14);
}

TEST_F(JointSteps, HistorySlotsFollowTheStepsAndTheSecantLearnsEachPointsStiffness) {
    // The stand-in is stiffer than the plate flexibility says and has no cross terms, so the
    // least-squares steps close the joint only slowly and the secant stiffness is exact: 1 / a.
    const double zero[kN][kN] = {};
    const double f1[kN][kN] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    flexibility(f1, zero);
    const double a[kN] = {0.5, 0.25, 0.4};
    for (int k = 0; k < kN; ++k) A[k][k] = a[k];

    double before[kN];
    for (int ISTYKAP = 0; ISTYKAP <= 5; ++ISTYKAP) {
        for (int J = 1; J <= kN; ++J) before[J - 1] = joints.QOKRAJ(1, 2, J);
        step(ISTYKAP);
        ASSERT_EQ(ISTYKDEL, kN) << "step " << ISTYKAP;
        EXPECT_EQ(IIAPX, ISTYKAP == 0 ? 1 : 2);
        for (int J = 1; J <= kN; ++J) {
            const double d = joints.WDELTA(1, 2, J);
            // A least-squares step on the identity flexibility moves each force by its mismatch.
            EXPECT_NEAR(joints.QOKRAJ(1, 2, J), (ISTYKAP == 0 ? 0.0 : before[J - 1]) - d, 1e-14);
            if (ISTYKAP >= 1) {
                EXPECT_EQ(joints.WDHIST(1, 1, 2, J), d);
                // Step 1 moves the still empty slot 2 into slot 1.
                EXPECT_EQ(joints.QHIST(1, 1, 2, J), ISTYKAP == 1 ? 0.0 : before[J - 1]);
                EXPECT_EQ(joints.QHIST(2, 1, 2, J), joints.QOKRAJ(1, 2, J));
            }
        }
    }
    // Step 6 is the first secant step: slot 2 holds its mismatch, and the new forces go to slot 1.
    step(6);
    EXPECT_EQ(IIAPX, 1);
    for (int J = 1; J <= kN; ++J) {
        EXPECT_NEAR(joints.ALPHA(1, 2, J), 1.0 / a[J - 1], 1e-9);
        EXPECT_EQ(joints.QHIST(1, 1, 2, J), joints.QOKRAJ(1, 2, J));
    }
    EXPECT_NEAR(joints.ALPMIN, 1.0 / 0.5, 1e-9);
    step(7);
    EXPECT_EQ(ISTYKDEL, 0);
    EXPECT_EQ(IIAPX, 1);
    for (int J = 1; J <= kN; ++J) EXPECT_NEAR(joints.WDELTA(1, 2, J), 0.0, 1e-12);
}

TEST_F(JointSteps, AFallBackPushesTheForcesOnTenTimesAndTheEleventhTakesThemBack) {
    const double f1[kN][kN] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    const double zero[kN][kN] = {};
    flexibility(f1, zero);
    for (int k = 0; k < kN; ++k) A[k][k] = 0.5;
    for (int ISTYKAP = 0; ISTYKAP <= 2; ++ISTYKAP) step(ISTYKAP);
    ASSERT_EQ(IIAPX, 2);
    double hist[kN], q[kN];
    for (int J = 1; J <= kN; ++J) {
        hist[J - 1] = joints.QHIST(1, 1, 2, J);
        q[J - 1] = joints.QOKRAJ(1, 2, J);
    }
    const double wdhist1 = joints.WDHIST(1, 1, 2, 1);

    // The residual grows more than tenfold at every step from here: each is a fall-back.
    for (int n = 1; n <= 11; ++n) {
        RES(2) = 1.0;  // NEIGWEDG moves it to RES(1) before summing the new mismatch
        for (int k = 0; k < kN; ++k) w0[k] = 1e3 * n;
        step(3 + n);
        EXPECT_EQ(INASILI, n);
        for (int J = 1; J <= kN; ++J) {
            q[J - 1] = n <= 10 ? 2 * q[J - 1] - hist[J - 1] : hist[J - 1];
            EXPECT_NEAR(joints.QOKRAJ(1, 2, J), q[J - 1], 1e-9 * std::fabs(q[J - 1]) + 1e-15) << "fall-back " << n;
            EXPECT_EQ(joints.QOKRAJ(2, 1, J), -joints.QOKRAJ(1, 2, J));
            EXPECT_EQ(joints.QHIST(1, 1, 2, J), hist[J - 1]);
        }
        EXPECT_EQ(IIAPX, 2);
        EXPECT_EQ(joints.WDHIST(1, 1, 2, 1), wdhist1);
    }
}

TEST_F(JointSteps, ResidualGrowthIsNoFallBackBeforeStepTwoNorAtExactlyTenfold) {
    const double f1[kN][kN] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    const double zero[kN][kN] = {};
    flexibility(f1, zero);
    for (int k = 0; k < kN; ++k) A[k][k] = 0.5;
    step(0);
    for (int k = 0; k < kN; ++k) w0[k] *= 1e3;
    step(1);
    EXPECT_EQ(INASILI, 0);
    // Exactly tenfold at step 2: a regular step.
    deflect();
    NEIGWEDG(ctx, 0, RES);
    RES(1) = RES(2) / 10.0;
    STYKDES(ctx, 2, IIAPX, ISTYKDEL, 0, RES, INASILI, run.XTOL);
    EXPECT_EQ(INASILI, 0);
}

namespace {

// The joint step at which the least-squares solver of the run fails: 0 sets new forces, 2 adds
// increments.
class FailedJointSolve : public JointSteps, public ::testing::WithParamInterface<int> {};

}  // namespace

// A solver that fails ends the run with exit status 3 naming the joint step, and no force of the
// step is set from what its arrays hold.
TEST_P(FailedJointSolve, EndsTheRunNamingTheJointStepWithTheForcesOfTheStepBefore) {
    const double f1[kN][kN] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    const double zero[kN][kN] = {};
    flexibility(f1, zero);
    for (int k = 0; k < kN; ++k) A[k][k] = 0.5;
    const int failing = GetParam();
    for (int ISTYKAP = 0; ISTYKAP < failing; ++ISTYKAP) step(ISTYKAP);
    const auto q = joints.QOKRAJ;
    const auto hist = joints.QHIST;
    ctx.least_squares_solver = [](int, int n, int nrhs, double*, double*, double* x, double) {
        for (int k = 0; k < n * nrhs; ++k) x[k] = 1e300;  // what a failed solve may leave behind
        return -4;
    };
    const rt::Failure f = failure_of([&] { step(failing); });
    EXPECT_EQ(f.status(), rt::kExitNumerical) << f.what();
    const std::string what = f.what();
    EXPECT_NE(what.find("joint step " + std::to_string(failing) + ": the least-squares solution of the joint "
                        "forces failed (solver status -4)"),
              std::string::npos)
        << what;
    for (int J = 1; J <= kN; ++J) {
        EXPECT_EQ(joints.QOKRAJ(1, 2, J), q(1, 2, J));
        EXPECT_EQ(joints.QOKRAJ(2, 1, J), q(2, 1, J));
        EXPECT_EQ(joints.QHIST(2, 1, 2, J), hist(2, 1, 2, J));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedJointSolve, ::testing::Values(0, 2));

namespace {
class LeastSquaresStep : public ContextTest {};
}  // namespace

TEST_F(LeastSquaresStep, FullRankSystemsAreSolvedExactly) {
    rt::FArray<double, 90000> AJ{};
    // 2 x 2 by columns: [[4, 1], [2, 3]]
    AJ(1) = 4;
    AJ(2) = 2;
    AJ(3) = 1;
    AJ(4) = 3;
    rt::FArray<double, 300> X{};
    X(1) = 6;  // 4 x1 + x2
    X(2) = 8;  // 2 x1 + 3 x2
    ASSERT_EQ(SOLVEQ(ctx, AJ, 2, 2, X, 0.0), 0);
    EXPECT_NEAR(X(1), 1.0, 1e-14);
    EXPECT_NEAR(X(2), 2.0, 1e-14);
}

TEST_F(LeastSquaresStep, RankDeficientSystemsGetTheMinimumNormLeastSquaresSolution) {
    rt::FArray<double, 90000> AJ{};
    for (int k = 1; k <= 4; ++k) AJ(k) = 1.0;  // [[1, 1], [1, 1]]
    rt::FArray<double, 300> X{};
    X(1) = 2;
    X(2) = 0;  // inconsistent: the best fit is x1 + x2 = 1, the shortest such x is (0.5, 0.5)
    ASSERT_EQ(SOLVEQ(ctx, AJ, 2, 2, X, 0.0), 0);
    EXPECT_NEAR(X(1), 0.5, 1e-12);
    EXPECT_NEAR(X(2), 0.5, 1e-12);
}

TEST_F(LeastSquaresStep, TheConstraintRowTiesTheTwoVariablesAroundTheMiddle) {
    // Identity systems with the row x(I1) - RAPX x(I2) = 0; the fit then minimises
    // |x - b|^2 + (x(I1) - RAPX x(I2))^2, solved here by hand.
    struct Case {
        int N;
        double RAPX;
        double b[4];
        double want[4];
    };
    const Case cases[] = {
        // N = 3: I1 = 1, I2 = 3. (x1 - 1) + (x1 - x3) = 0, (x3 - 3) - (x1 - x3) = 0.
        {3, 1.0, {1, 5, 3, 0}, {5.0 / 3, 5, 7.0 / 3, 0}},
        // N = 4: I1 = 2, I2 = 3; with RAPX = 2: (x2 - 1) + (x2 - 2 x3) = 0, (x3 - 2) - 2 (x2 - 2 x3) = 0.
        {4, 2.0, {7, 1, 2, 9}, {7, 1.5, 1, 9}},
    };
    for (const Case& c : cases) {
        rt::FArray<double, 90000> AJ{};
        for (int i = 1; i <= c.N; ++i) AJ((i - 1) * c.N + i) = 1.0;
        rt::FArray<double, 300> X{};
        for (int i = 1; i <= c.N; ++i) X(i) = c.b[i - 1];
        ASSERT_EQ(SOLVEQ(ctx, AJ, c.N, c.N, X, c.RAPX), 0);
        for (int i = 1; i <= c.N; ++i) EXPECT_NEAR(X(i), c.b[i - 1], 1e-12) << "without the row, N " << c.N;
        for (int i = 1; i <= c.N; ++i) X(i) = c.b[i - 1];
        ASSERT_EQ(SOLVEQ(ctx, AJ, c.N + 1, c.N, X, c.RAPX), 0);
        for (int i = 1; i <= c.N; ++i) EXPECT_NEAR(X(i), c.want[i - 1], 1e-12) << "N " << c.N << " x" << i;
    }
}
