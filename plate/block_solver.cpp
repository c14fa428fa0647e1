// The plate solution both programs share: assembly node by node, symmetric band elimination
// without row exchanges, back substitution of every load column, the plate-solution files and
// the edge influence coefficients of the edge-node load columns (slabnet's only).
//
// The system is held in memory (work tables of the run context) and every file is written once,
// with the content that the block-by-block procedure on the scratch files leaves: "xs15" the
// eliminated rows, "xs16" the reduced right-hand sides, "xs17" and SLABSOL the solutions,
// SLABFACT the eliminated blocks. Each load column sees exactly the operations of a single-column solve, in the same
// order, so the reuse path reproduces column 1 of the full path bit for bit.
#include "plate/block_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/run_context.hpp"
#include "model/unit_numbers.hpp"
#include "model/load_tables.hpp"
#include "plate/node_equations.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "mesh/plate_triangle.hpp"
#include "mesh/shape_classes.hpp"
#include "plate/stored_plate_files.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

constexpr int kXs15Recl = 6700, kXs17Recl = 22000;

constexpr int kMaxEq = 6 * lim::MXUZ;
constexpr int kRow = lim::MXBAND;
// Load columns reduced and solved together; their running sums stay in registers (the column
// loops are unrolled: -O2 alone keeps them in memory).
constexpr int kChunk = 16;
constexpr int kStride = (lim::MXRHS_MAX + kChunk - 1) / kChunk * kChunk;

// Multipliers below this leave the target row unchanged.
constexpr double kSkip = 1.0e-10;
// A pivot smaller than this fraction of its row's assembled diagonal ends the run.
constexpr double kPivotTol = 1.0e-9;
// The factor of this plate reproduces its equations to rounding (about 1.0E-15 of the size of
// their terms); one of another plate misses them by 3E-3 or more (a Poisson's ratio 0.16
// against 0.15, the smallest change tried).
constexpr double kFactorTolerance = 1.0e-9;
// A centre diagonal this close (relatively) to the 1.0 that replaces it leaves a rigid-body
// mode unsupported.
constexpr double kSupportTol = 1.0e-4;

constexpr int kGroup = 8;  // solution records gathered at once

// The check of the stored unit-load solutions, by combinations of all of them. Honest files: a
// combination solves the equations as factored to 5.2E-14 of the size of their terms, and the
// solution of the combined load to 1.2E-11 of its largest value of a kind (the rounding of the
// solutions, largest on strongly graded 21 x 21 meshes; 3E-13 on the examples). Measured, a
// single flipped bit passes only where it moves a deflection by less than 5.2E-11, another value
// by less than 1.5E-9, of the largest of its kind in the record, and no contact stress by more
// than 4E-10 of the largest; records of another plate miss by 1.3E-7 of the terms and 3.3E-6 of
// the solution or more (a modulus 30000.1 against 30000).
constexpr double kResidualTolerance = 1.0e-12;
constexpr double kLinearityTolerance = 1.0e-10;
// The external load's stored solution is solved anew: honest, it is the same bit for bit.
constexpr double kLoadSolutionTolerance = 1.0e-12;
// After a failed check, a record differs from the solution this plate gives when a value differs
// by more than this of the largest value of its kind.
constexpr double kRoundingDifference = 1.0e-13;
// The number of combinations, and the seed of their weights (apart from the probe's values).
constexpr int kCombinations = 2;
constexpr int kWeightSeed = 1 << 20;

// Work tables of this file, owned by the run context.
struct BlockSolverWork {
    BlockSolverWork() {}  // every table is filled before it is read: no zeroing of 31 MB
    // Right-hand sides and solutions: one equation per row, the load columns contiguous.
    alignas(64) double RHS[kMaxEq][kStride];
    alignas(64) double XS[kMaxEq][kStride];
    // Eliminated rows of the system, one equation per row, diagonal first.
    double KR[kMaxEq][kRow];
    // The diagonal of every equation as assembled (before the 1.0 of removed DOFs and of the
    // rigid-body support).
    double DIAG[kMaxEq];
    // Multipliers that are not skipped, listed per target equation in the order of their pivot
    // equations: distance back to the pivot equation and value.
    int MJ[kMaxEq][kRow];
    double MF[kMaxEq][kRow];
    int MN[kMaxEq];
    // Last band column + 1 of each block (W of the band elimination).
    int WB[lim::MXUZ + 1];
    rt::FArray<int, lim::MXPRV> MAXV;
    rt::FArray<double, 6, lim::MXBAND> KBREC;
    rt::FArray<double, 6, lim::MXRHS_MAX> PXREC;
    double XREC[kGroup][lim::MXSOL];
    std::vector<unsigned char> FACTFILE;  // the stored factor file, read in one piece
    // The combined loads of the stored solutions checked and the external load beside them, and
    // their solutions, in tables of their own (the rows of RHS and XS are longer than a page: one
    // column of them touches every page); allocated when first needed.
    std::unique_ptr<double[][kCombinations + 1]> COMB_RHS, COMB_X;
    std::unique_ptr<double[][kCombinations]> COMB_SIZE;  // sizes of the terms of the combined loads
    bool plate_files_checked = false;     // the stored plate files passed their check in this run
};

