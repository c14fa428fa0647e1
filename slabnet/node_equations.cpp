#include "slabnet/node_equations.hpp"

#include "model/joint_data.hpp"
#include "model/slab_model.hpp"
#include "plate/node_equations.hpp"

void SETEQ(RunContext& ctx, int IDES, int K, const rt::FArray<int, lim::MXPRV>& MAXV) {
    SlabModel& slab = ctx.slab;
    JointData& joints = ctx.joints;
    auto& PX = ctx.plate.PX;
    assemble_node_equations(ctx, K, MAXV);
    if (slab.IRES > 0 && !ctx.plate.all_columns) return;
    // Unit force at every edge node on K (a corner is an edge node of two sides).
    for (int m = 1; m <= joints.NEDGN(IDES); ++m)
        if (joints.NODEDG(IDES, m) == K) PX(1, slab.NNS + 1 + m) = 1.0;
}
