#include "joints/joint_update.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "joints/coinciding_forces.hpp"
#include "joints/coinciding_points.hpp"
#include "joints/joint_mismatch.hpp"
#include "joints/joint_points.hpp"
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

// What a step may leave unclosed at a joint point for coinciding points to act as one: half its
// tolerance (XTOL times the owning slab's WMAX) times `factor`, and less the farther apart the
// points of its group lie, down to nothing at the coinciding length.
std::vector<double> coinciding_slack(const RunContext& ctx, int IJOINT, const std::vector<CoincidingPoints>& groups,
                                     double factor) {
    std::vector<double> slack;
    for_owned_points(ctx, IJOINT, [&](int IS, int, int) {
        slack.push_back(0.5 * factor * ctx.run.XTOL * ctx.slabs.WMAX(IS));
    });
    for (const CoincidingPoints& g : groups)
        for (int v : g.vars) slack[std::size_t(v - 1)] *= g.closeness;
    return slack;
}

// The forces a secant step set on points that nearly coincide: their free patterns keep the least
// force that the tolerance needs, as in the least-squares steps, and not what the stiffness of
// each point alone would give them. Reads joints (WDHIST, QHIST of slot IIAPX); writes Q.
void secant_step_on_coinciding_points(RunContext& ctx, int IJOINT, int IIAPX, FArray<double, 9, 4, 30>& Q) {
    JointData& joints = ctx.joints;
    const std::vector<CoincidingPoints> groups = coinciding_points(ctx, IJOINT);
    if (groups.empty()) return;
    int N = 0;
    NULAPR(ctx, IJOINT, joints.AJ, N);
    std::vector<double> D, before, q;
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
        D.push_back(joints.WDHIST(IIAPX, IS, L, J));
        before.push_back(joints.QHIST(IIAPX, IS, L, J));
        q.push_back(Q(IS, L, J));
    });
    free_patterns_of_step(N, std::vector<double>(joints.AJ.data(), joints.AJ.data() + std::size_t(N) * std::size_t(N)),
                          D, before, q, groups, coinciding_slack(ctx, IJOINT, groups, 1.0));
    int K = 0;
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) { Q(IS, L, J) = q[std::size_t(K++)]; });
}

}  // namespace

void APROXIM(RunContext& ctx, int ISTYKAP, int IJOINT, int& IIAPX, int IRAD, double XRED) {
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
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
        APROX0(ctx, IJOINT, joints.BJ, joints.XJ, XRED, base);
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

    // Secant step: a stiffness per point from the last two steps, blended with the smallest.
    const int KO = 3 - IIAPX;
    double& ALPMIN = joints.ALPMIN;
    ALPMIN = run.ALPMAX;
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
        const double D1 = joints.WDHIST(IIAPX, IS, L, J), D2 = joints.WDHIST(KO, IS, L, J);
        const double Q1 = joints.QHIST(IIAPX, IS, L, J), Q2 = joints.QHIST(KO, IS, L, J);
        if (std::fabs(D2 - D1) > 1.0e-12) {
            const double A = std::fabs((Q1 - Q2) * XRED / (D2 - D1));
            joints.ALPHA(IS, L, J) = A;
            if (A < ALPMIN) ALPMIN = A;
        }
    });
    rt::console(" ALPMIN=", ALPMIN);
    rt::write_list(kLog, " ALPMIN=", ALPMIN);
    for_owned_points(ctx, IJOINT, [&](int IS, int L, int J) {
        double A = (1.0 - run.CBLEND) * ALPMIN + run.CBLEND * joints.ALPHA(IS, L, J);
        if (A > run.ALPMAX) A = run.ALPMAX;
        Q(IS, L, J) = joints.QHIST(IIAPX, IS, L, J) - A * joints.WDHIST(IIAPX, IS, L, J);
    });
    secant_step_on_coinciding_points(ctx, IJOINT, IIAPX, Q);
    NEIGQEDG(ctx, IJOINT);
    IIAPX = KO;
    for_all_joint_points(ctx, IJOINT, [&](int IS, int L, int J) { joints.QHIST(IIAPX, IS, L, J) = Q(IS, L, J); });
}

void APROX0(RunContext& ctx, int IJOINT, const rt::FArray<double, 300>& BJ, rt::FArray<double, 300>& XJ,
            double XRED, const std::vector<double>& base) {
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    XJ = BJ;
    int N = 0;
    NULAPR(ctx, IJOINT, joints.AJ, N);
    rt::write_list(kReport, "after nulapr, for dgelg");
    const int M = run.KAPX < 1 ? N : N + 1;
    // The slack of coinciding points in the units of the right-hand side: XRED times a mismatch.
    const std::vector<CoincidingPoints> groups = coinciding_points(ctx, IJOINT);
    const std::vector<double> slack = coinciding_slack(ctx, IJOINT, groups, std::fabs(XRED));
    // Coefficients known to a relative accuracy e can move the singular values of the N by N
    // system by up to N e of its largest: a combination of forces that the system resolves no
    // better is the dependence it is, not a direction to push forces along.
    SOLVEQ(joints.AJ, M, N, XJ, run.RAPX, N * influence_accuracy(ctx), groups, slack, base);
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

void SOLVEQ(const rt::FArray<double, 90000>& AJ, int M, int N, rt::FArray<double, 300>& X, double RAPX,
            double RCOND, const std::vector<CoincidingPoints>& groups, const std::vector<double>& slack,
            const std::vector<double>& base) {
    if (N < 1) return;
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
    {
        std::vector<double> work(A), rhs(B);
        rt::least_squares(M, N, work.data(), rhs.data(), x.data(), RCOND);
    }
    if (!groups.empty()) {
        // The whole system's step leaves the mismatch `closed`; coinciding points may leave up to
        // their slack more.
        std::vector<double> limit(static_cast<std::size_t>(N));
        for (int i = 0; i < N; ++i) {
            double r = B[std::size_t(i)];
            for (int c = 1; c <= N; ++c) r -= a(i + 1, c) * x[std::size_t(c - 1)];
            limit[std::size_t(i)] = std::fabs(r) + slack[std::size_t(i)];
        }
        x = least_squares_step(M, N, A, B, base, groups, limit, RCOND);
    }
    for (int i = 1; i <= N; ++i) X(i) = x[std::size_t(i - 1)];
}