// The last system solved in full, kept so that a later plate with the very same assembled
// equations and load columns (slabrun's next load position, slabnet's next slab of the same
// type) reuses its factor and unit-load solutions and solves only the external-load column,
// with the same results and files bit for bit.
struct SolvedSystem {
    SolvedSystem() {}  // the tables are filled before they are read: no zeroing of 40 MB
    bool valid = false;
    int nns = 0, ncol = 0;
    int nband[4] = {0, 0, 0, 0};
    double KR_ASSEMBLED[kMaxEq][kRow];
    double DIAG_ASSEMBLED[kMaxEq];
    double KR_FACTORED[kMaxEq][kRow];
    alignas(64) double RHS_ASSEMBLED[kMaxEq][kStride];
    alignas(64) double RHS_REDUCED[kMaxEq][kStride];
    alignas(64) double XS_SOLVED[kMaxEq][kStride];
};

// Whether the system just assembled (KR, DIAG, load columns 2..ncol of RHS) is the one kept.
bool same_as_solved(RunContext& ctx, const SolvedSystem& s, int nns, int ncol) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    if (!s.valid || s.nns != nns || s.ncol != ncol) return false;
    for (int i = 0; i < 4; ++i)
        if (s.nband[i] != ctx.slab.NBAND(i + 1)) return false;
    for (int e = 0; e < 6 * nns; ++e) {
        if (std::memcmp(work.KR[e], s.KR_ASSEMBLED[e], sizeof(work.KR[e])) != 0 ||
            work.DIAG[e] != s.DIAG_ASSEMBLED[e] ||
            std::memcmp(&work.RHS[e][1], &s.RHS_ASSEMBLED[e][1], sizeof(double) * std::size_t(ncol - 1)) != 0)
            return false;
    }
    return true;
}

const char* const kDofName[7] = {"", "w", "w,x", "w,y", "w,xx", "w,xy", "w,yy"};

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
           kDofName[dof] + ")";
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

void multipliers(RunContext& ctx, int nns) {
    multipliers(ctx, nns, [](int, double) {}, [](int, int, double, const double*, int) {});
}

// Forward reduction of CW load columns from c0 on, of right-hand sides held S to a row (RHS, or
// the spare columns). Each target row takes the updates of its pivot rows in pivot order, the
// same sequence as pivot row after pivot row.
template <int CW, int S = kStride>
void reduce_columns(RunContext& ctx, int c0, int neq, double (*rhs)[S]) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& MJ = work.MJ;
    auto& MF = work.MF;
    auto& MN = work.MN;
    for (int t = 0; t < neq; ++t) {
        double acc[CW];
        double* __restrict dst = &rhs[t][c0];
#pragma GCC unroll 16
        for (int c = 0; c < CW; ++c) acc[c] = dst[c];
        const int n = MN[t];
        for (int k = 0; k < n; ++k) {
            const double f = MF[t][k];
            const double* __restrict src = &rhs[t - MJ[t][k]][c0];
#pragma GCC unroll 16
            for (int c = 0; c < CW; ++c) acc[c] -= f * src[c];
        }
#pragma GCC unroll 16
        for (int c = 0; c < CW; ++c) dst[c] = acc[c];
    }
}

// Back substitution of CW load columns from c0 on: X(e) = (PX(e) - sum of KB(e,l) X(e+l-1)
// over l = 2.. in ascending order) / KB(e,1); right-hand sides and solutions S to a row.
template <int CW, int S = kStride>
void solve_columns(RunContext& ctx, int c0, int nns, double (*rhs)[S], double (*xs)[S]) {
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
                const double* __restrict x = &xs[e + l - 1][c0];
#pragma GCC unroll 16
                for (int c = 0; c < CW; ++c) sum[c] += k * x[c];
            }
            const double d = krow[0];
            const double* __restrict p = &rhs[e][c0];
            double* __restrict x = &xs[e][c0];
#pragma GCC unroll 16
            for (int c = 0; c < CW; ++c) x[c] = (p[c] - sum[c]) / d;
        }
    }
}

// Writes the eliminated blocks to "xs15" (and SLABFACT on the full path) and the reduced
// right-hand sides to "xs16", in the record layouts of the scratch files. The direct files are
// written from their last record down, so each is extended once.
void write_blocks(RunContext& ctx, int nns, int ncol, bool full) {
    const int mxrhs = ctx.limits.MXRHS;
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& KR = work.KR;
    auto& KBREC = work.KBREC;
    auto& PXREC = work.PXREC;
    auto block_rows = [&](int b) {
        for (int i = 1; i <= 6; ++i) {
            const double* row = KR[6 * (b - 1) + i - 1];
            for (int j = 1; j <= kRow; ++j) KBREC(i, j) = row[j - 1];
        }
    };
    for (int b = nns; b >= 1; --b) {
        if (full) {
            block_rows(b);
            rt::write_direct(unit::XS15, b, KBREC.data(), sizeof(KBREC.data_));
        }
        for (int i = 1; i <= 6; ++i) {
            const double* row = work.RHS[6 * (b - 1) + i - 1];
            for (int c = 1; c <= ncol; ++c) PXREC(i, c) = row[c - 1];
            for (int c = ncol + 1; c <= mxrhs; ++c) PXREC(i, c) = 0.0;
        }
        // 6 x MXRHS values: the leading part of PXREC, first index fastest.
        rt::write_direct(unit::XS16, b, PXREC.data(), sizeof(double) * 6 * std::size_t(mxrhs));
    }
    if (!full) return;
    rt::rewind(unit::SLABFACT);
    for (int b = 1; b <= nns; ++b) {
        block_rows(b);
        rt::write_sequential(unit::SLABFACT, KBREC.data(), sizeof(KBREC.data_));
    }
}

