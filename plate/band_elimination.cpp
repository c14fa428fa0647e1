// The band elimination of the plate system that the block solver (plate/block_solver.cpp) and
// the check of stored plate files (plate/stored_plate_files.cpp) both take: assembly node by
// node into the work tables, symmetric band elimination without row exchanges, the multipliers
// filed under their target equations, forward reduction and back substitution of load columns.
// Each load column sees exactly the operations of a single-column solve, in the same order.
#include "plate/band_elimination.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "model/load_tables.hpp"
#include "model/run_context.hpp"
#include "model/slab_model.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"

namespace plate_solver {

namespace {

// Multipliers below this leave the target row unchanged.
constexpr double kSkip = 1.0e-10;
// A pivot smaller than this fraction of its row's assembled diagonal ends the run.
constexpr double kPivotTol = 1.0e-9;
// A centre diagonal this close (relatively) to the 1.0 that replaces it leaves a rigid-body
// mode unsupported.
constexpr double kSupportTol = 1.0e-4;

// Node whose block number is b.
int node_of_block(RunContext& ctx, int b) {
    SlabModel& slab = ctx.slab;
    for (int k = 1; k <= slab.IUZ; ++k)
        if (slab.IEQ(k) == b) return k;
    return b;
}

// "the plate equations of slab S are singular at node N, degree of freedom d (name)"
std::string singular_at(RunContext& ctx, int IDES, int e) {
    const int dof = e % 6 + 1;
    return "the plate equations of slab " + std::to_string(IDES) + " are singular at node " +
           std::to_string(node_of_block(ctx, e / 6 + 1)) + ", degree of freedom " + std::to_string(dof) + " (" +
           dof_name(e) + ")";
}

// Ends the run when pivot p of equation e (0-based) cannot carry the elimination: zero, not
// finite, or so small against the equation's assembled diagonal that the row has become
// dependent on the rows before it. The test is relative to the row's own diagonal, so it does
// not depend on the units of the slab's lengths and moduli (the DOFs scale differently).
void pivot_test(RunContext& ctx, int IDES, int e, double p) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& DIAG = work.DIAG;
    const double d = DIAG[e];
    if (std::isfinite(p) && p != 0.0 && std::fabs(p) > kPivotTol * std::fabs(d)) return;
    rt::numerical_failure(singular_at(ctx, IDES, e) + ": pivot " + rt::message_number(p) +
                          " against the assembled diagonal " + rt::message_number(d));
}

// Walks the pivot rows in order: pivot(e, p) on the pivot p of each equation e (0-based), then
// use(e, j, f, prow, reach) for every multiplier f = prow[j - 1] / p that is not skipped; the
// pivot row prow reaches up to band column reach.
template <class Pivot, class Use>
void each_multiplier(RunContext& ctx, int nns, Pivot&& pivot, Use&& use) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& KR = work.KR;
    auto& WB = work.WB;
    for (int b = 1; b <= nns; ++b) {
        const int w = WB[b];
        for (int i = 1; i <= 6; ++i) {
            const int e = 6 * (b - 1) + i - 1;
            const double* prow = KR[e];
            const double p = prow[0];
            pivot(e, p);
            for (int j = 2; j <= w - i; ++j) {
                const double f = prow[j - 1] / p;
                if (std::fabs(f) < kSkip) continue;
                use(e, j, f, prow, w - i);
            }
        }
    }
}

// The multipliers of every pivot row, from the eliminated rows (a pivot row does not change
// after it has served), filed under their target equations; PIVOT and USE see the pivot rows and
// the multipliers on the way, as in each_multiplier.
template <class Pivot, class Use>
void multipliers(RunContext& ctx, int nns, Pivot&& pivot, Use&& use) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& MJ = work.MJ;
    auto& MF = work.MF;
    auto& MN = work.MN;
    for (int e = 0; e < 6 * nns; ++e) MN[e] = 0;
    each_multiplier(ctx, nns, pivot, [&](int e, int j, double f, const double* prow, int reach) {
        const int t = e + j - 1;
        MJ[t][MN[t]] = j - 1;
        MF[t][MN[t]] = f;
        ++MN[t];
        use(e, j, f, prow, reach);
    });
}

