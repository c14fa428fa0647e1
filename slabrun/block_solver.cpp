// slabrun's plate solution: the external load and a unit pressure at every node, NNS+1 load
// columns, without edge-node cases and edge influence coefficients.
#include "plate/block_solver.hpp"

#include "model/slab_model.hpp"
#include "plate/stored_plate_files.hpp"
#include "slabrun/node_equations.hpp"

namespace {
constexpr int kXs16Recl = 22000;  // 4-byte units: 6 x 445 right-hand sides fit
static_assert(sizeof(double) * lim::MXDOF * kSlabrunLimits.MXRHS == 21360, "an xs16 record holds 6 x 445 values");
static_assert(sizeof(double) * lim::MXDOF * kSlabrunLimits.MXRHS <= 4 * kXs16Recl, "the right-hand sides fit their record");

// slabrun's node equations have no slab argument.
void assemble_node(RunContext& ctx, int, int K, const rt::FArray<int, lim::MXPRV>& MAXV) { SETEQ(ctx, K, MAXV); }

}  // namespace

// Every position reads the same slab data file and plate files: their check is made once a run.
// Reads ctx.slab; writes the plate-solution files.
void ZOSTAV(RunContext& ctx, int IDES) {
    solve_plate_system(ctx, IDES, ctx.slab.NNS + 1, kXs16Recl, assemble_node, true, true);
}

// Reads ctx.slab, ctx.loads and the stored plate files.
void check_plate_files(RunContext& ctx, int IDES) {
    check_stored_solutions(ctx, IDES, ctx.slab.NNS + 1, assemble_node, true);
}
