// Walks over the joint sides and their points, shared by the joint routines.
#pragma once

#include "model/run_context.hpp"

// The joint force table of the model: the edge-node loads (IJOINT 0) or the dowel forces.
inline FArray<double, lim::MXDES, lim::MXSID, lim::MXJP>& joint_forces(JointData& joints, int IJOINT) {
    return IJOINT == 0 ? joints.QOKRAJ : joints.QDOW;
}

// Points of side L of slab IS: its edge nodes (IJOINT 0) or its dowels.
// Context: reads joints (NEDGS) or slabs (NUMDOW).
inline int joint_point_count(const RunContext& ctx, int IS, int L, int IJOINT) {
    return IJOINT == 0 ? ctx.joints.NEDGS(IS, L) : ctx.slabs.NUMDOW(IS, L);
}

// Side L of slab IS is a joint that IS owns (IS is the lower-numbered slab of it).
inline bool owned_joint_side(const SlabTables& slabs, int IS, int L) {
    return slabs.ITYPE(IS, L) != 0 && slabs.NEIGH(IS, L) >= IS;
}

// Calls f(IS, L, J) for every owned joint point in the order of the joint force variables.
// Context: reads run (NDES); slabs (ITYPE, NEIGH, NUMDOW); joints (NEDGS).
template <typename F>
void for_owned_points(const RunContext& ctx, int IJOINT, F f) {
    for (int IS = 1; IS <= ctx.run.NDES - 1; ++IS)
        for (int L = 1; L <= 4; ++L) {
            if (!owned_joint_side(ctx.slabs, IS, L)) continue;
            const int n = joint_point_count(ctx, IS, L, IJOINT);
            for (int J = 1; J <= n; ++J) f(IS, L, J);
        }
}

// Calls f(IS, L, J) for every point of the joint sides of slab IS.
// Context: reads slabs (ITYPE, NUMDOW); joints (NEDGS).
template <typename F>
void for_slab_joint_points(const RunContext& ctx, int IJOINT, int IS, F f) {
    for (int L = 1; L <= 4; ++L) {
        if (ctx.slabs.ITYPE(IS, L) == 0) continue;
        const int n = joint_point_count(ctx, IS, L, IJOINT);
        for (int J = 1; J <= n; ++J) f(IS, L, J);
    }
}

// Calls f(IS, L, J) for every point of every joint side, both sides of every joint.
// Context: reads run (NDES); slabs (ITYPE, NUMDOW); joints (NEDGS).
template <typename F>
void for_all_joint_points(const RunContext& ctx, int IJOINT, F f) {
    for (int IS = 1; IS <= ctx.run.NDES; ++IS) for_slab_joint_points(ctx, IJOINT, IS, f);
}