// The blocks of the stored factor (read and checked by read_factor_file) as the eliminated rows.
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

// Edge influence coefficients from the solution of a unit force at edge node m.
void edge_coefficients(RunContext& ctx, int IDES, int m, const double* x) {
    JointData& joints = ctx.joints;
    for (int k = 1; k <= joints.NEDGN(IDES); ++k) joints.WEDGINFL(IDES, m, k) = x[6 * joints.NODEDG(IDES, k) - 6];
}

double probe_value(int e);

// The stored unit-load solutions a run uses (SLABSOL records 2..NCOL) are checked at once, in
// combinations of all of them with fixed weights: a combination must solve the plate's equations
// as the factor holds them, and must equal the solution of the same combination of the records'
// loads. Both are linear in the records, so a record that does not solve this plate moves a
// combination by its difference times its weight; records that differ together would have to
// cancel one another at every value, which pseudo-random weights unrelated to the plate make a
// chance of nothing. A weight is a number in [1, 2) with a random sign over the size of its
// record: its largest deflection in one combination, its largest second derivative in the other,
// so that every record counts alike in what the contact solution and the moments take from it.
struct StoredCombination {
    int ncol = 0;                               // load columns 2..ncol
    std::vector<double> weight[kCombinations];  // per load column, 1-based
    std::vector<double> sum[kCombinations];     // weighted sums of the stored solutions, 6 NNS values
};

StoredCombination start_combination(RunContext& ctx, int ncol) {
    StoredCombination comb;
    comb.ncol = ncol;
    for (int k = 0; k < kCombinations; ++k) {
        comb.weight[k].assign(std::size_t(ncol + 1), 0.0);
        comb.sum[k].assign(std::size_t(6 * ctx.slab.NNS), 0.0);
    }
    return comb;
}

// Adds the stored solution X of load column C, every value of it finite, to the combinations.
void add_stored_solution(RunContext& ctx, int IDES, StoredCombination& comb, int c, const double* x) {
    require_finite_solution(ctx, IDES, c, x);
    const int neq = 6 * ctx.slab.NNS;
    double size[kCombinations] = {0.0, 0.0};
    for (int e = 0; e < neq; ++e) {
        const int kind = e % 6;
        if (kind == 0) size[0] = std::max(size[0], std::fabs(x[e]));
        if (kind >= 3) size[1] = std::max(size[1], std::fabs(x[e]));
    }
    for (int k = 0; k < kCombinations; ++k) {
        const double w = probe_value(kWeightSeed * (k + 1) + c) / (size[k] > 0.0 ? size[k] : 1.0);
        comb.weight[k][std::size_t(c)] = w;
        double* sum = comb.sum[k].data();
        for (int e = 0; e < neq; ++e) sum[e] += w * x[e];
    }
}

// Reuse path: the stored unit-load solutions (records 2..NCOL of SLABSOL) go to "xs17" as they
// are, the last first, and into the combination COMB when it is given; record 1 is solved anew.
void copy_stored_solutions(RunContext& ctx, int IDES, int nns, int ncol, StoredCombination* comb) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& XREC = work.XREC;
    double* x = XREC[0];
    for (int c = ncol; c >= 2; --c) {
        rt::read_direct(unit::SLABSOL, c, x, sizeof(double) * lim::MXSOL);
        if (comb) add_stored_solution(ctx, IDES, *comb, c, x);
        rt::write_direct(unit::XS17, c, x, sizeof(double) * lim::MXSOL);
        if (c > nns + 1) edge_coefficients(ctx, IDES, c - nns - 1, x);
    }
}

// Free edges: the second derivative across the edge follows from the vanishing normal moment.
void free_edges(RunContext& ctx, double* x, int nns) {
    SlabModel& slab = ctx.slab;
    for (int n = 1; n <= nns; ++n) {
        const int t = slab.NTYPE(n);
        if (t == 4 || t == 6) x[6 * (n - 1) + t - 1] = -slab.NU * x[6 * (n - 1) + 10 - t - 1];
    }
}

// Writes solution record c (files, control print, LOADSOL, edge coefficients).
void put_solution(RunContext& ctx, int IDES, int c, double* x, int nns) {
    SlabModel& slab = ctx.slab;
    SlabTables& slabs = ctx.slabs;
    rt::write_direct(unit::XS17, c, x, sizeof(double) * lim::MXSOL);
    rt::write_direct(unit::SLABSOL, c, x, sizeof(double) * lim::MXSOL);
    if (slab.IPRINT != 0) {
        rt::write_fmt(unit::REPORT, "(TR6,'KONTROLA RESENI DESKY PRO PRAVOU STRANU OD ZATIZENI',/)");
        rt::write_fmt(unit::REPORT, "(/,/,TR6,'RESENI PRIPADU C.',I4,/)", c);
        for (int n = 1; n <= slab.NN; ++n) rt::write_fmt(unit::REPORT, "(TR6,I3,6D16.7)", n, rt::range(x + 6 * (n - 1), 6));
    }
    if (c == 1 && slabs.IREA(IDES, 1) == 0) rt::write_direct(unit::LOADSOL, IDES, x, sizeof(double) * lim::MXSOL);
    if (c > nns + 1) edge_coefficients(ctx, IDES, c - nns - 1, x);
}