// Forward reduction of CW load columns from c0 on, of right-hand sides held S to a row (RHS, or
// the spare columns). Each target row takes the updates of its pivot rows in pivot order, the
// same sequence as pivot row after pivot row. A row's columns are a plain offset from the row:
// addressed as &rhs[t][c0], the first of them is left out of the packed instructions.
template <int CW, int S = kStride>
void reduce_columns(RunContext& ctx, int c0, int neq, double (*rhs)[S]) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& MJ = work.MJ;
    auto& MF = work.MF;
    auto& MN = work.MN;
    for (int t = 0; t < neq; ++t) {
        double acc[CW];
        double* __restrict dst = rhs[t] + c0;
#pragma GCC unroll 16
        for (int c = 0; c < CW; ++c) acc[c] = dst[c];
        const int n = MN[t];
        for (int k = 0; k < n; ++k) {
            const double f = MF[t][k];
            const double* __restrict src = rhs[t - MJ[t][k]] + c0;
#pragma GCC unroll 16
            for (int c = 0; c < CW; ++c) acc[c] -= f * src[c];
        }
#pragma GCC unroll 16
        for (int c = 0; c < CW; ++c) dst[c] = acc[c];
    }
}

// Back substitution of CW load columns from c0 on: X(e) = (PX(e) - sum of KB(e,l) X(e+l-1)
// over l = 2.. in ascending order) / KB(e,1); right-hand sides and solutions S to a row. The
// right-hand sides and the solutions are separate tables (restrict): without that promise, or
// with a row's columns addressed as &xs[e][c0], the compiler keeps the columns apart and the
// loops go unvectorised.
template <int CW, int S = kStride>
void solve_columns(RunContext& ctx, int c0, int nns, const double (*__restrict rhs)[S], double (*__restrict xs)[S]) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    auto& KR = work.KR;
    const int nband3 = slab.NBAND(3);
    for (int b = nns; b >= 1; --b) {
        const int q = std::min(6 * (nns - b), nband3);
        for (int r = 6; r >= 1; --r) {
            const int e = 6 * (b - 1) + r - 1;
            const double* krow = KR[e];
            double sum[CW];
#pragma GCC unroll 16
            for (int c = 0; c < CW; ++c) sum[c] = 0.0;
            const int lmax = q + 7 - r;
            for (int l = 2; l <= lmax; ++l) {
                const double k = krow[l - 1];
                const double* x = xs[e + l - 1] + c0;
#pragma GCC unroll 16
                for (int c = 0; c < CW; ++c) sum[c] += k * x[c];
            }
            const double d = krow[0];
            const double* p = rhs[e] + c0;
            double* x = xs[e] + c0;
#pragma GCC unroll 16
            for (int c = 0; c < CW; ++c) x[c] = (p[c] - sum[c]) / d;
        }
    }
}

}  // namespace

// The free plate is held by replacing the centre node's diagonals of w, w,x and w,y by 1.0,
// which adds (1 - K) times the rigid-body mode of that DOF. When the assembled diagonal K is
// (nearly) 1.0 nothing holds that mode and the particular solutions are singular; the pivot
// that shows it is buried in rounding noise on fine grids, so the cause is tested directly.
void support_test(RunContext& ctx, int IDES) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    auto& DIAG = work.DIAG;
    const int centre = (slab.NN + 1) / 2;
    const int b = slab.IEQ(centre);
    for (int d = 1; d <= 3; ++d) {
        const int e = 6 * (b - 1) + d - 1;
        if (!std::isfinite(DIAG[e]) || std::fabs(DIAG[e] - 1.0) > kSupportTol * std::fabs(DIAG[e])) continue;
        rt::numerical_failure(
            singular_at(ctx, IDES, e) + ": its assembled diagonal " + rt::message_number(DIAG[e]) +
            " is within 1.0E-4 of the 1.0 written there for the rigid-body support, which then holds nothing");
    }
}

