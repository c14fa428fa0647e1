// slabnet's plate solution: external load, unit pressures and a unit force at every edge node,
// then the edge influence matrix.
#include "plate/block_solver.hpp"

#include "model/joint_data.hpp"
#include "model/slab_model.hpp"
#include "plate/stored_plate_files.hpp"
#include "runtime/format.hpp"
#include "slabnet/edge_nodes.hpp"
#include "slabnet/node_equations.hpp"

namespace {
constexpr int kXs16Recl = 26000;  // 4-byte units: 6 x 529 right-hand sides fit
static_assert(sizeof(double) * lim::MXDOF * kSlabnetLimits.MXRHS == 25392, "an xs16 record holds 6 x 529 values");
static_assert(sizeof(double) * lim::MXDOF * kSlabnetLimits.MXRHS <= 4 * kXs16Recl, "the right-hand sides fit their record");
}

// Reads ctx.slab and ctx.joints (edge nodes); writes the plate-solution files, WEDGINFL, EDGINF.
void ZOSTAV(RunContext& ctx, int IDES) {
    SlabModel& slab = ctx.slab;
    JointData& joints = ctx.joints;
    // With several slabs a later slab of the same plate reuses the factor of the last one.
    const bool keep = ctx.run.NDES > 1;
    solve_plate_system(ctx, IDES, slab.NNS + 1 + joints.NEDGN(IDES), kXs16Recl, SETEQ, keep, false);
    EDGEINF(ctx, IDES);
    rt::console("WEDGINFL(IDES,1,1)=", joints.WEDGINFL(IDES, 1, 1));
}

// Every slab's plate files are checked: each slab has files of its own or shares them with
// slabs of the same plate. Reads ctx.slab, ctx.loads, ctx.joints and the stored plate files.
void check_plate_files(RunContext& ctx, int IDES) {
    check_stored_solutions(ctx, IDES, ctx.slab.NNS + 1 + ctx.joints.NEDGN(IDES), SETEQ, false);
}