// A symmetric reduction or a system beyond the model limits is not solved.
void require_whole_mesh(RunContext& ctx, int IDES, int ncol) {
    SlabModel& slab = ctx.slab;
    const int nns = slab.NNS;
    if (nns != slab.IUZ)
        rt::bad_input("slab " + std::to_string(IDES) + ": symmetry switches ISYM = " + std::to_string(slab.ISYM(1)) + " " +
                      std::to_string(slab.ISYM(2)) + " are not supported; the plate is solved on the whole mesh only");
    if (nns > lim::MXUZ || slab.NBAND(4) > lim::MXBAND || ncol > ctx.limits.MXRHS || ctx.limits.MXRHS > lim::MXRHS_MAX)
        rt::bad_input("slab " + std::to_string(IDES) + ": the plate system of " + std::to_string(nns) + " nodes with " +
                      std::to_string(ncol) + " load cases exceeds the model limits");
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
                     const StoredCombination* comb = nullptr) {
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

// The assembly of a system to check stored solutions against: the stiffness and every load
// column whatever IRES says, with or without the trace lines; the switches are cleared after.
class WholeSystemAssembly {
public:
    WholeSystemAssembly(RunContext& ctx, bool quiet) : plate_(ctx.plate) {
        plate_.all_columns = true;
        plate_.quiet = quiet;
    }
    ~WholeSystemAssembly() { plate_.all_columns = plate_.quiet = false; }
    WholeSystemAssembly(const WholeSystemAssembly&) = delete;
    WholeSystemAssembly& operator=(const WholeSystemAssembly&) = delete;

private:
    PlateRow& plate_;
};

// Pseudo-random probe value of unknown e in [1, 2) with a random sign: fixed, so that a run is
// repeatable, and unrelated to any pattern of the plate.
double probe_value(int e) {
    std::uint64_t h = std::uint64_t(e) + 0x9E3779B97F4A7C15ULL;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
    h ^= h >> 31;
    const double v = 1.0 + double(h >> 12) * (1.0 / 4503599627370496.0);
    return (h & 1) ? -v : v;
}

// A probe of the assembled system: a vector z, scaled by the diagonal so that every unknown
// counts alike whatever the units, and the upper band of the assembled rows times z, with the
// sizes of the terms of each row.
struct Probe {
    std::vector<double> z, u, size;
};

// The probe of the assembled rows in KR.
Probe probe_assembled(RunContext& ctx, int nns) {
    auto& KR = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver).KR;
    const int neq = 6 * nns;
    const std::size_t n = static_cast<std::size_t>(neq);
    Probe p{std::vector<double>(n), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    for (int e = 0; e < neq; ++e) {
        const double d = std::fabs(KR[e][0]);
        p.z[std::size_t(e)] = probe_value(e) / std::sqrt(d > 0.0 && std::isfinite(d) ? d : 1.0);
    }
    const int nband4 = ctx.slab.NBAND(4);
    for (int e = 0; e < neq; ++e) {
        const int len = std::min(nband4 - e % 6, neq - e);
        for (int l = 0; l < len; ++l) {
            const double t = KR[e][l] * p.z[std::size_t(e + l)];
            p.u[std::size_t(e)] += t;
            p.size[std::size_t(e)] += std::fabs(t);
        }
    }
    return p;
}

// Whether the factor in KR is the factor of the system probed: files its multipliers (as
// multipliers() does) and returns the first equation (0-based) that differs by more than
// rounding, with its relative difference, or -1. The elimination leaves U (the eliminated rows)
// and the multipliers L that it did not skip with L U equal to the upper band of the assembled
// system, up to rounding; so that band times z must equal L (U z) taken row by row, which costs
// two products instead of an elimination.
int factor_mismatch(RunContext& ctx, int nns, const Probe& probe, double& difference) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    const int neq = 6 * nns;
    auto& KR = work.KR;
    const std::vector<double>& z = probe.z;
    const std::size_t n = static_cast<std::size_t>(neq);
    std::vector<double> v(n, 0.0), va(n, 0.0), tail(kRow + 1), tabs(kRow + 1);
    // Row e of U times z from each band column on (tail sums), then added into the rows of the
    // targets of its multipliers, in the order of the elimination.
    multipliers(
        ctx, nns,
        [&](int e, double) {
            const int len = std::min(work.WB[e / 6 + 1] - e % 6 - 1, neq - e);
            tail[std::size_t(len)] = tabs[std::size_t(len)] = 0.0;
            for (int l = len - 1; l >= 0; --l) {
                const double t = KR[e][l] * z[std::size_t(e + l)];
                tail[std::size_t(l)] = tail[std::size_t(l + 1)] + t;
                tabs[std::size_t(l)] = tabs[std::size_t(l + 1)] + std::fabs(t);
            }
            v[std::size_t(e)] += tail[0];
            va[std::size_t(e)] += tabs[0];
        },
        [&](int e, int j, double f, const double*, int) {
            v[std::size_t(e + j - 1)] += f * tail[std::size_t(j - 1)];
            va[std::size_t(e + j - 1)] += std::fabs(f) * tabs[std::size_t(j - 1)];
        });
    for (std::size_t e = 0; e < n; ++e) {
        const double size = std::max(probe.size[e], va[e]);
        const double diff = std::fabs(probe.u[e] - v[e]);
        if (!(diff <= kFactorTolerance * size)) {
            difference = diff / size;
            return int(e);
        }
    }
    return -1;
}

