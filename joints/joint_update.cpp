#include "joints/joint_update.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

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
        APROX0(ctx, IJOINT, joints.BJ, joints.XJ, XRED);
        const int KQ = ISTYKAP < 2 ? 1 : 2;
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
    NEIGQEDG(ctx, IJOINT);
    IIAPX = KO;
    for_all_joint_points(ctx, IJOINT, [&](int IS, int L, int J) { joints.QHIST(IIAPX, IS, L, J) = Q(IS, L, J); });
}

void APROX0(RunContext& ctx, int IJOINT, const rt::FArray<double, 300>& BJ, rt::FArray<double, 300>& XJ,
            double XRED) {
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    XJ = BJ;
    int N = 0;
    NULAPR(ctx, IJOINT, joints.AJ, N);
    rt::write_list(kReport, "after nulapr, for dgelg");
    const int M = run.KAPX < 1 ? N : N + 1;
    // What a step may leave unclosed at a joint point for coinciding points to act as one: half
    // its tolerance, in the units of the right-hand side (XRED times the mismatch).
    std::vector<double> slack;
    for_owned_points(ctx, IJOINT, [&](int IS, int, int) {
        slack.push_back(0.5 * std::fabs(XRED) * run.XTOL * ctx.slabs.WMAX(IS));
    });
    // Coefficients known to a relative accuracy e can move the singular values of the N by N
    // system by up to N e of its largest: a combination of forces that the system resolves no
    // better is the dependence it is, not a direction to push forces along.
    SOLVEQ(joints.AJ, M, N, XJ, run.RAPX, N * influence_accuracy(ctx), coinciding_points(ctx, IJOINT), slack);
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

namespace {

// Least-squares solution x of the M by N system A (by columns) for b, with the force patterns of
// the groups that no slab feels left out of the unknowns: x = T y over a basis T of the others.
std::vector<double> solve_without(int M, int N, const std::vector<double>& A, const std::vector<double>& b,
                                  const std::vector<const CoincidingPoints*>& left_out, double RCOND) {
    std::vector<std::vector<double>> T;  // columns of length N
    std::vector<bool> grouped(std::size_t(N) + 1, false);
    for (const CoincidingPoints* g : left_out) {
        for (int v : g->vars) grouped[std::size_t(v)] = true;
        for (int c = 0; c < g->kept; ++c) {
            std::vector<double> col(std::size_t(N), 0.0);
            for (std::size_t k = 0; k < g->vars.size(); ++k)
                col[std::size_t(g->vars[k] - 1)] = g->basis[std::size_t(c) * g->vars.size() + k];
            T.push_back(std::move(col));
        }
    }
    for (int v = 1; v <= N; ++v) {
        if (grouped[std::size_t(v)]) continue;
        std::vector<double> col(std::size_t(N), 0.0);
        col[std::size_t(v - 1)] = 1.0;
        T.push_back(std::move(col));
    }
    const int n = int(T.size());
    std::vector<double> AT(std::size_t(M) * std::size_t(n), 0.0), rhs(b), y(std::size_t(n), 0.0);
    for (int c = 0; c < n; ++c)
        for (int v = 0; v < N; ++v) {
            const double t = T[std::size_t(c)][std::size_t(v)];
            if (t == 0.0) continue;
            for (int r = 0; r < M; ++r)
                AT[std::size_t(c) * std::size_t(M) + std::size_t(r)] += t * A[std::size_t(v) * std::size_t(M) + std::size_t(r)];
        }
    rt::least_squares(M, n, AT.data(), rhs.data(), y.data(), RCOND);
    std::vector<double> x(std::size_t(N), 0.0);
    for (int c = 0; c < n; ++c)
        for (int v = 0; v < N; ++v) x[std::size_t(v)] += T[std::size_t(c)][std::size_t(v)] * y[std::size_t(c)];
    return x;
}

// b - A x, rows 1 to N of the M by N system.
std::vector<double> residual(int M, int N, const std::vector<double>& A, const std::vector<double>& b,
                             const std::vector<double>& x) {
    std::vector<double> r(b.begin(), b.begin() + N);
    for (int c = 0; c < N; ++c)
        for (int i = 0; i < N; ++i) r[std::size_t(i)] -= A[std::size_t(c) * std::size_t(M) + std::size_t(i)] * x[std::size_t(c)];
    return r;
}

}  // namespace

void SOLVEQ(const rt::FArray<double, 90000>& AJ, int M, int N, rt::FArray<double, 300>& X, double RAPX,
            double RCOND, const std::vector<CoincidingPoints>& groups, const std::vector<double>& slack) {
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
        // Coinciding joint points act as one point where that leaves every joint point's mismatch
        // within its slack of what the whole system closes: all groups at once, else group by group.
        const std::vector<double> closed = residual(M, N, A, B, x);
        auto within = [&](const std::vector<double>& y) {
            const std::vector<double> r = residual(M, N, A, B, y);
            for (int i = 0; i < N; ++i)
                if (!(std::fabs(r[std::size_t(i)]) <= std::fabs(closed[std::size_t(i)]) + slack[std::size_t(i)])) return false;
            return true;
        };
        std::vector<const CoincidingPoints*> out;
        for (const CoincidingPoints& g : groups) out.push_back(&g);
        std::vector<double> y = solve_without(M, N, A, B, out, RCOND);
        if (!within(y)) {
            out.clear();
            for (const CoincidingPoints& g : groups) {
                out.push_back(&g);
                std::vector<double> t = solve_without(M, N, A, B, out, RCOND);
                if (within(t)) y = std::move(t);
                else out.pop_back();
            }
        }
        if (!out.empty()) x = std::move(y);
    }
    for (int i = 1; i <= N; ++i) X(i) = x[std::size_t(i - 1)];
}
