#include "joints/joint_update.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "joints/coinciding_forces.hpp"
#include "joints/coinciding_points.hpp"
#include "joints/joint_points.hpp"
#include "joints/secant_step.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/least_squares.hpp"
#include "model/unit_numbers.hpp"

namespace {
constexpr int kReport = unit::REPORT;
constexpr int kLog = unit::VYSTUP;

// Relative accuracy of the plate's influence coefficients of the joined slabs: the largest
// departure from reciprocity (the deflection at K under a force at M equals that at M under a
// force at K) against the largest coefficient, since round-off alone breaks it. The dowel
// coefficients are formed from the same plate solutions.
double influence_accuracy(const RunContext& ctx) {
    const SlabTables& slabs = ctx.slabs;
    const JointData& joints = ctx.joints;
    double acc = 0.0;
    for (int IS = 1; IS <= ctx.run.NDES; ++IS) {
        bool joined = false;
        for (int L = 1; L <= 4; ++L) joined = joined || slabs.ITYPE(IS, L) != 0;
        if (!joined) continue;
        const int n = joints.NEDGN(IS);
        double largest = 0.0, departure = 0.0;
        for (int m = 1; m <= n; ++m)
            for (int k = 1; k <= n; ++k) {
                largest = std::max(largest, std::fabs(joints.WEDGINFL(IS, m, k)));
                departure = std::max(departure, std::fabs(joints.WEDGINFL(IS, m, k) - joints.WEDGINFL(IS, k, m)));
            }
        if (largest > 0.0) acc = std::max(acc, departure / largest);
    }
    return acc;
}

}  // namespace

void APROXIM(RunContext& ctx, int ISTYKAP, int IJOINT, int& IIAPX, int IRAD, double XRED) {
    JointData& joints = ctx.joints;
    FArray<double, 9, 4, 30>& Q = joint_forces(joints, IJOINT);
    joints.BJ.fill(0.0);
    if (IRAD <= 1) {
        IIAPX = IRAD + 1;
        int K = 0;
        for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
            joints.BJ(++K) = -XRED * (IRAD == 0 ? joints.WDELTA(IS, L, J) : joints.WDHIST(2, IS, L, J));
        });
        const int KQ = ISTYKAP < 2 ? 1 : 2;
        // An increment adds to the forces of the last step; new forces replace them.
        std::vector<double> base;
        if (IRAD == 1) for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) { base.push_back(joints.QHIST(KQ, IS, L, J)); });
        if (const int status = APROX0(ctx, IJOINT, joints.BJ, joints.XJ, base))
            rt::numerical_failure("joint step " + std::to_string(ISTYKAP) +
                                  ": the least-squares solution of the joint forces failed (solver status " +
                                  std::to_string(status) + "); no result table was written");
        K = 0;
        for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
            ++K;
            Q(IS, L, J) = IRAD == 0 ? joints.XJ(K) : joints.QHIST(KQ, IS, L, J) + joints.XJ(K);
        });
        NEIGQEDG(ctx, IJOINT);
        for_all_joint_points(ctx, IJOINT, [&](int IS, int L, int J) {
            if (IRAD == 1) {
                joints.WDHIST(1, IS, L, J) = joints.WDHIST(2, IS, L, J);
                joints.QHIST(1, IS, L, J) = joints.QHIST(2, IS, L, J);
            }
            joints.QHIST(IRAD + 1, IS, L, J) = Q(IS, L, J);
        });
        return;
    }

    // Secant step: dowels of one joint that nearly coincide share their forces; forces circling a
    // corner are left to each point's own step (cut back on every step, they kept points beside a
    // corner, a T-junction or a graded mesh's fine end from settling).
    secant_step(ctx, IJOINT, IIAPX, XRED, coinciding_points(ctx, IJOINT, false));
}

void NEIGQEDG(RunContext& ctx, int IJOINT) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    FArray<double, 9, 4, 30>& Q = joint_forces(joints, IJOINT);
    for (int IS = 2; IS <= run.NDES; ++IS) {
        for (int L = 1; L <= 4; ++L) {
            if (slabs.ITYPE(IS, L) == 0 || slabs.NEIGH(IS, L) >= IS) continue;
            const int IB = slabs.NEIGH(IS, L), LO = facing_side(L);
            const int N = joint_point_count(ctx, IS, L, IJOINT);
            for (int J = 1; J <= N; ++J) Q(IS, L, J) = -Q(IB, LO, J);
        }
    }
}