// Whether the stored plate files still need their check: every call, or with ONCE the first of
// the run only (one slab whose plate and stored files stay the same from call to call).
bool check_due(RunContext& ctx, bool once) {
    return !once || !ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver).plate_files_checked;
}

// Reads the stored solution of load column C into X (LOADSOL for the external load, SLABSOL
// otherwise).
void read_stored_solution(int IDES, int c, double* x) {
    rt::read_direct(c == 1 ? unit::LOADSOL : unit::SLABSOL, solution_record(IDES, c), x, sizeof(double) * lim::MXSOL);
}

// "3 to 99, 120, 121, 130 to 139" for the ascending record numbers R, the first few runs only.
std::string record_ranges(const std::vector<int>& r) {
    std::string t;
    int runs = 0;
    for (std::size_t i = 0; i < r.size();) {
        std::size_t j = i;
        while (j + 1 < r.size() && r[j + 1] == r[j] + 1) ++j;
        if (++runs > 6) return t + ", ...";
        t += (t.empty() ? "" : ", ") + std::to_string(r[i]) +
             (j > i + 1 ? " to " + std::to_string(r[j]) : j > i ? ", " + std::to_string(r[j]) : "");
        i = j + 1;
    }
    return t;
}

// The largest value of each kind (w, w,x, ... w,yy) of X.
std::array<double, 6> largest_of_kind(const double* x, int neq) {
    std::array<double, 6> most{};
    for (int e = 0; e < neq; ++e) most[std::size_t(e % 6)] = std::max(most[std::size_t(e % 6)], std::fabs(x[e]));
    return most;
}

// D relative to SIZE; a difference that is not finite, or one against nothing, counts as
// infinitely large.
double relative(double d, double size) {
    if (d == 0.0) return 0.0;
    const double r = d / size;
    return std::isfinite(r) ? r : HUGE_VAL;
}

// The largest difference of STORED from FRESH relative to the largest value of its kind in FRESH.
double relative_difference(const double* stored, const double* fresh, int neq) {
    const std::array<double, 6> most = largest_of_kind(fresh, neq);
    double worst = 0.0;
    for (int e = 0; e < neq; ++e)
        worst = std::max(worst, relative(std::fabs(stored[e] - fresh[e]), most[std::size_t(e % 6)]));
    return worst;
}

// After a combination failed: every unit-load column assembled again and solved with the factor,
// and the stored records that differ from these solutions by more than rounding named, the one
// that differs most with its value. FAILED says how the combination failed. Ends the run.
[[noreturn]] void refuse_unsolved_records(RunContext& ctx, int IDES, NodeAssembly seteq, int ncol,
                                          const std::string& failed) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    auto& XREC = work.XREC;
    const int nns = ctx.slab.NNS;
    const int neq = 6 * nns;
    {
        const WholeSystemAssembly whole(ctx, true);
        assemble_system(ctx, IDES, seteq, false, ncol, (ncol + kChunk - 1) / kChunk * kChunk);
    }
    for (int c0 = 0; c0 < ncol; c0 += kChunk) {
        reduce_columns<kChunk>(ctx, c0, neq, work.RHS);
        solve_columns<kChunk>(ctx, c0, nns, work.RHS, work.XS);
    }
    auto fresh = [&](int c, double* x) {
        for (int e = 0; e < neq; ++e) x[e] = work.XS[e][c - 1];
        free_edges(ctx, x, nns);
    };
    std::vector<int> differ;
    int worst = 0;
    double most = 0.0;
    for (int c = 2; c <= ncol; ++c) {
        read_stored_solution(IDES, c, XREC[0]);
        fresh(c, XREC[1]);
        const double d = relative_difference(XREC[0], XREC[1], neq);
        if (d > kRoundingDifference) differ.push_back(c);
        if (d > most) {
            most = d;
            worst = c;
        }
    }
    if (differ.empty())
        refuse_plate_file(ctx, IDES, PlateFile::Solutions, "", false,
                          "its records 2 to " + std::to_string(ncol) + " taken together " + failed +
                              ", though none alone differs by more than rounding");
    read_stored_solution(IDES, worst, XREC[0]);
    fresh(worst, XREC[1]);
    const std::string how = solution_difference(ctx, IDES, XREC[0], XREC[1], worst);
    if (differ.size() == 1)
        refuse_plate_file(ctx, IDES, PlateFile::Solutions, solution_record_text(ctx, IDES, worst), false, how);
    refuse_plate_file(ctx, IDES, PlateFile::Solutions, "", false,
                      std::to_string(differ.size()) + " of its " + std::to_string(ncol - 1) +
                          " records used differ from this plate's solutions, records " + record_ranges(differ) +
                          "; the most, " + solution_record_text(ctx, IDES, worst) + ": " + how);
}

