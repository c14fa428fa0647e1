// The plate solution both programs share: the plate system assembled, eliminated and solved for
// every load column (plate/band_elimination.hpp), the plate-solution files and the edge influence
// coefficients of the edge-node load columns (slabnet's only); on the reuse path the stored
// factor and unit-load solutions, checked first (plate/stored_plate_files.hpp).
//
// The system is held in memory (work tables of the run context) and every file is written once,
// with the content that the block-by-block procedure on the scratch files leaves: "xs15" the
// eliminated rows, "xs16" the reduced right-hand sides, "xs17" and SLABSOL the solutions,
// SLABFACT the eliminated blocks. Each load column sees exactly the operations of a single-column
// solve, in the same order, so the reuse path reproduces column 1 of the full path bit for bit.
#include "plate/block_solver.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/joint_data.hpp"
#include "model/run_context.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "plate/band_elimination.hpp"
#include "plate/stored_plate_files.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

using namespace plate_solver;

namespace {

constexpr int kXs15Recl = 6700;
static_assert(kBlockBytes <= 4 * kXs15Recl, "a factor block fits its record");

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
        rt::write_direct(unit::XS16, b, PXREC.data(), sizeof(double) * lim::MXDOF * std::size_t(mxrhs));
    }
    if (!full) return;
    rt::rewind(unit::SLABFACT);
    for (int b = 1; b <= nns; ++b) {
        block_rows(b);
        rt::write_sequential(unit::SLABFACT, KBREC.data(), sizeof(KBREC.data_));
    }
}

// Edge influence coefficients from the solution of a unit force at edge node m.
void edge_coefficients(RunContext& ctx, int IDES, int m, const double* x) {
    JointData& joints = ctx.joints;
    for (int k = 1; k <= joints.NEDGN(IDES); ++k) joints.WEDGINFL(IDES, m, k) = x[6 * joints.NODEDG(IDES, k) - 6];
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
    rt::open(unit::XS17, "xs17", rt::Form::Unformatted, rt::Access::Direct, kSolutionRecl);
    coverage_codes(ctx);

    if (!full) read_stored_files(ctx, IDES, ncol);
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
        // "xs15" from the last block down, so that it is extended once.
        auto file_factor = [&work, nns] {
            for (int b = nns; b >= 1; --b)
                rt::write_direct(unit::XS15, b, &work.FACTFILE[factor_block_offset(b)], sizeof(work.KBREC.data_));
        };
        // The stored factor and unit-load solutions must be this plate's, before anything is
        // written to a kept file.
        if (check) {
            check_factor_and_records(ctx, IDES, seteq, comb, true, ForeignFactor::Refuse, false, file_factor);
            work.plate_files_checked = true;
        } else {
            install_factor(ctx, nns);
            file_factor();
            multipliers(ctx, nns);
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
        forward_reduce(ctx, 1);
        write_blocks(ctx, nns, nload, full);
        std::memcpy(XS, solved.XS_SOLVED, rows * kStride);
        back_substitute(ctx, 1);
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
        forward_reduce(ctx, nload);
        write_blocks(ctx, nns, nload, full);
        back_substitute(ctx, nload);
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