int APROX0(RunContext& ctx, int IJOINT, const rt::FArray<double, 300>& BJ, rt::FArray<double, 300>& XJ,
           const std::vector<double>& base) {
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    XJ = BJ;
    int N = 0;
    NULAPR(ctx, IJOINT, joints.AJ, N);
    rt::write_list(kReport, "after nulapr, for dgelg");
    const int M = run.KAPX < 1 ? N : N + 1;
    const std::vector<CoincidingPoints> groups = coinciding_points(ctx, IJOINT);
    // Coefficients known to a relative accuracy e can move the singular values of the N by N
    // system by up to N e of its largest: a combination of forces that the system resolves no
    // better is the dependence it is, not a direction to push forces along.
    return SOLVEQ(ctx, joints.AJ, M, N, XJ, run.RAPX, N * influence_accuracy(ctx), groups, base);
}

void NULAPR(const RunContext& ctx, int IJOINT, rt::FArray<double, 90000>& AJ, int& N) {
    const SlabTables& slabs = ctx.slabs;
    const JointData& joints = ctx.joints;
    const RunSettings& run = ctx.run;
    AJ.fill(0.0);
    const int nt = joints.NTOTJ;
    for (int IS = 1; IS <= run.NDES; ++IS) {
        for (int L = 1; L <= 4; ++L) {
            if (slabs.ITYPE(IS, L) == 0) continue;
            const double sL = IS < slabs.NEIGH(IS, L) ? 1.0 : -1.0;
            const int nL = joint_point_count(ctx, IS, L, IJOINT);
            for (int L2 = 1; L2 <= 4; ++L2) {
                if (slabs.ITYPE(IS, L2) == 0) continue;
                const double sL2 = IS < slabs.NEIGH(IS, L2) ? 1.0 : -1.0;
                const int nL2 = joint_point_count(ctx, IS, L2, IJOINT);
                for (int J = 1; J <= nL; ++J) {
                    const int c = joints.IOFF(IS, L) + J;
                    for (int J2 = 1; J2 <= nL2; ++J2) {
                        const int r = joints.IOFF(IS, L2) + J2;
                        const double C = IJOINT == 0
                                             ? joints.EDGINF(IS, joints.KEDG(IS, L, J), joints.KEDG(IS, L2, J2))
                                             : joints.DOWINFL(IS, joints.KDOW(IS, L, J), joints.KDOW(IS, L2, J2));
                        AJ((c - 1) * nt + r) += sL * sL2 * C;
                    }
                }
            }
        }
    }
    N = nt;
}

int SOLVEQ(const RunContext& ctx, const rt::FArray<double, 90000>& AJ, int M, int N, rt::FArray<double, 300>& X,
           double RAPX, double RCOND, const std::vector<CoincidingPoints>& groups, const std::vector<double>& base) {
    if (N < 1) return 0;
    std::vector<double> A(std::size_t(M) * std::size_t(N), 0.0), B(std::size_t(M), 0.0), x(std::size_t(N), 0.0);
    auto a = [&](int row, int col) -> double& { return A[std::size_t(col - 1) * std::size_t(M) + std::size_t(row - 1)]; };
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) a(j, i) = AJ((i - 1) * N + j);
    if (M != N) {
        // The row x(I1) = RAPX x(I2) ties two variables placed symmetrically about the middle.
        if (N < 2)
            rt::bad_input("settings file \"MURVELT.INI\": KAPX asks for a constraint row between two joint "
                          "forces, but the joints have " + std::to_string(N) + " joint force variable");
        const int I1 = N / 2;
        const int I2 = N % 2 == 0 ? I1 + 1 : I1 + 2;
        a(M, I1) = 1.0;
        a(M, I2) = -RAPX;
    }
    for (int i = 1; i <= N; ++i) B[std::size_t(i - 1)] = X(i);
    int status = 0;
    if (groups.empty()) {
        std::vector<double> work(A), rhs(B);
        status = ctx.least_squares_solver(M, N, 1, work.data(), rhs.data(), x.data(), RCOND);
    } else {
        status = least_squares_step(ctx.least_squares_solver, M, N, A, B, base, groups, RCOND, x);
    }
    // A failed solve leaves X as it was: its values are no solution.
    if (status != 0) return status;
    for (int i = 1; i <= N; ++i) X(i) = x[std::size_t(i - 1)];
    return 0;
}