// Band limits: block b reaches W-i columns in its row i; the band loses 6 columns per block
// once it would pass the last block.
void band_limits(RunContext& ctx, int nns) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    auto& WB = work.WB;
    int w = slab.NBAND(2) + 13;
    for (int b = 1; b <= nns; ++b) {
        if (b > nns - slab.NBAND(1) + 1) w -= 6;
        WB[b] = w;
    }
}

// Eliminates the assembled rows in place, pivot row after pivot row.
void factor(RunContext& ctx, int IDES, int nns) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& KR = work.KR;
    each_multiplier(ctx, 
        nns, [&ctx, IDES](int e, double p) { pivot_test(ctx, IDES, e, p); },
        [&](int e, int j, double f, const double* prow, int reach) {
            double* trow = KR[e + j - 1];
            const double* src = prow + (j - 1);
            const int len = reach - j + 1;
            for (int l = 0; l < len; ++l) trow[l] -= f * src[l];
        });
}

void multipliers(RunContext& ctx, int nns) {
    multipliers(ctx, nns, [](int, double) {}, [](int, int, double, const double*, int) {});
}

void multipliers_seen(RunContext& ctx, int nns, const std::function<void(int e)>& pivot_row,
                      const std::function<void(int e, int j, double f)>& use) {
    multipliers(
        ctx, nns, [&](int e, double) { pivot_row(e); },
        [&](int e, int j, double f, const double*, int) { use(e, j, f); });
}

void forward_reduce(RunContext& ctx, int ncol) {
    auto& work = solver_work(ctx);
    const int neq = 6 * ctx.slab.NNS;
    if (ncol == 1) {
        reduce_columns<1>(ctx, 0, neq, work.RHS);
        return;
    }
    for (int c0 = 0; c0 < ncol; c0 += kChunk) reduce_columns<kChunk>(ctx, c0, neq, work.RHS);
}

void back_substitute(RunContext& ctx, int ncol) {
    auto& work = solver_work(ctx);
    const int nns = ctx.slab.NNS;
    if (ncol == 1) {
        solve_columns<1>(ctx, 0, nns, work.RHS, work.XS);
        return;
    }
    for (int c0 = 0; c0 < ncol; c0 += kChunk) solve_columns<kChunk>(ctx, c0, nns, work.RHS, work.XS);
}

void solve_combined_loads(RunContext& ctx) {
    auto& work = solver_work(ctx);
    const int nns = ctx.slab.NNS;
    reduce_columns<kCombinations + 1, kCombinations + 1>(ctx, 0, 6 * nns, work.COMB_RHS.get());
    solve_columns<kCombinations + 1, kCombinations + 1>(ctx, 0, nns, work.COMB_RHS.get(), work.COMB_X.get());
}

// The blocks of the stored factor (read and checked by the check of stored plate files) as the
// eliminated rows.
void install_factor(RunContext& ctx, int nns) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& KBREC = work.KBREC;
    for (int b = 1; b <= nns; ++b) {
        std::memcpy(KBREC.data(), &work.FACTFILE[factor_block_offset(b)], sizeof(KBREC.data_));
        for (int i = 1; i <= 6; ++i) {
            double* row = work.KR[6 * (b - 1) + i - 1];
            for (int j = 1; j <= kRow; ++j) row[j - 1] = KBREC(i, j);
        }
    }
}

