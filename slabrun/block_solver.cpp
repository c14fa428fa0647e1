// slabrun's plate solution: the external load and a unit pressure at every node, NNS+1 load
// columns, without edge-node cases and edge influence coefficients.
#include "plate/block_solver.hpp"

#include "model/slab_model.hpp"
#include "slabrun/node_equations.hpp"

namespace {
constexpr int kXs16Recl = 22000;  // 4-byte units: 6 x 445 right-hand sides fit
}

// Reads ctx.slab; writes the plate-solution files.
void ZOSTAV(RunContext& ctx, int IDES) {
    solve_plate_system(ctx, IDES, ctx.slab.NNS + 1, kXs16Recl,
                       [](RunContext& c, int, int K, const rt::FArray<int, lim::MXPRV>& MAXV) { SETEQ(c, K, MAXV); }, true);
}
