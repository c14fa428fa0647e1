// slabnet's plate solution: external load, unit pressures and a unit force at every edge node,
// then the edge influence matrix.
#include "analysis/block_solver.hpp"

#include "slabnet/edge_nodes.hpp"
#include "analysis/node_equations.hpp"
#include "analysis/slab_model.hpp"
#include "joints/joint_data.hpp"
#include "runtime/format.hpp"
#include "slabnet/node_equations.hpp"

namespace {
constexpr int kXs16Recl = 26000;  // 4-byte units: 6 x 529 right-hand sides fit
}

void ZOSTAV(int IDES) {
    solve_plate_system(IDES, slab.NNS + 1 + joints.NEDGN(IDES), MXRHS, kXs16Recl, SETEQ);
    EDGEINF(IDES);
    rt::console("WEDGINFL(IDES,1,1)=", joints.WEDGINFL(IDES, 1, 1));
}