// How far the combination Y misses the equations as factored (KR and the multipliers), L U y =
// the combined load (column K of COMB_RHS), relative to the size of the terms of each equation,
// on the rows that are not overwritten after the solution: the values across free edges are those
// of removed unknowns (0 in the solution), so they are taken as 0 here. Returns the largest
// relative miss and its equation.
double factored_residual(RunContext& ctx, const std::vector<double>& y, int k, int& at) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    const int nns = slab.NNS;
    const int neq = 6 * nns;
    const std::size_t n = std::size_t(neq);
    std::vector<double> y0(y), u(n), usize(n);
    for (int node = 1; node <= nns; ++node) {
        const int t = slab.NTYPE(node);
        if (t == 4 || t == 6) y0[std::size_t(6 * (node - 1) + t - 1)] = 0.0;
    }
    for (int e = 0; e < neq; ++e) {
        const int len = std::min(work.WB[e / 6 + 1] - e % 6 - 1, neq - e);
        double s = 0.0, a = 0.0;
        for (int l = 0; l < len; ++l) {
            const double t = work.KR[e][l] * y0[std::size_t(e + l)];
            s += t;
            a += std::fabs(t);
        }
        u[std::size_t(e)] = s;
        usize[std::size_t(e)] = a;
    }
    double worst = 0.0;
    at = 0;
    for (int t = 0; t < neq; ++t) {
        double s = u[std::size_t(t)], a = usize[std::size_t(t)];
        for (int m = 0; m < work.MN[t]; ++m) {
            const std::size_t p = std::size_t(t - work.MJ[t][m]);
            s += work.MF[t][m] * u[p];
            a += std::fabs(work.MF[t][m]) * usize[p];
        }
        const double rel = relative(std::fabs(s - work.COMB_RHS[t][k]), a + work.COMB_SIZE[t][k]);
        if (rel > worst) {
            worst = rel;
            at = t;
        }
    }
    return worst;
}

// Checks the combinations of the stored unit-load solutions of COMB, their combined loads
// assembled in COMB_RHS, against the factor in KR and its multipliers, and with LOAD (a restart)
// the stored load solution of the slab against the external load (beside them) solved anew.
// SETEQ assembles the load columns again when a record is to be named.
void check_stored_records(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb, bool load) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    const int nns = slab.NNS;
    const int neq = 6 * nns;
    std::string failed;
    for (int k = 0; k < kCombinations; ++k) {
        const std::vector<double>& y = comb.sum[k];
        // The values across free edges: -NU times the other second derivative.
        const std::array<double, 6> most = largest_of_kind(y.data(), neq);
        for (int node = 1; node <= nns; ++node) {
            const int t = slab.NTYPE(node);
            if (t != 4 && t != 6) continue;
            const int e = 6 * (node - 1) + t - 1;
            const double d = std::fabs(y[std::size_t(e)] + slab.NU * y[std::size_t(6 * (node - 1) + 10 - t - 1)]);
            if (failed.empty() && !(d <= kResidualTolerance * most[std::size_t(e % 6)]))
                failed = "do not keep the " + unknown_text(e) + " at -NU times the other second derivative";
        }
        int at = 0;
        const double residual = factored_residual(ctx, y, k, at);
        if (failed.empty() && !(residual <= kResidualTolerance))
            failed = "miss this plate's equation of " + unknown_text(at) + " by " + rt::message_number(residual) +
                     " of the size of its terms";
    }
    // The same combinations of the solutions of their loads.
    auto& x = work.COMB_X;
    reduce_columns<kCombinations + 1, kCombinations + 1>(ctx, 0, neq, work.COMB_RHS.get());
    solve_columns<kCombinations + 1, kCombinations + 1>(ctx, 0, nns, work.COMB_RHS.get(), x.get());
    double* z = work.XREC[0];
    for (int k = 0; k < kCombinations; ++k) {
        for (int e = 0; e < neq; ++e) z[e] = x[e][k];
        free_edges(ctx, z, nns);
        const double miss = relative_difference(comb.sum[k].data(), z, neq);
        if (failed.empty() && !(miss <= kLinearityTolerance))
            failed = "differ from the solution of their loads taken together by " + rt::message_number(miss) +
                     " of its largest value of a kind";
    }

    if (load) {
        // The external load's record, solved anew with the same operations.
        double* stored = work.XREC[1];
        read_stored_solution(IDES, 1, stored);
        require_finite_solution(ctx, IDES, 1, stored);
        for (int e = 0; e < neq; ++e) z[e] = x[e][kCombinations];
        free_edges(ctx, z, nns);
        const double d = relative_difference(stored, z, neq);
        if (!(d <= kLoadSolutionTolerance))
            refuse_plate_file(ctx, IDES, PlateFile::LoadSolution, solution_record_text(ctx, IDES, 1), false,
                              solution_difference(ctx, IDES, stored, z, 1));
    }
    if (!failed.empty()) refuse_unsolved_records(ctx, IDES, seteq, comb.ncol, failed);
}

// Eliminates the plate in KR anew, assembled again first (stiffness and the combinations of COMB)
// unless ASSEMBLED says KR holds the assembled rows.
void eliminate_anew(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb,
                    bool assembled = false) {
    const int nns = ctx.slab.NNS;
    if (!assembled) {
        const WholeSystemAssembly whole(ctx, true);
        assemble_system(ctx, IDES, seteq, true, 0, 0, &comb);
    }
    support_test(ctx, IDES);
    factor(ctx, IDES, nns);
    multipliers(ctx, nns);
}