// Free edges: the second derivative across the edge follows from the vanishing normal moment.
void free_edges(RunContext& ctx, double* x, int nns) {
    SlabModel& slab = ctx.slab;
    for (int n = 1; n <= nns; ++n) {
        const int e = free_edge_unknown(slab, n);
        if (e >= 0) x[e] = -slab.NU * x[other_second_derivative(e)];
    }
}

// A symmetric reduction or a system beyond the model limits is not solved.
void require_whole_mesh(RunContext& ctx, int IDES, int ncol) {
    SlabModel& slab = ctx.slab;
    const int nns = slab.NNS;
    if (nns != slab.IUZ)
        rt::bad_input("slab " + std::to_string(IDES) + ": symmetry switches ISYM = " + std::to_string(slab.ISYM(1)) + " " +
                      std::to_string(slab.ISYM(2)) + " are not supported; the plate is solved on the whole mesh only");
    if (nns > lim::MXUZ || slab.NBAND(4) > lim::MXBAND || ncol > ctx.limits.MXRHS || ctx.limits.MXRHS > lim::MXRHS_MAX)
        rt::bad_input("slab " + std::to_string(IDES) + ": the plate system of " + rt::counted(nns, "node") + " with " +
                      rt::counted(ncol, "load case") + " exceeds the model limits");
}

// MAXV(e): the largest coverage code of element e over the area-load slots.
void coverage_codes(RunContext& ctx) {
    LoadTables& loads = ctx.loads;
    auto& MAXV = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver).MAXV;
    for (int e = 1; e <= lim::MXPRV; ++e) {
        int m = loads.LFLAG(e, 1);
        for (int i = 2; i <= lim::MXKR; ++i) m = std::max(m, loads.LFLAG(e, i));
        MAXV(e) = m;
    }
}

// Assembly, node by node; the running count of assembled nodes is the block number. With
// STIFFNESS the rows go to KR and DIAG; load columns 1..NRHS go to RHS, zero up to NPAD; with
// COMB the combinations of load columns 2..comb->ncol go to COMB_RHS and the sizes of their terms
// to COMB_SIZE, the external load beside them.
void assemble_system(RunContext& ctx, int IDES, NodeAssembly seteq, bool stiffness, int nrhs, int npad,
                     const StoredCombination* comb) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    auto& KB = ctx.plate.KB;
    auto& PX = ctx.plate.PX;
    if (comb && !work.COMB_RHS) {
        work.COMB_RHS = std::make_unique<double[][kCombinations + 1]>(kMaxEq);
        work.COMB_X = std::make_unique<double[][kCombinations + 1]>(kMaxEq);
        work.COMB_SIZE = std::make_unique<double[][kCombinations]>(kMaxEq);
    }
    int b = 0;
    for (int k = 1; k <= slab.IUZ; ++k) {
        if (slab.IEQ(k) < 0) continue;
        ++b;
        seteq(ctx, IDES, k, work.MAXV);
        for (int i = 1; i <= 6; ++i) {
            const int e = 6 * (b - 1) + i - 1;
            if (stiffness) {
                for (int j = 1; j <= kRow; ++j) work.KR[e][j - 1] = KB(i, j);
                work.DIAG[e] = ctx.plate.assembled_diagonal(i);
            }
            double* row = work.RHS[e];
            for (int c = 1; c <= nrhs; ++c) row[c - 1] = PX(i, c);
            for (int c = nrhs; c < npad; ++c) row[c] = 0.0;  // padding of the last group of columns
            if (!comb) continue;
            for (int k = 0; k < kCombinations; ++k) {
                const double* w = comb->weight[k].data();
                double s = 0.0, a = 0.0;
                for (int c = 2; c <= comb->ncol; ++c) {
                    const double t = w[c] * PX(i, c);
                    s += t;
                    a += std::fabs(t);
                }
                work.COMB_RHS[e][k] = s;
                work.COMB_SIZE[e][k] = a;
            }
            work.COMB_RHS[e][kCombinations] = PX(i, 1);
        }
    }
}


}  // namespace plate_solver
