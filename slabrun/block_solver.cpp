// slabrun's plate solution: the external load and a unit pressure at every node, NNS+1 load
// columns, without edge-node cases and edge influence coefficients.
#include "analysis/block_solver.hpp"

#include "analysis/slab_model.hpp"
#include "slabrun/node_equations.hpp"
#include "slabrun/vehicle_pass.hpp"

namespace {
constexpr int kXs16Recl = 22000;  // 4-byte units: 6 x 445 right-hand sides fit
}

void ZOSTAV(int IDES) {
    solve_plate_system(IDES, slab.NNS + 1, SLABRUN_MXRHS, kXs16Recl,
                       [](int, int K, const rt::FArray<int, lim::MXPRV>& MAXV) { SETEQ(K, MAXV); });
}