// Checks the stored records (check_stored_records) with the factor in KR. Where that is the stored
// factor (STORED_FACTOR), which passed its probe, and the records fail with it, the plate is
// eliminated anew: records that solve it put the fault on the stored factor, which is refused at
// the block that differs most from the new elimination; records that do not are refused as
// before. So the probe and the records' check agree on the file they name.
void check_records_with_factor(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb,
                               bool load, bool stored_factor) {
    if (!stored_factor) {
        check_stored_records(ctx, IDES, seteq, comb, load);
        return;
    }
    try {
        check_stored_records(ctx, IDES, seteq, comb, load);
        return;
    } catch (const rt::Failure& failure) {
        if (failure.status() != rt::kExitBadInput) throw;
    }
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    const int nns = ctx.slab.NNS;
    eliminate_anew(ctx, IDES, seteq, comb);
    check_stored_records(ctx, IDES, seteq, comb, load);
    int at = 0;
    double worst = -1.0;
    for (int b = 1; b <= nns; ++b) {
        std::memcpy(work.KBREC.data(), &work.FACTFILE[factor_block_offset(b)], sizeof(work.KBREC.data_));
        for (int i = 1; i <= 6; ++i) {
            const double* fresh = work.KR[6 * (b - 1) + i - 1];
            double size = 0.0, d = 0.0;
            for (int j = 1; j <= kRow; ++j) {
                size = std::max(size, std::fabs(fresh[j - 1]));
                d = std::max(d, std::fabs(work.KBREC(i, j) - fresh[j - 1]));
            }
            const double r = relative(d, size);
            if (r > worst) {
                worst = r;
                at = 6 * (b - 1) + i - 1;
            }
        }
    }
    refuse_plate_file(ctx, IDES, PlateFile::Factor, "block " + std::to_string(at / 6 + 1), false,
                      "its equation of " + unknown_text(at) + " differs from the one this plate's elimination gives by " +
                          rt::message_number(worst) + " of its largest value: too little for the probe of its "
                          "equations, but the stored solutions, which solve this plate, do not solve the ones it holds");
}

}  // namespace

