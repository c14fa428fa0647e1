// The band elimination of the plate system that the block solver (plate/block_solver.cpp) and the
// check of stored plate files (plate/stored_plate_files.cpp) both take: its work tables and its
// steps, and the layout of the plate files both read and write. Only files of plate/ include it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "model/limits.hpp"
#include "model/run_context.hpp"
#include "model/slab_model.hpp"
#include "model/unit_numbers.hpp"
#include "plate/node_equations.hpp"
#include "plate/stored_plate_files.hpp"
#include "runtime/farray.hpp"

namespace plate_solver {

constexpr int kMaxEq = lim::MXDOF * lim::MXUZ;
constexpr int kRow = lim::MXBAND;
// Load columns reduced and solved together; their running sums stay in registers (the column
// loops are unrolled: -O2 alone keeps them in memory).
constexpr int kChunk = 16;
constexpr int kStride = (lim::MXRHS_MAX + kChunk - 1) / kChunk * kChunk;
constexpr int kGroup = 8;  // solution records gathered at once

using unit::kSolutionRecl;
// A plate solution record ("xs17", SLABSOL, LOADSOL): MXSOL values.
static_assert(sizeof(double) * lim::MXSOL == 21200, "a plate solution record holds 2650 values");
static_assert(sizeof(double) * lim::MXSOL <= 4 * std::size_t(kSolutionRecl), "a plate solution fits its record");
// A block of the factor file SLABFACT and a record of "xs15": 6 x MXBAND values (6624 bytes); in
// SLABFACT framed by their length.
constexpr int kBlockBytes = lim::MXDOF * lim::MXBAND * 8;
static_assert(kBlockBytes == 6624, "a factor block holds 6 x 138 values");
constexpr std::size_t kFramed = kBlockBytes + 8;
// Where the values of block b (1-based) start in the factor file.
inline std::size_t factor_block_offset(int b) { return std::size_t(b - 1) * kFramed + 4; }

// The name of the degree of freedom of unknown e (0-based) of the plate system.
inline const char* dof_name(int e) {
    static const char* const kName[6] = {"w", "w,x", "w,y", "w,xx", "w,xy", "w,yy"};
    return kName[e % 6];
}

// A free edge at a node of type 4 (6) removes its w,xx (w,yy), which the vanishing normal moment
// sets to -NU times the other second derivative. The unknown (0-based) a free edge removes at
// NODE, -1 at a node without one; and the other second derivative of such an unknown E.
inline int free_edge_unknown(const SlabModel& slab, int node) {
    const int t = slab.NTYPE(node);
    return t == 4 || t == 6 ? 6 * (node - 1) + t - 1 : -1;
}
inline int other_second_derivative(int e) { return e % 6 == 3 ? e + 2 : e - 2; }

// Work tables of the elimination, the solver and the check, owned by the run context.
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
    rt::FArray<double, lim::MXDOF, lim::MXBAND> KBREC;
    rt::FArray<double, lim::MXDOF, lim::MXRHS_MAX> PXREC;
    double XREC[kGroup][lim::MXSOL];
    std::vector<unsigned char> FACTFILE;  // the stored factor file, read in one piece
    // The combined loads of the stored solutions checked and the external load beside them, and
    // their solutions, in tables of their own (the rows of RHS and XS are longer than a page: one
    // column of them touches every page); allocated when first needed.
    std::unique_ptr<double[][kCombinations + 1]> COMB_RHS, COMB_X;
    std::unique_ptr<double[][kCombinations]> COMB_SIZE;  // sizes of the terms of the combined loads
    bool plate_files_checked = false;     // the stored plate files passed their check in this run
};

// The solver's work tables. Context: reads work (the block solver's slot).
inline BlockSolverWork& solver_work(RunContext& ctx) {
    return ctx.work.get<BlockSolverWork>(WorkSlot::BlockSolver);
}

// MAXV(e): the largest coverage code of element e over the area-load slots.
// Context: reads loads (LFLAG); writes work (MAXV).
void coverage_codes(RunContext& ctx);
// A symmetric reduction or a system beyond the model limits is not solved.
// Context: reads slab (ISYM, IUZ, NBAND, NNS); limits (MXRHS).
void require_whole_mesh(RunContext& ctx, int IDES, int ncol);
// Band limits: block b reaches W-i columns in its row i.
// Context: reads slab (NBAND); writes work (WB).
void band_limits(RunContext& ctx, int nns);
// Assembly, node by node; the running count of assembled nodes is the block number. With
// STIFFNESS the rows go to KR and DIAG; load columns 1..NRHS go to RHS, zero up to NPAD; with
// COMB the combinations of load columns 2..comb->ncol go to COMB_RHS and the sizes of their terms
// to COMB_SIZE, the external load beside them.
// Context: reads slab (IEQ, IUZ); work (MAXV); writes plate (KB, PX, assembled_diagonal) through
// SETEQ; work (KR, DIAG, RHS, COMB_RHS, COMB_X, COMB_SIZE).
void assemble_system(RunContext& ctx, int IDES, NodeAssembly seteq, bool stiffness, int nrhs, int npad,
                     const StoredCombination* comb = nullptr);
// Ends the run when the centre node's rigid-body support holds nothing.
// Context: reads slab (IEQ, IUZ, NN); work (DIAG).
void support_test(RunContext& ctx, int IDES);
// Eliminates the assembled rows in KR in place; a pivot that cannot carry it ends the run.
// Context: reads slab (IEQ, IUZ); work (DIAG, WB); writes work (KR).
void factor(RunContext& ctx, int IDES, int nns);
// Files the multipliers of the eliminated rows in KR under their target equations (MJ, MF, MN);
// with PIVOT_ROW and USE, these see every pivot row e and every multiplier f of pivot row e onto
// equation e + j - 1 on the way, in the order of the elimination.
// Context: reads work (KR, WB); writes work (MJ, MF, MN).
void multipliers(RunContext& ctx, int nns);
void multipliers_seen(RunContext& ctx, int nns, const std::function<void(int e)>& pivot_row,
                      const std::function<void(int e, int j, double f)>& use);
// The blocks of the stored factor (in FACTFILE) as the eliminated rows.
// Context: reads work (FACTFILE); writes work (KBREC, KR).
void install_factor(RunContext& ctx, int nns);
// The values a free edge removes, from the other second derivatives of solution X.
// Context: reads slab (NTYPE, NU).
void free_edges(RunContext& ctx, double* x, int nns);
// Forward reduction of load columns 1..NCOL of RHS, and their back substitution into XS: in
// chunks of kChunk columns, one column alone without them.
// Context: reads slab (NNS); work (MJ, MF, MN); writes work (RHS).
void forward_reduce(RunContext& ctx, int ncol);
// Context: reads slab (NBAND, NNS); work (KR, RHS); writes work (XS).
void back_substitute(RunContext& ctx, int ncol);
// The same of the combined loads (COMB_RHS) into COMB_X.
// Context: reads slab (NBAND, NNS); work (KR, MJ, MF, MN); writes work (COMB_RHS, COMB_X).
void solve_combined_loads(RunContext& ctx);

// The assembly of a system to check stored solutions against: the stiffness and every load
// column whatever IRES says, with or without the trace lines; the switches are cleared after.
// Context: writes plate (all_columns, quiet) for its lifetime.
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

}  // namespace plate_solver
