#include "slabnet/node_equations.hpp"

#include "analysis/node_equations.hpp"
#include "analysis/slab_model.hpp"
#include "joints/joint_data.hpp"

void SETEQ(int IDES, int K, const rt::FArray<int, lim::MXPRV>& MAXV) {
    assemble_node_equations(K, MAXV);
    if (slab.IRES > 0) return;
    // Unit force at every edge node on K (a corner is an edge node of two sides).
    for (int m = 1; m <= joints.NEDGN(IDES); ++m)
        if (joints.NODEDG(IDES, m) == K) PX(1, slab.NNS + 1 + m) = 1.0;
}