void solve_plate_system(RunContext& ctx, int IDES, int ncol, int xs16_recl, NodeAssembly seteq, bool keep,
                        bool check_once) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    SlabModel& slab = ctx.slab;
    auto& KR = work.KR;
    auto& DIAG = work.DIAG;
    auto& XREC = work.XREC;
    auto& RHS = work.RHS;
    auto& XS = work.XS;
    const int nns = slab.NNS;
    const bool full = slab.IRES < 1;
    const int neq = 6 * nns;
    // The reuse path checks the stored factor and unit-load solutions against the system
    // assembled in the same pass.
    const bool check = !full && check_due(ctx, check_once);

    require_whole_mesh(ctx, IDES, ncol);
    rt::open(unit::XS15, "xs15", rt::Form::Unformatted, rt::Access::Direct, kXs15Recl);
    rt::open(unit::XS16, "xs16", rt::Form::Unformatted, rt::Access::Direct, xs16_recl);
    rt::open(unit::XS17, "xs17", rt::Form::Unformatted, rt::Access::Direct, kXs17Recl);
    coverage_codes(ctx);

    if (!full) {
        const FactorFault fault = read_factor_file(ctx, work.FACTFILE);
        if (!fault.what.empty()) refuse_plate_file(ctx, IDES, PlateFile::Factor, fault.at, fault.damaged, fault.what);
        require_records(ctx, IDES, PlateFile::Solutions, ncol);
    }
    // The stored unit-load solutions, into the combinations that check them.
    StoredCombination comb = check ? start_combination(ctx, ncol) : StoredCombination{};
    if (!full) copy_stored_solutions(ctx, IDES, nns, ncol, check ? &comb : nullptr);

    const int nload = full ? ncol : 1;
    if (check) {
        // Every load column, for the combinations.
        const WholeSystemAssembly whole(ctx, false);
        assemble_system(ctx, IDES, seteq, true, 1, 1, &comb);
    } else {
        assemble_system(ctx, IDES, seteq, full, nload, full ? (ncol + kChunk - 1) / kChunk * kChunk : 1);
    }
    band_limits(ctx, nns);
    if (!full) {
        // The assembled rows are probed before the stored factor takes their place.
        const Probe probe = check ? probe_assembled(ctx, nns) : Probe{};
        install_factor(ctx, nns);
        // "xs15" from the last block down, so that it is extended once.
        for (int b = nns; b >= 1; --b)
            rt::write_direct(unit::XS15, b, &work.FACTFILE[factor_block_offset(b)], sizeof(work.KBREC.data_));
        double difference = 0.0;
        const int differs = check ? factor_mismatch(ctx, nns, probe, difference) : -1;
        if (differs >= 0)
            refuse_plate_file(ctx, IDES, PlateFile::Factor, "block " + std::to_string(differs / 6 + 1), false,
                              "its equation of " + unknown_text(differs) + " differs from this plate's by " +
                                  rt::message_number(difference) + " of the size of its terms");
        if (!check) multipliers(ctx, nns);
        // The stored unit-load solutions must be those of the factor, before anything is written
        // to a kept file.
        if (check) {
            check_records_with_factor(ctx, IDES, seteq, comb, false, true);
            work.plate_files_checked = true;
        }
    }
    // Only a full solution keeps or uses the last one.
    SolvedSystem* kept = full && keep ? &ctx.work.get<SolvedSystem>(WorkSlot::SolvedPlate) : nullptr;
    const std::size_t rows = sizeof(double) * std::size_t(neq);
    if (kept && same_as_solved(ctx, *kept, nns, ncol)) {
        SolvedSystem& solved = *kept;
        // The kept factor and unit-load columns; column 1 alone takes the operations it takes
        // within the full solve.
        std::memcpy(KR, solved.KR_FACTORED, rows * kRow);
        multipliers(ctx, nns);
        for (int e = 0; e < neq; ++e) {
            const double q = RHS[e][0];
            std::memcpy(RHS[e], solved.RHS_REDUCED[e], sizeof(RHS[e]));
            RHS[e][0] = q;
        }
        reduce_columns<1>(ctx, 0, neq, RHS);
        write_blocks(ctx, nns, nload, full);
        std::memcpy(XS, solved.XS_SOLVED, rows * kStride);
        solve_columns<1>(ctx, 0, nns, RHS, XS);
    } else {
        if (kept) kept->valid = false;
        if (kept) {
            std::memcpy(kept->KR_ASSEMBLED, KR, rows * kRow);
            std::memcpy(kept->DIAG_ASSEMBLED, DIAG, rows);
            std::memcpy(kept->RHS_ASSEMBLED, RHS, rows * kStride);
        }
        if (full) {
            support_test(ctx, IDES);
            factor(ctx, IDES, nns);
            multipliers(ctx, nns);
        }

        // Forward reduction and back substitution of the right-hand sides.
        if (full) {
            for (int c0 = 0; c0 < ncol; c0 += kChunk) reduce_columns<kChunk>(ctx, c0, neq, RHS);
        } else {
            reduce_columns<1>(ctx, 0, neq, RHS);
        }
        write_blocks(ctx, nns, nload, full);
        if (full) {
            for (int c0 = 0; c0 < ncol; c0 += kChunk) solve_columns<kChunk>(ctx, c0, nns, RHS, XS);
        } else {
            solve_columns<1>(ctx, 0, nns, RHS, XS);
        }
        if (kept) {
            std::memcpy(kept->KR_FACTORED, KR, rows * kRow);
            std::memcpy(kept->RHS_REDUCED, RHS, rows * kStride);
            std::memcpy(kept->XS_SOLVED, XS, rows * kStride);
            kept->valid = true;
            kept->nns = nns;
            kept->ncol = ncol;
            for (int i = 0; i < 4; ++i) kept->nband[i] = slab.NBAND(i + 1);
        }
    }

    // Solution records, gathered a group of columns at a time; the last record goes first so
    // that "xs17" and SLABSOL are extended once.
    auto gather = [&, neq, nns](int c0, int g) {
        for (int e = 0; e < neq; ++e) {
            const double* row = &XS[e][c0];
            for (int k = 0; k < g; ++k) XREC[k][e] = row[k];
        }
        for (int k = 0; k < g; ++k) {
            for (int e = neq; e < lim::MXSOL; ++e) XREC[k][e] = 0.0;
            free_edges(ctx, XREC[k], nns);
        }
    };
    if (nload > 1) {
        gather(nload - 1, 1);
        rt::write_direct(unit::XS17, nload, XREC[0], sizeof(double) * lim::MXSOL);
        rt::write_direct(unit::SLABSOL, nload, XREC[0], sizeof(double) * lim::MXSOL);
    }
    for (int c0 = 0; c0 < nload; c0 += kGroup) {
        const int g = std::min(kGroup, nload - c0);
        gather(c0, g);
        for (int k = 0; k < g; ++k) put_solution(ctx, IDES, c0 + k + 1, XREC[k], nns);
    }
}

void check_stored_solutions(RunContext& ctx, int IDES, int ncol, NodeAssembly seteq, bool check_once) {
    auto& work = ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
    if (!check_due(ctx, check_once)) return;
    const int nns = ctx.slab.NNS;
    require_whole_mesh(ctx, IDES, ncol);
    require_records(ctx, IDES, PlateFile::LoadSolution, IDES);
    require_records(ctx, IDES, PlateFile::Solutions, ncol);

    // The plate of the restored model, with its loads, assembled again in memory without trace
    // lines, from the class matrices of its mesh in "xs13".
    coverage_codes(ctx);
    // Every stored solution the run uses, read first, so that the assembly forms the combined loads:
    // the unit-load solutions, into the combinations that check them, and the load solution.
    StoredCombination comb = start_combination(ctx, ncol);
    each_stored_solution(ctx, 2, ncol, [&](int c, const double* x) { add_stored_solution(ctx, IDES, comb, c, x); });
    {
        const WholeSystemAssembly whole(ctx, true);
        assemble_system(ctx, IDES, seteq, true, 0, 0, &comb);
    }
    // The factor: the stored one where it is the factor of this plate (as after the run that
    // wrote the solutions), else the plate eliminated anew.
    band_limits(ctx, nns);
    const bool readable = read_factor_file(ctx, work.FACTFILE).what.empty();
    bool stored = readable;
    if (stored) {
        const Probe probe = probe_assembled(ctx, nns);
        install_factor(ctx, nns);
        double difference = 0.0;
        stored = factor_mismatch(ctx, nns, probe, difference) < 0;
    }
    if (!stored) eliminate_anew(ctx, IDES, seteq, comb, !readable);

    check_records_with_factor(ctx, IDES, seteq, comb, true, stored);
    work.plate_files_checked = true;
}
